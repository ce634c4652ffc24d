#include "pointer_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/pointer_event_data.h"

namespace dovrel {
namespace {

using Kind = ScriptEvent::Kind;

class RecordingInput final : public platform::PointerInput {
public:
    void Press(int finger, platform::Vec2 screen) override { log.push_back("press " + Text(finger, screen)); }
    void Move(int finger, platform::Vec2 screen) override { log.push_back("move " + Text(finger, screen)); }
    void Release(int finger) override { log.push_back("release " + std::to_string(finger)); }
    void PressBack() override { log.push_back("back"); }
    std::vector<std::string> log;

private:
    static std::string Text(int finger, platform::Vec2 p) {
        return std::to_string(finger) + " " + std::to_string(static_cast<int>(p.x)) + " " +
               std::to_string(static_cast<int>(p.y));
    }
};

TEST(PointerScriptTest, PlaysActionsInTimeOrderAsTimePasses) {
    PointerScript script;
    ASSERT_TRUE(script.Parse("# a morning at the park\n"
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
    EXPECT_EQ(input.log, (std::vector<std::string>{"press 1 640 360", "release 1", "press 2 10 20"}));
    script.FeedUntil(10'000'000, input);
    EXPECT_EQ(input.log.size(), 6u);
    EXPECT_EQ(input.log[3], "move 2 30 40");
    EXPECT_EQ(input.log[5], "back");
    EXPECT_TRUE(script.Finished());
}

TEST(PointerScriptTest, ATapReleasesAFrameAfterItsPress) {
    PointerScript script;
    ASSERT_TRUE(script.Parse("0 tap 5 6", nullptr));
    ASSERT_EQ(script.Events().size(), 2u);
    EXPECT_EQ(script.Events()[0].kind, Kind::Press);
    EXPECT_EQ(script.Events()[1].kind, Kind::Release);
    EXPECT_GT(script.Events()[1].timeUs, script.Events()[0].timeUs);
}

TEST(PointerScriptTest, ADragMovesInStepsToItsEndThenReleases) {
    PointerScript script;
    ASSERT_TRUE(script.Parse("1 drag 100 100 400 250 0.5", nullptr));
    const auto& events = script.Events();
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front().kind, Kind::Press);
    EXPECT_EQ(events.front().timeUs, 1'000'000);
    EXPECT_EQ(events.back().kind, Kind::Release);
    const ScriptEvent& last = events[events.size() - 2];
    EXPECT_EQ(last.kind, Kind::Move);
    EXPECT_EQ(last.timeUs, 1'500'000);
    EXPECT_FLOAT_EQ(last.position.x, 400.0f);
    EXPECT_FLOAT_EQ(last.position.y, 250.0f);
    for (std::size_t i = 1; i < events.size(); ++i) EXPECT_GE(events[i].timeUs, events[i - 1].timeUs);
}

TEST(PointerScriptTest, StopsFeedingAtQuit) {
    PointerScript script;
    ASSERT_TRUE(script.Parse("1 quit\n2 back\n", nullptr));
    RecordingInput input;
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
        {"\n\n1 jump", "line 3: has an unknown action (tap, press, move, release, drag, back, quit)"},
    };
    for (const Case& c : cases) {
        PointerScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(script.Events().empty()) << c.text;
    }
}

}  // namespace
}  // namespace dovrel
