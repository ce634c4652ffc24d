/*
 * Edits a symmetric table of colliding layer pairs and fills it from JSON. LoadJson parses the
 * text, works through each listed layer on a copy, and sends every change through SetCollides,
 * which keeps both halves of the table equal. The copy replaces the matrix only at the end, so an
 * early failure changes nothing.
 */
#include "platform/physics/layer_matrix.h"

#include <charconv>

#include "platform/data/json_reader.h"

namespace platform {

// Each pair is stored twice, so (8, 31, false) clears bit 31 of masks_[8] and bit 8 of masks_[31].
// The version moves on even if the pair already had that value.
void LayerMatrix::SetCollides(int a, int b, bool collides) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    const auto ia = static_cast<std::size_t>(a);
    const auto ib = static_cast<std::size_t>(b);
    ++version_;
    if (collides) {
        masks_[ia] |= 1u << b;
        masks_[ib] |= 1u << a;
    } else {
        masks_[ia] &= ~(1u << b);
        masks_[ib] &= ~(1u << a);
    }
}

namespace {

// The whole key must be a number in range: "8" gives 8, while "8x", "32" and an empty key give -1.
int LayerFromKey(std::string_view key) {
    int layer = -1;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), layer);
    if (ec != std::errc() || end != key.data() + key.size() || layer < 0 || layer >= kLayerCount) return -1;
    return layer;
}

void Note(std::string* errors, const std::string& text) {
    if (errors == nullptr) return;
    if (!errors->empty()) *errors += '\n';
    *errors += text;
}

}  // namespace

bool LayerMatrix::LoadJson(std::string_view text, std::string* errors) {
    const JsonDocument doc = JsonDocument::Parse(text);
    if (!doc.Ok()) {
        Note(errors, "not valid JSON: " + doc.Error());
        return false;
    }
    const JsonView layers = doc.Root()["layers"];
    if (!layers.IsObject()) {
        Note(errors, "no \"layers\" object");
        return false;
    }
    LayerMatrix result = *this;
    layers.ForEachMember([&](std::string_view key, JsonView entry) {
        const int layer = LayerFromKey(key);
        if (layer < 0) {
            Note(errors, "\"" + std::string(key) + "\" is not a layer 0-31; skipped");
            return;
        }
        // Returns true only when the list is present and an array. A missing "collidesWith"
        // therefore leaves the layer as it was, while an empty one clears all its pairs.
        auto readList = [&](std::string_view name, auto apply) {
            const JsonView list = entry[name];
            if (!list.Exists()) return false;
            if (!list.IsArray()) {
                Note(errors, "layer " + std::string(key) + ": \"" + std::string(name) + "\" is not an array; skipped");
                return false;
            }
            for (std::size_t i = 0; i < list.Size(); ++i) {
                const std::optional<std::int64_t> other = list[i].Int();
                if (!other || *other < 0 || *other >= kLayerCount) {
                    Note(errors, "layer " + std::string(key) + ": " + list[i].Dump() + " is not a layer 0-31; skipped");
                    continue;
                }
                apply(static_cast<int>(*other));
            }
            return true;
        };
        std::uint32_t exact = 0;
        if (readList("collidesWith", [&exact](int other) { exact |= 1u << other; })) {
            // Writing a full row also changes the other layers' rows, so where two entries
            // disagree on a pair, the one visited later wins.
            for (int other = 0; other < kLayerCount; ++other) result.SetCollides(layer, other, (exact >> other) & 1u);
        }
        // Runs after "collidesWith", so a layer named in both lists ends up ignored.
        readList("ignores", [&result, layer](int other) { result.SetCollides(layer, other, false); });
    });
    *this = result;
    return true;
}

}  // namespace platform
