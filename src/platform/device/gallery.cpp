/*
 * Turns a bottom-up RGBA picture into a PNG file in the gallery folder. SaveImage checks the size,
 * flips the rows, encodes into memory, writes and syncs a hidden temporary file, and then gives
 * that file its final name. Each stage that fails returns a DeviceResult with the reason, and the
 * final name appears after the bytes are complete.
 */
#include "platform/device/gallery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stb/stb_image_write.h>
#include <vector>

namespace platform {
namespace {

// Maps every byte outside ASCII letters, digits, '-' and '_' to '_', so a slash in the album
// cannot lead into another folder. "My Pets!" becomes "My_Pets_", and a two-byte UTF-8 letter
// becomes two underscores. The result stops at 64 bytes.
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

// The encoder's output callback: it may run several times for one picture, so it appends to the
// vector passed as context.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

DeviceResult Failure(std::string error) { return DeviceResult{false, std::move(error), {}}; }

}  // namespace

DeviceResult Gallery::SaveImage(const PictureView& picture, std::string_view album) {
    // The 16384 limit keeps the sizes within int: the largest stride is 65536 bytes, and the
    // largest picture takes 1073741824 bytes.
    if (picture.rgba == nullptr || picture.width <= 0 || picture.height <= 0 ||
        picture.width > 16384 || picture.height > 16384) {
        return Failure("the picture is empty or too large to save");
    }
    // PNG rows go top first; ours come bottom first.
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    std::vector<std::uint8_t> flipped(stride * static_cast<std::size_t>(picture.height));
    // With a height of 3, output rows 0, 1 and 2 come from source rows 2, 1 and 0.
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
    // Written whole under a temporary name first, so a full disk never leaves a torn photo behind.
    std::string temporary = folder_ + "/.photo-XXXXXX";
    // mkostemp replaces the X's in the string itself, so temporary holds the real name afterwards.
    // Being in the same folder keeps the later link or rename within one file system.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return Failure("cannot write into " + folder_ + ": " + std::strerror(errno));
    int error = 0;
    std::size_t done = 0;
    while (done < png.size() && error == 0) {
        // write may take fewer bytes than asked, so the loop goes on from done; an interrupted
        // call is simply repeated.
        const ssize_t written = ::write(fd, png.data() + done, png.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) error = errno;
        else if (written == 0) error = ENOSPC;
        else done += static_cast<std::size_t>(written);
    }
    // mkostemp creates the file with mode 0600; this lets other users' programs read the photo.
    if (error == 0 && ::fchmod(fd, 0644) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // The descriptor is closed on every path, but an earlier error is kept because it is the real
    // cause.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Failure("cannot write a photo into " + folder_ + ": " + std::strerror(error));
    }
    // Tries stem.png, then stem_2.png up to stem_1000.png; a taken name moves on to the next
    // number.
    for (int n = 1; n <= 1000; ++n) {
        const std::string path = n == 1 ? stem + ".png" : stem + "_" + std::to_string(n) + ".png";
        // A link never replaces an existing photo, even one a racing writer just made.
        if (::link(temporary.c_str(), path.c_str()) == 0) {
            ::unlink(temporary.c_str());
            return DeviceResult{true, {}, path};
        }
        if (errno == EEXIST) continue;
        // A folder that cannot hold links (a FAT card): a rename onto a name that is free.
        struct stat taken {};
        // The link's errno has to be tested before lstat runs, since lstat sets errno anew; ENOENT
        // from it means the name is free.
        if ((errno == EPERM || errno == EOPNOTSUPP) && ::lstat(path.c_str(), &taken) != 0 && errno == ENOENT &&
            ::rename(temporary.c_str(), path.c_str()) == 0) {
            return DeviceResult{true, {}, path};
        }
        // Copied before unlink, which could overwrite errno.
        error = errno;
        ::unlink(temporary.c_str());
        return Failure("cannot write " + path + ": " + std::strerror(error));
    }
    ::unlink(temporary.c_str());
    return Failure("no free file name for " + stem + ".png");
}

DeviceResult Share(std::string_view, std::string_view, const PictureView&) {
    return Failure("sharing is not available on this device");
}

}  // namespace platform
