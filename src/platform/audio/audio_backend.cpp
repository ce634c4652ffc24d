/*
 * Stores backend calls as self-contained events in a bounded list, from which Plays copies out the
 * play calls.
 */
#include "platform/audio/audio_backend.h"

#include "platform/audio/audio_clip.h"
#include "platform/scene/scene_object.h"

namespace platform {

void RecordingAudioBackend::Record(Kind kind, const AudioChannelState& state) {
    if (events_.size() >= kMaxEvents) {
        // Dropping 32768 events at once keeps the costly shift of the remainder rare.
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kMaxEvents / 2));
    }
    // Path and clip name are copied as text, since the object pointer is valid during the call
    // only.
    events_.push_back(Event{kind, state.channel, state.object != nullptr ? state.object->Path() : std::string(),
                            state.clip != nullptr ? state.clip->Name() : std::string(), state.volume,
                            state.pitch, state.loop, state.mute, state.gameUs});
}

std::vector<RecordingAudioBackend::Event> RecordingAudioBackend::Plays() const {
    std::vector<Event> plays;
    for (const Event& event : events_) {
        if (event.kind == Kind::Play) plays.push_back(event);
    }
    return plays;
}

}  // namespace platform
