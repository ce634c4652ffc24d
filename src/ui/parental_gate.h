#pragma once
// The parental gate: a birth-year keypad in front of everything for grown-ups.
#include <array>
#include <cstdint>
#include <string>

#include "platform/time/callback.h"
#include "platform/tween/tween.h"
#include "ui/popup_ui_manager_window_base.h"

namespace platform {
class Text;
class UIGroup;
}  // namespace platform

namespace Kestrova::Quennet {

/// A popup with a keypad for a four-digit birth year. A year whose age (the device's calendar year
/// minus it) lies between minimumAge and maximumAge, both included, opens the gate: it closes
/// itself with every popup stacked under it and runs the caller's action. Any other year shakes the
/// panel and clears the keypad. The typed year is never stored, logged or sent.
class ParentalGate final : public PopupUIManagerWindowBase {
public:
    static void Describe(platform::Schema<ParentalGate>& s);

    using PopupUIManagerWindowBase::Show;
    /// Clears the keypad, keeps the reason and the action (replacing earlier ones), then opens.
    void Show(std::string reason, platform::Callback<> onSuccess);
    /// A digit button (0 to 9); the fourth digit checks the year. Ignored while taps are not
    /// allowed.
    void OnNumberButtonTap(std::int32_t number);
    /// Takes back the last digit; nothing (and no sound) when none was typed.
    void OnDeleteButtonTap();
    /// Closes the gate without running the action.
    void OnCloseButtonTap();
    /// Checks the four typed digits as a birth year.
    void CheckAge();
    /// True when a person born in year is old enough and not implausibly old at the device's year.
    bool AcceptsYear(std::int32_t year);

    /// True once the gate was passed in this showing.
    bool parentalGateSuccees() const { return parentalGateSuccees_; }
    const std::string& parentalGateReason() const { return parentalGateReason_; }
    std::int32_t numberOrder() const { return numberOrder_; }
    /// What the four digit places show ("-" for an empty place).
    const std::array<std::string, 4>& displayedNumbers() const { return displayedNumbers_; }

    /// Seconds from passing to closing, and from closing to the action.
    static constexpr float kCloseDelay = 0.4f;
    static constexpr float kActionDelay = 0.1f;
    /// How far the panel moves sideways on a wrong year (canvas units).
    static constexpr float kShakeOffset = 70.0f;

    platform::Ref<platform::UIGroup> parentalGateCanvasGroup;
    platform::Ref<platform::Text> codeLabel1;
    platform::Ref<platform::Text> codeLabel2;
    platform::Ref<platform::Text> codeLabel3;
    platform::Ref<platform::Text> codeLabel4;
    /// Youngest and oldest accepted age in whole years.
    std::int32_t minimumAge = 18;
    std::int32_t maximumAge = 100;

private:
    void ResetLock();
    void RefreshLabels();
    void Succeeded();
    void Failed();
    void CloseAfterSuccess();
    void RunSuccessAction();
    void KillPending();
    void PostReasonEvent(const char* eventName) const;

    platform::Callback<> onParentalGateSuccess_;
    std::string parentalGateReason_;
    bool parentalGateSuccees_ = false;
    std::array<std::int32_t, 4> enteredYear_{};
    std::int32_t numberOrder_ = 0;
    std::array<std::string, 4> displayedNumbers_{"-", "-", "-", "-"};
    platform::TweenHandle closeCall_;
    platform::TweenHandle actionCall_;
};

}  // namespace Kestrova::Quennet
