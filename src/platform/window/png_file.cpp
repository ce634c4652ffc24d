/*
 * Turns a bottom-up RGBA8 buffer into PNG bytes in memory, then puts those bytes on disk in one
 * step. WritePng flips the rows, lets stb encode into a string through AppendBytes, and hands that
 * string to WriteFileAtomically, so nothing touches the disk until the encoding has succeeded.
 * Both writers return false on failure and fill error only when the caller passed one.
 */
#include "platform/window/png_file.h"

#include <fcntl.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// context is the std::string WritePng hands to stb; appending keeps the picture whole however many
// pieces stb delivers.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& what, int code) {
        if (error != nullptr) *error = what + " " + path + ": " + std::strerror(code);
        return false;
    };
    // The temporary file sits in the same folder, so the rename never crosses file systems.
    std::string temp = path + ".XXXXXX";
    // mkostemp overwrites the six X's in place, so from here temp holds the real name that unlink
    // and rename need.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot create", errno);
    auto discard = [&](const char* what, int code) {
        ::unlink(temp.c_str());
        return fail(what, code);
    };
    std::size_t written = 0;
    // One write may take fewer bytes than asked: if 4096 of 10000 go out, the next round starts at
    // 4096 and asks for 5904.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Read before close, which may change errno; a write that returns 0 sets no errno, so
            // it is reported as a full disk.
            const int code = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return discard("cannot write", code);
        }
        written += static_cast<std::size_t>(n);
    }
    // mkostemp makes the file readable by its owner only; a picture is for the whole desktop.
    ::fchmod(fd, 0644);
    // Some file systems report a full disk only when the data reaches it.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int code = errno;
        ::close(fd);
        return discard("cannot write", code);
    }
    if (::close(fd) != 0) return discard("cannot write", errno);
    if (std::rename(temp.c_str(), path.c_str()) != 0) return discard("cannot replace", errno);
    return true;
}

bool WritePng(const std::string& path, const std::uint8_t* rgba, int width, int height,
              std::string* error) {
    if (rgba == nullptr || width <= 0 || height <= 0) {
        if (error != nullptr) *error = "the picture is empty";
        return false;
    }
    // PNG rows run top-down.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(stride * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        // With a height of 3, output row 0 comes from source row 2, row 1 from row 1 and row 2
        // from row 0.
        const std::uint8_t* from = rgba + static_cast<std::size_t>(height - 1 - row) * stride;
        std::copy(
            from, from + stride,
            flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * stride));
    }
    std::string png;
    if (stbi_write_png_to_func(AppendBytes, &png, width, height, 4, flipped.data(),
                               static_cast<int>(stride)) == 0) {
        if (error != nullptr) *error = "the picture could not be encoded";
        return false;
    }
    return WriteFileAtomically(path, png, error);
}

}  // namespace platform
