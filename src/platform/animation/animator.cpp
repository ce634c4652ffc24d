#include "platform/animation/animator.h"

#include <cmath>

#include "platform/animation/animation_service.h"
#include "platform/scene/log.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

enum NodeProperty {
    kPositionX, kPositionY, kPositionZ,
    kEulerX, kEulerY, kEulerZ,
    kScaleX, kScaleY, kScaleZ,
    kActive,
};

int NodePropertyOf(std::string_view name) {
    static constexpr std::pair<std::string_view, int> kNames[] = {
        {"localPosition.x", kPositionX}, {"localPosition.y", kPositionY}, {"localPosition.z", kPositionZ},
        {"localEulerAngles.x", kEulerX}, {"localEulerAngles.y", kEulerY}, {"localEulerAngles.z", kEulerZ},
        {"localScale.x", kScaleX},       {"localScale.y", kScaleY},       {"localScale.z", kScaleZ},
        {"active", kActive},
    };
    for (const auto& [n, p] : kNames) {
        if (n == name) return p;
    }
    return -1;
}

}  // namespace

void Animator::Describe(Schema<Animator>& s) {
    s.Field("controller", &Animator::controller, "the state machine played");
    s.Field("speed", &Animator::speed, "multiplies every state's playback rate");
}

int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void Animator::Awake() { Rebuild(); }

void Animator::OnEnable() {
    if (AnimationService* service = GetWorld().Service<AnimationService>()) service->AddAnimator(*this);
    if (built_ != controller.Get()) Rebuild();
    // Every activation plays from the entry states again; the state left by the deactivation is
    // dropped without exit calls, as if it had never been left.
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        LayerState& ls = layers_[l];
        ls.state = -1;
        ls.behaviours.clear();
        ls.bindings.clear();
        ls.pending = controller->layers[l].EntryIndex();
    }
}

void Animator::OnDisable() {
    if (AnimationService* service = GetWorld().Service<AnimationService>()) service->RemoveAnimator(*this);
}

void Animator::SetController(Asset<AnimatorController> newController) {
    controller = std::move(newController);
    Rebuild();
    for (std::size_t l = 0; l < layers_.size(); ++l) layers_[l].pending = controller->layers[l].EntryIndex();
}

void Animator::Rebuild() {
    built_ = controller.Get();
    parameters_.clear();
    layers_.clear();
    if (!controller) return;
    for (const AnimatorParameter& p : controller->parameters) {
        parameters_.push_back({StringToHash(p.name), p.type, p.defaultBool, p.defaultInt, p.defaultFloat});
    }
    layers_.resize(controller->layers.size());
    for (std::size_t l = 0; l < layers_.size(); ++l) layers_[l].pending = controller->layers[l].EntryIndex();
}

Animator::Parameter* Animator::FindParameter(int id) {
    for (Parameter& p : parameters_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(int id) const {
    for (const Parameter& p : parameters_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

bool Animator::HasParameter(std::string_view name) const { return FindParameter(StringToHash(name)) != nullptr; }

namespace {
template <class P>
P* Checked(P* parameter, const Animator& animator) {
    if (parameter == nullptr) {
        Log::WarningOnce("Animator.parameter", "Animator: the controller has no parameter of that name; add it to the controller",
                         &animator.Object());
    }
    return parameter;
}
}  // namespace

void Animator::SetTrigger(int id) {
    if (Parameter* p = Checked(FindParameter(id), *this)) p->boolValue = true;
}
void Animator::ResetTrigger(int id) {
    if (Parameter* p = Checked(FindParameter(id), *this)) p->boolValue = false;
}
void Animator::SetBool(int id, bool value) {
    if (Parameter* p = Checked(FindParameter(id), *this)) p->boolValue = value;
}
void Animator::SetInteger(int id, int value) {
    if (Parameter* p = Checked(FindParameter(id), *this)) p->intValue = value;
}
void Animator::SetFloat(int id, float value) {
    if (Parameter* p = Checked(FindParameter(id), *this)) p->floatValue = value;
}
bool Animator::GetBool(int id) const {
    const Parameter* p = FindParameter(id);
    return p != nullptr && p->boolValue;
}
int Animator::GetInteger(int id) const {
    const Parameter* p = FindParameter(id);
    return p != nullptr ? p->intValue : 0;
}
float Animator::GetFloat(int id) const {
    const Parameter* p = FindParameter(id);
    return p != nullptr ? p->floatValue : 0.0f;
}

void Animator::Play(std::string_view stateName, int layer) {
    bool found = false;
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        if (layer >= 0 && static_cast<std::size_t>(layer) != l) continue;
        const int state = controller->layers[l].FindState(stateName);
        if (state < 0) continue;
        layers_[l].pending = state;
        found = true;
    }
    if (!found) {
        Log::WarningOnce("Animator.Play", "Animator.Play: no state named \"" + std::string(stateName) + "\" in the controller",
                         &Object());
    }
}

const AnimatorState* Animator::StateOf(std::size_t layer) const {
    if (!controller || layer >= layers_.size() || layers_[layer].state < 0) return nullptr;
    return &controller->layers[layer].states[static_cast<std::size_t>(layers_[layer].state)];
}

std::string_view Animator::CurrentStateName(int layer) const {
    if (layer < 0) return {};
    const AnimatorState* state = StateOf(static_cast<std::size_t>(layer));
    return state != nullptr ? std::string_view(state->name) : std::string_view();
}

float Animator::NormalizedTime(int layer) const {
    if (layer < 0) return 0.0f;
    const AnimatorState* state = StateOf(static_cast<std::size_t>(layer));
    if (state == nullptr) return 0.0f;
    const float length = state->clip ? state->clip->length : 0.0f;
    const float time = layers_[static_cast<std::size_t>(layer)].time;
    return length > 0.0f ? time / length : 1.0f;
}

bool Animator::ConditionsHold(const AnimatorTransition& t, float normalizedTime) const {
    if (t.conditions.empty() && !t.hasExitTime) return false;
    // Time adds up in float frame steps; a hair of slack keeps an exact exit time from slipping a frame.
    if (t.hasExitTime && normalizedTime + 1e-5f < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const Parameter* p = FindParameter(c.parameterId != 0 ? c.parameterId : StringToHash(c.parameter));
        if (p == nullptr) return false;
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::If: holds = p->boolValue; break;
            case ConditionMode::IfNot: holds = !p->boolValue; break;
            case ConditionMode::Greater:
                holds = p->type == AnimatorParameterType::Float ? p->floatValue > c.threshold
                                                                : static_cast<float>(p->intValue) > c.threshold;
                break;
            case ConditionMode::Less:
                holds = p->type == AnimatorParameterType::Float ? p->floatValue < c.threshold
                                                                : static_cast<float>(p->intValue) < c.threshold;
                break;
            case ConditionMode::Equals: holds = p->intValue == static_cast<int>(std::lround(c.threshold)); break;
            case ConditionMode::NotEqual: holds = p->intValue != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::Consume(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        Parameter* p = FindParameter(c.parameterId != 0 ? c.parameterId : StringToHash(c.parameter));
        if (p != nullptr && p->type == AnimatorParameterType::Trigger) p->boolValue = false;
    }
}

void Animator::ExitState(std::size_t layer) {
    LayerState& ls = layers_[layer];
    const AnimatorState* state = StateOf(layer);
    if (state != nullptr) {
        const std::string name = state->name;
        // Behaviours may destroy this animator; stop telling them once it is gone.
        for (std::size_t i = 0; i < ls.behaviours.size() && IsAlive(); ++i) {
            ls.behaviours[i]->OnStateExit(*this, name, static_cast<int>(layer));
        }
    }
    if (!IsAlive()) return;
    ls.state = -1;
    ls.behaviours.clear();
    ls.bindings.clear();
}

void Animator::EnterState(std::size_t layer, int state) {
    ExitState(layer);
    if (!IsAlive()) return;
    LayerState& ls = layers_[layer];
    ls.state = state;
    ls.time = 0.0f;
    ls.fresh = true;
    const AnimatorState& data = controller->layers[layer].states[static_cast<std::size_t>(state)];
    for (const StateBehaviourEntry& entry : data.behaviours) {
        if (entry.prototype && entry.clone) ls.behaviours.push_back(entry.clone(*entry.prototype));
    }
    Bind(layer);
    Sample(layer);
    const std::string name = data.name;
    for (std::size_t i = 0; i < ls.behaviours.size(); ++i) {
        // A behaviour may switch state, deactivate or destroy the object; the rest are not told then.
        if (!IsAlive() || layers_[layer].state != state) return;
        layers_[layer].behaviours[i]->OnStateEnter(*this, name, static_cast<int>(layer));
    }
}

void Animator::Bind(std::size_t layer) {
    LayerState& ls = layers_[layer];
    ls.bindings.clear();
    const AnimatorState* state = StateOf(layer);
    if (state == nullptr || !state->clip) return;
    const std::vector<ClipCurve>& curves = state->clip->curves;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        Node* node = curves[i].path.empty() ? &GetNode() : GetNode().Find(curves[i].path);
        if (node == nullptr) {
            Log::WarningOnce("Animator.path", "Animator: clip curve path \"" + curves[i].path + "\" names no object below",
                             &Object());
            continue;
        }
        const int property = NodePropertyOf(curves[i].property);
        if (property >= 0) {
            ls.bindings.push_back({i, node->GetRef(), {}, property, nullptr});
            continue;
        }
        const AnimatedPropertyBinder* binder = FindAnimatedProperty(curves[i].property);
        Ref<Component> target = binder != nullptr ? binder->find(node->Object()) : Ref<Component>();
        if (!target) {
            Log::WarningOnce("Animator.property", "Animator: no \"" + curves[i].property + "\" to animate on \"" +
                                                      curves[i].path + "\"",
                             &Object());
            continue;
        }
        ls.bindings.push_back({i, node->GetRef(), target, -1, binder});
    }
}

void Animator::Sample(std::size_t layer) {
    LayerState& ls = layers_[layer];
    const AnimatorState* state = StateOf(layer);
    if (state == nullptr || !state->clip) return;
    const AnimationClip& clip = *state->clip;
    float t = ls.time;
    if (clip.loop && clip.length > 0.0f) t = std::fmod(t, clip.length);
    // Euler angles go in as one rotation per node, so several axes of one node are gathered first.
    Node* eulerNode = nullptr;
    Vec3 euler(0.0f);
    const auto flushEuler = [&] {
        if (eulerNode != nullptr) eulerNode->SetLocalEulerAngles(euler);
        eulerNode = nullptr;
    };
    for (const Binding& b : ls.bindings) {
        Node* node = b.node.Get();
        if (node == nullptr) continue;
        const float v = clip.curves[b.curve].curve.Evaluate(t);
        if (b.property < 0) {
            if (Component* target = b.component.Get()) b.binder->write(*target, v);
            continue;
        }
        if (b.property >= kEulerX && b.property <= kEulerZ) {
            if (eulerNode != node) {
                flushEuler();
                eulerNode = node;
                euler = node->LocalEulerAngles();
            }
            euler[b.property - kEulerX] = v;
            continue;
        }
        if (b.property <= kPositionZ) {
            Vec3 p = node->LocalPosition();
            p[b.property - kPositionX] = v;
            node->SetLocalPosition(p);
        } else if (b.property <= kScaleZ) {
            Vec3 s = node->LocalScale();
            s[b.property - kScaleX] = v;
            node->SetLocalScale(s);
        } else if (b.property == kActive) {
            const bool on = v > 0.5f;
            if (node->Object().ActiveSelf() != on) node->Object().SetActive(on);
        }
    }
    flushEuler();
}

void Animator::Dispatch(const ClipEvent& event) {
    // Event handlers may add or destroy components; walk Refs taken before the first call.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : Object().Components()) {
        if (c->IsAlive()) receivers.emplace_back(c.get(), c->Handle());
    }
    bool handled = false;
    for (const Ref<Component>& ref : receivers) {
        Component* component = ref.Get();
        if (component == nullptr || !component->IsActiveAndEnabled()) continue;
        const ClassInfo* info = detail::FindClassInfo(std::type_index(typeid(*component)));
        const MethodInfo* method = info != nullptr ? info->FindMethod(event.method) : nullptr;
        if (method == nullptr) continue;
        handled = true;
        if (!method->access->Invoke(component, event.argument)) {
            Log::WarningOnce("Animator.eventArgument", "animation event \"" + event.method + "\": argument \"" +
                                                           event.argument + "\" does not convert",
                             &Object());
        }
    }
    if (!handled) {
        Log::WarningOnce("Animator.event", "animation event \"" + event.method + "\" has no receiver on the animated object",
                         &Object());
    }
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
    if (clip.events.empty() || to < from) return;
    const float length = clip.length;
    if (!clip.loop || length <= 0.0f) {
        for (const ClipEvent& e : clip.events) {
            const bool after = includeFrom ? e.time >= from : e.time > from;
            if (after && e.time <= to && IsAlive()) Dispatch(e);
        }
        return;
    }
    // Looping: walk each pass the step covers.
    float passStart = std::floor(from / length) * length;
    bool first = true;
    while (passStart <= to && IsAlive()) {
        for (const ClipEvent& e : clip.events) {
            const float at = passStart + e.time;
            const bool after = (first && includeFrom) ? at >= from : at > from;
            if (after && at <= to && IsAlive()) Dispatch(e);
        }
        passStart += length;
        first = false;
    }
}

void Animator::Step(float seconds) {
    if (!controller) return;
    if (built_ != controller.Get()) Rebuild();
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        if (!IsAlive() || !IsActiveAndEnabled()) return;
        if (layers_[l].pending >= 0) {
            // The frame a state is started (entry, reactivation, Play) shows its time 0 and runs its
            // time-0 events; it advances from the next frame on. Its transitions are tested at once.
            const int pending = layers_[l].pending;
            layers_[l].pending = -1;
            EnterState(l, pending);
            if (!IsAlive() || !IsActiveAndEnabled() || layers_[l].state < 0) return;
            layers_[l].fresh = false;
            if (const AnimatorState* entered = StateOf(l); entered != nullptr && entered->clip) {
                FireEvents(*entered->clip, 0.0f, 0.0f, true);
            }
        } else if (const AnimatorState* playing = StateOf(l)) {
            LayerState& ls = layers_[l];
            const float from = ls.time;
            ls.time += seconds * std::max(0.0f, speed * playing->speed);
            const bool fresh = ls.fresh;
            ls.fresh = false;
            if (playing->clip) FireEvents(*playing->clip, from, ls.time, fresh);
        }
        // An event handler may have destroyed, deactivated or re-controlled the animator.
        if (!IsAlive() || !IsActiveAndEnabled() || built_ != controller.Get()) return;
        const AnimatorState* state = StateOf(l);
        if (state == nullptr) continue;
        const AnimatorLayer& layer = controller->layers[l];
        // One transition per layer per frame: any-state transitions first, then the state's own.
        const float normalized = NormalizedTime(static_cast<int>(l));
        const int current = layers_[l].state;
        const AnimatorTransition* taken = nullptr;
        for (const AnimatorTransition& t : layer.anyStateTransitions) {
            const int target = layer.FindState(t.to);
            if (target < 0 || (target == current && !t.canTransitionToSelf)) continue;
            if (ConditionsHold(t, normalized)) {
                taken = &t;
                break;
            }
        }
        if (taken == nullptr) {
            for (const AnimatorTransition& t : state->transitions) {
                if (layer.FindState(t.to) >= 0 && ConditionsHold(t, normalized)) {
                    taken = &t;
                    break;
                }
            }
        }
        if (taken != nullptr) {
            Consume(*taken);
            EnterState(l, layer.FindState(taken->to));
            if (!IsAlive() || !IsActiveAndEnabled()) return;
        } else {
            Sample(l);
        }
    }
}

}  // namespace platform
