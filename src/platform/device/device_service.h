#pragma once
// The device services of one world: preferences, facts, addresses, gallery, web and analytics.
#include <memory>
#include <string>

#include "platform/device/address_opener.h"
#include "platform/device/analytics.h"
#include "platform/device/device_info.h"
#include "platform/device/gallery.h"
#include "platform/device/player_paths.h"
#include "platform/device/preferences.h"
#include "platform/device/web_request.h"
#include "platform/scene/world.h"

namespace platform {

/// How the device services are set up.
struct DeviceOptions {
    /// Headless runs launch no programs and use no network: addresses are recorded and web requests
    /// answer from a FakeWebTransport. The windowed game uses xdg-open and libcurl.
    bool headless = true;
    std::string dataDir;                ///< empty: $XDG_DATA_HOME/dovrel
    std::string opener = "xdg-open";    ///< the program that opens addresses in the windowed game
};

/// One world's device services. Reached with world.Service<DeviceService>(). Web requests are
/// polled in the late phase (9); preferences with unsaved changes are saved at shutdown.
class DeviceService final : public WorldService {
public:
    DeviceService(World& world, DeviceOptions options = {});
    ~DeviceService() override;

    PreferenceStore& Preferences() { return *preferences_; }
    DeviceInfo& Info() { return info_; }
    Gallery& Photos() { return gallery_; }
    AnalyticsSink& Analytics() { return analytics_; }
    WebRequests& Web() { return web_; }
    const PlayerPaths& Paths() const { return paths_; }

    /// Opens address on the device when CheckAddress allows it (see address_opener.h).
    bool OpenAddress(std::string_view address);
    /// The launcher addresses go to; replace it to record or redirect them.
    AddressLauncher& Launcher() { return *launcher_; }
    void SetLauncher(std::unique_ptr<AddressLauncher> launcher) { launcher_ = std::move(launcher); }
    /// The recording launcher when one is installed (headless runs), else nullptr.
    RecordingLauncher* Recorder() { return dynamic_cast<RecordingLauncher*>(launcher_.get()); }
    /// The fake web transport when one is installed (headless runs), else nullptr.
    FakeWebTransport* FakeWeb() { return dynamic_cast<FakeWebTransport*>(web_.Transport()); }

    void OnLatePhase() override;
    void OnShutdown() override;

private:
    World* world_;
    PlayerPaths paths_;
    std::unique_ptr<PreferenceStore> preferences_;
    DeviceInfo info_;
    Gallery gallery_;
    AnalyticsSink analytics_;
    WebRequests web_;
    std::unique_ptr<AddressLauncher> launcher_;
};

}  // namespace platform
