/*
 * Fills one reusable dialog with texts and actions and answers its buttons. Show stores both
 * actions, chooses the one- or two-button layout, opens the window through the base class and only
 * then places the buttons. Both tap handlers end in Answer, which closes the window before running
 * the stored action.
 */
#include "ui/info_window.h"

#include "platform/canvas/text.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

namespace {
void SetLabel(const platform::Ref<platform::Text>& label, std::string_view text) {
    if (platform::Text* t = label.Get()) t->SetText(std::string(text));
}

// Moves the button sideways only: y is kept from the layout, while z is set to 0.
void PlaceAtX(platform::Node& button, float x) {
    const platform::Vec3 at = button.LocalPosition();
    button.SetLocalPosition({x, at.y, 0.0f});
}
}  // namespace

void InfoWindow::Describe(platform::Schema<InfoWindow>& s) {
    s.Field("titleLabel", &InfoWindow::titleLabel, "the title");
    s.Field("infoLabel", &InfoWindow::infoLabel, "the message");
    s.Field("neutralButton", &InfoWindow::neutralButton, "the left or only button");
    s.Field("neutralButtonLabel", &InfoWindow::neutralButtonLabel, "the left button's text");
    s.Field("positiveButton", &InfoWindow::positiveButton, "the right button");
    s.Field("positiveButtonLabel", &InfoWindow::positiveButtonLabel, "the right button's text");
    s.Method("OnPositiveButtonTap", &InfoWindow::OnPositiveButtonTap);
    s.Method("OnNeutralButtonTap", &InfoWindow::OnNeutralButtonTap);
}

void InfoWindow::Show(std::string_view newTitleText, std::string_view newInfoText,
                      std::string_view leftButtonText, platform::Callback<> leftButtonAction,
                      std::string_view rightButtonText, platform::Callback<> rightButtonAction) {
    SetLabel(titleLabel, newTitleText);
    SetLabel(infoLabel, newInfoText);
    neutralButtonAction = leftButtonAction;
    positiveButtonAction = rightButtonAction;
    // The right text alone decides the layout. A right action passed without a text is stored, but
    // its button is hidden.
    const bool twoButtons = !rightButtonText.empty();
    // Both buttons are set each time because the window is reused: the right one may still be
    // showing from an earlier question.
    if (platform::Node* neutral = neutralButton.Get()) neutral->Object().SetActive(true);
    if (platform::Node* positive = positiveButton.Get()) positive->Object().SetActive(twoButtons);
    if (twoButtons) {
        SetLabel(neutralButtonLabel, leftButtonText);
        SetLabel(positiveButtonLabel, rightButtonText);
    } else {
        SetLabel(neutralButtonLabel,
                 leftButtonText.empty() ? std::string_view("OK") : leftButtonText);
    }
    PopupUIManagerWindowBase::Show(true, 0.0f);
    // Placed once the window is active: a layout element shown for the first time takes its
    // position from the scene data when it wakes, which would undo an earlier placement.
    if (platform::Node* neutral = neutralButton.Get())
        PlaceAtX(*neutral, twoButtons ? -kButtonOffset : 0.0f);
    // With one button the left one has just been moved back to x 0 from a possible -216; the
    // hidden right one can stay where it is.
    if (platform::Node* positive = positiveButton.Get(); positive != nullptr && twoButtons)
        PlaceAtX(*positive, kButtonOffset);
}

void InfoWindow::OnPositiveButtonTap() {
    Answer(positiveButtonAction);
}

void InfoWindow::OnNeutralButtonTap() {
    Answer(neutralButtonAction);
}

void InfoWindow::Answer(const platform::Callback<>& action) {
    if (!isTapAllowed_) return;
    // Cleared before anything else, so a second tap on either button cannot run an action twice.
    isTapAllowed_ = false;
    // The action may show this window again with new content; it runs after the close.
    const platform::Callback<> run = action;
    // The parameter refers to one of the two members, which a new Show overwrites, hence the copy
    // above. Closing first matters too: were the action to run before it, the close would shut the
    // dialog the action had just opened.
    Close();
    run.Invoke();
}

}  // namespace Kestrova::Quennet
