#pragma once
// The full-screen curtain that covers the screen at launch and during every scene replacement.
#include "platform/data/registry.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/callback.h"
#include "platform/tween/tween.h"

namespace platform {
class Image;
class Text;
class Graphic;
}  // namespace platform

namespace Kestrova::Quennet {

/// Closes and opens over the screen with an animation. Busy from a Show until the end of the next
/// Hide; a Show while busy is ignored. Closed, and not busy, from the first frame.
class KestrovaCurtain final : public platform::Component {
public:
    static void Describe(platform::Schema<KestrovaCurtain>& s);

    /// Puts the artwork in the closed pose, covering the screen.
    void Start() override;

    /// Closes the curtain and calls afterShow once when closed (0.7 s later); ignored, and
    /// afterShow never called, while busy. It cancels an opening HideWithDelay still has to make.
    void Show(platform::Callback<> afterShow);
    /// Opens the curtain; a given load may activate its scene at once. Accepted at any time: a
    /// closing in progress stops where it is and never calls its afterShow.
    void Hide(platform::Ref<platform::AsyncOperation> sceneLoader = {});
    /// Hide() after 1 s of game time.
    void HideWithDelay();
    /// Hide() without a load, for bindings in scene data.
    void HideWithoutLoader();
    /// True from a Show until the end of the next Hide.
    bool isAnimating() const { return isAnimating_; }

    /// Local scale of the open artwork on a landscape and on a portrait screen.
    static constexpr float kOpenScaleLandscape = 20.0f;
    static constexpr float kOpenScalePortrait = 28.0f;

    platform::Ref<platform::Node> curtainRootGroup;
    platform::Ref<platform::Image> starBackground;
    platform::Ref<platform::Image> logo;
    platform::Ref<platform::Text> segui;

private:
    void FadeArtwork(float alpha, float delay, bool callAfterShow);
    /// Kills every tween of the artwork, the pending delayed opening and the end of a closing.
    void StopAnimation();
    void OnShown();
    void OnOpened();

    platform::Callback<> afterShow_;
    platform::TweenHandle shownCall_;        // ends a closing when there is no caption to fade
    platform::SequenceHandle hideLater_;     // HideWithDelay's pending opening
    bool isAnimating_ = false;
};

}  // namespace Kestrova::Quennet
