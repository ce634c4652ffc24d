/*
 * Recolours one renderer without editing its material: Initialize stores the renderer, and each
 * SetColor call sends the colour through the property block kept here.
 */
#include "characters/variable_color_material.h"

#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

void VariableColorMaterial::Initialize(platform::SceneObject& newObject) {
    materialRenderer = newObject.GetComponent<platform::Renderer>();
    materialPropBlock = platform::MaterialPropertyBlock();
}

void VariableColorMaterial::SetColor(platform::Color newColor) {
    platform::Renderer* renderer = materialRenderer.Get();
    if (renderer == nullptr) return;
    // Read first, so the write below carries the renderer's current properties along with the new
    // colour.
    renderer->GetPropertyBlock(materialPropBlock);
    materialPropBlock.SetColor("_Color", newColor);
    renderer->SetPropertyBlock(materialPropBlock);
}

}  // namespace Kestrova::Quennet
