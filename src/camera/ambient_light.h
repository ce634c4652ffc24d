#pragma once
// The time of day: the light that follows it, the objects that show or hide with the city's lamps,
// and the small day/night selector at the side of the street's screen.
#include <cstdint>
#include <vector>

#include "platform/data/registry.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/tween/tween.h"

namespace platform {
class Image;
class Light;
class ParticleSystem;
class RectTransform;
struct PointerEventData;
}  // namespace platform

namespace Kestrova::Quennet {

/// Applies a time of day (0 full day ... 1 full night) to the scene's ambient light and the
/// sunbeams, and announces on the message bus when the lamps go on and off.
class AmbientLight final : public platform::Component {
public:
    static void Describe(platform::Schema<AmbientLight>& s);

    /// Bus message (no values) posted when the time of day rises above hourToTurnOnLights.
    static constexpr std::int32_t AmbientLightTurnOnMessage = 100001;
    /// Bus message (no values) posted when it falls below it again.
    static constexpr std::int32_t AmbientLightTurnOffMessage = 100002;
    /// True while the lamps are on; shared by the whole program, off when a world is made.
    static bool LightIsTurnedOn();

    /// Tints the ambient light (and the sun and the sky, when their gradients are set) for dayTime,
    /// switches the lamps when it crosses the threshold (equal changes nothing), remembers it and
    /// sets the sunbeams' alpha to (1 - dayTime) x 0.11.
    void UpdateLight(float dayTime);
    /// Applies actualDayTime again (after an indoor visit changed the light).
    void UpdateLightWithActualDaylight() { UpdateLight(actualDayTime); }

    /// Ambient colour by time of day.
    platform::Gradient ambientColor;
    float hourToTurnOnLights = 0.5f;
    float actualDayTime = 1.0f;
    /// Sunbeams whose opacity follows the time of day.
    std::vector<platform::Ref<platform::ParticleSystem>> outdoorSunbeams;
    /// The sun, whose colour follows sunColor (a gradient without keys leaves it alone).
    platform::Ref<platform::Light> sunLight;
    platform::Gradient sunColor;
    /// The sky's two colours by time of day, set on the scene's sky material when it has them
    /// (gradients without keys leave the sky alone).
    platform::Gradient skyTopColor;
    platform::Gradient skyBottomColor;

    static constexpr float kSunbeamAlpha = 0.11f;

private:
    static void ResetSharedState(platform::World&);
    static inline bool lightIsTurnedOn_ = false;
};

/// Shows target while the lamps are on (lamp glows, lit windows).
class AmbientLightReaction final : public platform::Component {
public:
    static void Describe(platform::Schema<AmbientLightReaction>& s);
    /// Subscribes to the lamps' messages and shows target exactly when they are on.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    platform::Ref<platform::SceneObject> target;

private:
    void TurnOn();
    void TurnOff();
    void Unsubscribe();
};

/// Shows target while the lamps are off (daytime props).
class AmbientLightDisable final : public platform::Component {
public:
    static void Describe(platform::Schema<AmbientLightDisable>& s);
    /// Subscribes to the lamps' messages and shows target exactly when they are off.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    platform::Ref<platform::SceneObject> target;

private:
    void TurnOn();
    void TurnOff();
    void Unsubscribe();
};

/// The day/night selector: collapsed it is a small icon at the screen's edge; tapped, its track
/// slides out and its knob sets the time of day; three seconds after the last touch it folds away.
class AmbientLightSelectionUI final : public platform::Component {
public:
    static void Describe(platform::Schema<AmbientLightSelectionUI>& s);

    /// Collapsed, the expanded parts transparent, the knob at startingLightValue, which is applied.
    void Start() override;

    /// Slides the selector onto the screen (after 0.1 s, in 0.4 s).
    void Show();
    /// Collapses it and slides it off the screen (in 0.5 s).
    void Hide();
    /// Adds a lock and takes the selector away.
    void DisableGroup();
    /// Removes a lock; the selector returns when none is left (surplus calls keep the count at 0).
    void EnableGroup();
    /// Slides the track out and fades the knob in; it collapses again 3 s later.
    void Expand();
    /// Folds the track back to the icon.
    void Collapse();
    /// The knob's drag began: the pending collapse is cancelled.
    void OnTouchStart();
    /// Moves the knob by the drag's horizontal pixel delta (within its range) and applies the light.
    void OnTouch(const platform::PointerEventData& eventData);
    /// The knob was let go: applies the light and collapses 3 s later.
    void OnTouchEnd();
    /// Applies the time of day the knob shows (startingLightValue when isStart).
    void UpdateLight(bool isStart = false);

    bool isCollapsed() const { return isCollapsed_; }
    bool isSelectorVisible() const { return isSelectorVisible_; }
    std::int32_t numLocks() const { return numLocks_; }

    platform::Ref<platform::RectTransform> mainGroup;
    platform::Ref<AmbientLight> ambientLight;
    /// The knob's colour by time of day (its alpha stays as the fades set it).
    platform::Gradient knobColor;
    float startingLightValue = 0.0f;
    platform::Ref<platform::RectTransform> sliderGroup;
    platform::Ref<platform::RectTransform> sliderKnobTransform;
    platform::Ref<platform::Image> sliderBackground;
    platform::Ref<platform::Image> sliderKnobWhite;
    platform::Ref<platform::Image> sliderKnob;
    /// The touch area of the collapsed selector.
    platform::Ref<platform::Image> toggleAmbientLight;
    platform::Ref<platform::Image> sliderCollapsedIcon;

    static constexpr float kCollapsedX = 70.0f;
    static constexpr float kExpandedX = -224.0f;
    static constexpr float kTrackY = -340.0f;
    static constexpr float kKnobMinX = -101.0f;
    static constexpr float kKnobMaxX = 119.0f;
    static constexpr float kKnobRange = 220.0f;
    static constexpr float kCollapseSeconds = 3.0f;
    static constexpr float kShownX = 0.0f;
    static constexpr float kHiddenX = 350.0f;

private:
    void SetupTouch();
    void SlideTrack(float x);
    void FadeExpandedParts(float alpha, float delay);
    void StartCountdown(bool unscaled);
    void CancelCountdown();
    void OnCollapsedIconShown();

    bool isCollapsed_ = true;
    bool isSelectorVisible_ = false;
    std::int32_t numLocks_ = 0;
    platform::TweenHandle countdown_;
    platform::TweenHandle trackTween_;
    platform::TweenHandle groupTween_;
};

/// Hands the drag of the selector's knob to the selector.
class AmbientLightKnobTouchDetector final : public platform::Component {
public:
    static void Describe(platform::Schema<AmbientLightKnobTouchDetector>& s);
    void OnBeginDrag(platform::PointerEventData& eventData) override;
    void OnDrag(platform::PointerEventData& eventData) override;
    void OnEndDrag(platform::PointerEventData& eventData) override;

    platform::Ref<AmbientLightSelectionUI> ambientLightSelection;
};

}  // namespace Kestrova::Quennet
