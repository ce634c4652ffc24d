/*
 * Covers the way from a written path to a loaded asset: normalising the path, reading the file
 * below a root folder, building the object with a registered loader or through Describe(), and
 * sharing it between handles. Each database test writes its files into a temporary folder of its
 * own and collects problems in a DataIssues list. A failed load is expected to leave an empty
 * handle and entries in that list instead of throwing, so the tests check both.
 */
#include "platform/data/asset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/data/registry.h"

namespace asset_test {

struct Clip {
    std::string bytes;
    std::string path;
};

// The initial values matter: a field whose data has the wrong kind keeps them. Next has the same
// type as its owner, so files can form chains and loops.
struct Definition {
    std::string title = "untitled";
    int version = 1;
    platform::Asset<Definition> next;
    static void Describe(platform::Schema<Definition>& s) {
        s.Field("title", &Definition::title, "shown name")
            .Field("version", &Definition::version, "release number")
            .Field("next", &Definition::next, "a following definition");
    }
};

// Has neither a loader nor a Describe(), so the database has no way to build it.
struct Opaque {};

}  // namespace asset_test

namespace platform {
namespace {

using asset_test::Clip;
using asset_test::Definition;

TEST(AssetTest, PathsStayInsideTheAssetsFolder) {
    // A nullptr marks a path that must be refused. "." is among them because, like the empty path,
    // it names no file once it is normalised.
    const std::pair<const char*, const char*> cases[] = {
        {"sounds/pop.wav", "sounds/pop.wav"},
        {"./sounds//pop.wav", "sounds/pop.wav"},
        {"a/./b/", "a/b"},
        {"", nullptr},
        {".", nullptr},
        {"/etc/passwd", nullptr},
        {"../secret", nullptr},
        {"sounds/../../secret", nullptr},
        {"sounds\\..\\x", nullptr},
        {"C:/x", nullptr},
    };
    for (const auto& [path, expected] : cases) {
        std::string out;
        EXPECT_EQ(AssetDatabase::NormalisePath(path, out), expected != nullptr) << path;
        if (expected) {
            EXPECT_EQ(out, expected) << path;
        }
    }
    std::string out;
    // The length is given explicitly so that the view holds the NUL byte; a plain literal would
    // end at "a", which is an acceptable path.
    EXPECT_FALSE(AssetDatabase::NormalisePath(std::string_view("a\0b", 3), out));
}

class AssetDatabaseTest : public ::testing::Test {
protected:
    AssetDatabaseTest() {
        std::random_device seed;
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        root_ = std::filesystem::temp_directory_path() / ("dovrel_assets_" + std::to_string(seed()));
        std::filesystem::create_directories(root_);
        issues_.SetLogging(false);
    }
    ~AssetDatabaseTest() override {
        // With an error_code, remove_all reports a failure instead of throwing, which would end
        // the program from inside a destructor.
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    void Write(const std::string& path, const std::string& text) {
        // An ofstream creates no folders, so they have to exist first. The temporary stream below
        // closes at the end of its statement, and the text is on disk before any load.
        std::filesystem::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }
    std::filesystem::path root_;
    DataIssues issues_;
    // Refers to issues_, so it has to be declared after it. "scene.json" is the file blamed for a
    // bad reference.
    ReadContext context_{issues_, "scene.json"};
};

TEST_F(AssetDatabaseTest, ARegisteredLoaderGetsTheFileOnceAndEveryHandleSharesTheAsset) {
    Write("sounds/pop.wav", "RIFF");
    AssetDatabase assets(root_.string());
    int calls = 0;
    assets.RegisterLoader<Clip>([&calls](const AssetFile& file, ReadContext&) {
        ++calls;
        return std::make_unique<Clip>(Clip{file.bytes, file.path});
    });
    const Asset<Clip> first = assets.Load<Clip>("sounds/pop.wav", context_);
    // Another spelling of the same path: it is normalised before the lookup, so it meets the asset
    // loaded above and the loader is not called again.
    const Asset<Clip> second = assets.Load<Clip>("./sounds/pop.wav", context_);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->bytes, "RIFF");
    EXPECT_EQ(first.Path(), "sounds/pop.wav");
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(issues_.Empty());
}

TEST_F(AssetDatabaseTest, FailuresLeaveTheHandleEmptyWithOneIssueEach) {
    Write("sounds/bad.wav", "x");
    AssetDatabase assets(root_.string());
    assets.RegisterLoader<Clip>([](const AssetFile&, ReadContext& context) -> std::unique_ptr<Clip> {
        context.Issue("not a WAV file", "");
        return nullptr;
    });
    EXPECT_FALSE(assets.Load<Clip>("../outside.wav", context_));
    EXPECT_FALSE(assets.Load<Clip>("sounds/missing.wav", context_));
    EXPECT_FALSE(assets.Load<asset_test::Opaque>("sounds/bad.wav", context_));  // no loader for the kind
    // One each for the path that leaves the root, the missing file and the kind without a loader.
    EXPECT_EQ(issues_.Count(), 3u);
    issues_.Clear();
    // A loader's own issue names the asset file, and the reference gets one of its own.
    EXPECT_FALSE(assets.Load<Clip>("sounds/bad.wav", context_));
    ASSERT_EQ(issues_.Count(), 2u);
    EXPECT_EQ(issues_.All()[0].file, "sounds/bad.wav");
    EXPECT_EQ(issues_.All()[1].file, "scene.json");
}

TEST_F(AssetDatabaseTest, DataAssetsLoadFromJsonThroughTheirDescribe) {
    Write("data/app.json", R"({"title": "Dovrel", "version": "two", "next": "data/more.json"})");
    Write("data/more.json", R"(// comments allowed
        {"title": "More", "next": "data/more.json"})");
    AssetDatabase assets(root_.string());
    const Asset<Definition> app = assets.Load<Definition>("data/app.json", context_);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->title, "Dovrel");
    // "two" is not a number, so the field keeps its initial 1 and the rest of the object still
    // loads.
    EXPECT_EQ(app->version, 1);
    ASSERT_TRUE(app->next);
    EXPECT_EQ(app->next->title, "More");
    EXPECT_FALSE(app->next->next);  // refers to itself: stopped, not recursed
    ASSERT_EQ(issues_.Count(), 2u);
    std::vector<std::string> where;
    for (const DataIssue& issue : issues_.All()) where.push_back(issue.file + ":" + issue.key);
    // The issue from more.json comes first, so next was loaded before version was read. That
    // matches the order of the keys, not the order in Describe().
    EXPECT_EQ(where, (std::vector<std::string>{"data/more.json:next", "data/app.json:version"}));
}

}  // namespace
}  // namespace platform
