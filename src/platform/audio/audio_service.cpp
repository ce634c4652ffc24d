/*
 * Tracks how far each playing channel has got and passes events to an output backend. AudioSource
 * reports starts, stops and changes, which go out as snapshots built by StateOf. OnLatePhase finds
 * clip ends by its own arithmetic rather than by asking the backend, so silent runs end clips by
 * the same rule as audible ones. Sources and listeners are held as Refs that may die between
 * frames, hence the liveness checks.
 */
#include "platform/audio/audio_service.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/log.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

std::unique_ptr<AudioBackend> MakeBackend(AudioOutput output) {
    switch (output) {
        case AudioOutput::Recording: return std::make_unique<RecordingAudioBackend>();
        case AudioOutput::Null: return std::make_unique<NullAudioBackend>();
        case AudioOutput::Device: break;
    }
    std::string error;
    // A Device request leaves the switch and lands here; without a device the game still gets a
    // working, silent backend.
    if (auto device = CreateOpenAlBackend(error)) return device;
    Log::Warning("Audio: no sound device (" + error + "); the game runs silent");
    return std::make_unique<NullAudioBackend>();
}

}  // namespace

AudioService::AudioService(World& world, AudioOutput output) : AudioService(world, MakeBackend(output)) {}

// A null backend is replaced at once, so the other methods can use backend_ without a check.
AudioService::AudioService(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(&world), backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

AudioService::~AudioService() = default;

AudioChannelState AudioService::StateOf(const AudioSource& source) const {
    AudioChannelState state;
    state.channel = source.channelId_;
    state.object = &source.Object();
    state.clip = source.clip_.Get();
    state.volume = source.volume_;
    state.pitch = source.pitch_;
    state.loop = source.loop_;
    state.mute = source.mute_;
    state.spatialBlend = source.spatialBlend_;
    state.worldPosition = source.spatialBlend_ > 0.0f ? source.GetNode().Position() : Vec3(0.0f);
    state.positionUs = source.positionUs_;
    state.gameUs = world_->Time().gameUs;
    return state;
}

void AudioService::Started(AudioSource& source) {
    const Ref<AudioSource> ref(&source, source.Handle());
    // Stop leaves its entry in playing_ until the next late phase, so a Stop and Play in one frame
    // finds it here; a second entry would make PlayingCount count the channel twice.
    if (std::find(playing_.begin(), playing_.end(), ref) == playing_.end()) playing_.push_back(ref);
    backend_->Play(StateOf(source));
}

void AudioService::Stopped(AudioSource& source) { backend_->Stop(StateOf(source)); }

void AudioService::Changed(AudioSource& source) { backend_->Update(StateOf(source)); }

void AudioService::Released(std::uint32_t channel) { backend_->Release(channel); }

void AudioService::ListenerEnabled(AudioListener& listener) {
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l.IsAlive(); });
    if (!listeners_.empty()) {
        Log::WarningOnce("AudioListener.several",
                         "AudioListener: more than one listener is enabled; the first one is used", &listener.Object());
    }
    // Appending keeps the order of enabling, which Listener() relies on; a listener disabled and
    // enabled again goes to the back.
    listeners_.emplace_back(&listener, listener.Handle());
}

void AudioService::ListenerDisabled(AudioListener& listener) {
    const Ref<AudioListener> ref(&listener, listener.Handle());
    std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return !l.IsAlive() || l == ref; });
}

Ref<AudioListener> AudioService::Listener() const {
    for (const Ref<AudioListener>& listener : listeners_) {
        if (listener.IsAlive()) return listener;
    }
    return {};
}

int AudioService::PlayingCount() const {
    return static_cast<int>(std::count_if(playing_.begin(), playing_.end(),
                                          [](const Ref<AudioSource>& s) { return s.IsAlive() && s->playing_; }));
}

void AudioService::OnLatePhase() {
    if (const Ref<AudioListener> listener = Listener()) {
        const Node& node = listener->GetNode();
        backend_->SetListener(node.Position(), node.Forward(), node.Up());
    }
    const Clock& clock = world_->Time();
    for (const Ref<AudioSource>& ref : playing_) {
        AudioSource* source = ref.Get();
        if (source == nullptr || !source->playing_) continue;
        const AudioClip* clip = source->clip_.Get();
        if (clip == nullptr) continue;
        // Advance by the unscaled time since Play or the last advance, so a clip started during
        // this frame does not move until the next one.
        const std::int64_t elapsed = clock.unscaledUs - source->advancedToUs_;
        // Taken even at a pitch of 0 or below, so the time stood still is not made up in one jump
        // when the pitch rises.
        source->advancedToUs_ = clock.unscaledUs;
        if (elapsed > 0 && source->pitch_ > 0.0f) {
            source->positionUs_ += std::llround(static_cast<double>(elapsed) * source->pitch_);
        }
        const std::int64_t length = clip->LengthUs();
        if (source->positionUs_ >= length) {
            if (source->loop_ && length > 0) {
                // The remainder keeps the overshoot: 2.5 s into a 2 s clip goes on at 0.5 s. The
                // length test above keeps a zero out of the division.
                source->positionUs_ %= length;
            } else {
                source->playing_ = false;
                source->positionUs_ = 0;
                backend_->Ended(StateOf(*source));
                continue;
            }
        }
        if (source->spatialBlend_ > 0.0f) backend_->Move(StateOf(*source));
    }
    // Erasing waits until the loop is over, because it would invalidate the loop's iterators.
    std::erase_if(playing_, [](const Ref<AudioSource>& s) { return !s.IsAlive() || !s->playing_; });
}

void AudioService::OnShutdown() {
    playing_.clear();
    listeners_.clear();
    // Replacing the backend destroys the real one now, while later calls from components still
    // find an object to land on.
    backend_ = std::make_unique<NullAudioBackend>();
}

}  // namespace platform
