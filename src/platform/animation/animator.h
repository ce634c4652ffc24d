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
    /// next animation phase, from time 0. Unknown names log a warning and change nothing.
    void Play(std::string_view stateName, int layer = -1);
    /// The name of a layer's current state ("" before the first animation phase or without states).
    std::string_view CurrentStateName(int layer = 0) const;
    /// True when layer's current state is named stateName.
    bool IsInState(std::string_view stateName, int layer = 0) const { return CurrentStateName(layer) == stateName; }
    /// Time in the current state over its clip's length (1 is one pass; loops go past 1).
    float NormalizedTime(int layer = 0) const;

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
    struct Binding {
        std::size_t curve;
        Ref<Node> node;
        Ref<Component> component;
        int property;  // built-in node property, or -1 for a binder
        const AnimatedPropertyBinder* binder;
    };
    struct LayerState {
        int state = -1;
        int pending = -1;  // state to enter at the next step
        float time = 0.0f;  // seconds of clip time in the state
        bool fresh = false;  // no step since entering: events at time 0 are due
        std::vector<Binding> bindings;
        std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;  // of the current state
    };

    void Rebuild();
    Parameter* FindParameter(int id);
    const Parameter* FindParameter(int id) const;
    bool ConditionsHold(const AnimatorTransition& transition, float normalizedTime) const;
    void Consume(const AnimatorTransition& transition);
    void EnterState(std::size_t layer, int state);
    void ExitState(std::size_t layer);
    void Bind(std::size_t layer);
    void Sample(std::size_t layer);
    void FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
    void Dispatch(const ClipEvent& event);
    const AnimatorState* StateOf(std::size_t layer) const;

    std::vector<Parameter> parameters_;
    std::vector<LayerState> layers_;
    const AnimatorController* built_ = nullptr;
};

}  // namespace platform
