/*
 * Checks where the game looks for its assets and which place wins. The fixture builds a small
 * folder tree on disk, and a table of cases puts a scene list in some of its folders before
 * FindAssetsDir searches them. A second test needs no disk: it compares the ordered list from
 * AssetCandidates with the expected paths.
 */
#include "asset_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace dovrel {
namespace {

namespace fs = std::filesystem;

// A fake file system: an install prefix, a build tree and two data folders, each holding assets or
// not.
class AssetPathsTest : public ::testing::Test {
protected:
    // The folder name depends only on the gtest seed, so a run with the same seed meets the same
    // folder; removing it first clears what was left there. That also lets a test call this again
    // to start over.
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("dovrel-asset-paths-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::remove_all(root);
        for (const char* dir :
             {"build/app", "prefix/bin", "prefix/share", "xdg-one", "xdg-two", "empty"}) {
            fs::create_directories(root / dir);
        }
    }
    void TearDown() override { fs::remove_all(root); }
    void MakeAssets(const fs::path& dir) {
        fs::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // any search.
        std::ofstream(dir / "scenes.json") << "{}";
    }
    // Normalises the text of the path without touching the disk, so that expected and found paths
    // can be compared as strings.
    std::string At(const char* relative) const {
        return (root / relative).lexically_normal().string();
    }
    fs::path root;
};

TEST_F(AssetPathsTest, FindsTheFirstPlaceThatHoldsTheSceneList) {
    struct Case {
        const char* name;
        std::vector<const char*> assets;  // folders that hold assets
        const char* overrideDir;
        const char* executableDir;
        const char* expected;  // empty: none found
    };
    // In the XDG order case xdg-two is listed first but xdg-one is expected: the order comes from
    // xdgDataDirs, not from which folder was filled first. The override without assets gives no
    // result although the build tree has some.
    const Case cases[] = {
        {"the build tree, beside the executable",
         {"build/app/assets", "xdg-one/dovrel"},
         "",
         "build/app",
         "build/app/assets"},
        {"the install prefix's share/dovrel",
         {"prefix/share/dovrel", "xdg-one/dovrel"},
         "",
         "prefix/bin",
         "prefix/share/dovrel"},
        {"the XDG data folders, in order",
         {"xdg-two/dovrel", "xdg-one/dovrel"},
         "",
         "prefix/bin",
         "xdg-one/dovrel"},
        {"the later XDG data folder", {"xdg-two/dovrel"}, "", "prefix/bin", "xdg-two/dovrel"},
        {"the override wins",
         {"build/app/assets", "empty/mine"},
         "empty/mine",
         "build/app",
         "empty/mine"},
        {"an override without assets is not replaced",
         {"build/app/assets"},
         "empty",
         "build/app",
         ""},
        {"none at all", {}, "", "prefix/bin", ""},
        {"a folder without the scene list", {}, "", "build/app", ""},
    };
    for (const Case& c : cases) {
        // gtest has already run this once for the whole test; calling it per case wipes the assets
        // of the case before.
        SetUp();
        for (const char* dir : c.assets) MakeAssets(root / dir);
        fs::create_directories(root / "build/app/assets");  // present but empty unless listed
        // At("") would give the root folder rather than an empty string, so a missing override is
        // passed as empty explicitly. The relative entry between the two XDG folders must not
        // disturb their order.
        const AssetSearch search{
            .overrideDir = *c.overrideDir != '\0' ? At(c.overrideDir) : std::string(),
            .executableDir = At(c.executableDir),
            .xdgDataDirs = At("xdg-one") + ":relative/ignored:" + At("xdg-two")};
        std::vector<std::string> tried;
        const std::string found = FindAssetsDir(search, &tried);
        EXPECT_EQ(found, *c.expected != '\0' ? At(c.expected) : std::string()) << c.name;
        if (found.empty()) {
            // A failed search still has to report the places it looked in.
            EXPECT_FALSE(tried.empty()) << c.name;
        }
    }
}

// With /usr/bin as the executable's folder, the prefix gives /usr/share/dovrel, and so do
// /usr/share/ and /usr/share, so three sources leave one entry. An override is the sole candidate,
// and a relative one stays as written.
TEST(AssetCandidatesTest, ListsEveryPlaceInOrderAndDefaultsTheXdgFolders) {
    EXPECT_EQ(
        AssetCandidates({.overrideDir = {}, .executableDir = "/opt/dovrel/bin", .xdgDataDirs = {}}),
        (std::vector<std::string>{"/opt/dovrel/bin/assets", "/opt/dovrel/share/dovrel",
                                  "/usr/local/share/dovrel", "/usr/share/dovrel"}));
    // A prefix that is also an XDG folder is looked at once.
    EXPECT_EQ(AssetCandidates({.overrideDir = {},
                               .executableDir = "/usr/bin",
                               .xdgDataDirs = "/usr/share/:/usr/share"}),
              (std::vector<std::string>{"/usr/bin/assets", "/usr/share/dovrel"}));
    EXPECT_EQ(
        AssetCandidates({.overrideDir = "here", .executableDir = "/usr/bin", .xdgDataDirs = {}}),
        (std::vector<std::string>{"here"}));
}

}  // namespace
}  // namespace dovrel
