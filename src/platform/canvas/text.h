#pragma once
// Text labels: UTF-8 text laid out in a rectangle with a TrueType font (stb_truetype).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/canvas/graphic.h"

namespace platform {

/// A TrueType font with a glyph atlas texture made on demand (white glyphs in alpha).
class Font {
public:
    ~Font();
    /// Reads a .ttf file; nullptr (error set) when it cannot be read or parsed.
    static std::unique_ptr<Font> LoadFile(const std::string& path, std::string* error = nullptr);
    /// Uses the bytes of a .ttf file; nullptr when they are not a font.
    static std::unique_ptr<Font> FromBytes(std::string bytes, std::string* error = nullptr);
    /// The shipped rounded font (Comfortaa Bold), loaded once; nullptr (logged once) when missing.
    static Font* Default();

    struct Glyph {
        Rect uv;        ///< in the atlas, 0..1
        Vec2 offset;    ///< lower-left corner from the pen on the baseline, atlas pixels at bake size
        Vec2 size;      ///< atlas pixels at bake size
        float advance;  ///< atlas pixels at bake size
    };
    /// The glyph of a code point baked at the atlas size; a missing glyph gives the font's box glyph.
    const Glyph& GetGlyph(char32_t codePoint);
    /// Kerning between two code points, atlas pixels at bake size.
    float Kerning(char32_t left, char32_t right) const;
    /// Bake size in pixels (glyph metrics are scaled by fontSize / BakeSize()).
    float BakeSize() const { return bakeSize_; }
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }
    float LineGap() const { return lineGap_; }
    /// The atlas; grows (and is re-applied) as new glyphs are baked.
    const Asset<Texture>& Atlas() const { return atlas_; }

private:
    Font() = default;
    bool Init(std::string bytes, std::string* error);
    bool Bake(char32_t codePoint, Glyph& out);

    std::string bytes_;
    struct Info;
    std::unique_ptr<Info> info_;
    float bakeSize_ = 48.0f;
    float scale_ = 1.0f;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineGap_ = 0.0f;
    Asset<Texture> atlas_;
    int penX_ = 1;
    int penY_ = 1;
    int rowHeight_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// A text label. Lines break at "\n" and, with wrap, at spaces past the rectangle's width.
/// With richText, <color=#rrggbb[aa]> or <color=name> ... </color>, <b> and <i> are markup; text that
/// came from outside (downloads, player input) must be shown with richText off, where every
/// character is shown as written.
class Text final : public Graphic {
public:
    static void Describe(Schema<Text>& s);

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    /// The width and height the text needs in canvas units, unwrapped (wrap off) or wrapped to the rectangle.
    Vec2 PreferredSize();
    void Draw(UiLayer& layer, float groupAlpha, std::int32_t clip) override;

    /// One laid-out glyph, in local units from the pivot.
    struct PlacedGlyph {
        char32_t codePoint;
        Rect rect;
        Rect uv;
        Color color;
    };
    /// Lays the text out (used by Draw and tests): glyph rectangles in local units.
    void Layout(std::vector<PlacedGlyph>& out);

    std::string text;
    /// Canvas units from one line's top to the next line's top at lineSpacing 1.
    float fontSize = 32.0f;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool richText = false;

private:
    struct Run {
        char32_t cp;
        Color color;
    };
    struct Line {
        std::size_t begin, end;
        float width;
    };
    // Reused every frame, so steady drawing allocates nothing.
    std::vector<PlacedGlyph> scratch_;
    std::vector<char32_t> codePoints_;
    std::vector<Run> runs_;
    std::vector<Line> lines_;
    std::vector<Color> colorStack_;
    friend void ToRuns(Text&, bool, Color);
};

/// Decodes UTF-8 into code points; invalid bytes become U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace platform
