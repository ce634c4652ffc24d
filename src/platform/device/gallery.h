#pragma once
// The photo gallery, the share sheet and the storage permission.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// The answer of a gallery save or a share.
struct DeviceResult {
    bool success = false;
    std::string error;  ///< why it failed; empty on success
    std::string path;   ///< the file written by a gallery save
};

/// An RGBA picture, 8 bits per channel, rows from the bottom up (as the screen is captured).
struct PictureView {
    const std::uint8_t* rgba = nullptr;
    int width = 0;
    int height = 0;
};

/// Saves pictures as PNG files into one folder (created when missing), never overwriting a file.
class Gallery {
public:
    /// folder: where photos go, normally $XDG_PICTURES_DIR/Dovrel.
    explicit Gallery(std::string folder) : folder_(std::move(folder)) {}

    /// Saves picture under a name made from album and the local time stamp
    /// ("Dovrel_20261222_221503.png"; "_2", "_3" ... when that name is taken). Fails with the error
    /// text when the picture is empty or the folder or file cannot be written.
    DeviceResult SaveImage(const PictureView& picture, std::string_view album);
    /// Replaces the clock of the time stamps (seconds since 1970 UTC); 0 uses the real clock.
    void SetFixedTime(std::int64_t utcSeconds) { fixedTime_ = utcSeconds; }
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    std::int64_t fixedTime_ = 0;
};

/// The system share sheet. Linux desktops have none, so it always answers failure.
DeviceResult Share(std::string_view text, std::string_view link, const PictureView& picture);

/// The gallery permission states a platform reports.
enum class PermissionStatus { Authorized, Denied, NotDetermined };

/// Photo-library authorization: on this platform ("other") saving is always permitted.
inline PermissionStatus PhotoLibraryAuthorization() { return PermissionStatus::Authorized; }
/// Whether a named system permission is held: every permission is granted on "other".
inline bool HasUserAuthorizedPermission(std::string_view) { return true; }
/// Asks for a named system permission: nothing to ask on "other".
inline void RequestUserPermission(std::string_view) {}

}  // namespace platform
