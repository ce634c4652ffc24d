#pragma once
// Lights, and the scene-wide lighting environment (ambient colour, sky material).
#include "platform/math/types.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace platform {

template <class T>
class Schema;

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard };

/// A light. A directional light shines along its node's forward (+Z); a point light from its
/// node's position out to range. The component's enabled flag switches it.
class Light final : public Component {
public:
    static void Describe(Schema<Light>& s);

    void OnEnable() override;
    void OnDisable() override;

    /// Written "lightType" in scene data, because a component's "type" key names its class.
    LightType type = LightType::Directional;
    Color color = Color(1.0f);
    float intensity = 1.0f;
    /// World units; point lights only.
    float range = 10.0f;
    /// Hard shadows from one shadow map at quality 1 and above; none at quality 0.
    LightShadows shadows = LightShadows::None;
};

/// The lighting shared by every camera of a world.
struct RenderEnvironment {
    /// Light that reaches every surface from everywhere.
    Color ambientColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    /// Drawn behind everything by cameras that clear to the sky; empty gives the sky colour.
    Asset<Material> skyMaterial;
    /// Used when there is no sky material.
    Color skyColor = Color(0.53f, 0.81f, 0.92f, 1.0f);
};

/// Scene data for the lighting environment: applied to the world's environment when enabled, so
/// each scene can carry its own ambient colour and sky.
class LightingSettings final : public Component {
public:
    static void Describe(Schema<LightingSettings>& s);
    void OnEnable() override;

    Color ambientColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    Asset<Material> skyMaterial;
    Color skyColor = Color(0.53f, 0.81f, 0.92f, 1.0f);
};

}  // namespace platform
