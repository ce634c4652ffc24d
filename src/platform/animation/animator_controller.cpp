/*
 * Turns JSON text into an AnimatorController and checks what can be checked once the whole
 * controller is known. FromJson parses the text, lets the Describe field tables drive the reading,
 * then goes layer by layer to hash condition parameters and report names that lead nowhere. State
 * behaviours take a detour through a process-wide table keyed by type name, so a behaviour has to
 * be registered before data naming it is read. Problems go to the ReadContext and reading carries
 * on; text that does not parse gives no controller at all.
 */
#include "platform/animation/animator_controller.h"

#include <array>
#include <unordered_map>

#include "platform/animation/animator.h"
#include "platform/data/value_math.h"

namespace platform {

// The numbers are the enumerators' values, so "Int" stands for 2 because Int is third in
// AnimatorParameterType. Reordering the enum without changing this table would silently give the
// names other meanings.
template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr std::array<std::pair<std::string_view, int>, 4> values{
        {{"Trigger", 0}, {"Bool", 1}, {"Int", 2}, {"Float", 3}}};
};
// Tied to the order of ConditionMode in the same way: a new mode needs its number here and a
// larger array size.
template <>
struct EnumNames<ConditionMode> {
    static constexpr std::array<std::pair<std::string_view, int>, 6> values{
        {{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}}};
};

namespace detail {
namespace {
// A local static is built on first use, so registration works even when it runs during another
// file's static initialisation.
std::unordered_map<std::string, StateBehaviourType>& BehaviourTypes() {
    static std::unordered_map<std::string, StateBehaviourType> types;
    return types;
}
}  // namespace

// Registering a name again replaces the earlier type. Entries already read keep the prototype and
// clone function they were given.
void AddStateBehaviourType(std::string_view name, StateBehaviourType type) { BehaviourTypes()[std::string(name)] = type; }

// The pointer leads into the table itself. Later registrations do not move it, since unordered_map
// keeps its elements in place when it grows, but registering the same name again changes what it
// points to.
const StateBehaviourType* FindStateBehaviourType(std::string_view name) {
    const auto& types = BehaviourTypes();
    const auto it = types.find(std::string(name));
    return it == types.end() ? nullptr : &it->second;
}
}  // namespace detail

/// Behaviours in controller data: [{"type": "Name", ...its settings}].
template <>
struct ValueTraits<std::vector<StateBehaviourEntry>> {
    static constexpr ValueKind kind = ValueKind::Array;
    static std::string TypeText() { return "StateMachineBehaviour[]"; }
    static void Read(std::vector<StateBehaviourEntry>& out, JsonView v, ReadContext& c) {
        if (!v.IsArray()) {
            // Returns before the clear below, so a value of the wrong kind leaves the previous
            // contents of out untouched.
            c.WrongKind(v, "an array of behaviours", "[]");
            return;
        }
        out.clear();
        for (std::size_t i = 0; i < v.Size(); ++i) {
            auto scope = c.Index(i);
            const JsonView element = v[i];
            const auto typeName = element["type"].String();
            if (!element.IsObject() || !typeName) {
                c.WrongKind(element, "a behaviour {\"type\": name, ...settings}", "left out");
                // A rejected element does not stop the others, so positions can shift: of three
                // elements with the second unknown, out gets two entries, while the issue is
                // reported at index 1.
                continue;
            }
            const detail::StateBehaviourType* type = detail::FindStateBehaviourType(*typeName);
            if (type == nullptr) {
                c.Issue("unknown state behaviour \"" + std::string(*typeName) + "\"", "left out");
                continue;
            }
            std::unique_ptr<StateMachineBehaviour> made = type->create();
            // The field accessors expect the address of the concrete class. asRoot casts to it
            // first, because a base pointer may hold a different address when the class has
            // several bases.
            void* root = type->asRoot(made.get());
            element.ForEachMember([&](std::string_view key, JsonView value) {
                // "type" chose the class and is no setting; without this skip it would be looked
                // up as a field and could be reported as unknown.
                if (key == "type") return;
                auto keyScope = c.Key(key);
                const FieldInfo* field = type->info->FindField(key);
                if (field == nullptr) {
                    // An unknown setting costs just that setting: the behaviour stays, with its
                    // other members read and its defaults elsewhere.
                    c.Issue("unknown setting", "");
                    return;
                }
                field->access->Read(root, value, c);
            });
            // The clone function is stored with the prototype, so making an animator's copy needs
            // no further lookup by name. Copies of this entry share the one prototype, which is
            // why animators clone it.
            out.push_back({std::string(*typeName), std::shared_ptr<StateMachineBehaviour>(std::move(made)), type->clone});
        }
    }
    static void Write(const std::vector<StateBehaviourEntry>& v, JsonOut out) {
        out.MakeArray();
        for (const StateBehaviourEntry& entry : v) {
            const detail::StateBehaviourType* type = detail::FindStateBehaviourType(entry.type);
            JsonOut element = out.Append();
            // For a name that is not registered there is no field list to write from, so just the
            // type name goes out.
            if (type != nullptr) WriteFields(*type->info, type->asRoot(entry.prototype.get()), element);
            element.Member("type").String(entry.type);
        }
    }
};

void AnimatorParameter::Describe(Schema<AnimatorParameter>& s) {
    s.Field("name", &AnimatorParameter::name, "the name code sets it by");
    s.Field("type", &AnimatorParameter::type, "Trigger, Bool, Int or Float");
    s.Field("defaultBool", &AnimatorParameter::defaultBool, "starting value of a Bool");
    s.Field("defaultInt", &AnimatorParameter::defaultInt, "starting value of an Int");
    s.Field("defaultFloat", &AnimatorParameter::defaultFloat, "starting value of a Float");
}

// parameterId is not listed because it is derived: FromJson computes it from the parameter name
// after reading.
void AnimatorCondition::Describe(Schema<AnimatorCondition>& s) {
    s.Field("parameter", &AnimatorCondition::parameter, "the parameter tested");
    s.Field("mode", &AnimatorCondition::mode, "If, IfNot, Greater, Less, Equals or NotEqual");
    s.Field("threshold", &AnimatorCondition::threshold, "compared with Int and Float parameters");
}

void AnimatorTransition::Describe(Schema<AnimatorTransition>& s) {
    s.Field("to", &AnimatorTransition::to, "the state it goes to");
    s.Field("conditions", &AnimatorTransition::conditions, "all must hold");
    s.Field("hasExitTime", &AnimatorTransition::hasExitTime, "waits for exitTime of the current state");
    s.Field("exitTime", &AnimatorTransition::exitTime, "normalised time of the current state");
    s.Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf, "any-state: may re-enter the current state");
    s.Field("duration", &AnimatorTransition::duration, "seconds of the cross-fade into the new state (0: a cut)");
}

void AnimatorState::Describe(Schema<AnimatorState>& s) {
    s.Field("name", &AnimatorState::name, "the state's name (Play and CurrentStateName use it)");
    s.Field("clip", &AnimatorState::clip, "the clip played in the state");
    s.Field("speed", &AnimatorState::speed, "multiplies the clip's playback rate");
    s.Field("transitions", &AnimatorState::transitions, "ways out, tested in order");
    s.Field("behaviours", &AnimatorState::behaviours, "hooks told when the state is entered and left");
}

void AnimatorLayer::Describe(Schema<AnimatorLayer>& s) {
    s.Field("name", &AnimatorLayer::name, "the layer's name");
    s.Field("entryState", &AnimatorLayer::entryState, "entered first and on every reactivation");
    s.Field("states", &AnimatorLayer::states, "the layer's states");
    s.Field("anyStateTransitions", &AnimatorLayer::anyStateTransitions, "tested before the current state's own");
    s.Field("defaultWeight", &AnimatorLayer::defaultWeight, "0..1: how much the layer shows over the layers below");
}

void AnimatorController::Describe(Schema<AnimatorController>& s) {
    s.Field("parameters", &AnimatorController::parameters, "triggers, bools, integers and floats");
    s.Field("layers", &AnimatorController::layers, "state machines run side by side; later layers write last");
}

// Compares names exactly, including case, and returns the first match, so a later state with a
// duplicate name cannot be reached by name.
int AnimatorLayer::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

// With states Idle and Run, entryState "Run" gives 1, while "Walk" or an empty name gives 0.
// Callers need to handle -1 just for a layer without states.
int AnimatorLayer::EntryIndex() const {
    if (states.empty()) return -1;
    const int named = FindState(entryState);
    return named >= 0 ? named : 0;
}

// A null result means the text was not JSON. Any other problem still yields a controller, so
// callers that need a flawless one must look at the context's issues too.
std::unique_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text, ReadContext& context) {
    const JsonDocument doc = JsonDocument::Parse(text);
    if (!doc.Ok()) {
        context.Issue("not valid JSON: " + doc.Error(), "no controller");
        return nullptr;
    }
    context.ReportDuplicateKeys(doc);
    auto controller = std::make_unique<AnimatorController>();
    ReadRecord(doc.Root(), *controller, context);
    for (std::size_t l = 0; l < controller->layers.size(); ++l) {
        AnimatorLayer& editable = controller->layers[l];
        const auto hash = [](std::vector<AnimatorTransition>& transitions) {
            for (AnimatorTransition& t : transitions) {
                // Hashing once here spares later tests the string work. Code that changes a
                // condition's parameter afterwards must refresh parameterId as well, as nothing
                // ties the two together.
                for (AnimatorCondition& c : t.conditions) c.parameterId = Animator::StringToHash(c.parameter);
            }
        };
        hash(editable.anyStateTransitions);
        for (AnimatorState& state : editable.states) hash(state.transitions);
        const AnimatorLayer& layer = editable;
        // Both scopes live until the end of the iteration, so issues raised by the checks below
        // are placed under this layer's index.
        auto layerScope = context.Key("layers");
        auto indexScope = context.Index(l);
        const auto check = [&](const std::vector<AnimatorTransition>& transitions, const std::string& from) {
            for (const AnimatorTransition& t : transitions) {
                // Checked after the whole layer is read, since a transition may name a state that
                // comes later in the data. The transition is reported but stays in the list.
                if (layer.FindState(t.to) < 0) {
                    context.Issue("transition from \"" + from + "\" to unknown state \"" + t.to + "\"", "never taken");
                }
                // hasExitTime false with an empty condition list leaves nothing that could trigger
                // the transition. This test is separate from the one above, so a single transition
                // can raise both issues.
                if (t.conditions.empty() && !t.hasExitTime) {
                    context.Issue("transition from \"" + from + "\" to \"" + t.to + "\" has neither conditions nor exit time",
                                  "never taken");
                }
            }
        };
        check(layer.anyStateTransitions, "Any State");
        for (const AnimatorState& state : layer.states) check(state.transitions, state.name);
        // An empty entryState is a valid way to ask for the first state and raises no issue; a
        // misspelt one ends at the same state through EntryIndex, but is reported.
        if (!layer.entryState.empty() && layer.FindState(layer.entryState) < 0) {
            context.Issue("unknown entry state \"" + layer.entryState + "\"", "the first state");
        }
    }
    return controller;
}

std::unique_ptr<AnimatorController> AnimatorController::LoadAsset(const AssetFile& file, ReadContext& context) {
    return FromJson(file.bytes, context);
}

}  // namespace platform
