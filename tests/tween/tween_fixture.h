#pragma once
// A small world with a tween service and one object to tween, shared by the tween suites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"

namespace tween_test {

/// A component that counts the tween callbacks it receives and has a float to tween.
class Probe : public platform::Component {
public:
    float level = 0.0f;
    std::vector<std::string> calls;
    void Started() { calls.push_back("start@" + Frame()); }
    void Looped() { calls.push_back("loop@" + Frame()); }
    void Completed() { calls.push_back("complete@" + Frame()); }
    std::string Frame() const { return std::to_string(GetWorld().Time().frameCount); }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

inline float GetLevel(const Probe& p) { return p.level; }
inline void SetLevel(Probe& p, float v) { p.level = v; }

class WarningSink final : public platform::LogSink {
public:
    std::vector<std::string> lines;
    void Write(const platform::LogRecord& record) override {
        if (record.level != platform::LogLevel::Info) lines.push_back(record.text);
    }
};

class TweenTest : public ::testing::Test {
protected:
    platform::World world;
    platform::TweenService& tweens = world.AddService<platform::TweenService>(world);
    platform::Scene& scene = world.CreateScene("Tweens");
    platform::SceneObject& object = scene.CreateObject("Mover");
    platform::Node& node = object.GetNode();
    Probe& probe = *object.AddComponent<Probe>();

    /// Runs frames of 20 ms (one physics step each).
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.RunFrame(platform::kFixedStepUs);
    }
    platform::Ref<Probe> ProbeRef() { return platform::Ref<Probe>(&probe, probe.Handle()); }
};

}  // namespace tween_test
