/*
 * Carries one time of day, from 0 to 1, from a dragged knob to the scene. The touch detector
 * forwards drags to the selector, which turns the knob's x into that value and hands it to the
 * light; the light tints the scene and posts a message when the lamps change. The components that
 * show or hide a target listen to those messages while enabled, and read a shared flag on
 * enabling, because messages tell only of changes. The selector moves by tweens and folds away by
 * a countdown, and a new slide or countdown first kills the one before it.
 */
#include "camera/ambient_light.h"

#include <algorithm>

#include "core/message_kit.h"
#include "core/scene_sound.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "platform/input/pointer_event_data.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_service.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Kestrova::Quennet {

namespace {

using LightMessages = KestrovaKit::MessageKit<>;

// The expanded selector's parts start (and fold away) as this colour.
constexpr platform::Color kTransparent(1.0f, 1.0f, 1.0f, 0.0f);

void SetTargetActive(const platform::Ref<platform::SceneObject>& target, bool active) {
    if (platform::SceneObject* object = target.Get()) object->SetActive(active);
}

}  // namespace

// --- AmbientLight -----------------------------------------------------------------------------

void AmbientLight::Describe(platform::Schema<AmbientLight>& s) {
    s.Field("ambientColor", &AmbientLight::ambientColor, "ambient colour by time of day (0 day, 1 night)");
    s.Field("hourToTurnOnLights", &AmbientLight::hourToTurnOnLights, "time of day above which the lamps are on");
    s.Field("actualDayTime", &AmbientLight::actualDayTime, "the current time of day");
    s.Field("outdoorSunbeams", &AmbientLight::outdoorSunbeams, "sunbeams that fade as the night comes");
    s.Field("sunLight", &AmbientLight::sunLight, "the sun, tinted by sunColor");
    s.Field("sunColor", &AmbientLight::sunColor, "the sun's colour by time of day (no keys: left alone)");
    s.Field("skyTopColor", &AmbientLight::skyTopColor, "the sky overhead by time of day (no keys: left alone)");
    s.Field("skyBottomColor", &AmbientLight::skyBottomColor, "the sky at the horizon by time of day");
}

// The static initialiser installs the reset hook once, on the first call. UpdateLight calls this
// before it can set the flag to true, so the hook is in place before there is anything to reset;
// worlds made earlier see the initial false.
bool AmbientLight::LightIsTurnedOn() {
    static const bool hooked = (platform::World::AddCreationHook(&AmbientLight::ResetSharedState), true);
    (void)hooked;
    return lightIsTurnedOn_;
}

// Which world is being made does not matter, since the flag is one for the program. No message is
// posted here, so listeners learn of the reset only when they next read the flag.
void AmbientLight::ResetSharedState(platform::World&) { lightIsTurnedOn_ = false; }

// Each receiver is optional: without a render service the ambient colour and the sky are skipped,
// while the sun, the lamps and the sunbeams still follow dayTime.
void AmbientLight::UpdateLight(float dayTime) {
    if (platform::RenderService* render = GetWorld().Service<platform::RenderService>()) {
        platform::RenderEnvironment& environment = render->Environment();
        environment.ambientColor = ambientColor.Evaluate(dayTime);
        if (platform::Material* sky = environment.skyMaterial.Get()) {
            // The two gradients are tested separately, so a scene can drive the top of the sky and
            // leave the horizon as the material has it.
            if (!skyTopColor.colorKeys.empty()) sky->SetColor("_TopColor", skyTopColor.Evaluate(dayTime));
            if (!skyBottomColor.colorKeys.empty()) sky->SetColor("_BottomColor", skyBottomColor.Evaluate(dayTime));
        }
    }
    if (platform::Light* sun = sunLight.Get(); sun != nullptr && !sunColor.colorKeys.empty()) {
        sun->color = sunColor.Evaluate(dayTime);
    }
    // The state changes before the post, so a handler that activates an object whose own reaction
    // reads LightIsTurnedOn sees the new state.
    const bool on = LightIsTurnedOn();
    // With a threshold of 0.5 and the lamps off, 0.6 switches them on and posts; 0.7 then posts
    // nothing because they are already on; exactly 0.5 fails both tests and keeps the state; 0.4
    // switches them off. Testing the flag as well keeps a drag, which comes through here on every
    // move, from posting each time.
    if (dayTime > hourToTurnOnLights && !on) {
        lightIsTurnedOn_ = true;
        LightMessages::Post(AmbientLightTurnOnMessage);
    } else if (dayTime < hourToTurnOnLights && on) {
        lightIsTurnedOn_ = false;
        LightMessages::Post(AmbientLightTurnOffMessage);
    }
    // Stored after the posts, so a handler called from within Post still finds the previous time
    // in this field.
    actualDayTime = dayTime;
    // Gives 0.11 by full day, 0.055 at 0.5 and 0 by full night. The sunbeams keep their own colour
    // and change only in alpha.
    const float alpha = (1.0f - dayTime) * kSunbeamAlpha;
    for (const platform::Ref<platform::ParticleSystem>& sunbeam : outdoorSunbeams) {
        if (platform::ParticleSystem* system = sunbeam.Get()) system->startColor = system->startColor.WithAlpha(alpha);
    }
}

// --- AmbientLightReaction and AmbientLightDisable ----------------------------------------------

void AmbientLightReaction::Describe(platform::Schema<AmbientLightReaction>& s) {
    s.Field("target", &AmbientLightReaction::target, "shown while the lamps are on");
}

// Reading the flag is as necessary as subscribing: an object enabled while the lamps are already
// on would otherwise wait for the next change before it showed its target.
void AmbientLightReaction::OnEnable() {
    LightMessages::AddObserver(AmbientLight::AmbientLightTurnOnMessage, {*this, &AmbientLightReaction::TurnOn});
    LightMessages::AddObserver(AmbientLight::AmbientLightTurnOffMessage, {*this, &AmbientLightReaction::TurnOff});
    SetTargetActive(target, AmbientLight::LightIsTurnedOn());
}

void AmbientLightReaction::OnDisable() { Unsubscribe(); }
void AmbientLightReaction::OnDestroy() { Unsubscribe(); }
void AmbientLightReaction::TurnOn() { SetTargetActive(target, true); }
// If hiding the target also disables this component, OnDisable drops the subscriptions and no
// later message can show the target again, so the target should be an object other than the one
// this sits on or one of its parents.
void AmbientLightReaction::TurnOff() { SetTargetActive(target, false); }

// Has to name the same message and method pairs as OnEnable. An observer added there and not
// removed here would leave the bus holding a callback into a disabled or destroyed component.
void AmbientLightReaction::Unsubscribe() {
    LightMessages::RemoveObserver(AmbientLight::AmbientLightTurnOnMessage, {*this, &AmbientLightReaction::TurnOn});
    LightMessages::RemoveObserver(AmbientLight::AmbientLightTurnOffMessage, {*this, &AmbientLightReaction::TurnOff});
}

void AmbientLightDisable::Describe(platform::Schema<AmbientLightDisable>& s) {
    s.Field("target", &AmbientLightDisable::target, "shown while the lamps are off");
}

void AmbientLightDisable::OnEnable() {
    LightMessages::AddObserver(AmbientLight::AmbientLightTurnOnMessage, {*this, &AmbientLightDisable::TurnOn});
    LightMessages::AddObserver(AmbientLight::AmbientLightTurnOffMessage, {*this, &AmbientLightDisable::TurnOff});
    // Negated, because this target belongs to the hours when the lamps are off.
    SetTargetActive(target, !AmbientLight::LightIsTurnedOn());
}

void AmbientLightDisable::OnDisable() { Unsubscribe(); }
void AmbientLightDisable::OnDestroy() { Unsubscribe(); }
// TurnOn and TurnOff are named after the lamps, not the target, so TurnOn hides here where the
// same method of AmbientLightReaction shows.
void AmbientLightDisable::TurnOn() { SetTargetActive(target, false); }
void AmbientLightDisable::TurnOff() { SetTargetActive(target, true); }

void AmbientLightDisable::Unsubscribe() {
    LightMessages::RemoveObserver(AmbientLight::AmbientLightTurnOnMessage, {*this, &AmbientLightDisable::TurnOn});
    LightMessages::RemoveObserver(AmbientLight::AmbientLightTurnOffMessage, {*this, &AmbientLightDisable::TurnOff});
}

// --- AmbientLightSelectionUI ---------------------------------------------------------------------

void AmbientLightSelectionUI::Describe(platform::Schema<AmbientLightSelectionUI>& s) {
    s.Field("mainGroup", &AmbientLightSelectionUI::mainGroup, "the whole selector, slid in and out");
    s.Field("ambientLight", &AmbientLightSelectionUI::ambientLight, "the light it drives");
    s.Field("knobColor", &AmbientLightSelectionUI::knobColor, "the knob's colour by time of day");
    s.Field("startingLightValue", &AmbientLightSelectionUI::startingLightValue, "the time of day at start (0 ... 1)");
    s.Field("sliderGroup", &AmbientLightSelectionUI::sliderGroup, "the track, slid between collapsed and expanded");
    s.Field("sliderKnobTransform", &AmbientLightSelectionUI::sliderKnobTransform, "the knob's rectangle");
    s.Field("sliderBackground", &AmbientLightSelectionUI::sliderBackground, "the track's picture (expanded)");
    s.Field("sliderKnobWhite", &AmbientLightSelectionUI::sliderKnobWhite, "the knob's rim (expanded)");
    s.Field("sliderKnob", &AmbientLightSelectionUI::sliderKnob, "the knob, tinted by the time of day");
    s.Field("toggleAmbientLight", &AmbientLightSelectionUI::toggleAmbientLight, "the collapsed selector's touch area");
    s.Field("sliderCollapsedIcon", &AmbientLightSelectionUI::sliderCollapsedIcon, "the icon shown collapsed");
    s.Method("Expand", &AmbientLightSelectionUI::Expand);
}

// Sets places and colours directly instead of by tweens, so the selector is collapsed from its
// first frame. The images go transparent before UpdateLight runs: it keeps the knob's alpha and
// changes only the tint, and the reverse order would paint the tint over with white.
void AmbientLightSelectionUI::Start() {
    if (platform::RectTransform* track = sliderGroup.Get()) track->SetAnchoredPosition({kCollapsedX, kTrackY});
    for (const platform::Ref<platform::Image>& image : {sliderBackground, sliderKnobWhite, sliderKnob}) {
        if (platform::Image* i = image.Get()) i->SetColor(kTransparent);
    }
    isCollapsed_ = true;
    if (platform::RectTransform* knob = sliderKnobTransform.Get()) {
        const platform::Vec2 at = knob->AnchoredPosition();
        // A start value of 0 puts the knob at -101, 0.5 at 9 and 1 at 119. Nothing is clamped
        // here, so a value outside 0 to 1 puts the knob beyond its range until a drag brings it
        // back.
        knob->SetAnchoredPosition({startingLightValue * kKnobRange + kKnobMinX, at.y});
    }
    UpdateLight(true);
    SetupTouch();
}

// At most one of the two images takes touches: the icon when collapsed, the knob when expanded,
// neither while the selector is hidden. A change to either flag has no effect on touch until this
// runs.
void AmbientLightSelectionUI::SetupTouch() {
    if (platform::Image* icon = toggleAmbientLight.Get()) icon->raycastTarget = isCollapsed_ && isSelectorVisible_;
    if (platform::Image* knob = sliderKnob.Get()) knob->raycastTarget = !isCollapsed_ && isSelectorVisible_;
}

void AmbientLightSelectionUI::UpdateLight(bool isStart) {
    float t = startingLightValue;
    if (!isStart) {
        const platform::RectTransform* knob = sliderKnobTransform.Get();
        // The inverse of the placing in Start: x = 9 gives (9 + 101) / 220 = 0.5. kKnobRange must
        // stay equal to kKnobMaxX - kKnobMinX, here 119 + 101, or the ends of the track would no
        // longer mean 0 and 1.
        t = knob != nullptr ? (knob->AnchoredPosition().x - kKnobMinX) / kKnobRange : startingLightValue;
    }
    // The current alpha is put back because the fades own it; the gradient's own alpha would make
    // the knob show while collapsed or jump in the middle of a fade.
    if (platform::Image* knob = sliderKnob.Get()) knob->SetColor(knobColor.Evaluate(t).WithAlpha(knob->Alpha()));
    if (AmbientLight* light = ambientLight.Get()) light->UpdateLight(t);
}

void AmbientLightSelectionUI::SlideTrack(float x) {
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    // Two moves on the same track would pull it both ways when the player expands and collapses
    // quickly. The old one is killed even if no new one can be started.
    trackTween_.Kill();
    if (tweens == nullptr || !sliderGroup) return;
    trackTween_ = tweens->AnchorMove(sliderGroup, {x, kTrackY}, {.duration = 0.4f, .ease = platform::Ease::OutQuint});
}

void AmbientLightSelectionUI::FadeExpandedParts(float alpha, float delay) {
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr) return;
    for (const platform::Ref<platform::Image>& image : {sliderBackground, sliderKnobWhite, sliderKnob}) {
        if (!image) continue;
        // No handles are kept for the fades, so an earlier one is found by its image and killed
        // before the opposite fade begins.
        tweens->KillTweensOf(*image.Get());
        tweens->Fade(image, alpha, {.duration = 0.3f, .ease = platform::Ease::OutQuint, .delay = delay});
    }
}

// State and touch change at once, so the knob can already be dragged while the track slides out.
// The icon starts to fade 0.1 s before the expanded parts appear.
void AmbientLightSelectionUI::Expand() {
    isCollapsed_ = false;
    SetupTouch();
    SlideTrack(kExpandedX);
    if (platform::TweenService* tweens = platform::Tweens(GetWorld()); tweens != nullptr && sliderCollapsedIcon) {
        tweens->KillTweensOf(*sliderCollapsedIcon.Get());
        tweens->Fade(sliderCollapsedIcon, 0.0f, {.duration = 0.3f, .ease = platform::Ease::OutQuint});
    }
    FadeExpandedParts(1.0f, 0.1f);
    CancelCountdown();
    PlaySceneSoundClip(&SceneSound::OnDrag);
    StartCountdown(true);
}

void AmbientLightSelectionUI::Collapse() {
    CancelCountdown();
    isCollapsed_ = true;
    SlideTrack(kCollapsedX);
    FadeExpandedParts(0.0f, 0.0f);
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    // With no fade there is no completion to wait for. Without this call the icon would not take
    // touches again and the selector could not be reopened by a tap.
    if (tweens == nullptr || !sliderCollapsedIcon) {
        SetupTouch();
        return;
    }
    tweens->KillTweensOf(*sliderCollapsedIcon.Get());
    tweens->Fade(sliderCollapsedIcon, 1.0f, {.duration = 0.3f, .ease = platform::Ease::OutQuint, .delay = 0.1f})
        .OnComplete(*this, &AmbientLightSelectionUI::OnCollapsedIconShown);
}

// The flags are read when the fade ends, not when it began, so a selector hidden in the meantime
// stays untouchable.
void AmbientLightSelectionUI::OnCollapsedIconShown() { SetupTouch(); }

void AmbientLightSelectionUI::StartCountdown(bool unscaled) {
    // Leaves at most one countdown pending, so the time to collapse runs from the latest call.
    CancelCountdown();
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
        countdown_ = tweens->DelayedCall(*this, kCollapseSeconds, &AmbientLightSelectionUI::Collapse, {.unscaled = unscaled});
    }
}

void AmbientLightSelectionUI::CancelCountdown() {
    countdown_.Kill();
    countdown_ = {};
}

// Otherwise the three seconds could run out under the player's finger; OnTouchEnd starts them
// afresh.
void AmbientLightSelectionUI::OnTouchStart() { CancelCountdown(); }

void AmbientLightSelectionUI::OnTouch(const platform::PointerEventData& eventData) {
    if (platform::RectTransform* knob = sliderKnobTransform.Get()) {
        const platform::Vec2 at = knob->AnchoredPosition();
        // A knob at 110 dragged by 20 stops at 119, which is full night. The clamped place is the
        // base for the next delta, so overshoot is not remembered: a drag back by 20 moves it to
        // 99 straight away.
        knob->SetAnchoredPosition({std::clamp(at.x + eventData.delta.x, kKnobMinX, kKnobMaxX), at.y});
    }
    UpdateLight();
}

void AmbientLightSelectionUI::OnTouchEnd() {
    UpdateLight();
    // Passes false where Expand passes true, so only the countdown after opening is unscaled.
    StartCountdown(false);
}

// The flag and the touch areas change before the early return, so the selector counts as visible
// even when there is nothing to slide. The move keeps the group's current y.
void AmbientLightSelectionUI::Show() {
    isSelectorVisible_ = true;
    SetupTouch();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    groupTween_.Kill();
    if (tweens == nullptr || !mainGroup) return;
    groupTween_ = tweens->AnchorMove(mainGroup, {kShownX, mainGroup->AnchoredPosition().y},
                                     {.duration = 0.4f, .delay = 0.1f});
}

// Collapse may leave touch unchanged until its fade ends, so the flag is cleared and SetupTouch
// called right after it; neither image can then be touched while the group slides away.
void AmbientLightSelectionUI::Hide() {
    Collapse();
    isSelectorVisible_ = false;
    SetupTouch();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    groupTween_.Kill();
    if (tweens == nullptr || !mainGroup) return;
    groupTween_ = tweens->AnchorMove(mainGroup, {kHiddenX, mainGroup->AnchoredPosition().y}, {.duration = 0.5f});
}

// Works on the group's active state and leaves isSelectorVisible_ alone, so the two ways of
// removing the selector do not overwrite each other.
void AmbientLightSelectionUI::DisableGroup() {
    ++numLocks_;
    if (platform::RectTransform* group = mainGroup.Get()) group->Object().SetActive(false);
}

void AmbientLightSelectionUI::EnableGroup() {
    // After two DisableGroup calls the first EnableGroup goes from 2 to 1 and shows nothing; the
    // second reaches 0 and shows the group. A surplus call reaches -1 and is set back to 0, so the
    // next lock counts as 1 again.
    --numLocks_;
    if (numLocks_ > 0) return;
    numLocks_ = 0;
    if (platform::RectTransform* group = mainGroup.Get()) group->Object().SetActive(true);
}

// --- AmbientLightKnobTouchDetector ---------------------------------------------------------------

void AmbientLightKnobTouchDetector::Describe(platform::Schema<AmbientLightKnobTouchDetector>& s) {
    s.Field("ambientLightSelection", &AmbientLightKnobTouchDetector::ambientLightSelection, "the selector it drives");
}

// Only the drag itself passes its event on, since the selector needs the delta and nothing else.
// With no selector set, the three handlers ignore the gesture.
void AmbientLightKnobTouchDetector::OnBeginDrag(platform::PointerEventData&) {
    if (AmbientLightSelectionUI* selection = ambientLightSelection.Get()) selection->OnTouchStart();
}

void AmbientLightKnobTouchDetector::OnDrag(platform::PointerEventData& eventData) {
    if (AmbientLightSelectionUI* selection = ambientLightSelection.Get()) selection->OnTouch(eventData);
}

void AmbientLightKnobTouchDetector::OnEndDrag(platform::PointerEventData&) {
    if (AmbientLightSelectionUI* selection = ambientLightSelection.Get()) selection->OnTouchEnd();
}

}  // namespace Kestrova::Quennet
