/*
 * Shows a popup with turning gears over a dimmed background for as long as isLoading_ is set. Show
 * and Close flip that flag, start the matching fade and leave the window itself to the base class,
 * while Update reads the flag each frame.
 */
#include "ui/loading_window.h"

#include "platform/canvas/graphic.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet {

void LoadingWindow::Describe(platform::Schema<LoadingWindow>& s) {
    s.Field("background", &LoadingWindow::background,
            "the image that dims the game behind the window");
    s.Field("gear1", &LoadingWindow::gear1, "a gear turned while loading");
    s.Field("gear2", &LoadingWindow::gear2, "the middle gear, turned the other way");
    s.Field("gear3", &LoadingWindow::gear3, "a gear turned while loading");
    s.Field("rotDelta", &LoadingWindow::rotDelta, "degrees added per frame");
    s.Method("Show", static_cast<void (LoadingWindow::*)()>(&LoadingWindow::Show));
    s.Method("Close", static_cast<void (LoadingWindow::*)()>(&LoadingWindow::Close));
}

void LoadingWindow::FadeBackground(float alpha) {
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    platform::Image* image = background.Get();
    if (tweens == nullptr || image == nullptr) return;
    // Stops a fade still running, so a Close soon after Show does not leave two tweens pulling the
    // alpha both ways.
    tweens->KillTweensOf(*image);
    tweens->Fade(background, alpha, {.duration = kDimSeconds, .ease = platform::Ease::OutQuad});
}

void LoadingWindow::Show() {
    isLoading_ = true;
    FadeBackground(kDimAlpha);
    PopupUIManagerWindowBase::Show(false);
}

void LoadingWindow::Close() {
    isLoading_ = false;
    FadeBackground(0.0f);
    PopupUIManagerWindowBase::Close(false);
}

void LoadingWindow::Update() {
    if (!isLoading_) return;
    // The step is per frame, not per second, so speed follows the frame rate: the default 3
    // degrees make 180 degrees per second at 60 frames.
    for (const auto& [gear, sign] :
         {std::pair{gear1, 1.0f}, std::pair{gear2, -1.0f}, std::pair{gear3, 1.0f}}) {
        if (platform::Node* node = gear.Get())
            node->SetLocalEulerAngles(node->LocalEulerAngles() + sign * rotDelta);
    }
}

}  // namespace Kestrova::Quennet
