#include "platform/device/gallery.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stb/stb_image_write.h>
#include <vector>

namespace platform {
namespace {

std::string SafeAlbumName(std::string_view album) {
    std::string name;
    for (const char c : album) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_';
        name += plain ? c : '_';
        if (name.size() >= 64) break;
    }
    return name.empty() ? std::string("Photo") : name;
}

std::string TimeStamp(std::int64_t utcSeconds) {
    const std::time_t when = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &local);
    return text;
}

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

DeviceResult Failure(std::string error) { return DeviceResult{false, std::move(error), {}}; }

}  // namespace

DeviceResult Gallery::SaveImage(const PictureView& picture, std::string_view album) {
    if (picture.rgba == nullptr || picture.width <= 0 || picture.height <= 0 ||
        picture.width > 16384 || picture.height > 16384) {
        return Failure("the picture is empty or too large to save");
    }
    // PNG rows go top first; ours come bottom first.
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    std::vector<std::uint8_t> flipped(stride * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        std::memcpy(flipped.data() + stride * static_cast<std::size_t>(y),
                    picture.rgba + stride * static_cast<std::size_t>(picture.height - 1 - y), stride);
    }
    std::vector<std::uint8_t> png;
    if (stbi_write_png_to_func(AppendBytes, &png, picture.width, picture.height, 4, flipped.data(),
                               static_cast<int>(stride)) == 0) {
        return Failure("the picture could not be encoded as PNG");
    }

    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return Failure("cannot create " + folder_ + ": " + ec.message());

    const std::int64_t now = fixedTime_ != 0 ? fixedTime_ : static_cast<std::int64_t>(std::time(nullptr));
    const std::string stem = folder_ + "/" + SafeAlbumName(album) + "_" + TimeStamp(now);
    for (int n = 1; n <= 1000; ++n) {
        const std::string path = n == 1 ? stem + ".png" : stem + "_" + std::to_string(n) + ".png";
        // O_EXCL: an existing photo is never replaced, even by a racing writer.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return Failure("cannot write " + path + ": " + std::strerror(errno));
        }
        std::size_t done = 0;
        while (done < png.size()) {
            const ssize_t written = ::write(fd, png.data() + done, png.size() - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) break;
            done += static_cast<std::size_t>(written);
        }
        const int writeError = done == png.size() ? 0 : (errno != 0 ? errno : EIO);
        if (::close(fd) != 0 || writeError != 0) {
            const int error = writeError != 0 ? writeError : errno;
            ::unlink(path.c_str());
            return Failure("cannot write " + path + ": " + std::strerror(error));
        }
        return DeviceResult{true, {}, path};
    }
    return Failure("no free file name for " + stem + ".png");
}

DeviceResult Share(std::string_view, std::string_view, const PictureView&) {
    return Failure("sharing is not available on this device");
}

}  // namespace platform
