/*
 * Opens and closes a window with a short fade and scale, and keeps UIController informed. Show and
 * Close report first, set isTapAllowed_ and hand over to UnHide or Hide, which leave that flag
 * alone. Both animations begin with KillAnimation and a fixed starting pose, so either can
 * interrupt the other. A finished Hide ends in OnHidden, which deactivates the object.
 */
#include "ui/popup_ui_manager_window_base.h"

#include "platform/canvas/ui_group.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "ui/ui_controller.h"

namespace Kestrova::Quennet {

void PopupUIManagerWindowBase::OnEnable() {
    canvasGroup_ = Object().GetComponent<platform::UIGroup>();
}

void PopupUIManagerWindowBase::Show(bool playSound, float delay) {
    const platform::Ref<UIController> ui = UIController::instance();
    if (ui) ui->OnPopupShowed(platform::RefTo<PopupUIManagerWindowBase>(this, *this));
    isTapAllowed_ = true;
    if (playSound && ui) PlayInterfaceClip(ui->openWindowClip);
    UnHide(delay);
}

void PopupUIManagerWindowBase::Close(bool playSound, float delay, bool closeOthers) {
    const platform::Ref<UIController> ui = UIController::instance();
    if (ui) ui->OnPopupClosed(platform::RefTo<PopupUIManagerWindowBase>(this, *this), closeOthers);
    // Taps stop at once, although the popup stays visible for its delay and fade.
    isTapAllowed_ = false;
    if (playSound && ui) PlayInterfaceClip(ui->closeWindowClip);
    Hide(delay);
}

void PopupUIManagerWindowBase::KillAnimation() {
    // A popup hidden and shown again in quick succession (stacking) must not be deactivated by the
    // end of the earlier fade.
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr) return;
    hideCall_.Kill();
    tweens->KillTweensOf(Object().GetNode());
    if (const platform::UIGroup* group = canvasGroup_.Get()) tweens->KillTweensOf(*group);
}

void PopupUIManagerWindowBase::UnHide(float delay) {
    KillAnimation();
    Object().SetActive(true);
    platform::Node& node = Object().GetNode();
    node.SetLocalScale(platform::Vec3(kHiddenScale));
    platform::UIGroup* group = canvasGroup_.Get();
    if (group != nullptr) group->SetAlpha(0.0f);
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr) return;
    if (group != nullptr) {
        tweens->Fade(canvasGroup_, 1.0f,
                     {.duration = kFadeSeconds, .ease = platform::Ease::OutQuad, .delay = delay});
    }
    tweens->Scale(node, platform::Vec3(1.0f),
                  {.duration = kScaleSeconds, .ease = platform::Ease::OutExpo, .delay = delay});
}

void PopupUIManagerWindowBase::Hide(float delay) {
    KillAnimation();
    platform::Node& node = Object().GetNode();
    // Starts from the full pose, so a popup hidden halfway through its entrance jumps to full size
    // and opacity first.
    node.SetLocalScale(platform::Vec3(1.0f));
    platform::UIGroup* group = canvasGroup_.Get();
    if (group != nullptr) group->SetAlpha(1.0f);
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    // With no tweens there is nothing to wait for, so the popup is deactivated at once.
    if (tweens == nullptr) return OnHidden();
    tweens->Scale(node, platform::Vec3(kHiddenScale),
                  {.duration = kScaleSeconds, .ease = platform::Ease::OutExpo, .delay = delay});
    // The fade, not the scale, decides when the popup is deactivated: with no delay that is after
    // 0.1 s, when it is already invisible, though the scale is given 0.3 s. Without a group,
    // hideCall_ ends the popup after the same time.
    if (group != nullptr) {
        tweens
            ->Fade(canvasGroup_, 0.0f,
                   {.duration = kFadeSeconds, .ease = platform::Ease::OutQuad, .delay = delay})
            .OnComplete(*this, &PopupUIManagerWindowBase::OnHidden);
    } else {
        hideCall_ =
            tweens->DelayedCall(*this, delay + kFadeSeconds, &PopupUIManagerWindowBase::OnHidden);
    }
}

void PopupUIManagerWindowBase::OnHidden() {
    Object().SetActive(false);
}

}  // namespace Kestrova::Quennet
