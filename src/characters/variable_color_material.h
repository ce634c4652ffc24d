#pragma once
// One renderer coloured through a property block of its own: hair and beards of characters and
// pedestrians.
#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/scene/ref.h"

namespace platform {
class Renderer;
class SceneObject;
}  // namespace platform

namespace Kestrova::Quennet {

/// The colour of one hair or beard object, set through its renderer's property block, so the
/// shared material (and everyone else drawn with it) keeps its colour.
struct VariableColorMaterial {
    /// Takes the renderer of newObject (none when it has no renderer) and a fresh property block.
    void Initialize(platform::SceneObject& newObject);
    /// Sets "_Color" on the renderer's property block, keeping its other properties; nothing
    /// without a renderer.
    void SetColor(platform::Color newColor);

    platform::Ref<platform::Renderer> materialRenderer;
    platform::MaterialPropertyBlock materialPropBlock;
};

}  // namespace Kestrova::Quennet
