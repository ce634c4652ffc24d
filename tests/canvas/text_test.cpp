// Text labels: UTF-8 decoding, line breaks, alignment and markup.
#include <gtest/gtest.h>

#include <set>

#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "platform/scene/scene_object.h"
#include "support/test_world.h"

namespace platform {
namespace {

// Checks UTF-8 decoding on its own and then the glyphs a text label places for wrapping, alignment
// and markup. The decoder runs over a table of good and broken strings and needs no world or font.
// The layout tests share a fixture with a 400 x 200 label at font size 40; they set its options,
// pass a string through Layout and examine the glyphs' rectangles and colours. They are skipped
// when there is no default font.
TEST(TextTest, Utf8DecodesAccentsAndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Olá", U"Olá"},
        {"Español ñ", U"Español ñ"},
        {"a\xC3", U"a\uFFFD"},              // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},       // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xF0\x9F\x8E\x88", U"\U0001F388"},
    };
    std::vector<char32_t> out;
    for (const Case& c : cases) {
        // The same vector is passed for each case without being cleared, so the decoder must
        // replace its contents and not append to them.
        DecodeUtf8(c.text, out);
        EXPECT_EQ(std::u32string(out.begin(), out.end()), c.expected) << c.text;
    }
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp before label_ is assigned. GoogleTest then does not run the test
        // body, so no test uses the empty reference.
        if (Font::Default() == nullptr) GTEST_SKIP() << "fonts-comfortaa is not installed";
        SceneObject& canvasObject = world_.Spawn("Canvas");
        canvasObject.AddComponent<RectTransform>();
        canvasObject.AddComponent<Canvas>()->referenceResolution = Vec2(1280.0f, 720.0f);
        SceneObject& object = world_.SpawnChild(canvasObject, "Label");
        Ref<RectTransform> rect = object.AddComponent<RectTransform>();
        rect->SetSizeDelta(Vec2(400.0f, 200.0f));
        label_ = object.AddComponent<Text>();
        label_->fontSize = 40.0f;
    }

    // Options set on the label, such as wrap or alignment, carry over from one call to the next
    // within a test; only the text and the glyph list are new.
    std::vector<Text::PlacedGlyph> Layout(std::string text) {
        label_->SetText(std::move(text));
        std::vector<Text::PlacedGlyph> glyphs;
        label_->Layout(glyphs);
        return glyphs;
    }
    static std::size_t Lines(const std::vector<Text::PlacedGlyph>& glyphs) {
        std::set<int> baselines;
        for (const auto& g : glyphs) {
            // Only o and a are counted because they sit at the same height on a line; taller or
            // hanging letters would have another rect.y and look like extra lines. Rounding hides
            // small differences between the two. Text without either letter counts as 0 lines.
            if (g.codePoint == U'o' || g.codePoint == U'a') baselines.insert(static_cast<int>(std::lround(g.rect.y)));
        }
        return baselines.size();
    }

    testing::TestWorld world_;
    Ref<Text> label_;
};

TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndWrapAtSpacesPastTheWidth) {
    EXPECT_EQ(Lines(Layout("oa oa")), 1u);
    EXPECT_EQ(Lines(Layout("oa\noa\noa")), 3u);
    label_->wrap = true;
    EXPECT_EQ(Lines(Layout("aaaa oooo aaaa oooo aaaa oooo aaaa oooo")), 3u);
    label_->wrap = false;
    EXPECT_EQ(Lines(Layout("aaaa oooo aaaa oooo aaaa oooo aaaa oooo")), 1u);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheRectangle) {
    const Rect box{-200.0f, -100.0f, 400.0f, 200.0f};
    label_->alignment = TextAnchor::UpperLeft;
    auto glyphs = Layout("oa");
    ASSERT_FALSE(glyphs.empty());
    EXPECT_NEAR(glyphs.front().rect.x, box.x, 6.0f);
    // Glyph rectangles are relative to the label's centre with y upwards, so the top line lies
    // near +100 and the bottom line near -100. The 6 unit tolerance allows for the glyph's own
    // offset from the line's edge.
    EXPECT_GT(glyphs.front().rect.y, 40.0f);
    label_->alignment = TextAnchor::LowerRight;
    glyphs = Layout("oa");
    EXPECT_NEAR(glyphs.back().rect.Max().x, box.x + box.width, 6.0f);
    EXPECT_LT(glyphs.back().rect.y, -60.0f);
}

TEST_F(TextLayoutTest, MarkupIsReadOnlyWhenRichTextIsOn) {
    label_->color = Color(1.0f);
    label_->richText = false;
    auto plain = Layout("<color=#FF0000>a</color>");
    // With markup off each of the 24 characters is laid out, tags included; with it on a single
    // glyph would remain.
    EXPECT_GT(plain.size(), 10u) << "text from outside shows its tags as written";
    for (const auto& g : plain) EXPECT_EQ(g.color, Color(1.0f));

    label_->richText = true;
    auto rich = Layout("<color=#FF0000>a</color>o");
    ASSERT_EQ(rich.size(), 2u);
    EXPECT_EQ(rich[0].color, Color(1.0f, 0.0f, 0.0f));
    // The closing tag brings back the label's own colour, and neither tag leaves a glyph behind.
    EXPECT_EQ(rich[1].color, Color(1.0f));
    // Six characters of the tag plus the a make 7 glyphs.
    EXPECT_EQ(Layout("<wave>a").size(), 7u) << "unknown tags stay text";
}

}  // namespace
}  // namespace platform
