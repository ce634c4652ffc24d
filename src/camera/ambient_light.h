#pragma once
// The time-of-day light and its selector. This form carries what navigation needs: applying the
// current time of day again on arrival outdoors, and the counted lock that keeps the selector away
// indoors.
#include <cstdint>

#include "platform/data/registry.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class RectTransform;
}

namespace Kestrova::Quennet {

/// Applies a time of day (0 full day ... 1 full night) to the scene's ambient light.
class AmbientLight final : public platform::Component {
public:
    static void Describe(platform::Schema<AmbientLight>& s);

    /// Sets the ambient colour for dayTime and remembers it.
    void UpdateLight(float dayTime);
    /// Applies actualDayTime again (after an indoor visit changed the light).
    void UpdateLightWithActualDaylight() { UpdateLight(actualDayTime); }

    /// Ambient colour by time of day.
    platform::Gradient ambientColor;
    float hourToTurnOnLights = 0.5f;
    float actualDayTime = 1.0f;
};

/// The day/night selector at the side of the screen.
class AmbientLightSelectionUI final : public platform::Component {
public:
    static void Describe(platform::Schema<AmbientLightSelectionUI>& s);

    /// Adds a lock and takes the selector off the screen.
    void DisableGroup();
    /// Removes a lock; the selector returns when none is left (surplus calls keep the count at 0).
    void EnableGroup();
    std::int32_t numLocks() const { return numLocks_; }

    platform::Ref<platform::RectTransform> mainGroup;
    platform::Ref<AmbientLight> ambientLight;

private:
    std::int32_t numLocks_ = 0;
};

}  // namespace Kestrova::Quennet
