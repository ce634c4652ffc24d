// Writing clips as 16-bit PCM mono WAV files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "synth.h"

namespace soundgen {

/// The complete bytes of a 16-bit PCM mono WAV file of `signal` at kSampleRate; samples beyond
/// -1 ... 1 are clipped.
std::vector<std::uint8_t> EncodeWav(const Signal& signal);

/// Writes `bytes` to `path`, creating missing parent folders; false when it cannot.
bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace soundgen
