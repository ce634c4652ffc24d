/*
 * Runs an animator controller's layered state machines and writes the blended result to nodes and
 * components. Rebuild binds each state's curves to entries of channels_, which the layers share by
 * index. Step goes layer by layer through state entry or time, clip events and transitions;
 * Evaluate then blends the layers into the channels and WriteChannels applies them. Behaviours and
 * event handlers run in the middle of this and may disable, destroy or re-control the animator, so
 * IsAlive and Interrupted are tested after them.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_service.h"
#include "platform/scene/log.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

// The order matters: each x, y, z run is contiguous, so subtracting its first value gives a vector
// index (kScaleZ - kScaleX = 2), and the range tests below depend on the sequence.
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

bool IsAngle(int property) { return property >= kEulerX && property <= kEulerZ; }

// Maps an angle into the range -180 to 180. std::fmod keeps the sign of its first argument, hence
// the correction: -190 becomes -10, then 350, then 170.
float WrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d - 180.0f;
}

/// a towards b by w; angles the short way round.
float Blend(float a, float b, float w, bool angle) {
    // From 350 to 10 the difference of -340 wraps to 20, so half weight gives 360 and not 180. The
    // result is not wrapped back.
    return angle ? a + WrapDegrees(b - a) * w : a + (b - a) * w;
}

// Needs a NodeProperty value, not -1, which would index before the vector. Each test relies on the
// ones above it having failed.
float ReadNodeProperty(const Node& node, int property) {
    if (property <= kPositionZ) return node.LocalPosition()[property - kPositionX];
    if (property <= kEulerZ) return node.LocalEulerAngles()[property - kEulerX];
    if (property <= kScaleZ) return node.LocalScale()[property - kScaleX];
    return node.Object().ActiveSelf() ? 1.0f : 0.0f;
}

}  // namespace

void Animator::Describe(Schema<Animator>& s) {
    s.Field("controller", &Animator::controller, "the state machine played");
    s.Field("speed", &Animator::speed, "multiplies every state's playback rate");
}

// 32-bit FNV-1a over the name's bytes. The cast to unsigned char keeps bytes above 127 from
// sign-extending, so ids agree whether the platform's char is signed or not.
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
    if (Interrupted()) {
        // Inside one of this animator's own callbacks the data stays; the next step rebuilds.
        if (busy_ > 0) return;
        Rebuild();
    }
    // Every activation plays from the entry states again; the state left by the deactivation is
    // dropped without exit calls, as if it had never been left.
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        LayerState& ls = layers_[l];
        ls.state = -1;
        ls.pending = built_->layers[l].EntryIndex();
        ls.pendingFade = 0.0f;
        ls.fade = ls.faded = 0.0f;
        // With the old pose marked unset, a CrossFade queued before the next step fades in from
        // what lies below the layer, not from the pose shown before the deactivation.
        std::fill(ls.outputSet.begin(), ls.outputSet.end(), std::uint8_t{0});
    }
}

void Animator::OnDisable() {
    if (AnimationService* service = GetWorld().Service<AnimationService>()) service->RemoveAnimator(*this);
}

void Animator::SetController(Asset<AnimatorController> newController) {
    controller = std::move(newController);
    // Rebuilt by the next step (or activation), never under a callback that may be running now.
    rebuildPending_ = true;
}

// Comparing the pointers also notices a direct assignment to the public controller field. The flag
// is needed when SetController gets the same controller again: the pointers match, yet playback
// has to restart.
bool Animator::Interrupted() const { return rebuildPending_ || built_.get() != controller.Get(); }

// Drops parameter values, layers and channels. Behaviour instances go with layers_ and get no exit
// call, so this must not run under one of their callbacks. Without a controller the lists stay
// empty.
void Animator::Rebuild() {
    rebuildPending_ = false;
    built_ = controller.Shared();
    parameters_.clear();
    layers_.clear();
    channels_.clear();
    if (!built_) return;
    for (const AnimatorParameter& p : built_->parameters) {
        parameters_.push_back({StringToHash(p.name), p.type, p.defaultBool, p.defaultInt, p.defaultFloat});
    }
    layers_.resize(built_->layers.size());
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorLayer& layer = built_->layers[l];
        layers_[l].pending = layer.EntryIndex();
        layers_[l].weight = std::isfinite(layer.defaultWeight) ? std::clamp(layer.defaultWeight, 0.0f, 1.0f) : 1.0f;
        layers_[l].states.resize(layer.states.size());
    }
    // Every state is bound now, so the first entry of a state (a character's first random pose,
    // long after the scene loaded) allocates nothing.
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        // Binding also records each new channel's rest value as it is now; after a controller
        // change that may be a value the old controller wrote.
        for (std::size_t state = 0; state < layers_[l].states.size(); ++state) CacheOf(l, static_cast<int>(state));
    }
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

// Raises the flag until Consume lowers it, so setting a trigger twice before a transition takes it
// counts once.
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

// Only records the request, so a call from a callback does not change the state under it. Step
// makes the switch, and a later request for the same layer replaces an earlier one.
void Animator::Queue(std::string_view stateName, int layer, float fade, const char* caller) {
    bool found = false;
    for (std::size_t l = 0; built_ && l < layers_.size(); ++l) {
        if (layer >= 0 && static_cast<std::size_t>(layer) != l) continue;
        const int state = built_->layers[l].FindState(stateName);
        if (state < 0) continue;
        layers_[l].pending = state;
        // std::max(fade, 0.0f) would return a NaN fade unchanged, so non-finite values become 0,
        // an immediate switch.
        layers_[l].pendingFade = std::isfinite(fade) ? std::max(fade, 0.0f) : 0.0f;
        found = true;
    }
    if (!found) {
        Log::WarningOnce(caller, std::string(caller) + ": no state named \"" + std::string(stateName) + "\" in the controller",
                         &Object());
    }
}

void Animator::Play(std::string_view stateName, int layer) { Queue(stateName, layer, 0.0f, "Animator.Play"); }

void Animator::CrossFade(std::string_view stateName, float seconds, int layer) {
    Queue(stateName, layer, seconds, "Animator.CrossFade");
}

// Null covers no controller, an unknown layer and a layer with no current state. The pointer is
// into built_, so do not keep it across a Rebuild.
const AnimatorState* Animator::StateOf(std::size_t layer) const {
    if (!built_ || layer >= layers_.size() || layers_[layer].state < 0) return nullptr;
    return &built_->layers[layer].states[static_cast<std::size_t>(layers_[layer].state)];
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
    // A state with no clip, or one of zero length, counts as finished, so an exit time of 0.9
    // passes at once. Otherwise 3 seconds in a 2-second clip give 1.5.
    return length > 0.0f ? time / length : 1.0f;
}

bool Animator::IsInTransition(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return false;
    const LayerState& ls = layers_[static_cast<std::size_t>(layer)];
    return ls.fade > 0.0f && ls.faded < ls.fade;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return 0.0f;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size() || !std::isfinite(weight)) return;
    layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// True when the exit time, if used, is reached and every condition holds. A transition with
// neither never fires, and a condition on an unknown parameter blocks its transition.
bool Animator::ConditionsHold(const AnimatorTransition& t, float normalizedTime) const {
    if (t.conditions.empty() && !t.hasExitTime) return false;
    // Time adds up in float frame steps; a hair of slack keeps an exact exit time from slipping a frame.
    if (t.hasExitTime && normalizedTime + 1e-5f < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        // A parameterId of 0 falls back to hashing the name. Consume resolves ids the same way,
        // and the two have to agree or a tested trigger would stay set.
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
            // Equality works on ints: the threshold is rounded to the nearest one, so 2.6 matches
            // 3, and intValue is read whatever the parameter's type.
            case ConditionMode::Equals: holds = p->intValue == static_cast<int>(std::lround(c.threshold)); break;
            case ConditionMode::NotEqual: holds = p->intValue != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!holds) return false;
    }
    return true;
}

// Lowers the triggers named by the taken transition, in any mode. Parameters are shared by the
// layers, so a trigger taken in layer 0 is already down when Step tests layer 1.
void Animator::Consume(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        Parameter* p = FindParameter(c.parameterId != 0 ? c.parameterId : StringToHash(c.parameter));
        if (p != nullptr && p->type == AnimatorParameterType::Trigger) p->boolValue = false;
    }
}

// ---- states ----------------------------------------------------------------------------------

std::uint32_t Animator::ChannelFor(Node& node, int property, const AnimatedPropertyBinder* binder,
                                   Ref<Component> target) {
    // States that animate the same property of the same node share one channel, which lets
    // Evaluate fade between them. Bindings hold indices, which stay valid because channels are
    // only appended until Rebuild clears them.
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        if (c.property == property && c.binder == binder && c.node.Get() == &node && c.component == target) {
            return static_cast<std::uint32_t>(i);
        }
    }
    Channel made;
    made.node = node.GetRef();
    made.component = target;
    made.binder = binder;
    made.property = property;
    // The rest value is read once, on creation. A negative property needs a binder and a live
    // target; Bind checks both before the call.
    if (property >= 0) {
        made.rest = ReadNodeProperty(node, property);
    } else if (binder->read != nullptr) {
        made.rest = binder->read(*target);
    }
    channels_.push_back(made);
    const std::size_t count = channels_.size();
    if (IsAngle(property)) {
        const auto self = static_cast<std::int32_t>(count - 1);
        // The first Euler channel of a node leads the later ones. If channel 4 is y and channel 7
        // is x, both have leader 4, and the axes of channel 4 read {7, 4, -1}.
        std::int32_t leader = self;
        for (std::size_t i = 0; i + 1 < count; ++i) {
            if (IsAngle(channels_[i].property) && channels_[i].node.Get() == &node) leader = channels_[i].leader;
        }
        channels_.back().leader = leader;
        channels_[static_cast<std::size_t>(leader)].axes[property - kEulerX] = self;
    }
    // Every per-channel list grows here, so fades never allocate.
    for (LayerState& ls : layers_) {
        ls.output.resize(count, 0.0f);
        ls.outputSet.resize(count, 0);
        ls.from.resize(count, 0.0f);
        ls.fromSet.resize(count, 0);
    }
    return static_cast<std::uint32_t>(count - 1);
}

void Animator::Bind(StateCache& cache, const AnimatorState& state) {
    cache.bindings.clear();
    cache.built = true;
    if (!state.clip) return;
    const std::vector<ClipCurve>& curves = state.clip->curves;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        Node* node = curves[i].path.empty() ? &GetNode() : GetNode().Find(curves[i].path);
        if (node == nullptr) {
            Log::WarningOnce("Animator.path", "Animator: clip curve path \"" + curves[i].path + "\" names no object below",
                             &Object());
            cache.built = false;  // looked for again on the next entry: the object may come later
            continue;
        }
        const int property = NodePropertyOf(curves[i].property);
        if (property >= 0) {
            cache.bindings.push_back({static_cast<std::uint32_t>(i), ChannelFor(*node, property, nullptr, {})});
            continue;
        }
        const AnimatedPropertyBinder* binder = FindAnimatedProperty(curves[i].property);
        Ref<Component> target = binder != nullptr ? binder->find(node->Object()) : Ref<Component>();
        if (!target) {
            Log::WarningOnce("Animator.property", "Animator: no \"" + curves[i].property + "\" to animate on \"" +
                                                      curves[i].path + "\"",
                             &Object());
            cache.built = false;
            continue;
        }
        cache.bindings.push_back({static_cast<std::uint32_t>(i), ChannelFor(*node, -1, binder, target)});
    }
}

Animator::StateCache& Animator::CacheOf(std::size_t layer, int state) {
    StateCache& cache = layers_[layer].states[static_cast<std::size_t>(state)];
    const AnimatorState& data = built_->layers[layer].states[static_cast<std::size_t>(state)];
    // A binding goes stale when its node or bound component is gone. The whole state is then bound
    // again, because Find may now return a replacement at the same path.
    bool stale = !cache.built;
    for (const Binding& b : cache.bindings) {
        const Channel& c = channels_[b.channel];
        stale = stale || !c.node || (c.binder != nullptr && !c.component);
    }
    if (stale) Bind(cache, data);
    if (cache.behaviours.size() != data.behaviours.size()) {
        // Each animator holds its own clones, so instances are not shared with other animators
        // playing the same controller. They are kept while their number matches the entries.
        cache.behaviours.clear();
        for (const StateBehaviourEntry& entry : data.behaviours) {
            if (entry.prototype && entry.clone) cache.behaviours.push_back(entry.clone(*entry.prototype));
        }
    }
    return cache;
}

// Tells the current state's behaviours, then clears the state. If a callback destroyed or
// re-controlled the animator, the state is left as it is and EnterState gives up too.
void Animator::ExitState(std::size_t layer) {
    const AnimatorState* state = StateOf(layer);
    if (state != nullptr) {
        // The built controller keeps the name alive; callbacks cannot rebuild it (see SetController).
        const std::string_view name = state->name;
        StateCache& cache = layers_[layer].states[static_cast<std::size_t>(layers_[layer].state)];
        // While busy_ is above zero, an OnEnable triggered by a callback leaves the rebuild to
        // Step; otherwise it would free the behaviours this loop is calling.
        ++busy_;
        // Behaviours may destroy this animator; stop telling them once it is gone.
        for (std::size_t i = 0; i < cache.behaviours.size() && IsAlive() && !Interrupted(); ++i) {
            cache.behaviours[i]->OnStateExit(*this, name, static_cast<int>(layer));
        }
        --busy_;
    }
    if (!IsAlive() || Interrupted()) return;
    layers_[layer].state = -1;
}

// The order is fixed: exit the old state, save the pose to fade from, switch, bind, write a pose,
// then call OnStateEnter. The saved pose is read only while fade is above 0.
void Animator::EnterState(std::size_t layer, int state, float fade) {
    ExitState(layer);
    if (!IsAlive() || Interrupted()) return;
    LayerState& ls = layers_[layer];
    if (fade > 0.0f) {
        // Fades from what the layer showed last (mid-fade too); assignment keeps the storage.
        ls.from = ls.output;
        ls.fromSet = ls.outputSet;
    }
    ls.fade = fade;
    ls.faded = 0.0f;
    ls.state = state;
    ls.time = 0.0f;
    // Tells the next advance to include events at time 0. A state entered through pending has them
    // fired straight away, and Step clears the flag there.
    ls.fresh = true;
    StateCache& cache = CacheOf(layer, state);
    // The behaviours see the state's first pose.
    Evaluate();
    if (!IsAlive() || Interrupted()) return;
    const std::string_view name = built_->layers[layer].states[static_cast<std::size_t>(state)].name;
    ++busy_;
    for (std::size_t i = 0; i < cache.behaviours.size(); ++i) {
        // A behaviour may switch state, deactivate or destroy the object; the rest are not told then.
        if (!IsAlive() || Interrupted() || layers_[layer].state != state) break;
        cache.behaviours[i]->OnStateEnter(*this, name, static_cast<int>(layer));
    }
    --busy_;
}

// ---- sampling --------------------------------------------------------------------------------

void Animator::Evaluate() {
    for (Channel& c : channels_) c.written = false;
    const std::size_t count = channels_.size();
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        LayerState& ls = layers_[l];
        std::fill(ls.outputSet.begin(), ls.outputSet.end(), std::uint8_t{0});
        if (const AnimatorState* state = StateOf(l); state != nullptr && state->clip) {
            const AnimationClip& clip = *state->clip;
            float t = ls.time;
            // The state's time keeps growing, so it is folded here: 2.5 seconds in a 1-second loop
            // samples 0.5, and exactly 1 samples 0, the start.
            if (clip.loop && clip.length > 0.0f) t = std::fmod(t, clip.length);
            for (const Binding& b : ls.states[static_cast<std::size_t>(ls.state)].bindings) {
                ls.output[b.channel] = clip.curves[b.curve].curve.Evaluate(t);
                ls.outputSet[b.channel] = 1;
            }
        }
        if (ls.fade > 0.0f) {
            // The frame the fade ends still writes what the old pose had and the new one leaves
            // alone (at full weight: what lies below), then the fade is over.
            const float w = std::min(ls.faded / ls.fade, 1.0f);
            if (w >= 1.0f) ls.fade = ls.faded = 0.0f;
            for (std::size_t c = 0; c < count; ++c) {
                const bool from = c < ls.fromSet.size() && ls.fromSet[c] != 0;
                if (!from && ls.outputSet[c] == 0) continue;
                const Channel& ch = channels_[c];
                // Suppose rest is 0, no lower layer writes, and the old pose held 8 on a property
                // the new state leaves alone: halfway, a = 8 and b = 0 give 4, and the final frame
                // gives 0.
                const float below = ch.written ? ch.value : ch.rest;
                const float a = from ? ls.from[c] : below;
                const float b = ls.outputSet[c] != 0 ? ls.output[c] : below;
                // The stored output is the faded pose before the layer weight is applied, so a
                // transition started mid-fade copies it into from without applying the weight
                // twice.
                ls.output[c] = Blend(a, b, w, IsAngle(ch.property));
                ls.outputSet[c] = 1;
            }
        }
        for (std::size_t c = 0; c < count; ++c) {
            if (ls.outputSet[c] == 0) continue;
            Channel& ch = channels_[c];
            const float below = ch.written ? ch.value : ch.rest;
            // With 10 from below, an output of 20 and a weight of 0.25 this gives 12.5. At full
            // weight the output is taken directly, which also leaves angles exactly as the layer
            // gave them.
            ch.value = ls.weight >= 1.0f ? ls.output[c] : Blend(below, ls.output[c], ls.weight, IsAngle(ch.property));
            ch.written = true;
        }
    }
    WriteChannels();
}

void Animator::WriteChannels() {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        const bool leader = IsAngle(c.property) && c.leader == static_cast<std::int32_t>(i);
        // A leader is visited even when its own axis was not written, since it writes the other
        // axes of its node.
        if (!c.written && !leader) continue;
        Node* node = c.node.Get();
        if (node == nullptr) continue;
        if (c.property < 0) {
            if (Component* target = c.component.Get()) c.binder->write(*target, c.value);
        } else if (IsAngle(c.property)) {
            if (!leader) continue;
            // Axes no layer wrote this frame keep what the node has.
            Vec3 euler(0.0f);
            bool any = false;
            for (int axis = 0; axis < 3; ++axis) {
                const std::int32_t k = c.axes[axis];
                if (k < 0 || !channels_[static_cast<std::size_t>(k)].written) continue;
                if (!any) euler = node->LocalEulerAngles();
                any = true;
                euler[axis] = channels_[static_cast<std::size_t>(k)].value;
            }
            if (any) node->SetLocalEulerAngles(euler);
        } else if (c.property <= kPositionZ) {
            Vec3 p = node->LocalPosition();
            p[c.property - kPositionX] = c.value;
            node->SetLocalPosition(p);
        } else if (c.property <= kScaleZ) {
            Vec3 s = node->LocalScale();
            s[c.property - kScaleX] = c.value;
            node->SetLocalScale(s);
        } else {
            const bool on = c.value > 0.5f;
            // Called only on a change, so a steady curve does not repeat it each frame. A fade
            // from 1 to 0 switches off at the middle.
            if (node->Object().ActiveSelf() != on) node->Object().SetActive(on);
        }
    }
}

void Animator::Dispatch(const ClipEvent& event) {
    // An index loop over the count at the start: handlers may add components (they get this event
    // from the next one on); destroyed ones keep their memory until the end of the frame.
    SceneObject& object = Object();
    const std::size_t count = object.Components().size();
    bool handled = false;
    ++busy_;
    for (std::size_t i = 0; i < count && IsAlive(); ++i) {
        Component* component = object.Components()[i].get();
        if (!component->IsActiveAndEnabled()) continue;
        const ClassInfo* info = detail::FindClassInfo(std::type_index(typeid(*component)));
        const MethodInfo* method = info != nullptr ? info->FindMethod(event.method) : nullptr;
        if (method == nullptr) continue;
        // Set before the call, so an argument that fails to convert gets its own warning and not
        // the no-receiver one as well.
        handled = true;
        // As with pointer and contact events, a receiver's Start comes before its first event.
        GetWorld().EnsureStarted(*component);
        if (!component->IsActiveAndEnabled()) continue;
        if (!method->access->Invoke(component, event.argument)) {
            Log::WarningOnce("Animator.eventArgument", "animation event \"" + event.method + "\": argument \"" +
                                                           event.argument + "\" does not convert",
                             &object);
        }
    }
    --busy_;
    if (!handled && IsAlive()) {
        Log::WarningOnce("Animator.event", "animation event \"" + event.method + "\" has no receiver on the animated object",
                         &object);
    }
}

// Fires events after from and up to to. Leaving out the start keeps an event exactly on a frame
// boundary from firing in both steps; includeFrom lets it in for a state's first events, at time
// 0.
void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
    if (clip.events.empty() || to < from) return;
    const float length = clip.length;
    if (!clip.loop || length <= 0.0f) {
        for (const ClipEvent& e : clip.events) {
            const bool after = includeFrom ? e.time >= from : e.time > from;
            if (after && e.time <= to && IsAlive() && !Interrupted()) Dispatch(e);
        }
        return;
    }
    // Looping: walk each pass the step covers.
    float passStart = std::floor(from / length) * length;
    bool first = true;
    while (passStart <= to && IsAlive() && !Interrupted()) {
        for (const ClipEvent& e : clip.events) {
            const float at = passStart + e.time;
            const bool after = (first && includeFrom) ? at >= from : at > from;
            if (after && at <= to && IsAlive() && !Interrupted()) Dispatch(e);
        }
        passStart += length;
        first = false;
    }
}

void Animator::Step(float seconds) {
    if (Interrupted()) {
        Rebuild();
        for (std::size_t l = 0; l < layers_.size(); ++l) layers_[l].pending = built_->layers[l].EntryIndex();
    }
    if (!built_) return;
    const auto stopped = [this] { return !IsAlive() || !IsActiveAndEnabled() || Interrupted(); };
    // Negative speeds stop playback, and so does NaN, because std::max returns its first argument
    // when the comparison is false.
    const float rate = std::max(0.0f, speed);
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        if (stopped()) return;
        if (layers_[l].pending >= 0) {
            // The frame a state is started (entry, reactivation, Play) shows its time 0 and runs its
            // time-0 events; it advances from the next frame on. Its transitions are tested at once.
            const int pending = layers_[l].pending;
            const float fade = layers_[l].pendingFade;
            // Cleared before EnterState, so a Play called from one of its callbacks queues a new
            // request that waits for the next step.
            layers_[l].pending = -1;
            layers_[l].pendingFade = 0.0f;
            EnterState(l, pending, fade);
            // A callback that turned the object off and on again passes stopped(), but OnEnable
            // has reset the state to -1. The step ends here and the next one enters the queued
            // state.
            if (stopped() || layers_[l].state < 0) return;
            layers_[l].fresh = false;
            if (const AnimatorState* entered = StateOf(l); entered != nullptr && entered->clip) {
                FireEvents(*entered->clip, 0.0f, 0.0f, true);
            }
        } else if (const AnimatorState* playing = StateOf(l)) {
            LayerState& ls = layers_[l];
            const float from = ls.time;
            ls.time += seconds * rate * std::max(0.0f, playing->speed);
            if (ls.fade > 0.0f) {
                // The fade follows the animator's speed but not the state's own: at speed 2, a
                // fade of 0.5 seconds takes 0.25.
                ls.faded += seconds * rate;
                // Frame steps add up in floats: a hair of slack ends the fade on the frame it should.
                if (ls.faded >= ls.fade - 1e-5f) ls.faded = ls.fade;
            }
            const bool fresh = ls.fresh;
            ls.fresh = false;
            if (playing->clip) FireEvents(*playing->clip, from, ls.time, fresh);
        }
        // An event handler may have destroyed, deactivated or re-controlled the animator.
        if (stopped()) return;
        const AnimatorState* state = StateOf(l);
        if (state == nullptr) continue;
        const AnimatorLayer& layer = built_->layers[l];
        // One transition per layer per frame: any-state transitions first, then the state's own.
        const float normalized = NormalizedTime(static_cast<int>(l));
        const int current = layers_[l].state;
        const AnimatorTransition* taken = nullptr;
        for (const AnimatorTransition& t : layer.anyStateTransitions) {
            const int target = layer.FindState(t.to);
            // Without the self test, an any-state transition whose conditions stay true would
            // restart its own target each frame.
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
            // Lowering triggers before the entry keeps one that an exit or entry behaviour sets,
            // so it can serve a later transition.
            Consume(*taken);
            EnterState(l, layer.FindState(taken->to), std::isfinite(taken->duration) ? std::max(taken->duration, 0.0f) : 0.0f);
        }
    }
    // EnterState evaluates in the middle of the loop, when later layers have not advanced yet, so
    // the frame's final pose is written here once the layers are done.
    if (!stopped()) Evaluate();
}

}  // namespace platform
