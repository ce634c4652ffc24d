#include "ui/info_window.h"

#include "platform/canvas/text.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

namespace {
void SetLabel(const platform::Ref<platform::Text>& label, std::string_view text) {
    if (platform::Text* t = label.Get()) t->SetText(std::string(text));
}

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

void InfoWindow::Show(std::string_view newTitleText, std::string_view newInfoText, std::string_view leftButtonText,
                      platform::Callback<> leftButtonAction, std::string_view rightButtonText,
                      platform::Callback<> rightButtonAction) {
    SetLabel(titleLabel, newTitleText);
    SetLabel(infoLabel, newInfoText);
    neutralButtonAction = leftButtonAction;
    positiveButtonAction = rightButtonAction;
    platform::Node* neutral = neutralButton.Get();
    if (neutral != nullptr) neutral->Object().SetActive(true);
    platform::Node* positive = positiveButton.Get();
    if (!rightButtonText.empty()) {
        if (positive != nullptr) {
            positive->Object().SetActive(true);
            PlaceAtX(*positive, kButtonOffset);
        }
        if (neutral != nullptr) PlaceAtX(*neutral, -kButtonOffset);
        SetLabel(neutralButtonLabel, leftButtonText);
        SetLabel(positiveButtonLabel, rightButtonText);
    } else {
        if (positive != nullptr) positive->Object().SetActive(false);
        if (neutral != nullptr) PlaceAtX(*neutral, 0.0f);
        SetLabel(neutralButtonLabel, leftButtonText.empty() ? std::string_view("OK") : leftButtonText);
    }
    PopupUIManagerWindowBase::Show(true, 0.0f);
}

void InfoWindow::OnPositiveButtonTap() { Answer(positiveButtonAction); }

void InfoWindow::OnNeutralButtonTap() { Answer(neutralButtonAction); }

void InfoWindow::Answer(const platform::Callback<>& action) {
    if (!isTapAllowed_) return;
    isTapAllowed_ = false;
    // The action may show this window again with new content; it runs after the close.
    const platform::Callback<> run = action;
    Close();
    run.Invoke();
}

}  // namespace Kestrova::Quennet
