#pragma once
// The full-screen curtain that covers the screen at launch and during every scene replacement.
#include <vector>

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
/// Hide. Closed, and not busy, from the first frame. A Show while busy is never lost: during a
/// closing it is called back with that closing; once closed or while opening it waits for the
/// opening to end and then closes the curtain again.
class KestrovaCurtain final : public platform::Component {
public:
    static void Describe(platform::Schema<KestrovaCurtain>& s);

    /// Puts the artwork in the closed pose, covering the screen.
    void Start() override;

    /// Closes the curtain and calls afterShow once when closed (0.7 s later); while busy, see the
    /// class comment. It cancels an opening HideWithDelay still has to make.
    void Show(platform::Callback<> afterShow);
    /// Opens the curtain; a given load may activate its scene at once. Accepted at any time: a
    /// closing in progress stops where it is and never calls back the Shows it was closing for.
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
    std::vector<platform::Callback<>> joined_;  // Shows asked for during the running closing
    std::vector<platform::Callback<>> queued_;  // Shows asked for once closed or while opening
    bool closing_ = false;
    platform::TweenHandle shownCall_;     // ends a closing when there is no caption to fade
    platform::SequenceHandle hideLater_;  // HideWithDelay's pending opening
    bool isAnimating_ = false;
};

}  // namespace Kestrova::Quennet
