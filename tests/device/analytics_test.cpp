#include "platform/device/analytics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "device/temp_dir.h"
#include "platform/data/json_reader.h"

namespace platform {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AnalyticsSinkTest, EachEventIsOneJsonLineWithExactlyTheCallersNamesAndValues) {
    device_test::TempDir dir;
    AnalyticsSink sink(dir / "data/analytics.jsonl");
    ASSERT_TRUE(sink.Post("ParentalControl_SoundButton"));
    ASSERT_TRUE(sink.Post("TimeSpentInRoom", {{"Location", std::string("Kitchen \"2\"\n")}, {"TimeSpent", 12.5f}}));
    ASSERT_TRUE(sink.Post("RateThisAppPopup_RateButton", {{"Rating", std::int32_t{5}}, {"Bad", NAN}}));

    const std::vector<std::string> lines = Lines(device_test::ReadText(sink.FilePath()));
    ASSERT_EQ(lines.size(), 3u);

    const JsonDocument first = JsonDocument::Parse(lines[0]);
    ASSERT_TRUE(first.Ok());
    EXPECT_EQ(first.Root()["event"].String(), "ParentalControl_SoundButton");
    EXPECT_EQ(first.Root()["parameters"].Size(), 0u);
    EXPECT_EQ(first.Root().Size(), 2u);  // event and parameters only: no ids, no clock

    const JsonDocument second = JsonDocument::Parse(lines[1]);
    ASSERT_TRUE(second.Ok());
    EXPECT_EQ(second.Root()["parameters"]["Location"].String(), "Kitchen \"2\"\n");
    EXPECT_EQ(second.Root()["parameters"]["TimeSpent"].Number(), 12.5);

    const JsonDocument third = JsonDocument::Parse(lines[2]);
    ASSERT_TRUE(third.Ok());
    EXPECT_EQ(third.Root()["parameters"]["Rating"].Int(), 5);
    EXPECT_TRUE(third.Root()["parameters"]["Bad"].IsNull());
}

TEST(AnalyticsSinkTest, AnUnwritableFileDropsEventsWithOneWarning) {
    device_test::TempDir dir;
    device_test::WriteText(dir / "blocker", "x");
    AnalyticsSink sink(dir / "blocker/analytics.jsonl");
    device_test::LogCapture log;
    EXPECT_FALSE(sink.Post("A"));
    EXPECT_FALSE(sink.Post("B"));
    EXPECT_EQ(log.warnings.size(), 1u);
}

TEST(AnalyticsSinkTest, AFullDiskLeavesNoTornLineAndReportsItsRealCause) {
    device_test::TempDir dir;
    const std::string file = dir / "analytics.jsonl";
    AnalyticsSink sink(file);
    ASSERT_TRUE(sink.Post("First", {{"Location", std::string("Kitchen")}}));
    const std::uintmax_t before = std::filesystem::file_size(file);
    platform::Log::ResetOnce();  // the failure warning is logged once per process
    device_test::LogCapture log;
    {
        const device_test::FileSizeLimit full(before + 10);  // room for part of a line only
        EXPECT_FALSE(sink.Post("Second", {{"Location", std::string("Street")}}));
    }
    EXPECT_EQ(std::filesystem::file_size(file), before);
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("File too large"), std::string::npos) << log.warnings[0];

    ASSERT_TRUE(sink.Post("Third"));
    std::istringstream lines(device_test::ReadText(file));
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        const JsonDocument doc = JsonDocument::Parse(line);
        ASSERT_TRUE(doc.Ok()) << line;
        names.emplace_back(*doc.Root()["event"].String());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Third"}));
}

}  // namespace
}  // namespace platform
