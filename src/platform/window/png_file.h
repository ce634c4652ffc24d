#pragma once
// PNG files of RGBA pictures (screenshots).
#include <cstdint>
#include <string>

namespace platform {

/// Writes a width x height RGBA8 picture whose rows run bottom-up (as the screen is read) to a PNG
/// file at path; false (with error set) when it cannot be written.
bool WritePng(const std::string& path, const std::uint8_t* rgba, int width, int height, std::string* error);

}  // namespace platform
