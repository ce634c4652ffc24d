#include "platform/device/device_service.h"

namespace platform {
namespace {

std::unique_ptr<WebTransport> MakeTransport(bool headless) {
    // A null curl transport falls through to the fake one, so a windowed run can end up with it
    // too.
    if (!headless) {
        if (auto curl = CreateCurlTransport()) return curl;
    }
    return std::make_unique<FakeWebTransport>();
}

std::unique_ptr<AddressLauncher> MakeLauncher(const DeviceOptions& options) {
    if (options.headless) return std::make_unique<RecordingLauncher>();
    return std::make_unique<SpawnLauncher>(options.opener);
}

}  // namespace

// Members initialise in declaration order, so paths_ must stay declared before the members built
// from its folders.
DeviceService::DeviceService(World& world, DeviceOptions options)
    : world_(&world),
      paths_(ResolvePlayerPaths(options.dataDir)),
      preferences_(std::make_unique<PreferenceStore>(paths_.dataDir + "/preferences.json")),
      info_(world),
      gallery_(paths_.picturesDir),
      analytics_(paths_.dataDir + "/analytics.jsonl"),
      web_(MakeTransport(options.headless)),
      launcher_(MakeLauncher(options)) {}

DeviceService::~DeviceService() = default;

bool DeviceService::OpenAddress(std::string_view address) {
    // The qualifier is needed: a plain OpenAddress would find this member instead of the free
    // function.
    return platform::OpenAddress(*launcher_, address);
}

void DeviceService::OnLatePhase() { web_.Poll(world_->Time().unscaledUs); }

void DeviceService::OnShutdown() {
    if (preferences_->Dirty()) preferences_->Save();
}

}  // namespace platform
