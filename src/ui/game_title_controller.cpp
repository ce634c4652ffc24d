/*
 * Brings the title art in and keeps it moving. ResetArt puts the pieces in their hidden pose, Show
 * tweens them in with staggered delays, and Update adds a steady idle motion computed from game
 * time. Start only schedules Opening, which clears firstShow_ and calls Show; until then Show
 * resets and activates the title without animating it. Tweens and Update work on the same nodes
 * but on different properties: Update turns the lower word and moves the upper one, leaving their
 * scales to the tweens.
 */
#include "ui/game_title_controller.h"

#include <cmath>

#include "platform/canvas/graphic.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace Kestrova::Quennet {

namespace {
// TweenFloat reads and writes the alpha through this pair of functions, which is why the images
// are handed to it as Graphic references.
float GraphicAlpha(const platform::Graphic& g) { return g.Alpha(); }
void SetGraphicAlpha(platform::Graphic& g, float alpha) { g.SetAlpha(alpha); }
}  // namespace

void GameTitleController::Describe(platform::Schema<GameTitleController>& s) {
    s.Field("heartTransform", &GameTitleController::heartTransform, "the pumping heart of the title art");
    s.Field("vorandel", &GameTitleController::vorandel, "the floating upper title word");
    s.Field("quennetTransform", &GameTitleController::quennetTransform, "the jumping lower title word");
    s.Field("quennetImage", &GameTitleController::quennetImage, "the lower title word's image");
    s.Field("buttonPlayImage", &GameTitleController::buttonPlayImage, "the play button's image");
    s.Field("buttonPlayTransform", &GameTitleController::buttonPlayTransform, "the play button");
}

void GameTitleController::Start() {
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
        tweens->DelayedCall(*this, kOpeningDelay, &GameTitleController::Opening, {.unscaled = true});
    }
}

void GameTitleController::Opening() {
    // Must be cleared before the call, because Show stops after the reset while it is true.
    firstShow_ = false;
    Show();
}

void GameTitleController::ResetArt() {
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (platform::Node* heart = heartTransform.Get()) {
        // PumpHeart restarts itself on completion, so a beat left from an earlier Show would fight
        // the new entrance over the heart's scale.
        if (tweens != nullptr) tweens->KillTweensOf(*heart);
        heart->SetLocalScale(platform::Vec3(0.0f));
    }
    if (platform::Node* word = vorandel.Get()) word->SetLocalScale(platform::Vec3(0.0f));
    if (platform::Image* image = quennetImage.Get()) image->SetAlpha(0.0f);
    if (platform::Node* word = quennetTransform.Get()) word->SetLocalScale(platform::Vec3(0.8f));
    if (platform::Image* button = buttonPlayImage.Get()) {
        // The button takes over the lower word's colour when that image is set and keeps its own
        // otherwise; alpha becomes 0 either way.
        platform::Color color = quennetImage ? quennetImage->GetColor() : button->GetColor();
        color.a = 0.0f;
        button->SetColor(color);
    }
}

void GameTitleController::Show() {
    ResetArt();
    Object().SetActive(true);
    if (firstShow_) return;
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr) return;
    using platform::Ease;
    // The heart grows from 0.2 s to 0.7 s and beats only after that. The upper word takes the
    // first 0.5 s, the lower word follows from 0.5 s, and the button fades in from 0.8 s to 1.3 s.
    if (platform::Node* heart = heartTransform.Get()) {
        tweens->Scale(*heart, platform::Vec3(1.0f), {.duration = 0.5f, .ease = Ease::OutBack, .delay = 0.2f})
            .OnComplete(*this, &GameTitleController::PumpHeart);
    }
    if (platform::Node* word = vorandel.Get()) {
        tweens->Scale(*word, platform::Vec3(1.0f), {.duration = 0.5f, .ease = Ease::OutBack});
    }
    if (platform::Node* word = quennetTransform.Get()) {
        const platform::TweenDef def{.duration = 0.3f, .ease = Ease::OutQuad, .delay = 0.5f};
        tweens->Scale(*word, platform::Vec3(1.0f), def);
        tweens->Jump(*word, {0.0f, -295.0f, 0.0f}, {.height = 20.0f, .jumps = 1, .local = true},
                     {.duration = 0.4f, .ease = Ease::OutQuad, .delay = 0.5f});
    }
    tweens->TweenFloat(platform::Ref<platform::Graphic>(quennetImage), &GraphicAlpha, &SetGraphicAlpha, 1.0f,
                       {.duration = 0.3f, .ease = Ease::OutQuad, .delay = 0.5f});
    // The button enters by alpha alone: Update rewrites its scale every frame, so a scale tween
    // would compete with it.
    tweens->TweenFloat(platform::Ref<platform::Graphic>(buttonPlayImage), &GraphicAlpha, &SetGraphicAlpha, 1.0f,
                       {.duration = 0.5f, .ease = Ease::OutQuad, .delay = 0.8f});
}

// One beat lasts a second: half a second to wide and flat, then half a second to narrow and tall.
// Only the second tween, delayed until the first ends, carries the completion that starts the next
// beat.
void GameTitleController::PumpHeart() {
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    platform::Node* heart = heartTransform.Get();
    if (tweens == nullptr || heart == nullptr) return;
    tweens->Scale(*heart, {1.02f, 0.98f, 1.0f}, {.duration = 0.5f});
    tweens->Scale(*heart, {0.98f, 1.02f, 1.0f}, {.duration = 0.5f, .delay = 0.5f})
        .OnComplete(*this, &GameTitleController::PumpHeart);
}

void GameTitleController::Update() {
    const float t = static_cast<float>(platform::Time::GameTime());
    if (platform::Node* word = quennetTransform.Get()) {
        word->SetLocalEulerAngles({0.0f, 0.0f, 2.0f * std::sin(3.0f * t)});
    }
    if (platform::Node* word = vorandel.Get()) {
        word->SetLocalPosition({0.0f, 140.0f + 6.0f * std::cos(1.5f * t), 0.0f});
    }
    if (platform::Node* button = buttonPlayTransform.Get()) {
        // The same wobble is added to x and taken from y, so at t = 0 the scale is 1.02 by 0.98
        // and the button squashes instead of growing.
        const float wobble = 0.02f * std::cos(8.0f * t);
        button->SetLocalScale({1.0f + wobble, 1.0f - wobble, 1.0f});
    }
}

}  // namespace Kestrova::Quennet
