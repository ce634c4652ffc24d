#pragma once
// The shared loading indicator: three turning gears over the dimmed game.
#include "platform/math/types.h"
#include "ui/popup_ui_manager_window_base.h"

namespace platform {
class Image;
}

namespace Kestrova::Quennet {

/// A popup that dims the game and turns its gears while something loads.
class LoadingWindow final : public PopupUIManagerWindowBase {
public:
    static void Describe(platform::Schema<LoadingWindow>& s);

    /// Turns the gears while loading: gear1 and gear3 gain rotDelta every frame, gear2 loses it.
    void Update() override;

    /// Starts loading: dims the game (its background to alpha 0.5 in 0.3 s) and opens silently.
    void Show();
    /// Stops loading: clears the dimming (to alpha 0 in 0.3 s) and closes silently.
    void Close();
    /// True from Show until Close.
    bool isLoading() const { return isLoading_; }

    static constexpr float kDimAlpha = 0.5f;
    static constexpr float kDimSeconds = 0.3f;

    platform::Ref<platform::Image> background;
    platform::Ref<platform::Node> gear1;
    platform::Ref<platform::Node> gear2;
    platform::Ref<platform::Node> gear3;
    /// Degrees added to the gears' Euler angles per frame.
    platform::Vec3 rotDelta{0.0f, 0.0f, 3.0f};

private:
    void FadeBackground(float alpha);

    bool isLoading_ = false;
};

}  // namespace Kestrova::Quennet
