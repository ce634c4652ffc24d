/*
 * Gives lights and the lighting environment their scene data keys and links them to the world's
 * RenderService. A Light is added on enable and removed on disable, while LightingSettings writes
 * its values into the service's shared RenderEnvironment when it is enabled.
 */
#include "platform/render/light.h"

#include <array>

#include "platform/data/registry.h"
#include "platform/data/value_math.h"
#include "platform/render/render_service.h"
#include "platform/scene/world.h"

namespace platform {

template <>
struct EnumNames<LightType> {
    // Each number is the position of its name in LightType, so reordering the enum means changing
    // this table too.
    static constexpr std::array<std::pair<std::string_view, int>, 2> values{{{"Directional", 0}, {"Point", 1}}};
};
template <>
struct EnumNames<LightShadows> {
    static constexpr std::array<std::pair<std::string_view, int>, 2> values{{{"None", 0}, {"Hard", 1}}};
};

void Light::Describe(Schema<Light>& s) {
    s.Field("lightType", &Light::type, "Directional (along the node's forward) or Point");
    s.Field("color", &Light::color, "colour of the light");
    s.Field("intensity", &Light::intensity, "brightness multiplier");
    s.Field("range", &Light::range, "reach of a point light, world units");
    s.Field("shadows", &Light::shadows, "None or Hard");
}

void Light::OnEnable() {
    if (RenderService* service = GetWorld().Service<RenderService>()) service->AddLight(*this);
}

void Light::OnDisable() {
    if (RenderService* service = GetWorld().Service<RenderService>()) service->RemoveLight(*this);
}

void LightingSettings::Describe(Schema<LightingSettings>& s) {
    s.Field("ambientColor", &LightingSettings::ambientColor, "light reaching every surface from everywhere");
    s.Field("skyMaterial", &LightingSettings::skyMaterial, "drawn behind everything by cameras that clear to the sky");
    s.Field("skyColor", &LightingSettings::skyColor, "the sky when there is no sky material");
}

void LightingSettings::OnEnable() {
    if (RenderService* service = GetWorld().Service<RenderService>()) {
        // The reference makes the writes below land in the service's own environment. Fields
        // changed on the component later do not get there until OnEnable runs again, and of two
        // settings the one enabled last decides all three values.
        RenderEnvironment& environment = service->Environment();
        environment.ambientColor = ambientColor;
        environment.skyMaterial = skyMaterial;
        environment.skyColor = skyColor;
    }
}

}  // namespace platform
