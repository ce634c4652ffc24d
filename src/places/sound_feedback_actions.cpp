/*
 * Answers taps with sounds, music and particles, taking the shared sounds and tap effects from
 * scene-wide instances and skipping them when those are absent. The simple actions play at once or
 * through a delayed call to their PlayNow. The toggling clip has more state: whether it is on,
 * whether play has begun, and which effects channel it last used. Start, enabling and taps all
 * refresh the play state through OnGameStateChanged, and Play stays silent until that has seen the
 * game playing.
 */
#include "places/sound_feedback_actions.h"

#include "core/effects_controller.h"
#include "core/game_manager.h"
#include "core/scene_sound.h"
#include "interaction/touch_event.h"
#include "platform/input/pointer_event_data.h"
#include "platform/render/particle_system.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

void ShowTapParticlesAt(const platform::PointerEventData* eventData) {
    if (eventData == nullptr) return;
    if (const platform::Ref<EffectsController> effects = EffectsController::instance()) {
        // The pointer position is two-dimensional, so z is filled with 0.
        effects->ShowTapParticles(platform::Vec3(eventData->position, 0.0f));
    }
}

void PlayTapSound() {
    if (const platform::Ref<SceneSound> sounds = SceneSound::instance()) PlayEffectsClip(sounds->OnTapSound);
}

namespace {
void PlayParticles(const platform::Ref<platform::ParticleSystem>& particles) {
    // An unassigned effect is skipped quietly, which makes the particles optional for the actions
    // that call this.
    if (platform::ParticleSystem* effect = particles.Get()) effect->Play();
}
}  // namespace

// --- tap sound and stars ----------------------------------------------------------------------

void FeedbackActionDefault::Describe(platform::Schema<FeedbackActionDefault>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("playFeedbackSound", &FeedbackActionDefault::playFeedbackSound, "play the scene's tap sound");
    s.Field("playFeedbackParticle", &FeedbackActionDefault::playFeedbackParticle, "show tap stars at the finger");
}

void FeedbackActionDefault::PlayFeedbackAction(platform::PointerEventData* eventData) {
    if (playFeedbackSound) PlayTapSound();
    if (playFeedbackParticle) ShowTapParticlesAt(eventData);
}

void FeedbackActionTapParticles::Describe(platform::Schema<FeedbackActionTapParticles>& s) {
    s.Interface<IFeedbackAction>();
}

void FeedbackActionTapParticles::PlayFeedbackAction(platform::PointerEventData* eventData) {
    ShowTapParticlesAt(eventData);
}

// --- clips ------------------------------------------------------------------------------------

void FeedbackActionTapAudioClip::Describe(platform::Schema<FeedbackActionTapAudioClip>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("delay", &FeedbackActionTapAudioClip::delay, "seconds before the scene's drag sound plays");
}

void FeedbackActionTapAudioClip::PlayFeedbackAction(platform::PointerEventData*) {
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
        // Each tap schedules its own call and none is cancelled, so quick taps within the delay
        // give one sound each.
        tweens->DelayedCall(*this, delay, &FeedbackActionTapAudioClip::PlayNow);
    }
}

void FeedbackActionTapAudioClip::PlayNow() {
    if (const platform::Ref<SceneSound> sounds = SceneSound::instance()) PlayEffectsClip(sounds->OnDrag);
}

void FeedbackActionPlayAudioClip::Describe(platform::Schema<FeedbackActionPlayAudioClip>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("clips", &FeedbackActionPlayAudioClip::clips, "the clips, played one per tap in turn");
    s.Field("delay", &FeedbackActionPlayAudioClip::delay, "seconds before the clip plays");
}

void FeedbackActionPlayAudioClip::PlayFeedbackAction(platform::PointerEventData*) {
    // Warned about at the tap, before anything is scheduled, so the log points to the setup and
    // not to a silent timer.
    if (clips.empty()) {
        platform::Log::WarningOnce("FeedbackActionPlayAudioClip.clips",
                                   "Feedback Action Play Audio Clip has no clips; give it at least one", &Object());
        return;
    }
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
        tweens->DelayedCall(*this, delay, &FeedbackActionPlayAudioClip::PlayNow);
    }
}

void FeedbackActionPlayAudioClip::PlayNow() {
    // Checked again because the list is public and may have been emptied during the delay; the
    // modulo below would then divide by zero.
    if (clips.empty()) return;
    // The list may also have shrunk since the last clip, so an index out of range starts over at
    // the first.
    if (clipIndex_ < 0 || static_cast<std::size_t>(clipIndex_) >= clips.size()) clipIndex_ = 0;
    PlayEffectsClip(clips[static_cast<std::size_t>(clipIndex_)]);
    // The index moves on when a clip plays, not when the tap arrives, so two taps inside one delay
    // still get successive clips. With three clips the order is 0, 1, 2, 0.
    clipIndex_ = (clipIndex_ + 1) % static_cast<std::int32_t>(clips.size());
}

// --- particles and music ----------------------------------------------------------------------

void FeedbackActionPlayParticles::Describe(platform::Schema<FeedbackActionPlayParticles>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("particles", &FeedbackActionPlayParticles::particles, "the effect played");
}

void FeedbackActionPlayParticles::PlayFeedbackAction(platform::PointerEventData*) { PlayParticles(particles); }

void FeedbackActionChangeMusic::Describe(platform::Schema<FeedbackActionChangeMusic>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("particles", &FeedbackActionChangeMusic::particles, "the effect played with the change (notes)");
}

void FeedbackActionChangeMusic::PlayFeedbackAction(platform::PointerEventData*) {
    // The music and the particles don't depend on each other: without a SceneSound the effect
    // still plays.
    if (const platform::Ref<SceneSound> sounds = SceneSound::instance()) sounds->ChangeMusic();
    PlayParticles(particles);
}

// --- a sound that switches with the prop ------------------------------------------------------

void FeedbackActionToggleAudioClip::Describe(platform::Schema<FeedbackActionToggleAudioClip>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("activeClip", &FeedbackActionToggleAudioClip::activeClip, "the clip of the on state");
    s.Field("inactiveClip", &FeedbackActionToggleAudioClip::inactiveClip, "the clip of the off state");
    s.Field("activeOnStart", &FeedbackActionToggleAudioClip::activeOnStart, "the state on the first frame");
    s.Field("playInLoop", &FeedbackActionToggleAudioClip::playInLoop,
            "loop the clip, start it on activation and stop it on deactivation");
    s.Field("volume", &FeedbackActionToggleAudioClip::volume, "volume of the clip (0..1)");
}

void FeedbackActionToggleAudioClip::Start() {
    // Set before any tap, so the first tap goes to the opposite of activeOnStart.
    isActive_ = activeOnStart;
    OnGameStateChanged();
}

void FeedbackActionToggleAudioClip::OnGameStateChanged() {
    // Once play has been seen this stays true, so later changes of state, such as leaving Playing,
    // don't silence the prop through this flag.
    if (isGameStarted_) return;
    // Looked up quietly: a play scene opened by itself runs before the start scene brings the manager.
    const platform::Ref<GameManager> manager = GameManager::existingInstance();
    // Nothing is recorded here, so the next enable or tap looks for the manager again.
    if (!manager) return;
    // Several paths lead here before play begins; the flag keeps them from adding a second
    // subscription.
    if (!subscribed_) {
        manager->gameStateChanged.Subscribe(*this, &FeedbackActionToggleAudioClip::OnGameStateChanged);
        subscribed_ = true;
    }
    // The state is read directly as well as through the event, which covers a prop that appears
    // when the game is already playing.
    if (manager->gameState() == GameState::Playing) isGameStarted_ = true;
}

void FeedbackActionToggleAudioClip::OnEnable() {
    OnGameStateChanged();
    // Only a looping prop sounds by itself on enabling; a one-shot waits for a tap.
    if (playInLoop) Play();
}

void FeedbackActionToggleAudioClip::OnDisable() {
    platform::AudioSource* source = channel_.Get();
    // The effects channels are shared: stop it only while it still plays this prop's clip.
    if (!playInLoop || source == nullptr || !source->IsPlaying()) return;
    const platform::AudioClip* playing = source->Clip().Get();
    // Both clips are compared because the channel may still be finishing the clip of the state
    // before the last switch. The null test keeps an unset clip field from matching a channel
    // without a clip.
    if (playing != nullptr && (playing == activeClip.Get() || playing == inactiveClip.Get())) source->Stop();
}

void FeedbackActionToggleAudioClip::PlayFeedbackAction(platform::PointerEventData*) {
    // The state flips even while the game hasn't started, so taps made then count although they
    // are silent.
    isActive_ = !isActive_;
    Play();
}

void FeedbackActionToggleAudioClip::Play() {
    // Ending the loop, not the sound, lets the old clip run out its current pass. It comes before
    // the checks below, so switching to a state with no clip also ends the loop.
    if (platform::AudioSource* previous = channel_.Get()) previous->SetLoop(false);
    const platform::Asset<platform::AudioClip>& clip = isActive_ ? activeClip : inactiveClip;
    // Refreshed just before the test, in case the manager appeared or play began without this prop
    // having subscribed yet.
    OnGameStateChanged();
    if (!clip || !isGameStarted_) return;
    channel_ = PlayEffectsClip(clip);
    if (platform::AudioSource* source = channel_.Get()) {
        // Volume and looping belong to the channel, so they are set after each play, once it is
        // known which channel was given.
        source->SetVolume(volume);
        source->SetLoop(playInLoop);
    }
}

}  // namespace Kestrova::Quennet
