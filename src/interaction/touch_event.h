#pragma once
// The touch phases an interactable hands to the reactions on its object and its ancestors.
#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/data/asset.h"
#include "platform/scene/component.h"

namespace platform {
template <class T>
class Schema;
struct PointerEventData;
}  // namespace platform

namespace Kestrova::Quennet {

/// A reaction to the touch phases of an interactable. The interactable asks its reactions in
/// ascending reactionPriority (collected order among equals); the first that answers true ends the
/// phase for the rest. Touch event data is absent (nullptr) in the two end phases.
///
/// The tap and drag phases are named OnTouchTap and OnTouchDrag: the engine's own pointer hooks
/// OnTap and OnDrag live on every component, and a reaction must not become a pointer handler.
class TouchEvent : public platform::Component {
public:
    static void Describe(platform::Schema<TouchEvent>& s);

    /// Lower values are asked first.
    virtual std::int32_t reactionPriority() const { return reactionPriority_; }
    virtual void setReactionPriority(std::int32_t priority) { reactionPriority_ = priority; }

    /// The finger was lifted without a drag while the object was not dragged.
    virtual bool OnTouchTap(platform::PointerEventData* eventData) { (void)eventData; return false; }
    /// A drag of the interactable began.
    virtual bool OnTouchStarted(platform::PointerEventData* eventData) { (void)eventData; return false; }
    /// One drag event of that drag.
    virtual bool OnTouchDrag(platform::PointerEventData* eventData) { (void)eventData; return false; }
    /// The drag ends; called before gravity returns and the drop is offered to receivers.
    virtual bool OnTouchWillEnd(platform::PointerEventData* eventData) { (void)eventData; return false; }
    /// The drag ended; called after the drop was offered, before the drop pose starts.
    virtual bool OnTouchEnded(platform::PointerEventData* eventData) { (void)eventData; return false; }

private:
    std::int32_t reactionPriority_ = 0;
};

/// Plays clip through the sound kit on a free effects channel; an empty Ref when there is no kit,
/// no clip, or no channel.
platform::Ref<platform::AudioSource> PlayEffectsClip(const platform::Asset<platform::AudioClip>& clip);

}  // namespace Kestrova::Quennet
