#pragma once
// Animator controllers as data: parameters, layers of states with clips, transitions on conditions,
// any-state transitions, entry states, and state-entry behaviours with their own settings.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/data/asset.h"
#include "platform/data/registry.h"

namespace platform {

class Animator;
struct ClassInfo;

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

/// A named parameter the transitions test.
struct AnimatorParameter {
    static void Describe(Schema<AnimatorParameter>& s);
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    bool defaultBool = false;
    int defaultInt = 0;
    float defaultFloat = 0.0f;
};

/// If: a trigger is set or a bool is true. IfNot: a bool is false. The rest compare an integer or
/// float parameter with threshold.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    static void Describe(Schema<AnimatorCondition>& s);
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
    /// Animator::StringToHash(parameter), filled when the controller is read (0: not yet).
    int parameterId = 0;
};

/// Goes to state `to` when every condition holds and, with hasExitTime, once the current state's
/// normalised time reached exitTime. A transition needs a condition or an exit time. Firing it
/// consumes the triggers its conditions test.
struct AnimatorTransition {
    static void Describe(Schema<AnimatorTransition>& s);
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    /// For any-state transitions: may go to the state it is already in.
    bool canTransitionToSelf = false;
    /// Seconds over which the layer fades from its pose to the new state's (0: a cut).
    float duration = 0.0f;
};

/// A hook attached to a state in controller data, told when the state machine enters or leaves that
/// state. Subclasses describe their settings with a static Describe (a record), and are made known
/// with RegisterStateBehaviour<T>("Name"). Each animator gets its own instances.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    /// After the state was entered (its time is 0); animator.Object() is the animated object.
    virtual void OnStateEnter(Animator& animator, std::string_view stateName, int layer) {
        (void)animator, (void)stateName, (void)layer;
    }
    /// Before the state is left.
    virtual void OnStateExit(Animator& animator, std::string_view stateName, int layer) {
        (void)animator, (void)stateName, (void)layer;
    }
};

/// What the controller keeps of one behaviour named in data: its settings as read, and how to make
/// an animator's own copy.
struct StateBehaviourEntry {
    std::string type;
    std::shared_ptr<StateMachineBehaviour> prototype;
    std::unique_ptr<StateMachineBehaviour> (*clone)(const StateMachineBehaviour& prototype) = nullptr;
};

struct AnimatorState {
    static void Describe(Schema<AnimatorState>& s);
    std::string name;
    Asset<AnimationClip> clip;
    /// Multiplies the clip's playback rate.
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
    /// Filled from "behaviours": [{"type": "Name", ...settings}].
    std::vector<StateBehaviourEntry> behaviours;
};

struct AnimatorLayer {
    static void Describe(Schema<AnimatorLayer>& s);
    std::string name = "Base";
    /// The state entered first and on every reactivation; the first state when empty.
    std::string entryState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    /// How much the layer shows over the layers below it, 0..1 (changed at run time with
    /// Animator::SetLayerWeight).
    float defaultWeight = 1.0f;

    /// The index of the state named name, or -1.
    int FindState(std::string_view stateName) const;
    /// The entry state's index (0 when unnamed or unknown), or -1 without states.
    int EntryIndex() const;
};

/// An animator controller asset (assets/animation/*.controller.json).
struct AnimatorController {
    static void Describe(Schema<AnimatorController>& s);
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    /// The asset database's loader.
    static std::unique_ptr<AnimatorController> LoadAsset(const AssetFile& file, ReadContext& context);
    /// Reads a controller from JSON text; issues go to context.
    static std::unique_ptr<AnimatorController> FromJson(std::string_view text, ReadContext& context);
};

namespace detail {
struct StateBehaviourType {
    std::unique_ptr<StateMachineBehaviour> (*create)() = nullptr;
    std::unique_ptr<StateMachineBehaviour> (*clone)(const StateMachineBehaviour&) = nullptr;
    void* (*asRoot)(StateMachineBehaviour*) = nullptr;
    const ClassInfo* info = nullptr;
};
void AddStateBehaviourType(std::string_view name, StateBehaviourType type);
const StateBehaviourType* FindStateBehaviourType(std::string_view name);
}  // namespace detail

/// Makes behaviour class T usable in controller data under name (a copyable class with a static
/// Describe for its settings). Called from the owning folder's Register...Components.
template <class T>
void RegisterStateBehaviour(std::string_view name) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>, "state behaviours derive from StateMachineBehaviour");
    detail::StateBehaviourType type;
    type.create = []() -> std::unique_ptr<StateMachineBehaviour> { return std::make_unique<T>(); };
    type.clone = [](const StateMachineBehaviour& p) -> std::unique_ptr<StateMachineBehaviour> {
        return std::make_unique<T>(static_cast<const T&>(p));
    };
    type.asRoot = [](StateMachineBehaviour* b) -> void* { return static_cast<T*>(b); };
    type.info = &detail::ClassInfoOf<T>();
    detail::AddStateBehaviourType(name, type);
}

}  // namespace platform
