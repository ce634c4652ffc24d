// The log: colour tags, once-only warnings and records kept apart from object paths.
#include "platform/scene/log.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

using platform::Log::StripTags;
using platform::Log::TagsToAnsi;
using platform::testing::TestWorld;

TEST(LogTest, StripsColourTagsAndLeavesOtherText) {
    // A colour tag goes even when it is never closed, so "<color=red>unclosed" leaves "unclosed".
    // A tag that lacks its ">" stays as plain text, and so do other tags such as <b>.
    const std::pair<const char*, const char*> cases[] = {
        {"<color=green>Game State Changed : Playing</color>", "Game State Changed : Playing"},
        {"a <color=#ff0000>red</color> and <color=\"blue\">blue</color>", "a red and blue"},
        {"1 < 2 and <b>bold</b>", "1 < 2 and <b>bold</b>"},
        {"<color=red>unclosed", "unclosed"},
        {"<color=red", "<color=red"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(StripTags(text), expected) << text;
}

TEST(LogTest, TurnsColourTagsIntoAnsiEscapesAndRestoresTheOuterColour) {
    EXPECT_EQ(TagsToAnsi("<color=green>ok</color>"), "\x1b[32mok\x1b[0m");
    // A hex colour becomes a 24-bit escape with decimal channels: 0x10, 0x20 and 0x30 are 16, 32
    // and 48.
    EXPECT_EQ(TagsToAnsi("<color=#102030>x</color>"), "\x1b[38;2;16;32;48mx\x1b[0m");
    // The reset code clears every attribute, so closing blue has to send red (31) again before
    // "c". Closing red has no outer colour to restore and sends the reset alone.
    EXPECT_EQ(TagsToAnsi("<color=red>a<color=blue>b</color>c</color>"),
              "\x1b[31ma\x1b[34mb\x1b[0m\x1b[31mc\x1b[0m");
}

TEST(LogTest, RecordsKeepTheTextAsWrittenAndTheObjectPathApart) {
    TestWorld world({.installServices = false});
    auto& parent = world.Spawn("Parent");
    auto& child = world.SpawnChild(parent, "Child");
    platform::Log::Error("<color=red>Broken</color>", &child);
    const auto& record = world.LogSink().Records().back();
    EXPECT_EQ(record.level, platform::LogLevel::Error);
    EXPECT_EQ(record.text, "<color=red>Broken</color>");
    EXPECT_EQ(record.objectPath, "Parent/Child");
}

TEST(LogTest, WarningOnceLogsOncePerCallSiteAndObject) {
    TestWorld world({.installServices = false});
    auto& a = world.Spawn("A");
    auto& b = world.Spawn("B");
    // Nine calls make three distinct pairs of key and object, so three warnings are logged and six
    // are dropped.
    for (int i = 0; i < 3; ++i) {
        platform::Log::WarningOnce("site.one", "first site", &a);
        platform::Log::WarningOnce("site.one", "first site", &b);
        platform::Log::WarningOnce("site.two", "second site", &a);
    }
    EXPECT_EQ(world.LogSink().Count("first site"), 2);
    EXPECT_EQ(world.LogSink().Count("second site"), 1);
    EXPECT_EQ(world.LogSink().CountLevel(platform::LogLevel::Warning), 3);
}

TEST(LogTest, OnceOnlyWarningsOfDestroyedObjectsAreForgottenAsTheSetGrows) {
    TestWorld world({.installServices = false});
    // The count is read without going through the world, so entries from earlier tests may be in
    // it. Only the growth is checked.
    const std::size_t before = platform::Log::OnceEntryCount();
    for (int i = 0; i < 5000; ++i) {
        auto& passing = world.Spawn("Passing");
        platform::Log::WarningOnce("site.passing", "a passing warning", &passing);
        world->Destroy(passing);
        if (i % 100 == 0) world.Step();
    }
    // Each object is new, so all 5000 warnings get through, yet fewer than 2100 entries may
    // remain. That holds only if entries of destroyed objects are dropped along the way.
    EXPECT_LT(platform::Log::OnceEntryCount() - before, 2100u);
    EXPECT_EQ(world.LogSink().Count("a passing warning"), 5000);
}

}  // namespace
