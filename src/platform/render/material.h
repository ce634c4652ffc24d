#pragma once
// Materials and per-renderer property blocks: named colours, floats, textures and texture offsets.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/render_asset.h"
#include "platform/render/texture.h"

namespace platform {

/// Named values a shader reads: "_Color", "_MainTex", "_ScrollXSpeed", "_ReflectionTex" ...
/// A texture property also carries its offset and scale ("_MainTex" offset scrolls a texture).
class MaterialProperties {
public:
    enum class Kind { Color, Float, Texture };
    struct Property {
        std::string name;
        Kind kind = Kind::Float;
        Vec4 value{0.0f};          ///< colour (r, g, b, a) or float in x
        Asset<Texture> texture;              ///< for Kind::Texture: a texture ...
        Asset<RenderTexture> renderTexture;  ///< ... or a render texture (at most one is set)
        Vec2 offset{0.0f};         ///< texture offset, in texture widths
        Vec2 scale{1.0f};          ///< texture tiling
    };

    void SetColor(std::string_view name, Color color);
    /// The colour, or fallback when it is not set here.
    Color GetColor(std::string_view name, Color fallback) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback) const;
    void SetTexture(std::string_view name, Asset<Texture> texture);
    void SetTexture(std::string_view name, Asset<RenderTexture> texture);
    /// The texture or render texture, or nullptr.
    TextureBase* GetTexture(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vec2 offset);
    Vec2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vec2 scale);
    Vec2 GetTextureScale(std::string_view name) const;

    /// The property of that name, or nullptr.
    const Property* Find(std::string_view name) const;
    const std::vector<Property>& All() const { return properties_; }
    bool Empty() const { return properties_.empty(); }
    void Clear() { properties_.clear(); }

private:
    Property& Slot(std::string_view name, Kind kind);
    std::vector<Property> properties_;
};

/// How a material blends with what is behind it.
enum class BlendMode { Opaque, Transparent, Additive };

/// A shader name with its properties. Shared by every renderer that names it; a renderer's
/// property block or material copy changes one renderer only.
class Material final : public RenderAsset {
public:
    Material() = default;
    explicit Material(std::string shader) : shader_(std::move(shader)) {}

    /// "Standard" (lit), "Unlit", "Sprite", "Particle", "Sky", "Mirror", "UI".
    const std::string& Shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); Touch(); }
    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend) { blend_ = blend; Touch(); }
    /// Draw order among transparent materials; higher draws later.
    int RenderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; Touch(); }

    /// The main colour, "_Color" (white when unset).
    Color MainColor() const { return properties_.GetColor("_Color", Color(1.0f)); }
    void SetMainColor(Color color) { SetColor("_Color", color); }
    void SetColor(std::string_view name, Color color) { properties_.SetColor(name, color); Touch(); }
    Color GetColor(std::string_view name) const { return properties_.GetColor(name, Color(1.0f)); }
    void SetFloat(std::string_view name, float value) { properties_.SetFloat(name, value); Touch(); }
    float GetFloat(std::string_view name) const { return properties_.GetFloat(name, 0.0f); }
    void SetTexture(std::string_view name, Asset<Texture> texture) { properties_.SetTexture(name, std::move(texture)); Touch(); }
    void SetTexture(std::string_view name, Asset<RenderTexture> texture) { properties_.SetTexture(name, std::move(texture)); Touch(); }
    /// The texture or render texture, or nullptr.
    TextureBase* GetTexture(std::string_view name) const { return properties_.GetTexture(name); }
    void SetTextureOffset(std::string_view name, Vec2 offset) { properties_.SetTextureOffset(name, offset); Touch(); }
    Vec2 GetTextureOffset(std::string_view name) const { return properties_.GetTextureOffset(name); }
    void SetTextureScale(std::string_view name, Vec2 scale) { properties_.SetTextureScale(name, scale); Touch(); }
    Vec2 GetTextureScale(std::string_view name) const { return properties_.GetTextureScale(name); }
    /// True when the property is set on this material or its shader reads it
    /// (the "Mirror" shader reads "_ReflectionTex", every shader "_Color" and "_MainTex").
    bool HasProperty(std::string_view name) const;
    const MaterialProperties& Properties() const { return properties_; }

    /// A new material held by the returned handle.
    static Asset<Material> Create(std::string shader = "Standard", std::string name = {});
    /// A new material with the same shader, blend, queue and properties (named "<name> (Instance)").
    Asset<Material> Clone() const;
    /// Reads a material file (JSON: shader, blend, renderQueue, color, mainTexture, floats, colors,
    /// textures); the asset database's loader for Material.
    static std::unique_ptr<Material> LoadAsset(const AssetFile& file, ReadContext& context);

private:
    std::string shader_ = "Standard";
    BlendMode blend_ = BlendMode::Opaque;
    int renderQueue_ = 2000;
    MaterialProperties properties_;
};

/// Per-renderer overrides of material properties; setting one never touches the shared material.
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view name, Color color) { properties_.SetColor(name, color); }
    /// The colour, or fallback when the block does not set it.
    Color GetColor(std::string_view name, Color fallback = Color(1.0f)) const { return properties_.GetColor(name, fallback); }
    void SetFloat(std::string_view name, float value) { properties_.SetFloat(name, value); }
    float GetFloat(std::string_view name, float fallback = 0.0f) const { return properties_.GetFloat(name, fallback); }
    void SetTexture(std::string_view name, Asset<Texture> texture) { properties_.SetTexture(name, std::move(texture)); }
    void SetTexture(std::string_view name, Asset<RenderTexture> texture) { properties_.SetTexture(name, std::move(texture)); }
    void SetTextureOffset(std::string_view name, Vec2 offset) { properties_.SetTextureOffset(name, offset); }
    bool Empty() const { return properties_.Empty(); }
    void Clear() { properties_.Clear(); }
    const MaterialProperties& Properties() const { return properties_; }

private:
    MaterialProperties properties_;
};

}  // namespace platform
