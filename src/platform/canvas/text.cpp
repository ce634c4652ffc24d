/*
 * Turns UTF-8 strings into textured quads. Text::Layout decodes the string, lets ToRuns attach
 * colours, breaks the runs into lines and places the glyphs; Draw and PreferredSize both start
 * from its result. Glyphs come from one shared Font, which rasterizes each code point into an
 * atlas on first use and caches its metrics at bake size, so layout scales them to the label's
 * font size. The working vectors belong to the label and are overwritten by the next layout, so
 * results in scratch_ last only until then.
 */
#include "platform/canvas/text.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/canvas/rect_transform.h"
#include "platform/data/registry.h"
#include "platform/data/value_math.h"
#include "platform/render/ui_draw_list.h"
#include "platform/scene/log.h"

namespace platform {

template <>
struct EnumNames<TextAnchor> {
    // Layout splits these numbers into column (value % 3) and row (value / 3), so the order of the
    // enumerators carries meaning and must not change.
    static constexpr std::array<std::pair<std::string_view, int>, 9> values{{{"UpperLeft", 0},
                                                                             {"UpperCenter", 1},
                                                                             {"UpperRight", 2},
                                                                             {"MiddleLeft", 3},
                                                                             {"MiddleCenter", 4},
                                                                             {"MiddleRight", 5},
                                                                             {"LowerLeft", 6},
                                                                             {"LowerCenter", 7},
                                                                             {"LowerRight", 8}}};
};

namespace {
constexpr int kAtlasSize = 1024;
constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
}  // namespace

// Defined here so that the header needs only a forward declaration and stb_truetype stays out of
// it.
struct Font::Info {
    stbtt_fontinfo font;
};

// Must be defined where Info is complete, because the unique_ptr to it deletes it here.
Font::~Font() = default;

// The lead byte gives the length and the top bits, and each continuation byte adds six more: C3 A9
// becomes 3 << 6 | 0x29 = 0xE9. A continuation byte in lead position matches no pattern, keeps
// length 0 and counts as invalid.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            length = 1;
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            length = 2;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4;
            cp = b0 & 0x07;
        }
        // The length test comes first so that a sequence cut off at the end of the text is never
        // read past it.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are invalid too.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by sequence length: C0 80 decodes to 0, below the 0x80 that two bytes
        // must reach, so it is rejected.
        if (valid && (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (!valid) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding picks up again at the next valid lead byte. E2
            // 82 followed by A gives two replacement characters and then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
}

std::unique_ptr<Font> Font::FromBytes(std::string bytes, std::string* error) {
    // The constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<Font> font(new Font());
    if (!font->Init(std::move(bytes), error)) return nullptr;
    return font;
}

std::unique_ptr<Font> Font::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return nullptr;
    }
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes), error);
}

Font* Font::Default() {
    // Runs once, on the first call. A failed load is remembered as nullptr too, so it is neither
    // retried nor logged again, and callers have to check for null.
    static std::unique_ptr<Font> font = [] {
        std::string error;
        std::unique_ptr<Font> loaded = LoadFile(kDefaultFontPath, &error);
        if (!loaded) Log::Warning("Text: the default font cannot be loaded (" + error + "); install fonts-comfortaa");
        return loaded;
    }();
    return font.get();
}

bool Font::Init(std::string bytes, std::string* error) {
    // stb_truetype keeps a pointer into this buffer instead of copying it, so bytes_ must stay
    // unchanged for as long as info_ is used.
    bytes_ = std::move(bytes);
    info_ = std::make_unique<Info>();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes_.data());
    // The font header takes 12 bytes; shorter input gets offset -1 and is refused before the
    // library looks at it.
    const int offset = bytes_.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || stbtt_InitFont(&info_->font, data, offset) == 0) {
        if (error) *error = "not a TrueType font";
        return false;
    }
    // The scale makes ascent minus descent equal to bakeSize_ pixels. The font's own units are
    // multiplied by it wherever they are stored or returned.
    scale_ = stbtt_ScaleForPixelHeight(&info_->font, bakeSize_);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &lineGap);
    ascent_ = static_cast<float>(ascent) * scale_;
    descent_ = static_cast<float>(descent) * scale_;
    lineGap_ = static_cast<float>(lineGap) * scale_;
    atlas_ = Texture::Create(kAtlasSize, kAtlasSize, "font atlas");
    // White everywhere; glyph coverage lives in alpha only.
    atlas_->Fill(Color(1.0f, 1.0f, 1.0f, 0.0f));
    return true;
}

// Rasterizes one glyph at the pen, fills in its metrics and moves the pen on. Glyphs are packed in
// rows from left to right, and a row is as high as its tallest glyph. Nothing is evicted or moved,
// so uv rectangles handed out earlier stay valid.
bool Font::Bake(char32_t codePoint, Glyph& out) {
    const int index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codePoint));
    // Index 0 is the font's missing-glyph entry; returning false lets GetGlyph choose a
    // substitute.
    if (index == 0 && codePoint != 0) return false;
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->font, index, &advance, &bearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info_->font, index, scale_, scale_, &x0, &y0, &x1, &y1);
    const int w = std::max(x1 - x0, 0);
    const int h = std::max(y1 - y0, 0);
    // With the pen at 1000, a glyph 30 wide reaches 1031 and starts a new row. The spare pixel
    // between glyphs keeps texture filtering from picking up a neighbour.
    if (penX_ + w + 1 >= kAtlasSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 >= kAtlasSize) return false;  // the atlas is full
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // A space has an empty box: nothing is drawn, but its advance is still needed below.
    if (w > 0 && h > 0) stbtt_MakeGlyphBitmap(&info_->font, bitmap.data(), w, h, w, scale_, scale_, index);
    std::vector<std::uint8_t>& pixels = atlas_->MutablePixels();
    for (int row = 0; row < h; ++row) {
        // Bitmaps come top row first; the atlas keeps the bottom row first.
        const int atlasY = penY_ + (h - 1 - row);
        for (int col = 0; col < w; ++col) {
            // Four bytes per pixel, and + 3 picks alpha.
            pixels[(static_cast<std::size_t>(atlasY) * kAtlasSize + static_cast<std::size_t>(penX_ + col)) * 4u + 3u] =
                bitmap[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(col)];
        }
    }
    atlas_->Apply();
    const float size = static_cast<float>(kAtlasSize);
    out.uv = {static_cast<float>(penX_) / size, static_cast<float>(penY_) / size, static_cast<float>(w) / size,
              static_cast<float>(h) / size};
    // The library's y axis points down and the canvas's points up, so the lower edge is -y1: a box
    // from y0 = -30 to y1 = 8 reaches 8 pixels below the baseline and gives offset -8.
    out.offset = Vec2(static_cast<float>(x0), static_cast<float>(-y1));
    out.size = Vec2(static_cast<float>(w), static_cast<float>(h));
    out.advance = static_cast<float>(advance) * scale_;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

// Returns the cached glyph or bakes it now. References to unordered_map elements survive later
// insertions, so the result stays usable while other glyphs are added.
const Font::Glyph& Font::GetGlyph(char32_t codePoint) {
    if (auto it = glyphs_.find(codePoint); it != glyphs_.end()) return it->second;
    Glyph glyph{};
    if (!Bake(codePoint, glyph)) {
        // A missing glyph shows as the question mark (or nothing when even that is missing).
        if (codePoint != U'?') {
            const Glyph fallback = GetGlyph(U'?');
            // Storing the substitute under the missing code point means it is not baked again at
            // each lookup. A character that failed because the atlas was full therefore stays a
            // question mark.
            return glyphs_.emplace(codePoint, fallback).first->second;
        }
    }
    return glyphs_.emplace(codePoint, glyph).first->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left), static_cast<int>(right))) *
           scale_;
}

void Text::Describe(Schema<Text>& s) {
    s.Field("text", &Text::text, "UTF-8 text; \\n breaks lines");
    s.Field("color", &Text::color, "colour of the letters; alpha fades them");
    s.Field("raycastTarget", &Text::raycastTarget, "catches touches");
    s.Field("fontSize", &Text::fontSize, "line height in canvas units");
    s.Field("lineSpacing", &Text::lineSpacing, "multiplies the line height");
    s.Field("alignment", &Text::alignment, "where lines sit in the rectangle");
    s.Field("wrap", &Text::wrap, "breaks lines at spaces past the rectangle's width");
    s.Field("richText", &Text::richText, "reads <color>, <b> and <i> markup; off for text from outside");
}

namespace {

// Accepts rrggbb or rrggbbaa without the leading #, with alpha 255 when absent: ff8000 gives 255,
// 128, 0, 255. The output is written only after all digits have been read, so a failure leaves it
// untouched.
bool ParseHexColor(std::u32string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    std::array<int, 4> channels{0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            const char32_t c = hex[i + k];
            int digit = -1;
            if (c >= U'0' && c <= U'9') digit = static_cast<int>(c - U'0');
            else if (c >= U'a' && c <= U'f') digit = static_cast<int>(c - U'a') + 10;
            else if (c >= U'A' && c <= U'F') digit = static_cast<int>(c - U'A') + 10;
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        channels[i / 2] = value;
    }
    out = Color32(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// Names must match exactly, in lower case; an unknown name leaves the output as it was.
bool NamedColor(std::u32string_view name, Color& out) {
    static constexpr std::pair<std::u32string_view, Color> kNames[] = {
        {U"white", Color(1, 1, 1)},   {U"black", Color(0, 0, 0)},       {U"red", Color(1, 0, 0)},
        {U"green", Color(0, 0.5f, 0)}, {U"blue", Color(0, 0, 1)},        {U"yellow", Color(1, 0.92f, 0.016f)},
        {U"orange", Color(1, 0.65f, 0)}, {U"grey", Color(0.5f, 0.5f, 0.5f)}, {U"cyan", Color(0, 1, 1)},
    };
    for (const auto& [n, c] : kNames) {
        if (n == name) {
            out = c;
            return true;
        }
    }
    return false;
}

}  // namespace

/// Turns the label's code points into coloured runs, reading markup only when rich is set.
void ToRuns(Text& label, bool rich, Color base) {
    const std::vector<char32_t>& cps = label.codePoints_;
    std::vector<Text::Run>& out = label.runs_;
    std::vector<Color>& stack = label.colorStack_;
    out.clear();
    stack.assign(1, base);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (rich && cps[i] == U'<') {
            // The search for the closing bracket is bounded: a tag holds at most 31 characters,
            // and a longer one is shown as plain text. This also keeps a stray bracket from
            // scanning the rest of the string.
            std::size_t end = i + 1;
            while (end < cps.size() && cps[end] != U'>' && end - i < 32) ++end;
            if (end < cps.size() && cps[end] == U'>') {
                const std::u32string tag(cps.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                         cps.begin() + static_cast<std::ptrdiff_t>(end));
                const std::u32string_view t(tag);
                bool known = true;
                if (t.substr(0, 6) == U"color=") {
                    std::u32string_view value = t.substr(6);
                    if (!value.empty() && value.front() == U'"' && value.back() == U'"' && value.size() >= 2) {
                        value = value.substr(1, value.size() - 2);
                    }
                    Color c = stack.back();
                    const bool ok = (!value.empty() && value.front() == U'#') ? ParseHexColor(value.substr(1), c)
                                                                              : NamedColor(value, c);
                    // Multiplying by the label's alpha lets fading the label fade marked-up
                    // letters too: full red in a label at alpha 0.5 is drawn at 0.5.
                    if (ok) stack.push_back(c.WithAlpha(c.a * base.a));
                    else known = false;
                } else if (t == U"/color") {
                    // The base colour at the bottom is never popped, so surplus closing tags do no
                    // harm and stack.back() stays valid.
                    if (stack.size() > 1) stack.pop_back();
                } else if (t != U"b" && t != U"/b" && t != U"i" && t != U"/i") {
                    known = false;
                }
                if (known) {
                    // Jumps to the closing bracket, which the loop increment then passes. Unknown
                    // tags fall through instead and appear letter by letter as written.
                    i = end;
                    continue;
                }
            }
        }
        out.push_back({cps[i], stack.back()});
    }
}

// Works in three steps: runs from the string, lines from the runs, then glyph rectangles from the
// lines. It may bake new glyphs on the way. Without a font or a rectangle the output is left
// empty.
void Text::Layout(std::vector<PlacedGlyph>& out) {
    out.clear();
    Font* font = Font::Default();
    const RectTransform* rect = GetRect().Get();
    if (font == nullptr || rect == nullptr) return;
    DecodeUtf8(text, codePoints_);
    ToRuns(*this, richText, color);
    const std::vector<Run>& runs = runs_;
    const Rect box = rect->LocalRect();
    const float bakeLine = font->Ascent() - font->Descent();
    // Converts bake pixels to canvas units: 32 units on a 48-pixel line give k = 0.667.
    const float k = bakeLine > 0.0f ? fontSize / bakeLine : 1.0f;
    const float lineHeight = fontSize * lineSpacing;

    // Break into lines of run indices [begin, end).
    std::vector<Line>& lines = lines_;
    lines.clear();
    std::size_t lineStart = 0;
    float width = 0.0f;
    std::size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0.0f;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const char32_t cp = runs[i].cp;
        if (cp == U'\n') {
            lines.push_back({lineStart, i, width});
            lineStart = i + 1;
            width = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        const float advance = font->GetGlyph(cp).advance * k;
        if (cp == U' ') {
            lastSpace = i;
            // The width before the space is kept, since the space is dropped when the line breaks
            // there.
            widthAtSpace = width;
        }
        // With letters and spaces 10 wide and a box of 100, "hello world" overflows at the final
        // d: the first line becomes [0, 5) with width 50 and the next starts at 6. A word without
        // an earlier space in its line is not split and runs past the edge.
        if (wrap && width + advance > box.width && lastSpace != SIZE_MAX && lastSpace > lineStart) {
            lines.push_back({lineStart, lastSpace, widthAtSpace});
            lineStart = lastSpace + 1;
            width = 0.0f;
            // The letters since the space already belong to the new line, so their width is added
            // up again.
            for (std::size_t j = lineStart; j < i; ++j) width += font->GetGlyph(runs[j].cp).advance * k;
            lastSpace = SIZE_MAX;
        }
        width += advance;
    }
    // The last line has no break to close it. Empty text therefore still counts as one line, as
    // does the part after a final newline.
    lines.push_back({lineStart, runs.size(), width});

    // MiddleRight is 5, which gives column 2 and row 1.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const float total = lineHeight * static_cast<float>(lines.size());
    float top = box.y + box.height;
    // Centres the block with y pointing up: a box from -50 to 50 and 40 units of text give a top
    // of 20, so the lines run from 20 down to -20.
    if (row == 1) top = box.y + (box.height + total) * 0.5f;
    if (row == 2) top = box.y + total;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x = box.x;
        if (column == 1) x = box.x + (box.width - line.width) * 0.5f;
        if (column == 2) x = box.x + box.width - line.width;
        // Glyph offsets are measured from the baseline, which lies one scaled ascent below the top
        // of the line.
        const float baseline = top - lineHeight * static_cast<float>(l) - font->Ascent() * k;
        char32_t previous = 0;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const char32_t cp = runs[i].cp;
            // Zero marks the start of a line, where there is no left neighbour to kern against.
            if (previous != 0) x += font->Kerning(previous, cp) * k;
            const Font::Glyph& g = font->GetGlyph(cp);
            if (g.size.x > 0.0f && g.size.y > 0.0f) {
                out.push_back({cp, Rect{x + g.offset.x * k, baseline + g.offset.y * k, g.size.x * k, g.size.y * k}, g.uv,
                               runs[i].color});
            }
            x += g.advance * k;
            previous = cp;
        }
    }
}

// Measures the box round the visible glyphs, not the line heights, so spaces at the edges add
// nothing and text of spaces alone gives zero. It overwrites scratch_.
Vec2 Text::PreferredSize() {
    Layout(scratch_);
    if (scratch_.empty()) return Vec2(0.0f);
    Vec2 min(scratch_[0].rect.x, scratch_[0].rect.y);
    Vec2 max = scratch_[0].rect.Max();
    for (const PlacedGlyph& g : scratch_) {
        min = glm::min(min, g.rect.Min());
        max = glm::max(max, g.rect.Max());
    }
    return max - min;
}

void Text::Draw(UiLayer& layer, float groupAlpha, std::int32_t clip) {
    Font* font = Font::Default();
    if (font == nullptr) return;
    // Layout comes before the quads are added, so the glyphs they need are already in the atlas.
    Layout(scratch_);
    const Asset<Texture>& atlas = font->Atlas();
    const Ref<TextureBase> texture(atlas.Get(), atlas->Handle());
    for (const PlacedGlyph& g : scratch_) {
        AddQuad(layer, g.rect, g.uv, g.color.WithAlpha(g.color.a * groupAlpha), texture, clip);
    }
}

}  // namespace platform
