#pragma once
// Renderers: the base every drawn component shares, and the mesh renderer.
#include <memory>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/shape_kit.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace platform {

class Camera;
template <class T>
class Schema;

/// Told just before a renderer on the same object is drawn by a camera (once per camera per frame),
/// for effects that render the scene again first, like mirrors.
class IWillRenderObject {
public:
    virtual ~IWillRenderObject() = default;
    virtual void OnWillRenderObject(Camera& camera) = 0;
};

/// Base of everything the backend draws in the scene. The component's enabled flag hides it.
/// Materials are shared; per-renderer changes go through the property block or the material copy.
class Renderer : public Component {
public:
    static void Describe(Schema<Renderer>& s);
    Renderer() = default;
    /// A copy shares the materials and takes the property block; it makes its own material copy.
    Renderer(const Renderer& other)
        : Component(other), sortingOrder(other.sortingOrder), castShadows(other.castShadows),
          receiveShadows(other.receiveShadows), materials(other.materials), block_(other.block_) {}

    /// The first material (an empty handle when none). A reference: draws read it per renderer.
    const Asset<Material>& SharedMaterial() const;
    /// Makes material the first material (the renderer's copy, if any, is dropped).
    void SetSharedMaterial(Asset<Material> material);
    const std::vector<Asset<Material>>& SharedMaterials() const { return materials; }
    void SetSharedMaterials(std::vector<Asset<Material>> list) { materials = std::move(list); hasCopy_ = false; }
    /// This renderer's own copy of its first material, made on the first call and kept from then
    /// on: it takes the first slot of materials for this renderer only, the shared material stays
    /// as it was. nullptr when the renderer has no material.
    Material* GetMaterial();
    /// True once GetMaterial made a copy.
    bool HasMaterialCopy() const { return hasCopy_; }

    /// Replaces this renderer's property overrides (copied); an empty block removes them.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    /// Copies this renderer's overrides into block.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
    const MaterialPropertyBlock& PropertyBlock() const { return block_; }
    /// Sets one colour of the property block in place (what colour tweens write every frame).
    void SetPropertyColor(std::string_view name, Color color) { block_.SetColor(name, color); }
    /// Sets one render texture of the property block in place (what a mirror writes every frame).
    void SetPropertyTexture(std::string_view name, Asset<RenderTexture> texture) {
        block_.SetTexture(name, std::move(texture));
    }
    /// The colour a draw uses for property name: the block's, else the material's, else white.
    Color EffectiveColor(std::string_view name = "_Color") const;

    /// Draw order among sprites and transparent renderers; higher draws later.
    int sortingOrder = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    /// The materials drawn, one per sub-mesh (only the first is used by single-part meshes).
    std::vector<Asset<Material>> materials;

    void OnEnable() override;
    void OnDisable() override;

    /// The mirror-like components on this object, gathered when the renderer was enabled.
    const std::vector<Ref<IWillRenderObject>>& WillRenderListeners() const { return willRender_; }

private:
    bool hasCopy_ = false;
    MaterialPropertyBlock block_;
    std::vector<Ref<IWillRenderObject>> willRender_;
};

/// Draws a mesh: a loaded mesh asset, a shape-kit shape or a built-in shape. Colour and alpha tweens write "_Color" of
/// its property block, so the shared material stays as it is.
class MeshRenderer final : public Renderer, public IColorTweenTarget, public IAlphaTweenTarget {
public:
    Color TweenColor() const override { return EffectiveColor(); }
    void SetTweenColor(Color value) override;
    float TweenAlpha() const override { return EffectiveColor().a; }
    void SetTweenAlpha(float alpha) override { SetTweenColor(EffectiveColor().WithAlpha(alpha)); }

    static void Describe(Schema<MeshRenderer>& s);

    /// The mesh drawn: the mesh asset when set, else the kit shape, else the built-in shape;
    /// nullptr when none of them makes one.
    const Mesh* GetMesh() const;
    void SetMesh(Asset<Mesh> newMesh) { mesh = std::move(newMesh); }

    PrimitiveShape shape = PrimitiveShape::Box;
    /// A loaded mesh (glTF); wins over kit and shape when set.
    Asset<Mesh> mesh;
    /// A shape-kit shape; wins over shape when its shape is not None.
    ShapeDef kit;
    /// Draws the ink outline around it (characters and touchable things).
    bool outline = false;

private:
    // The kit mesh found for the definition of hash kitHash_, so a frame does not look the cache
    // up again (and a check of the hash allocates nothing).
    mutable const Mesh* kitMesh_ = nullptr;
    mutable std::uint64_t kitHash_ = 0;
};

}  // namespace platform
