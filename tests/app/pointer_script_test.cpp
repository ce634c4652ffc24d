/*
 * Runs PointerScript on literal script text and checks both what it parses and what it delivers.
 * Most tests parse a string and then call FeedUntil with growing times against a RecordingInput,
 * whose log of short strings is compared with the expected calls. Others look at the parsed events
 * and header values, at the error text for refused lines, or at ReadScriptFile working on files in
 * a temporary directory. Scripts give times in seconds while FeedUntil and the events count
 * microseconds, so 1.5 in a script is 1'500'000 here.
 */
#include "pointer_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/input/pointer_event_data.h"

namespace dovrel {
namespace {

using Kind = ScriptEvent::Kind;

// Writes each call as one line of text, so a single vector comparison checks the kind, the
// arguments and the order of the calls together.
class RecordingInput final : public IScriptInput {
public:
    void Resize(int width, int height) override {
        log.push_back("resize " + std::to_string(width) + " " + std::to_string(height));
    }
    void Press(int finger, platform::Vec2 screen) override {
        log.push_back("press " + Text(finger, screen));
    }
    void Move(int finger, platform::Vec2 screen) override {
        log.push_back("move " + Text(finger, screen));
    }
    void Release(int finger) override { log.push_back("release " + std::to_string(finger)); }
    void PressBack() override { log.push_back("back"); }
    std::vector<std::string> log;

private:
    // The casts drop the fraction, so a press at 10.5 20.25 is logged as "10 20". The log cannot
    // show differences smaller than a pixel.
    static std::string Text(int finger, platform::Vec2 p) {
        return std::to_string(finger) + " " + std::to_string(static_cast<int>(p.x)) + " " +
               std::to_string(static_cast<int>(p.y));
    }
};

TEST(PointerScriptTest, PlaysActionsInTimeOrderAsTimePasses) {
    PointerScript script;
    ASSERT_TRUE(
        script.Parse("# a morning at the park\n"
                     "1.0 press 2 10 20   # second finger\n"
                     "0.5 tap 640 360\n"
                     "\n"
                     "1.5 move 2 30 40\n"
                     "2 release 2\n"
                     "3 back\n",
                     nullptr));
    RecordingInput input;
    EXPECT_FALSE(script.FeedUntil(400'000, input));
    EXPECT_TRUE(input.log.empty());
    script.FeedUntil(1'000'000, input);
    // The tap names no finger and plays as finger 1. Its line stands second in the text, yet both
    // its halves come before the press at 1.0 s, and that press is included because an event due
    // exactly at the given time is fed.
    EXPECT_EQ(input.log,
              (std::vector<std::string>{"press 1 640 360", "release 1", "press 2 10 20"}));
    script.FeedUntil(10'000'000, input);
    // The three calls above plus move, release and back. Nothing already fed is delivered again.
    EXPECT_EQ(input.log.size(), 6u);
    EXPECT_EQ(input.log[3], "move 2 30 40");
    EXPECT_EQ(input.log[5], "back");
    EXPECT_TRUE(script.Finished());
}

TEST(PointerScriptTest, ATapReleasesAFrameAfterItsPress) {
    PointerScript script;
    ASSERT_TRUE(script.Parse("0 tap 5 6", nullptr));
    // One tap line is stored as two events. With equal times both would be fed in one call, with
    // no frame in between to see the finger down.
    ASSERT_EQ(script.Events().size(), 2u);
    EXPECT_EQ(script.Events()[0].kind, Kind::Press);
    EXPECT_EQ(script.Events()[1].kind, Kind::Release);
    EXPECT_GT(script.Events()[1].timeUs, script.Events()[0].timeUs);
}

TEST(PointerScriptTest, ADragMovesInStepsToItsEndThenReleases) {
    PointerScript script;
    ASSERT_TRUE(script.Parse("1 drag 100 100 400 250 0.5", nullptr));
    // The drag runs from 1 s to 1.5 s and its release follows one frame of 16'667 us later, which
    // EndUs includes.
    EXPECT_EQ(script.EndUs(), 1'500'000 + 16'667);
    RecordingInput input;
    script.FeedUntil(999'999, input);
    EXPECT_TRUE(input.log.empty());
    script.FeedUntil(1'000'000, input);
    EXPECT_EQ(input.log, (std::vector<std::string>{"press 1 100 100"}));
    // Steps come only as their time comes, the last one exactly at the end of the drag.
    script.FeedUntil(1'250'000, input);
    const std::size_t halfway = input.log.size();
    // A loose bound: 250'000 / 16'667 allows about 14 moves after the press by now.
    EXPECT_GT(halfway, 5u);
    script.FeedUntil(1'499'999, input);
    EXPECT_NE(input.log.back(), "move 1 400 250");
    script.FeedUntil(1'500'000, input);
    EXPECT_EQ(input.log.back(), "move 1 400 250");
    // Integer division gives 500'000 / 16'667 = 29 moves, plus the press makes 30 lines. The final
    // move is one of the 29, not an extra one.
    EXPECT_EQ(input.log.size(), 1u + 500'000 / 16'667);
    script.FeedUntil(2'000'000, input);
    EXPECT_EQ(input.log.back(), "release 1");
    EXPECT_TRUE(script.Finished());
}

TEST(PointerScriptTest, ALongScriptOfDragsCostsOnlyItsOwnLines) {
    // 20,000 ten-minute drags once expanded to hundreds of millions of events before the first
    // frame.
    std::string text;
    // Each drag lasts 600 s and starts one second after the previous one, so hundreds overlap. At
    // 16'667 us a step, one drag is about 36'000 moves and the whole script about 720 million.
    for (int i = 0; i < 20'000; ++i) text += std::to_string(i) + " drag 0 0 500 500 600\n";
    PointerScript script;
    ASSERT_TRUE(script.Parse(text, nullptr));
    // Two stored events for each drag, however long it lasts. The moves are not among them and
    // appear only while feeding.
    EXPECT_EQ(script.Events().size(), 40'000u);
    RecordingInput input;
    script.FeedUntil(100'000, input);
    // 100'000 / 16'667 = 5, so the press and five moves of the first drag. The second drag starts
    // only at 1 s.
    EXPECT_EQ(input.log.size(), 1u + 100'000 / 16'667);
}

TEST(PointerScriptTest, ReadsTheHeaderOfARecordedSession) {
    PointerScript script;
    // The text opens with a UTF-8 byte order mark, which must not spoil the first line. The # in
    // the player-data name belongs to the name, although elsewhere it starts a comment.
    ASSERT_TRUE(
        script.Parse("\xEF\xBB\xBF# recorded\n"
                     "screen 800 600\n"
                     "player-data session #2.txt.player-data\n"
                     "scene Demo\n"
                     "0.000000 frame 16000\n"
                     "0.016000 press 0 10.5 20.25\n"
                     "0.016000 frame 33000\n"
                     "0.049000 resize 640 480\n"
                     "0.049000 quit\n",
                     nullptr));
    EXPECT_EQ(script.ScreenWidth(), 800);
    EXPECT_EQ(script.ScreenHeight(), 600);
    EXPECT_EQ(script.PlayerData(), "session #2.txt.player-data");
    EXPECT_EQ(script.Scene(), "Demo");
    // Frame lines are gathered here in their order and never reach the input, as the log below
    // shows.
    EXPECT_EQ(script.FrameLengths(), (std::vector<std::int64_t>{16'000, 33'000}));
    RecordingInput input;
    EXPECT_FALSE(script.FeedUntil(48'999, input));
    EXPECT_EQ(input.log, (std::vector<std::string>{"press 0 10 20"}));
    // Resize and quit share the time 49'000. The resize comes first in the text, so it is still
    // delivered before quit ends the feeding.
    EXPECT_TRUE(script.FeedUntil(49'000, input));
    EXPECT_EQ(input.log.back(), "resize 640 480");
}

TEST(PointerScriptTest, ReadsOnlyRegularFilesOfABoundedSize) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "dovrel-pointer-script-test";
    std::filesystem::create_directories(dir);
    const std::string fifo = (dir / "fifo").string();
    ::unlink(fifo.c_str());
    // mkfifo fails when the path exists, hence the unlink of a leftover from an earlier run.
    // Opening a FIFO for reading normally blocks until a writer comes, so a reader that did not
    // guard against it would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = (dir / "big.txt").string();
    {
        std::FILE* f = std::fopen(big.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Extends the file to one byte over the limit without having to write that much content.
        ASSERT_EQ(::ftruncate(::fileno(f), static_cast<off_t>(kMaxScriptBytes) + 1), 0);
        std::fclose(f);
    }
    const std::string good = (dir / "good.txt").string();
    {
        std::FILE* f = std::fopen(good.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("0 tap 1 2\n", f);
        std::fclose(f);
    }
    struct Case {
        std::string path;
        const char* error;
    };
    const Case cases[] = {
        {dir.string(), "it is not a regular file"},
        {fifo, "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {big, "it is larger than 64 MB"},
        {(dir / "missing.txt").string(), "cannot open it: No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string text;
        std::string error;
        EXPECT_FALSE(ReadScriptFile(c.path, text, &error)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
    std::string text;
    // The error pointer may be null, as it may for Parse.
    EXPECT_TRUE(ReadScriptFile(good, text, nullptr));
    EXPECT_EQ(text, "0 tap 1 2\n");
    std::filesystem::remove_all(dir);
}

TEST(PointerScriptTest, StopsFeedingAtQuit) {
    PointerScript script;
    ASSERT_TRUE(script.Parse("1 quit\n2 back\n", nullptr));
    RecordingInput input;
    // True means quit was reached. The back at 2 s is due by 5 s as well, but it lies behind the
    // quit and is dropped.
    EXPECT_TRUE(script.FeedUntil(5'000'000, input));
    EXPECT_TRUE(input.log.empty());
}

TEST(PointerScriptTest, RefusesABadLineNamingIt) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"tap 1 2", "line 1: starts with a time in seconds"},
        {"-1 back", "line 1: starts with a time in seconds"},
        {"nan back", "line 1: starts with a time in seconds"},
        {"0 back\n1", "line 2: has no action after the time"},
        {"1 tap 1", "line 1: tap takes X Y"},
        {"1 tap 1 2 3", "line 1: tap takes X Y"},
        {"1 press x 1 2", "line 1: press takes FINGER X Y"},
        {"1 press 99 1 2", "line 1: press takes FINGER X Y"},
        {"1 move 1 2", "line 1: move takes FINGER X Y"},
        {"1 release", "line 1: release takes FINGER"},
        {"1 drag 0 0 1 1 -2", "line 1: drag takes X0 Y0 X1 Y1 SECONDS"},
        {"1 back now", "line 1: back and quit take nothing more"},
        {"\n\n1 jump",
         "line 3: has an unknown action (tap, press, move, release, drag, back, resize, frame, "
         "quit)"},
        {"1 resize 0 10", "line 1: resize takes WIDTH HEIGHT, each 1 to 16384"},
        {"1 frame 0", "line 1: frame takes a length in microseconds, 1 to 1000000"},
        {"1 frame 2000000", "line 1: frame takes a length in microseconds, 1 to 1000000"},
        {"screen 10 10", "line 1: screen takes WIDTH HEIGHT, each 16 to 16384"},
        {"0 back\nscene Demo", "line 2: belongs to the header, before the first action"},
        {"player-data", "line 1: player-data takes a FOLDER"},
        {"player-data ../../home/someone",
         "line 1: player-data takes the name of a folder beside the script"},
        {"player-data /etc", "line 1: player-data takes the name of a folder beside the script"},
        {"player-data ..", "line 1: player-data takes the name of a folder beside the script"},
    };
    for (const Case& c : cases) {
        PointerScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // A refused script keeps no events, not even those of good lines before the bad one, as in
        // "0 back\n1".
        EXPECT_TRUE(script.Events().empty()) << c.text;
    }
}

}  // namespace
}  // namespace dovrel
