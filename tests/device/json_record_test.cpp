/*
 * Reads JSON text into a small record whose Describe function ties each JSON name to a member. The
 * result separates text that is no JSON object, where parsed is false, from an object with bad
 * values, where parsed stays true and problems lists them. Ok() is false in both cases, and fields
 * that could not be read keep what they held.
 */
#include "platform/device/json_record.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The shape of a downloaded catalogue-info answer.
struct CatalogueInfo {
    static void Describe(Schema<CatalogueInfo>& s) {
        s.Field("bundleversion", &CatalogueInfo::bundleversion, "version of the current bundle");
        s.Field("bundlepathios", &CatalogueInfo::bundlepathios, "bundle address for iOS");
        s.Field("bundlepathandroid", &CatalogueInfo::bundlepathandroid, "bundle address for Android");
    }
    std::int32_t bundleversion = 0;
    std::string bundlepathios;
    std::string bundlepathandroid;
};

TEST(JsonRecordTest, ReadsEveryFieldByName) {
    CatalogueInfo info;
    const JsonRecordResult result = ReadJsonRecord(
        R"({"bundleversion": 7, "bundlepathios": "https://x/ios", "bundlepathandroid": "https://x/android"})", info);
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(info.bundleversion, 7);
    EXPECT_EQ(info.bundlepathios, "https://x/ios");
    EXPECT_EQ(info.bundlepathandroid, "https://x/android");
}

TEST(JsonRecordTest, TextThatIsNotAJsonObjectLeavesTheRecordAlone) {
    // The samples cover empty, foreign and cut-off text, and also valid JSON such as an array or a
    // number, which is refused because it is no object.
    for (const char* text : {"", "not json", "{\"bundleversion\": 3", "[1, 2]", "42", "<html>502</html>"}) {
        CatalogueInfo info;
        info.bundlepathios = "kept";
        const JsonRecordResult result = ReadJsonRecord(text, info);
        EXPECT_FALSE(result.parsed) << text;
        EXPECT_FALSE(result.Ok()) << text;
        EXPECT_FALSE(result.problems.empty()) << text;
        EXPECT_EQ(info.bundlepathios, "kept") << text;
    }
}

TEST(JsonRecordTest, ValuesOfTheWrongKindKeepTheirDefaultsAndAreReported) {
    CatalogueInfo info;
    const JsonRecordResult result =
        ReadJsonRecord(R"({"bundleversion": "7", "bundlepathios": 12, "bundlepathandroid": "https://x/a"})", info);
    EXPECT_TRUE(result.parsed);
    EXPECT_FALSE(result.Ok());
    // One problem is counted for each bad field, and the third field is still read after them.
    EXPECT_EQ(result.problems.size(), 2u);
    EXPECT_EQ(info.bundleversion, 0);
    EXPECT_EQ(info.bundlepathios, "");
    EXPECT_EQ(info.bundlepathandroid, "https://x/a");
}

TEST(JsonRecordTest, AnIntegerOutsideItsFieldsRangeIsRefused) {
    CatalogueInfo info;
    const JsonRecordResult result = ReadJsonRecord(R"({"bundleversion": 4294967296})", info);
    // 4294967296 is 2 to the 32nd, which cut to 32 bits would also be 0, so this check is the one
    // that shows a refusal.
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(info.bundleversion, 0);
}

}  // namespace
}  // namespace platform
