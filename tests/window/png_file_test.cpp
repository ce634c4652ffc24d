/*
 * Tests WritePng on a disk that fills up part-way and on input it must refuse. FileSizeLimit
 * imitates the full disk by capping file size for one scope, and FilesIn then shows whether
 * anything was left beside the picture. Each test works in its own TempDir.
 */
#include "platform/window/png_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/temp_dir.h"

namespace platform {
namespace {

using device_test::ReadText;
using device_test::TempDir;
using device_test::WriteText;

// Files of this process may grow to limit bytes while it lives: a disk that fills up part-way.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Passing the limit raises SIGXFSZ, which ends the process by default; ignored, the write
        // fails with an error that WritePng can report.
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit next = old_;
        // Only the soft limit drops, so the destructor may raise it again without privileges.
        next.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &next);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_{};
};

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(PngFileTest, AFullDiskLeavesNoPictureAndTheEarlierOneWhole) {
    TempDir dir;
    const std::string path = dir / "shot.png";
    WriteText(path, "the earlier picture");
    // Noise hardly compresses, so these 16384 bytes make a PNG well past the 512 allowed below.
    std::vector<std::uint8_t> noise(64 * 64 * 4);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    std::string error;
    {
        // The limit ends with this block, so the later write to the same path can succeed.
        const FileSizeLimit full(512);
        EXPECT_FALSE(WritePng(path, noise.data(), 64, 64, &error));
    }
    EXPECT_NE(error.find("cannot write " + path), std::string::npos) << error;
    EXPECT_EQ(ReadText(path), "the earlier picture");
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"shot.png"});

    ASSERT_TRUE(WritePng(path, noise.data(), 64, 64, &error)) << error;
    // A PNG opens with the byte 0x89, so the letters start at index 1.
    EXPECT_EQ(ReadText(path).substr(1, 3), "PNG");
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"shot.png"});
}

TEST(PngFileTest, RefusesAnEmptyPictureAndAMissingFolder) {
    TempDir dir;
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    std::string error;
    EXPECT_FALSE(WritePng(dir / "a.png", nullptr, 1, 1, &error));
    EXPECT_EQ(error, "the picture is empty");
    EXPECT_FALSE(WritePng(dir / "a.png", pixel, 0, 1, &error));
    EXPECT_FALSE(WritePng(dir / "missing/a.png", pixel, 1, 1, &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
