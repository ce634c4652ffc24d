#pragma once
// The shared information and question dialog.
#include <string>
#include <string_view>

#include "platform/time/callback.h"
#include "ui/popup_ui_manager_window_base.h"

namespace platform {
class Text;
}

namespace Kestrova::Quennet {

/// A popup with a title, a text and one or two buttons; either button closes it and then runs its
/// action.
class InfoWindow final : public PopupUIManagerWindowBase {
public:
    static void Describe(platform::Schema<InfoWindow>& s);

    using PopupUIManagerWindowBase::Show;
    /// Fills in the texts and actions, then opens with its sound. With a right text there are two
    /// buttons (left at x -216, right at x 216); without, one centred button showing the left text,
    /// or "OK" when that is empty too.
    void Show(std::string_view newTitleText, std::string_view newInfoText,
              std::string_view leftButtonText = {}, platform::Callback<> leftButtonAction = {},
              std::string_view rightButtonText = {}, platform::Callback<> rightButtonAction = {});
    /// Closes the window and runs the right button's action; ignored while taps are not allowed.
    void OnPositiveButtonTap();
    /// Closes the window and runs the left button's action; ignored while taps are not allowed.
    void OnNeutralButtonTap();

    /// Local x of the two buttons when both show.
    static constexpr float kButtonOffset = 216.0f;

    platform::Ref<platform::Text> titleLabel;
    platform::Ref<platform::Text> infoLabel;
    platform::Ref<platform::Node> neutralButton;
    platform::Ref<platform::Text> neutralButtonLabel;
    platform::Ref<platform::Node> positiveButton;
    platform::Ref<platform::Text> positiveButtonLabel;
    platform::Callback<> neutralButtonAction;
    platform::Callback<> positiveButtonAction;

private:
    void Answer(const platform::Callback<>& action);
};

}  // namespace Kestrova::Quennet
