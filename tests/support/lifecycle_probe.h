#pragma once
// A component that writes every lifecycle call it gets into a shared trace, for lifecycle tests:
//
//   platform::testing::Trace trace;              // declared before the world: shutdown records too
//   platform::testing::TestWorld world;
//   auto probe = AddProbe(object, trace, "A");   // records "A.Awake", "A.OnEnable", ...
//   probe->onStart = [](Probe& p) { ... };        // optional actions inside later calls
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace platform::testing {

/// An ordered list of "label.Call" events.
struct Trace {
    std::vector<std::string> events;
    void Add(std::string event) { events.push_back(std::move(event)); }
    void Clear() { events.clear(); }
    /// The events joined with spaces: "A.Awake A.OnEnable B.Awake".
    std::string Joined() const {
        std::string out;
        for (const auto& e : events) {
            if (!out.empty()) out += ' ';
            out += e;
        }
        return out;
    }
    /// How many events equal event.
    int Count(std::string_view event) const {
        int n = 0;
        for (const auto& e : events) n += e == event ? 1 : 0;
        return n;
    }
};

/// Records each lifecycle call as "label.Call" (no trace: records nothing) and runs the matching
/// optional action after recording.
class Probe : public Component {
public:
    using Action = std::function<void(Probe&)>;

    void Watch(Trace& trace, std::string label) {
        trace_ = &trace;
        label_ = std::move(label);
    }
    const std::string& Label() const { return label_; }

    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void Update() override { Record("Update", onUpdate); }
    void LateUpdate() override { Record("LateUpdate", onLateUpdate); }
    void FixedUpdate() override { Record("FixedUpdate", onFixedUpdate); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }
    void OnApplicationQuit() override { Record("OnApplicationQuit", onQuit); }

    Action onAwake, onEnable, onStart, onUpdate, onLateUpdate, onFixedUpdate, onDisable, onDestroy,
        onQuit;

private:
    void Record(const char* call, const Action& action) {
        if (trace_ != nullptr) trace_->Add(label_ + "." + call);
        if (action) action(*this);
    }
    Trace* trace_ = nullptr;
    std::string label_;
};

/// Adds a Probe watching trace under label; on an active object its Awake and OnEnable are
/// recorded before this returns. onAwake, when given, runs inside that Awake.
inline Ref<Probe> AddProbe(SceneObject& object, Trace& trace, std::string label,
                           Probe::Action onAwake = {}) {
    auto probe = std::make_unique<Probe>();
    probe->Watch(trace, std::move(label));
    probe->onAwake = std::move(onAwake);
    Probe* raw = probe.get();
    object.AttachComponent(std::move(probe), detail::HookFlagsOf<Probe>(), CopierOf<Probe>());
    return Ref<Probe>(raw, raw->Handle());
}

}  // namespace platform::testing
