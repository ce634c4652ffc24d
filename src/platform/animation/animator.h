#pragma once
// The Animator component: runs an animator controller's state machine on its object.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/scene/component.h"

namespace platform {

class Node;

/// Plays an animator controller on its object: parameters, transitions, state-entry behaviours,
/// clip sampling and clip events, each frame in the animation phase while enabled on an active
/// object. Each activation starts again from every layer's entry state (parameters keep their
/// values, so a trigger set while inactive still fires).
///
/// Blending: a transition with a duration (or CrossFade) fades the layer from the pose it showed
/// when the transition began to the new state's pose over that many seconds; a property the new
/// state does not animate fades to what lies below it. Layers are evaluated in order, each over
/// the result of the layers below at its weight (a property no layer below writes lies over the
/// value it had when first animated). Euler angles blend the short way round.
///
/// Steady play allocates nothing: each state's bindings and its behaviour instances are made when
/// the state is first entered and kept (one instance of each behaviour per state per animator).
class Animator final : public Component {
public:
    static void Describe(Schema<Animator>& s);
    Animator() = default;
    /// A copy takes the settings only; its state machine starts fresh.
    Animator(const Animator& other) : Component(other), controller(other.controller), speed(other.speed) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The id of a parameter or state name (the same function the controller uses).
    static int StringToHash(std::string_view name);

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    /// A trigger is true while set and not yet consumed.
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    /// True when the controller has a parameter of that name.
    bool HasParameter(std::string_view name) const;

    /// Switches layer (every layer when -1 and the state exists there) to the named state at the
    /// next animation phase, from time 0, at once. Unknown names log a warning and change nothing.
    void Play(std::string_view stateName, int layer = -1);
    /// Like Play, but fades from the current pose to the state's over seconds.
    void CrossFade(std::string_view stateName, float seconds, int layer = -1);
    /// The name of a layer's current state ("" before the first animation phase or without states).
    std::string_view CurrentStateName(int layer = 0) const;
    /// True when layer's current state is named stateName.
    bool IsInState(std::string_view stateName, int layer = 0) const { return CurrentStateName(layer) == stateName; }
    /// Time in the current state over its clip's length (1 is one pass; loops go past 1).
    float NormalizedTime(int layer = 0) const;
    /// True while layer fades into its current state.
    bool IsInTransition(int layer = 0) const;
    /// The weight a layer is blended with over the layers below, 0..1 (0 for an unknown layer).
    float GetLayerWeight(int layer) const;
    /// Sets a layer's weight (clamped to 0..1); unknown layers are ignored.
    void SetLayerWeight(int layer, float weight);

    /// Replaces the controller; the state machine starts again from the entry states.
    void SetController(Asset<AnimatorController> newController);
    const Asset<AnimatorController>& Controller() const { return controller; }

    /// Advances by seconds (the animation service calls it with the frame's game time).
    void Step(float seconds);

    Asset<AnimatorController> controller;
    /// Multiplies every state's playback rate.
    float speed = 1.0f;

private:
    struct Parameter {
        int id;
        AnimatorParameterType type;
        bool boolValue;
        int intValue;
        float floatValue;
    };
    /// One animated property of the object or a descendant; shared by every state that animates it.
    struct Channel {
        Ref<Node> node;
        Ref<Component> component;  // the binder's target; empty for node properties
        const AnimatedPropertyBinder* binder = nullptr;
        int property = -1;   // built-in node property, or -1 for a binder
        float rest = 0.0f;   // its value when first bound
        float value = 0.0f;  // this frame's blend so far
        bool written = false;
        // Euler axes of one node are written together by the node's first axis channel (leader).
        std::int32_t leader = -1;
        std::int32_t axes[3] = {-1, -1, -1};  // on the leader: the channel of each axis
    };
    struct Binding {
        std::uint32_t curve;
        std::uint32_t channel;
    };
    /// What a state needs each time it is entered, made on its first entry.
    struct StateCache {
        bool built = false;
        std::vector<Binding> bindings;
        std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
    };
    struct LayerState {
        int state = -1;
        int pending = -1;          // state to enter at the next step
        float pendingFade = 0.0f;  // its cross-fade, seconds
        float time = 0.0f;         // seconds of clip time in the state
        bool fresh = false;        // no step since entering: events at time 0 are due
        float weight = 1.0f;
        float fade = 0.0f;         // seconds of the cross-fade into the current state (0: none)
        float faded = 0.0f;        // seconds of it done
        std::vector<StateCache> states;
        // Per channel: what the layer showed last (output) and what it fades from (from).
        std::vector<float> output, from;
        std::vector<std::uint8_t> outputSet, fromSet;
    };

    void Rebuild();
    Parameter* FindParameter(int id);
    const Parameter* FindParameter(int id) const;
    bool ConditionsHold(const AnimatorTransition& transition, float normalizedTime) const;
    void Consume(const AnimatorTransition& transition);
    void EnterState(std::size_t layer, int state, float fade);
    void ExitState(std::size_t layer);
    void Queue(std::string_view stateName, int layer, float fade, const char* caller);
    StateCache& CacheOf(std::size_t layer, int state);
    void Bind(StateCache& cache, const AnimatorState& state);
    std::uint32_t ChannelFor(Node& node, int property, const AnimatedPropertyBinder* binder, Ref<Component> target);
    void Evaluate();
    void WriteChannels();
    void FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
    void Dispatch(const ClipEvent& event);
    const AnimatorState* StateOf(std::size_t layer) const;
    bool Interrupted() const;

    std::vector<Parameter> parameters_;
    std::vector<LayerState> layers_;
    std::vector<Channel> channels_;
    // The controller being played: kept here, so a callback that replaces `controller` never pulls
    // the data from under the step that called it.
    std::shared_ptr<AnimatorController> built_;
    bool rebuildPending_ = false;
    int busy_ = 0;  // > 0 while behaviours or event handlers of this animator run
};

}  // namespace platform
