/*
 * Checks a typed birth year and, if the age fits, runs the action its caller handed over. Show
 * stores the reason and action and clears the keypad; each digit tap fills the next place and the
 * fourth goes straight to CheckAge, which ends in Succeeded or Failed. Success runs in timed
 * steps, closing after 0.4 s and acting 0.1 s later, while a wrong year shakes the panel and
 * reopens the keypad. isTapAllowed_ guards the digit, delete and close buttons, so no tap can cut
 * into a check already decided.
 */
#include "ui/parental_gate.h"

#include "core/analytics_kit.h"
#include "core/game_manager.h"
#include "platform/canvas/text.h"
#include "platform/canvas/ui_group.h"
#include "platform/device/device_service.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "ui/ui_controller.h"

namespace Kestrova::Quennet {

namespace {
void PlayGateClip(platform::Asset<platform::AudioClip> UIController::*clip) {
    if (const platform::Ref<UIController> ui = UIController::instance())
        PlayInterfaceClip((*ui).*clip);
}
}  // namespace

void ParentalGate::Describe(platform::Schema<ParentalGate>& s) {
    s.Field("parentalGateCanvasGroup", &ParentalGate::parentalGateCanvasGroup,
            "the gate's panel, shaken sideways on a wrong year");
    s.Field("codeLabel1", &ParentalGate::codeLabel1, "the first digit place of the year");
    s.Field("codeLabel2", &ParentalGate::codeLabel2, "the second digit place");
    s.Field("codeLabel3", &ParentalGate::codeLabel3, "the third digit place");
    s.Field("codeLabel4", &ParentalGate::codeLabel4, "the fourth digit place");
    s.Field("minimumAge", &ParentalGate::minimumAge, "youngest accepted age in whole years");
    s.Field("maximumAge", &ParentalGate::maximumAge, "oldest accepted age in whole years");
    s.Method("OnNumberButtonTap", &ParentalGate::OnNumberButtonTap);
    s.Method("OnDeleteButtonTap", &ParentalGate::OnDeleteButtonTap);
    s.Method("OnCloseButtonTap", &ParentalGate::OnCloseButtonTap);
}

void ParentalGate::Show(std::string reason, platform::Callback<> onSuccess) {
    // A success still closing from an earlier showing must not close this one or run its action.
    KillPending();
    parentalGateReason_ = std::move(reason);
    onParentalGateSuccess_ = onSuccess;
    parentalGateSuccees_ = false;
    ResetLock();
    PopupUIManagerWindowBase::Show(true);
}

void ParentalGate::ResetLock() {
    displayedNumbers_.fill("-");
    numberOrder_ = 0;
    enteredYear_.fill(0);
    isTapAllowed_ = true;
    RefreshLabels();
}

void ParentalGate::RefreshLabels() {
    const std::array<platform::Ref<platform::Text>, 4> labels{codeLabel1, codeLabel2, codeLabel3,
                                                              codeLabel4};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (platform::Text* label = labels[i].Get()) label->SetText(displayedNumbers_[i]);
    }
}

void ParentalGate::OnNumberButtonTap(std::int32_t number) {
    // numberOrder_ is both the count of typed digits and the index of the next place, so stopping
    // at 4 keeps the writes below inside the arrays.
    if (!isTapAllowed_ || numberOrder_ >= 4 || number < 0 || number > 9) return;
    PlayGateClip(&UIController::genericButton);
    const auto place = static_cast<std::size_t>(numberOrder_);
    enteredYear_[place] = number;
    displayedNumbers_[place] = std::to_string(number);
    ++numberOrder_;
    RefreshLabels();
    if (numberOrder_ == 4) CheckAge();
}

void ParentalGate::OnDeleteButtonTap() {
    if (!isTapAllowed_ || numberOrder_ == 0) return;
    PlayGateClip(&UIController::closeWindowClip);
    // Stepping back first turns the count into the index of the last digit: after three digits it
    // goes from 3 to 2, and place 2 is emptied.
    --numberOrder_;
    const auto place = static_cast<std::size_t>(numberOrder_);
    enteredYear_[place] = 0;
    displayedNumbers_[place] = "-";
    RefreshLabels();
}

// Only calendar years are compared, so a birthday later this year already counts. With the default
// limits and device year 2024, 2006 gives 18 and 1924 gives 100, both accepted; 2007 gives 17 and
// is refused, as is a future year with its negative age. Without a device service there is no year
// to compare, and the gate stays shut.
bool ParentalGate::AcceptsYear(std::int32_t year) {
    auto* device = GetWorld().Service<platform::DeviceService>();
    if (device == nullptr) return false;
    const std::int32_t age = device->Info().LocalYear() - year;
    return age >= minimumAge && age <= maximumAge;
}

void ParentalGate::CheckAge() {
    const std::int32_t year =
        enteredYear_[0] * 1000 + enteredYear_[1] * 100 + enteredYear_[2] * 10 + enteredYear_[3];
    // The digits are forgotten as soon as they are checked; the labels keep showing them until the
    // gate closes or clears.
    enteredYear_.fill(0);
    if (AcceptsYear(year)) {
        Succeeded();
    } else {
        Failed();
    }
}

void ParentalGate::PostReasonEvent(const char* eventName) const {
    const platform::Ref<GameManager> manager = GameManager::instance();
    if (KestrovaKit::AnalyticsKit* analytics = manager ? manager->analyticsKit.Get() : nullptr) {
        analytics->Post(eventName, {{"GateReason", parentalGateReason_}});
    }
}

void ParentalGate::Succeeded() {
    isTapAllowed_ = false;
    PlayGateClip(&UIController::parentalGateSuccessClip);
    PostReasonEvent("ParentalGateSuccess");
    parentalGateSuccees_ = true;
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
        closeCall_ = tweens->DelayedCall(*this, kCloseDelay, &ParentalGate::CloseAfterSuccess,
                                         {.unscaled = true});
    } else {
        CloseAfterSuccess();
    }
}

void ParentalGate::CloseAfterSuccess() {
    Close(false, 0.0f, true);
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
        actionCall_ = tweens->DelayedCall(*this, kActionDelay, &ParentalGate::RunSuccessAction,
                                          {.unscaled = true});
    } else {
        RunSuccessAction();
    }
}

void ParentalGate::RunSuccessAction() {
    // The stored action is cleared before the call, so it runs once per showing, and an action
    // that opens the gate again keeps the new callback it sets.
    const platform::Callback<> action = onParentalGateSuccess_;
    onParentalGateSuccess_.Reset();
    action.Invoke();
}

void ParentalGate::KillPending() {
    closeCall_.Kill();
    actionCall_.Kill();
}

void ParentalGate::Failed() {
    isTapAllowed_ = false;
    PlayGateClip(&UIController::parentalGateWrongButtonClip);
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    const platform::UIGroup* panel = parentalGateCanvasGroup.Get();
    // Without a shake there is no completion to wait for, so the keypad is cleared here; otherwise
    // it would stay locked.
    if (tweens == nullptr || panel == nullptr) return ResetLock();
    platform::Node& node = panel->Object().GetNode();
    tweens->KillTweensOf(node);
    // Two moves follow each other: out to 70 in 0.1 s, then back to 0 over 0.5 s after a 0.1 s
    // delay. ResetLock hangs on the first, so typing works again while the panel still swings
    // back.
    tweens->LocalMoveX(node, kShakeOffset, {.duration = 0.1f})
        .OnComplete(*this, &ParentalGate::ResetLock);
    tweens->LocalMoveX(node, 0.0f,
                       {.duration = 0.5f, .ease = platform::Ease::OutElastic, .delay = 0.1f});
}

void ParentalGate::OnCloseButtonTap() {
    if (!isTapAllowed_) return;
    isTapAllowed_ = false;
    PlayGateClip(&UIController::closeWindowClip);
    PostReasonEvent("ParentalGateClosedByUser");
    onParentalGateSuccess_.Reset();
    Close(true);
}

}  // namespace Kestrova::Quennet
