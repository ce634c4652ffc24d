/*
 * Pins down how JSON text is parsed, read and written through JsonDocument and its views. Reading
 * is strict and does not throw: a value of another kind, a missing member or an index out of range
 * gives an empty answer, and text that cannot be parsed gives an error message and a null root.
 * The edges get tests of their own: integers at the limits of int64, numbers too large for a
 * double, repeated keys, very deep nesting and text that is not valid UTF-8.
 */
#include "platform/data/json_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(JsonReaderTest, ParsesTextWithCommentsAndReadsEachKindOnlyWhenItMatches) {
    const JsonDocument doc = JsonDocument::Parse(R"({
        // a line comment
        "flag": true, /* a block comment */ "count": 3, "ratio": 0.5, "name": "cup",
        "list": [1, 2], "nested": {"x": 1}, "nothing": null
    })");
    ASSERT_TRUE(doc.Ok()) << doc.Error();
    const JsonView root = doc.Root();

    EXPECT_EQ(root["flag"].Bool(), true);
    EXPECT_EQ(root["count"].Int(), 3);
    EXPECT_EQ(root["ratio"].Number(), 0.5);
    EXPECT_EQ(root["name"].String(), "cup");
    EXPECT_EQ(root["list"].Size(), 2u);
    EXPECT_EQ(root["list"][1].Int(), 2);
    EXPECT_EQ(root["nested"]["x"].Int(), 1);
    EXPECT_TRUE(root["nothing"].IsNull());

    // Every read of the wrong kind answers "no" instead of converting or throwing.
    EXPECT_FALSE(root["flag"].Int());
    EXPECT_FALSE(root["name"].Number());
    EXPECT_FALSE(root["count"].String());
    EXPECT_FALSE(root["ratio"].Int());
    EXPECT_FALSE(root["list"].Bool());
    EXPECT_FALSE(root["missing"].Exists());
    // A missing view can be indexed further and stays missing, so a caller can follow a long path
    // and check only its end.
    EXPECT_FALSE(root["missing"]["deeper"][3].Exists());
    EXPECT_FALSE(root["list"][2].Exists());
    EXPECT_FALSE(root["list"][-1].Exists());
    EXPECT_FALSE(root["name"]["x"].Exists());
    // A missing member is told apart from one that is present and null, for which IsNull() holds
    // above.
    EXPECT_EQ(root["missing"].KindName(), "nothing");
}

TEST(JsonReaderTest, IntegersOutsideInt64AndIntegralFloatsAreHandledExactly) {
    const JsonDocument doc =
        JsonDocument::Parse(R"([9223372036854775807, 9223372036854775808, -9223372036854775808, 3.0, 1e300, 2.5])");
    ASSERT_TRUE(doc.Ok());
    const JsonView a = doc.Root();
    EXPECT_EQ(a[0].Int(), INT64_MAX);
    EXPECT_FALSE(a[1].Int());  // unsigned beyond int64
    // The lowest int64 has a magnitude one above the highest, so the same digits that are refused
    // without the minus sign are valid with it.
    EXPECT_EQ(a[2].Int(), INT64_MIN);
    // A float without a fraction counts as an integer, while 2.5 further down does not.
    EXPECT_EQ(a[3].Int(), 3);
    // A whole number, but far beyond int64. Converting it would be undefined behaviour, so the
    // range has to be checked first.
    EXPECT_FALSE(a[4].Int());
    EXPECT_FALSE(a[5].Int());
    EXPECT_EQ(a[4].Number(), 1e300);
}

TEST(JsonReaderTest, MalformedTextFailsWithAMessageAndAnEmptyRoot) {
    const char* cases[] = {"", "{", "{\"a\": }", "[1, 2,]", "{} trailing", "nan", "'single'"};
    for (const char* text : cases) {
        const JsonDocument doc = JsonDocument::Parse(text);
        EXPECT_FALSE(doc.Ok()) << text;
        EXPECT_FALSE(doc.Error().empty()) << text;
        // The root is null and not a half-built tree, so a caller who reads on in spite of the
        // error finds no partial data.
        EXPECT_TRUE(doc.Root().IsNull()) << text;
    }
}

TEST(JsonReaderTest, NumbersTooLargeForADoubleReadAsNoNumberAndLeaveTheRestOfTheFile) {
    const JsonDocument doc = JsonDocument::Parse(R"({
        // 1e400 in a comment and "1e400" in a text stay as they are
        "big": 1e400, "negative": -2.5E+999, "digits": 1)" + std::string(400, '9') + R"(,
        "tiny": 1e-400, "text": "1e400", "list": [1e400, 2], "after": 3
    })");
    ASSERT_TRUE(doc.Ok()) << doc.Error();
    const JsonView root = doc.Root();
    for (const char* key : {"big", "negative", "digits"}) {
        EXPECT_FALSE(root[key].Number()) << key;
        EXPECT_FALSE(root[key].Int()) << key;
        EXPECT_EQ(root[key].KindName(), "number out of range") << key;
    }
    // The number cannot be read, but its original spelling is kept and can be shown in a message.
    EXPECT_EQ(root["big"].Dump(), "1e400");
    EXPECT_EQ(root["tiny"].Number(), 0.0) << "too small is zero, as the parser reads it";
    EXPECT_EQ(root["text"].String(), "1e400");
    EXPECT_FALSE(root["list"][0].Number());
    // The oversized neighbour in the same list neither moves nor spoils this element.
    EXPECT_EQ(root["list"][1].Int(), 2);
    EXPECT_EQ(root["after"].Int(), 3);
}

TEST(JsonReaderTest, KeysWrittenTwiceInOneObjectAreNamedAndTheLastValueKept) {
    const JsonDocument doc = JsonDocument::Parse(R"({"objects": [{"name": "A"}, {"name": "B", "x": 1, "name": "C",
        "components": [{"type": "T", "size": 1, "size": 2}]}], "objects2": {}, "objects2": {}})");
    ASSERT_TRUE(doc.Ok()) << doc.Error();
    EXPECT_EQ(doc.Root()["objects"][1]["name"].String(), "C");
    EXPECT_EQ(doc.Root()["objects"][1]["components"][0]["size"].Int(), 2);
    // Each repeated key is named by its full path, with list positions counted from 0. "objects2"
    // begins with the name of another key and must still be told apart from it.
    EXPECT_EQ(doc.DuplicateKeys(),
              (std::vector<std::string>{"objects[1].name", "objects[1].components[0].size", "objects2"}));
    EXPECT_TRUE(JsonDocument::Parse(R"({"a": {"k": 1}, "b": {"k": 2}})").DuplicateKeys().empty())
        << "the same key in two objects is no duplicate";
}

TEST(JsonReaderTest, NestingBeyondTheLimitIsRefusedWithoutRecursingDeeply) {
    // 100000 open brackets would cost a recursive parser one stack frame each. The limit must lie
    // between the 100 levels accepted below and this depth.
    const std::string deep(100000, '[');
    const JsonDocument doc = JsonDocument::Parse(deep + std::string(100000, ']'));
    EXPECT_FALSE(doc.Ok());
    const std::string fine = std::string(100, '[') + std::string(100, ']');
    EXPECT_TRUE(JsonDocument::Parse(fine).Ok());
}

TEST(JsonReaderTest, WritingReplacesInvalidUtf8AndNonFiniteNumbers) {
    JsonDocument doc;
    JsonOut root = doc.MutableRoot();
    // Ends in two bytes that are not valid UTF-8. Each is replaced by U+FFFD, written EF BF BD, so
    // two of them appear in the output.
    root.Member("text").String(std::string("ok\xff\xfe", 4));
    // JSON has no way to write infinity, so it comes out as null.
    root.Member("inf").Number(std::numeric_limits<double>::infinity());
    root.Member("list").Append().Int(-4);
    const std::string text = doc.Dump(-1);
    // The members appear in key order, not in the order they were written above, and -1 gives the
    // compact form without spaces.
    EXPECT_EQ(text, "{\"inf\":null,\"list\":[-4],\"text\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD\"}");
    EXPECT_TRUE(JsonDocument::Parse(text).Ok());
}

TEST(JsonReaderTest, MembersAreVisitedInKeyOrder) {
    const JsonDocument doc = JsonDocument::Parse(R"({"b": 2, "a": 1, "c": 3})");
    std::string keys;
    doc.Root().ForEachMember([&](std::string_view key, JsonView value) {
        // Int() gives an empty answer for other kinds, so reading it without a check is valid only
        // because all three values are integers.
        keys += std::string(key) + std::to_string(*value.Int());
    });
    // The text has b, a, c, but the visit goes by key, so code that depends on the order in the
    // file cannot use this.
    EXPECT_EQ(keys, "a1b2c3");
}

}  // namespace
}  // namespace platform
