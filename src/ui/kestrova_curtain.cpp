/*
 * Animates a full-screen curtain and runs callbacks once it is closed. Show moves the artwork to
 * the closed pose and fades it in, then OnShown invokes the callbacks; Hide fades it out, moves it
 * to the open pose and ends in OnOpened. The flags isAnimating_ and closing_ decide what happens
 * to a Show that arrives in between: it joins the running closing or waits in queued_ for the next
 * one. OnOpened starts that next closing, so each Show that was closed for needs a later Hide.
 */
#include "ui/kestrova_curtain.h"

#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"
#include "platform/math/euler.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet {

namespace {
// Shared by Start and Show, so the launch pose and the end of a closing agree.
constexpr platform::Vec3 kClosedPosition{0.0f, 86.0f, 0.0f};
constexpr float kMoveSeconds = 0.6f;
constexpr float kFadeSeconds = 0.2f;
// The fade ends at 0.5 + 0.2 = 0.7 s, just after the 0.6 s move, so the callbacks run when the
// artwork is in place.
constexpr float kShowFadeDelay = 0.5f;

// Plain functions, because TweenFloat is given its getter and setter as function pointers.
float GraphicAlpha(const platform::Graphic& g) {
    return g.Alpha();
}
void SetGraphicAlpha(platform::Graphic& g, float alpha) {
    g.SetAlpha(alpha);
}
}  // namespace

void KestrovaCurtain::Describe(platform::Schema<KestrovaCurtain>& s) {
    s.Field("curtainRootGroup", &KestrovaCurtain::curtainRootGroup,
            "the curtain artwork, turned, scaled and moved as a whole");
    s.Field("starBackground", &KestrovaCurtain::starBackground,
            "background layer, faded in and out");
    s.Field("logo", &KestrovaCurtain::logo, "the logo, faded in and out");
    s.Field("segui", &KestrovaCurtain::segui, "the caption, faded in and out");
    s.Method("Hide", &KestrovaCurtain::HideWithoutLoader);
    s.Method("HideWithDelay", &KestrovaCurtain::HideWithDelay);
}

// Sets the pose directly, without tweens, and leaves isAnimating_ false, so a first Show is not
// queued.
void KestrovaCurtain::Start() {
    platform::Node* root = curtainRootGroup.Get();
    if (root == nullptr) return;
    root->SetLocalPosition(platform::Vec3(0.0f));
    root->Object().SetActive(true);
    root->SetLocalRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    root->SetLocalScale({1.0f, 1.0f, 0.0f});
    root->SetLocalPosition(kClosedPosition);
}

void KestrovaCurtain::FadeArtwork(float alpha, float delay, bool callAfterShow) {
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr) return;
    const platform::TweenDef def{
        .duration = kFadeSeconds, .ease = platform::Ease::InOutQuad, .delay = delay};
    for (const platform::Ref<platform::Graphic> graphic :
         {platform::Ref<platform::Graphic>(starBackground),
          platform::Ref<platform::Graphic>(logo)}) {
        tweens->TweenFloat(graphic, &GraphicAlpha, &SetGraphicAlpha, alpha, def);
    }
    platform::TweenHandle caption = tweens->TweenFloat(platform::Ref<platform::Graphic>(segui),
                                                       &GraphicAlpha, &SetGraphicAlpha, alpha, def);
    if (!callAfterShow) return;
    // The caption's fade ends the closing; without a caption a plain delay stands in for it.
    if (caption.IsActive()) {
        caption.OnComplete(*this, &KestrovaCurtain::OnShown);
    } else {
        // For a closing this is 0.5 + 0.2 = 0.7 s, the moment the caption would have finished. The
        // handle is kept so that StopAnimation can cancel the call.
        shownCall_ = tweens->DelayedCall(*this, delay + kFadeSeconds, &KestrovaCurtain::OnShown);
    }
}

void KestrovaCurtain::StopAnimation() {
    hideLater_.Kill();
    shownCall_.Kill();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr) return;
    if (const platform::Node* root = curtainRootGroup.Get()) tweens->KillTweensOf(*root);
    for (const platform::Component* graphic :
         {static_cast<const platform::Component*>(starBackground.Get()),
          static_cast<const platform::Component*>(logo.Get()),
          static_cast<const platform::Component*>(segui.Get())}) {
        // Killing the caption's tween also drops the OnShown attached to it, just as killing
        // shownCall_ does for the plain delay.
        if (graphic != nullptr) tweens->KillTweensOf(*graphic);
    }
}

void KestrovaCurtain::Show(platform::Callback<> afterShow) {
    if (isAnimating_) {
        // A scene change asked for while the curtain is busy still happens, behind a closed
        // curtain.
        (closing_ ? joined_ : queued_).push_back(afterShow);
        return;
    }
    // A delayed opening still to come would cut this closing short.
    hideLater_.Kill();
    isAnimating_ = true;
    closing_ = true;
    afterShow_ = afterShow;
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    platform::Node* root = curtainRootGroup.Get();
    if (root != nullptr && tweens != nullptr) {
        root->Object().SetActive(true);
        const platform::TweenDef move{.duration = kMoveSeconds, .ease = platform::Ease::InOutQuint};
        tweens->LocalRotate(*root, platform::Quat(1.0f, 0.0f, 0.0f, 0.0f), move);
        tweens->Scale(*root, platform::Vec3(1.0f), move);
        tweens->LocalMove(*root, kClosedPosition, move);
    }
    if (tweens != nullptr) {
        FadeArtwork(1.0f, kShowFadeDelay, true);
    } else {
        // Without tweens the curtain counts as closed at once, so afterShow runs before Show
        // returns.
        OnShown();
    }
}

// Callbacks are copied out and the members cleared before the first one runs, because a callback
// may call Hide or Show and change those members. isAnimating_ stays true: the curtain remains
// busy until it has opened.
void KestrovaCurtain::OnShown() {
    closing_ = false;
    const platform::Callback<> callback = afterShow_;
    afterShow_.Reset();
    const std::vector<platform::Callback<>> joined = std::move(joined_);
    joined_.clear();
    callback.Invoke();
    for (const platform::Callback<>& other : joined) other.Invoke();
}

// Leaves queued_ alone, unlike joined_, so Shows that were waiting for this opening are still
// served by OnOpened.
void KestrovaCurtain::Hide(platform::Ref<platform::AsyncOperation> sceneLoader) {
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    platform::Node* root = curtainRootGroup.Get();
    isAnimating_ = true;
    // Whatever the curtain was doing stops here: a closing in progress never ends in afterShow,
    // and its fade-in never brings the artwork back over the opened curtain.
    StopAnimation();
    afterShow_.Reset();
    joined_.clear();
    closing_ = false;
    if (tweens != nullptr) FadeArtwork(0.0f, 0.0f, false);
    if (root != nullptr && tweens != nullptr) {
        const platform::WorldSettings& screen = GetWorld().Settings();
        // A 1080 by 1920 screen takes the portrait scale 28; a square one is not narrower than
        // high and takes 20.
        const float scale =
            screen.screenWidth < screen.screenHeight ? kOpenScalePortrait : kOpenScaleLandscape;
        // The move waits out the 0.2 s fade, so opening takes 0.8 s in total.
        const platform::TweenDef move{
            .duration = kMoveSeconds, .ease = platform::Ease::InOutQuad, .delay = kFadeSeconds};
        tweens->LocalRotate(*root, platform::Euler(0.0f, 0.0f, 90.0f), move);
        tweens->Scale(*root, {scale, scale, 1.0f}, move);
        tweens->LocalMove(*root, platform::Vec3(0.0f), move)
            .OnComplete(*this, &KestrovaCurtain::OnOpened);
    } else {
        OnOpened();
    }
    // Does not wait for the opening to finish; the load is released as soon as the tweens are set
    // up.
    if (platform::AsyncOperation* loader = sceneLoader.Get()) loader->AllowSceneActivation();
}

void KestrovaCurtain::HideWithoutLoader() {
    Hide();
}

void KestrovaCurtain::HideWithDelay() {
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr) return Hide();
    // A repeated call restarts the one-second wait instead of adding a second opening.
    hideLater_.Kill();
    hideLater_ = tweens->CreateSequence().AppendInterval(1.0f).AppendCallback(
        *this, &KestrovaCurtain::HideWithoutLoader);
}

void KestrovaCurtain::OnOpened() {
    if (platform::Node* root = curtainRootGroup.Get()) root->Object().SetActive(false);
    isAnimating_ = false;
    if (queued_.empty()) return;
    std::vector<platform::Callback<>> queued = std::move(queued_);
    queued_.clear();
    // With A, B and C queued, A is passed to Show while B and C join the same closing. They must
    // be in joined_ before Show, which may call OnShown immediately, and isAnimating_ must already
    // be false or Show would queue A again.
    joined_.assign(queued.begin() + 1, queued.end());
    Show(queued.front());
}

}  // namespace Kestrova::Quennet
