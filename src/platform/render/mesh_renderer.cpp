/*
 * Holds the material, colour and mesh choices that a draw reads from a renderer. Enabling a
 * renderer registers it with the world's RenderService and disabling removes it. Materials are
 * shared until GetMaterial puts a private clone in the first slot, while property block overrides
 * leave the materials untouched. MeshRenderer adds the choice between a mesh asset, a kit shape
 * and a built-in shape, and remembers the last kit lookup.
 */
#include "platform/render/mesh_renderer.h"

#include <array>

#include "platform/data/registry.h"
#include "platform/render/render_service.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

template <>
struct EnumNames<PrimitiveShape> {
    // The array size must grow with the list: too small does not compile, and too large leaves
    // entries with an empty name and value 0.
    static constexpr std::array<std::pair<std::string_view, int>, 7> values{{{"None", 0},
                                                                             {"Box", 1},
                                                                             {"Sphere", 2},
                                                                             {"Capsule", 3},
                                                                             {"Cylinder", 4},
                                                                             {"Plane", 5},
                                                                             {"Quad", 6}}};
};

void Renderer::Describe(Schema<Renderer>& s) {
    s.Field("materials", &Renderer::materials, "the materials drawn, shared with every renderer naming them");
    s.Field("sortingOrder", &Renderer::sortingOrder, "draw order among sprites and transparent renderers");
    s.Field("castShadows", &Renderer::castShadows, "casts shadows from shadowed lights");
    s.Field("receiveShadows", &Renderer::receiveShadows, "shows shadows cast on it");
}

const Asset<Material>& Renderer::SharedMaterial() const {
    // Static, so the reference returned for an empty list stays valid after the call.
    static const Asset<Material> kNone;
    return materials.empty() ? kNone : materials.front();
}

void Renderer::SetSharedMaterial(Asset<Material> material) {
    if (materials.empty()) {
        materials.push_back(std::move(material));
    } else {
        materials.front() = std::move(material);
    }
    // The new first material is a shared one again. With the flag left set, GetMaterial would hand
    // it out for editing without cloning it.
    hasCopy_ = false;
}

Material* Renderer::GetMaterial() {
    if (materials.empty() || !materials.front()) return nullptr;
    if (!hasCopy_) {
        materials.front() = materials.front()->Clone();
        hasCopy_ = true;
    }
    return materials.front().Get();
}

Color Renderer::EffectiveColor(std::string_view name) const {
    // An override counts only if it was stored as a colour; a property of another kind under the
    // same name falls through to the material.
    if (const MaterialProperties::Property* p = block_.Properties().Find(name);
        p != nullptr && p->kind == MaterialProperties::Kind::Color) {
        return Color(p->value);
    }
    const Asset<Material>& material = SharedMaterial();
    return material ? material->GetColor(name) : Color(1.0f);
}

void Renderer::OnEnable() {
    // The list is rebuilt on each enable, so a listener added while the renderer is enabled is not
    // seen until the next one.
    willRender_.clear();
    Object().GetComponents<IWillRenderObject>(willRender_);
    if (RenderService* service = GetWorld().Service<RenderService>()) service->AddRenderer(*this);
}

void Renderer::OnDisable() {
    if (RenderService* service = GetWorld().Service<RenderService>()) service->RemoveRenderer(*this);
}

void MeshRenderer::Describe(Schema<MeshRenderer>& s) {
    s.Base<Renderer>();
    s.Field("shape", &MeshRenderer::shape, "built-in shape drawn when no mesh is set");
    s.Field("mesh", &MeshRenderer::mesh, "a mesh file (glTF); wins over kit and shape");
    s.Field("kit", &MeshRenderer::kit, "a shape-kit shape by name and numbers; wins over shape");
    s.Field("outline", &MeshRenderer::outline, "draws the ink outline (characters and touchable things)");
}

void MeshRenderer::SetTweenColor(Color value) { SetPropertyColor("_Color", value); }

const Mesh* MeshRenderer::GetMesh() const {
    if (mesh) return mesh.Get();
    if (kit.shape != ShapeKind::None) {
        const std::uint64_t hash = ShapeKit::Hash(kit);
        // Changing any number in kit that alters its hash triggers a new lookup. A null result is
        // not remembered as final: the lookup runs again on the next call, and this call falls
        // through to the built-in shape.
        if (kitMesh_ == nullptr || hash != kitHash_) {
            kitMesh_ = ShapeKit::Get(kit);
            kitHash_ = hash;
        }
        if (kitMesh_ != nullptr) return kitMesh_;
    }
    return Mesh::Builtin(shape);
}

}  // namespace platform
