/*
 * Checks that a command line becomes the right AppOptions, or is refused with a message that gives
 * the reason. The tests hand their arguments to one helper, which adds the program name and calls
 * ParseAppOptions, then they read the filled options or the error text. Two tests cover accepted
 * options, one the values left when nothing is given, and one a table of refusals.
 */
#include "app_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dovrel {
namespace {

// Takes the vector by value because it puts a program name in front, as in argv, so callers list
// only the real options. No null pointer ends the array, so the parser has to stop at the count.
bool Parse(std::vector<const char*> args, AppOptions& options, std::string* error = nullptr) {
    args.insert(args.begin(), "dovrel");
    return ParseAppOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(AppOptionsTest, ReadsTheHeadlessScreenshotRun) {
    AppOptions options;
    ASSERT_TRUE(Parse({"--headless", "--frames", "120", "--script", "a.txt", "--screenshot",
                       "out.png", "--scene", "Demo", "--size", "640x360", "--quality", "0"},
                      options));
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 120);
    EXPECT_EQ(options.script, "a.txt");
    EXPECT_EQ(options.screenshot, "out.png");
    EXPECT_EQ(options.scene, "Demo");
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 360);
    EXPECT_EQ(options.quality, 0);
    EXPECT_TRUE(options.sizeGiven);
    // --frames and --bench-frames fill separate counts, so the 120 given above leaves this one at
    // 0.
    EXPECT_EQ(options.benchFrames, 0);
}

TEST(AppOptionsTest, ReadsTheDesktopOptions) {
    AppOptions options;
    ASSERT_TRUE(Parse({"--debug", "--assets", "/opt/dovrel/share", "--record", "session.txt",
                       "--screenshot-every", "30", "shots", "--version"},
                      options));
    EXPECT_TRUE(options.debug);
    EXPECT_EQ(options.assets, "/opt/dovrel/share");
    EXPECT_EQ(options.record, "session.txt");
    EXPECT_EQ(options.screenshotEvery, 30);
    EXPECT_EQ(options.screenshotDir, "shots");
    EXPECT_TRUE(options.version);
}

TEST(AppOptionsTest, NoArgumentsStartTheWindowedGame) {
    AppOptions options;
    ASSERT_TRUE(Parse({}, options));
    EXPECT_FALSE(options.headless);
    EXPECT_EQ(options.frames, -1);
    EXPECT_EQ(options.width, 1280);
    EXPECT_EQ(options.height, 720);
    // -1 stands for no quality given. It lies outside the accepted 0 and 1, so a typed 0 stays
    // distinct from the default.
    EXPECT_EQ(options.quality, -1);
    EXPECT_FALSE(options.sizeGiven);
    EXPECT_FALSE(options.debug);
}

TEST(AppOptionsTest, RefusesBadCommandLinesAndSaysWhy) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // The three bad sizes fail in different ways: 640 has no height, 640x0 is below 16, and
    // 640x360x2 has text after the height.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames takes a count of frames"},
        {{"--frames", "-3"}, "--frames takes a count of frames"},
        {{"--bench-frames", "0"}, "--bench-frames takes a count of frames"},
        {{"--quality", "2"}, "--quality takes 0 or 1"},
        {{"--size", "640"}, "--size takes WIDTHxHEIGHT, each 16 to 16384"},
        {{"--size", "640x0"}, "--size takes WIDTHxHEIGHT, each 16 to 16384"},
        {{"--size", "640x360x2"}, "--size takes WIDTHxHEIGHT, each 16 to 16384"},
        {{"--screenshot", ""}, "--screenshot needs a value"},
        {{"--scene"}, "--scene needs a value"},
        {{"--fly"}, "unknown option --fly"},
        {{"--assets"}, "--assets needs a value"},
        {{"--record", ""}, "--record needs a value"},
        {{"--screenshot-every", "10"}, "--screenshot-every takes a count of frames and a folder"},
        {{"--screenshot-every", "0", "shots"},
         "--screenshot-every takes a count of frames and a folder"},
        {{"--script", "a.txt", "--record", "a.txt"},
         "--record would overwrite the --script it plays"},
    };
    for (const Case& c : cases) {
        AppOptions options;
        std::string error;
        // args[0] labels a failure, so each case needs at least one argument.
        EXPECT_FALSE(Parse(c.args, options, &error)) << c.args[0];
        EXPECT_EQ(error, c.error) << c.args[0];
    }
}

}  // namespace
}  // namespace dovrel
