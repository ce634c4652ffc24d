// scene-check --format: the canonical compact form of scene files.
#include "compact_json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares the output byte for byte, spaces and final newline included, because the canonical form
// allows just one spelling of a given document.
TEST(CompactJsonTest, WritesEachValueInItsCanonicalForm) {
    struct Case {
        const char* what;
        const char* in;
        const char* out;
    };
    // Layout depends on content before width. Two components spread an object over several lines,
    // while a part with one stays on a single line. The "Lid" record would take 141 characters on
    // one line, so it breaks before "materials"; the short records fit and stay whole.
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
        {"a value past 110 columns hangs, its entries packed one column right of its bracket",
         R"({"name": "Lid", "kit": {"shape": "RoundedBox", "size": [1.85, 0.1, 1.1], "radius": 0.04}, "materials": ["materials/palette/tomato_red.json"]})",
         "{\"name\": \"Lid\", \"kit\": {\"shape\": \"RoundedBox\", \"size\": [1.85, 0.1, 1.1], \"radius\": 0.04},\n"
         " \"materials\": [\"materials/palette/tomato_red.json\"]}\n"},
        {"a part with one component flows; a block holds its children one a line",
         R"({"name": "Toy", "children": [{"name": "A", "components": [{"type": "MeshRenderer"}]}, {"name": "B"}]})",
         "{\n  \"name\": \"Toy\",\n  \"children\": [\n    {\"name\": \"A\", \"components\": [{\"type\": \"MeshRenderer\"}]},\n"
         "    {\"name\": \"B\"}\n  ]\n}\n"},
        {"strings keep escapes and brackets, empty containers stay empty, a trailing comma goes",
         R"({"text": "a \"[b]\" // c", "list": [], "map": {}, "last": true,})",
         "{\"text\": \"a \\\"[b]\\\" // c\", \"list\": [], \"map\": {}, \"last\": true}\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        std::string error;
        // An assertion rather than an expectation, since the comparisons below mean nothing when
        // formatting failed; the parser's message is printed with the case.
        ASSERT_TRUE(scenecheck::FormatCompact(c.in, out, &error)) << c.what << ": " << error;
        EXPECT_EQ(out, c.out) << c.what;
        std::string again;
        // Formatted text must be a fixed point. Otherwise a file that had just been formatted
        // would change again on the next run.
        ASSERT_TRUE(scenecheck::FormatCompact(out, again, &error));
        EXPECT_EQ(again, out) << c.what << ": formatting twice changes nothing";
    }
}

TEST(CompactJsonTest, TextThatIsNotJsonIsRefusedWithItsLine) {
    // One sample for each way to fail: a missing comma, a string broken by a newline, an unclosed
    // comment, text after the document, and an unclosed array.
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
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(error.rfind("line ", 0), 0u) << text << " -> " << error;
    }
}

}  // namespace
