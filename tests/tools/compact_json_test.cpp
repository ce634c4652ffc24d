// scene-check --format: the canonical compact form of scene files.
#include "compact_json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CompactJsonTest, WritesEachValueInItsCanonicalForm) {
    struct Case {
        const char* what;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"vectors and small records on one line, numbers as written",
         R"({"transform": {"position": [
            0, 1.50, -2e-1
          ],
          "scale": [1, 1, 1]}})",
         "{\"transform\": {\"position\": [0, 1.50, -2e-1], \"scale\": [1, 1, 1]}}\n"},
        {"an object with components spreads, one component a line",
         R"({"name": "Cup", "components": [{"type": "MeshRenderer", "outline": true}, {"type": "BoxCollider"}]})",
         "{\n  \"name\": \"Cup\",\n  \"components\": [\n    {\"type\": \"MeshRenderer\", \"outline\": true},\n"
         "    {\"type\": \"BoxCollider\"}\n  ]\n}\n"},
        {"comments stay on their own lines before what they precede, and spread their container",
         "// the room\n{\"a\": [1, /* one */ 2], \"b\": 3 // three\n}\n",
         "// the room\n{\n  \"a\": [\n    1,\n    /* one */\n    2\n  ],\n  \"b\": 3\n  // three\n}\n"},
        {"a line past 110 columns spreads",
         R"({"k": ["aaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "cccccccccccccccccccccccccccccc", "dd"]})",
         "{\n  \"k\": [\n    \"aaaaaaaaaaaaaaaaaaaaaaaaa\",\n    \"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\",\n"
         "    \"cccccccccccccccccccccccccccccc\",\n    \"dd\"\n  ]\n}\n"},
        {"strings keep escapes and brackets, empty containers stay empty, a trailing comma goes",
         R"({"text": "a \"[b]\" // c", "list": [], "map": {}, "last": true,})",
         "{\"text\": \"a \\\"[b]\\\" // c\", \"list\": [], \"map\": {}, \"last\": true}\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        std::string error;
        ASSERT_TRUE(scenecheck::FormatCompact(c.in, out, &error)) << c.what << ": " << error;
        EXPECT_EQ(out, c.out) << c.what;
        std::string again;
        ASSERT_TRUE(scenecheck::FormatCompact(out, again, &error));
        EXPECT_EQ(again, out) << c.what << ": formatting twice changes nothing";
    }
}

TEST(CompactJsonTest, TextThatIsNotJsonIsRefusedWithItsLine) {
    const char* cases[] = {
        "{\"a\": 1\n\"b\": 2}",
        "{\"a\": \"open\n}",
        "{\n\n/* never closed",
        "{\"a\": 1} extra",
        "[1, 2",
    };
    for (const char* text : cases) {
        std::string out;
        std::string error;
        EXPECT_FALSE(scenecheck::FormatCompact(text, out, &error)) << text;
        EXPECT_EQ(error.rfind("line ", 0), 0u) << text << " -> " << error;
    }
}

}  // namespace
