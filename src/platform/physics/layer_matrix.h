#pragma once
// Which of the 32 physics layers collide with which, loaded from project data.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// Bit i stands for layer i.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr int kLayerCount = 32;

/// A symmetric 32x32 matrix of layer pairs that collide. Starts with every pair colliding.
class LayerMatrix {
public:
    LayerMatrix() { masks_.fill(kAllLayers); }

    /// True when colliders on layers a and b collide (out-of-range layers collide with nothing).
    bool Collides(int a, int b) const {
        if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
        return (masks_[static_cast<std::size_t>(a)] >> b) & 1u;
    }
    /// The layers that layer collides with, as a mask; 0 for an out-of-range layer.
    std::uint32_t Mask(int layer) const {
        return layer < 0 || layer >= kLayerCount ? 0u : masks_[static_cast<std::size_t>(layer)];
    }
    /// Sets whether layers a and b collide (both directions); out-of-range layers are ignored.
    void SetCollides(int a, int b, bool collides);

    /// Reads the matrix from JSON text: {"layers": {"8": {"collidesWith": []}, "14": {"ignores": [31]}}}.
    /// A layer listed with "collidesWith" collides with exactly those layers; "ignores" removes
    /// pairs. Bad entries are skipped and described in errors (one line each); returns false on a
    /// parse error, leaving the matrix unchanged.
    bool LoadJson(std::string_view text, std::string* errors = nullptr);
    /// Changes with every edit (the physics service re-forms its colliders when it moves on).
    std::uint32_t Version() const { return version_; }

private:
    std::array<std::uint32_t, kLayerCount> masks_{};
    std::uint32_t version_ = 0;
};

}  // namespace platform
