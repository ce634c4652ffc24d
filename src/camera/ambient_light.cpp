#include "camera/ambient_light.h"

#include "platform/canvas/rect_transform.h"
#include "platform/render/render_service.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Kestrova::Quennet {

void AmbientLight::Describe(platform::Schema<AmbientLight>& s) {
    s.Field("ambientColor", &AmbientLight::ambientColor, "ambient colour by time of day (0 day, 1 night)");
    s.Field("hourToTurnOnLights", &AmbientLight::hourToTurnOnLights, "time of day above which the lamps are on");
    s.Field("actualDayTime", &AmbientLight::actualDayTime, "the current time of day");
}

void AmbientLight::UpdateLight(float dayTime) {
    if (platform::RenderService* render = GetWorld().Service<platform::RenderService>()) {
        render->Environment().ambientColor = ambientColor.Evaluate(dayTime);
    }
    actualDayTime = dayTime;
}

void AmbientLightSelectionUI::Describe(platform::Schema<AmbientLightSelectionUI>& s) {
    s.Field("mainGroup", &AmbientLightSelectionUI::mainGroup, "the whole selector");
    s.Field("ambientLight", &AmbientLightSelectionUI::ambientLight, "the light it drives");
}

void AmbientLightSelectionUI::DisableGroup() {
    ++numLocks_;
    if (platform::RectTransform* group = mainGroup.Get()) group->Object().SetActive(false);
}

void AmbientLightSelectionUI::EnableGroup() {
    --numLocks_;
    if (numLocks_ > 0) return;
    numLocks_ = 0;
    if (platform::RectTransform* group = mainGroup.Get()) group->Object().SetActive(true);
}

}  // namespace Kestrova::Quennet
