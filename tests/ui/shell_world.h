#pragma once
// A test world with the shell's start scene loaded and helpers to reach its parts.
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/audio/audio_service.h"
#include "platform/device/device_service.h"
#include "platform/input/event_system.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "support/test_world.h"
#include "ui/shell_scenes.h"
#include "ui/ui_controller.h"

namespace Kestrova::Quennet::testing {

/// The shell's start scene in a test world. The device's year is fixed at 2026.
class ShellWorld {
public:
    explicit ShellWorld(platform::testing::TestWorldOptions options = {})
        : world(std::move(options)) {
        world->Service<platform::DeviceService>()->Info().SetLocalYearOverride(2026);
        scene = &world.LoadSceneText(ShellStartSceneText());
        world.Step();
    }
    template <class T>
    T& Find(std::string_view path) {
        return *scene->FindByPath(path)->GetComponent<T>();
    }
    UIController& Ui() { return *UIController::instance(); }
    platform::DeviceService& Device() { return *world->Service<platform::DeviceService>(); }
    /// Plays recorded so far of clips whose name contains clip.
    int Plays(std::string_view clip) {
        int count = 0;
        for (const auto& e : world->Service<platform::AudioService>()->Recorder()->Plays()) {
            count += e.clip.find(clip) != std::string::npos ? 1 : 0;
        }
        return count;
    }
    /// The analytics log so far, one JSON line per event.
    std::string AnalyticsLog() {
        std::ifstream file(Device().Analytics().FilePath());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    /// Addresses handed to the device so far.
    const std::vector<std::string>& Opened() { return Device().Recorder()->opened; }
    void PressBack() {
        platform::EventSystem::Of(world.GetWorld()).PressBack();
        world.Step();
    }

    platform::testing::TestWorld world;
    platform::Scene* scene = nullptr;
};

/// Counts calls of its Act method, and remembers whether any popup was open at the time.
class ActionProbe final : public platform::Component {
public:
    void Act() {
        ++calls;
        popupOpenAtCall = UIController::instance()->actualPopup().IsAlive();
    }
    platform::Callback<> Callback() { return platform::Callback<>(*this, &ActionProbe::Act); }
    int calls = 0;
    bool popupOpenAtCall = false;
};

}  // namespace Kestrova::Quennet::testing
