#pragma once
// PNG files of RGBA pictures (screenshots).
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// Writes a width x height RGBA8 picture whose rows run bottom-up (as the screen is read) to a PNG
/// file at path; false (with error set) when it cannot be written. The file appears whole or not
/// at all (see WriteFileAtomically).
bool WritePng(const std::string& path, const std::uint8_t* rgba, int width, int height,
              std::string* error);

/// Writes bytes to a new file beside path and renames it over path once every write, the flush to
/// disk and the close succeeded; otherwise removes it, leaves any earlier file at path as it was,
/// and returns false with error set (a full disk says so).
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace platform
