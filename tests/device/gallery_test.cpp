/*
 * Saves small pictures through a Gallery into a temporary folder, then compares the returned
 * DeviceResult with what is on disk. A successful result carries the path of the photo, and the
 * checks on names, pixels and collisions start from that path; a failed one must carry an error
 * text. The clock is pinned where a test depends on two saves falling in the same second. Sharing
 * and the permission queries are checked on their own, without a Gallery.
 */
#include "platform/device/gallery.h"

#include <gtest/gtest.h>

#include <set>
#include <stb/stb_image.h>

#include "device/temp_dir.h"

namespace platform {
namespace {

// 2 x 2 picture, bottom row red/green, top row blue/white.
const std::uint8_t kPixels[] = {
    255, 0, 0, 255, 0, 255, 0, 255,
    0, 0, 255, 255, 255, 255, 255, 255,
};
// Two by two pixels at four bytes each use exactly the 16 bytes of kPixels.
const PictureView kPicture{kPixels, 2, 2};

TEST(GalleryTest, SavesAPngWithTheTopRowFirstIntoAFolderItCreates) {
    device_test::TempDir dir;
    Gallery gallery(dir / "Pictures/Dovrel");
    gallery.SetFixedTime(1'766'441'703);
    const DeviceResult result = gallery.SaveImage(kPicture, "Dovrel");
    ASSERT_TRUE(result.success) << result.error;
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(std::filesystem::path(result.path).parent_path(), dir / "Pictures/Dovrel");
    EXPECT_EQ(std::filesystem::path(result.path).extension(), ".png");
    // Searching backwards from position 0 can only match at the start, so this yields 0 for the
    // prefix and npos otherwise.
    EXPECT_EQ(std::filesystem::path(result.path).filename().string().rfind("Dovrel_", 0), 0u);

    int width = 0, height = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds, so a row is 8 bytes and the
    // second row starts at decoded[8].
    stbi_uc* decoded = stbi_load(result.path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    // PNG's first row is the picture's top: blue, white.
    EXPECT_EQ(decoded[2], 255);
    // White also has a blue of 255; the red of 0 is what tells the blue pixel from it.
    EXPECT_EQ(decoded[0], 0);
    EXPECT_EQ(decoded[8 + 0], 255);  // bottom-left after the top row: red
    EXPECT_EQ(decoded[8 + 1], 0);
    stbi_image_free(decoded);
}

TEST(GalleryTest, PhotosInTheSameSecondGetDistinctNamesAndNoneIsOverwritten) {
    device_test::TempDir dir;
    Gallery gallery(dir.Path());
    gallery.SetFixedTime(1'766'441'703);
    std::set<std::string> paths;
    for (int i = 0; i < 4; ++i) {
        const DeviceResult result = gallery.SaveImage(kPicture, "Vevivezudo2");
        ASSERT_TRUE(result.success) << result.error;
        // The set drops duplicates, so four entries prove four different paths.
        paths.insert(result.path);
    }
    EXPECT_EQ(paths.size(), 4u);
    // A file of another program that happens to have the next name is left as it was.
    const DeviceResult probe = gallery.SaveImage(kPicture, "Other");
    // This save only finds out which name comes next under the fixed clock; the photo is then
    // replaced by a foreign file of that name.
    ASSERT_TRUE(probe.success);
    std::filesystem::remove(probe.path);
    device_test::WriteText(probe.path, "mine");
    const DeviceResult next = gallery.SaveImage(kPicture, "Other");
    ASSERT_TRUE(next.success);
    EXPECT_NE(next.path, probe.path);
    EXPECT_EQ(device_test::ReadText(probe.path), "mine");
}

TEST(GalleryTest, AlbumNamesCannotLeaveTheFolder) {
    device_test::TempDir dir;
    Gallery gallery(dir / "Dovrel");
    const DeviceResult result = gallery.SaveImage(kPicture, "../../escape/x");
    ASSERT_TRUE(result.success) << result.error;
    // Equality with the folder rules out a subfolder made from the slashes as well as a climb
    // through the dots.
    EXPECT_EQ(std::filesystem::path(result.path).parent_path(), dir / "Dovrel");
}

TEST(GalleryTest, FailuresComeBackWithTheErrorText) {
    device_test::TempDir dir;
    device_test::WriteText(dir / "blocker", "a file where the folder should be");
    Gallery blocked(dir / "blocker/Dovrel");
    const DeviceResult unwritable = blocked.SaveImage(kPicture, "Dovrel");
    EXPECT_FALSE(unwritable.success);
    EXPECT_FALSE(unwritable.error.empty());

    Gallery gallery(dir.Path());
    // The folder is usable here, so the refusal comes from the empty picture.
    const DeviceResult empty = gallery.SaveImage(PictureView{}, "Dovrel");
    EXPECT_FALSE(empty.success);
    EXPECT_FALSE(empty.error.empty());
}

TEST(GalleryTest, ShareAnswersFailureAndPermissionsAreGranted) {
    const DeviceResult shared = Share("#DovrelQuennet Rulez!", "https://example.com", kPicture);
    EXPECT_FALSE(shared.success);
    EXPECT_FALSE(shared.error.empty());
    EXPECT_EQ(PhotoLibraryAuthorization(), PermissionStatus::Authorized);
    EXPECT_TRUE(HasUserAuthorizedPermission("android.permission.WRITE_EXTERNAL_STORAGE"));
}

TEST(GalleryTest, AFullDiskFailsTheSaveAndLeavesNoPartOfThePhoto) {
    device_test::TempDir dir;
    Gallery gallery(dir / "Pictures");
    std::vector<std::uint8_t> noise(256 * 256 * 4);
    // The product is formed before the shift: i = 1 gives 2654435761 >> 13 = 324027, whose low
    // byte is 187. A flat picture could compress to under the 1000-byte limit and never hit it.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    DeviceResult result;
    {
        // The limit covers the whole process, so the block lifts it before the last save.
        const device_test::FileSizeLimit full(1000);
        result = gallery.SaveImage({noise.data(), 256, 256}, "Dovrel");
    }
    EXPECT_FALSE(result.success);
    EXPECT_NE(result.error.find("File too large"), std::string::npos) << result.error;
    // is_empty throws on a missing path, so the failed save must still have created the folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "Pictures")) << "neither a torn photo nor its temporary file";
    EXPECT_TRUE(gallery.SaveImage({noise.data(), 256, 256}, "Dovrel").success) << "room again: it saves";
}

}  // namespace
}  // namespace platform
