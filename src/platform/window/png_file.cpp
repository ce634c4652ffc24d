#include "platform/window/png_file.h"

#include <stb/stb_image_write.h>

#include <cstddef>
#include <vector>

namespace platform {

bool WritePng(const std::string& path, const std::uint8_t* rgba, int width, int height, std::string* error) {
    if (rgba == nullptr || width <= 0 || height <= 0) {
        if (error != nullptr) *error = "the picture is empty";
        return false;
    }
    // PNG rows run top-down.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(stride * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* from = rgba + static_cast<std::size_t>(height - 1 - row) * stride;
        std::copy(from, from + stride, flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * stride));
    }
    if (stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(stride)) == 0) {
        if (error != nullptr) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace platform
