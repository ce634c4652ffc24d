// The layer collision matrix and its project data.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/physics/layer_matrix.h"

namespace platform {
namespace {

// Checks the symmetric table of which layers collide, first through direct edits and then through
// JSON loads. A load reports bad entries but keeps the good ones, while text of the wrong shape
// fails and changes nothing. The last case loads the project's real data, so an edit there can
// fail it.
TEST(LayerMatrixTest, PairsAreSymmetricAndOutOfRangeLayersCollideWithNothing) {
    LayerMatrix m;
    EXPECT_TRUE(m.Collides(3, 30));
    m.SetCollides(3, 30, false);
    EXPECT_FALSE(m.Collides(3, 30));
    EXPECT_FALSE(m.Collides(30, 3));
    EXPECT_TRUE(m.Collides(3, 3));
    EXPECT_FALSE(m.Collides(-1, 0));
    EXPECT_FALSE(m.Collides(0, 32));
    EXPECT_EQ(m.Mask(40), 0u);
    m.SetCollides(50, 1, false);  // ignored
    EXPECT_TRUE(m.Collides(1, 1));
}

TEST(LayerMatrixTest, LoadsExactListsAndIgnoresAndReportsBadEntries) {
    LayerMatrix m;
    std::string errors;
    ASSERT_TRUE(m.LoadJson(R"({
        // comments are allowed
        "layers": {
            "8": { "collidesWith": [] },
            "14": { "ignores": [31, "x", 99] },
            "5": { "collidesWith": [5, 6] },
            "nine": {}
        }
    })", &errors));
    EXPECT_EQ(m.Mask(8), 0u);
    // "ignores" removes just the named pairs from what was there, so 14 still collides with 0,
    // while "collidesWith" replaces the whole row.
    EXPECT_FALSE(m.Collides(14, 31));
    EXPECT_TRUE(m.Collides(14, 0));
    EXPECT_EQ(m.Mask(5), (1u << 5) | (1u << 6));
    // The list for layer 5 leaves out 0, and symmetry clears the bit in row 0 as well, though the
    // text has no entry for 0.
    EXPECT_FALSE(m.Collides(0, 5));
    EXPECT_NE(errors.find("\"nine\""), std::string::npos);
    EXPECT_NE(errors.find("\"x\""), std::string::npos);
    EXPECT_NE(errors.find("99"), std::string::npos);
}

TEST(LayerMatrixTest, BrokenTextLeavesTheMatrixUnchanged) {
    for (const char* text : {"{ not json", "[]", R"({"layers": 3})"}) {
        LayerMatrix m;
        // Clearing one pair first makes the matrix differ from a fresh one, so a failed load that
        // reset it would show.
        m.SetCollides(1, 2, false);
        std::string errors;
        EXPECT_FALSE(m.LoadJson(text, &errors)) << text;
        EXPECT_FALSE(errors.empty());
        EXPECT_FALSE(m.Collides(1, 2));
        EXPECT_TRUE(m.Collides(1, 3));
    }
}

TEST(LayerMatrixTest, TheShippedMatrixKeepsTouchDetectorsAndReceiversForQueriesOnly) {
    std::ifstream file(DOVREL_ASSETS_DIR "/physics/layers.json");
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    LayerMatrix m;
    std::string errors;
    ASSERT_TRUE(m.LoadJson(text.str(), &errors));
    EXPECT_TRUE(errors.empty()) << errors;
    // An empty mask stops contacts with all layers; queries choose layers by their own mask and
    // can still find these.
    EXPECT_EQ(m.Mask(8), 0u);
    EXPECT_EQ(m.Mask(13), 0u);
    EXPECT_TRUE(m.Collides(14, 0));
}

}  // namespace
}  // namespace platform
