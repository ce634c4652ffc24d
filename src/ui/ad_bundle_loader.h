#pragma once
// The cross-promotion catalogue loader. This first form carries only its debug switch.
#include "platform/data/registry.h"
#include "platform/scene/component.h"

namespace Kestrova::Quennet {

/// Loads the cross-promotion catalogue; reached through GameManager::adBundleLoader.
class AdBundleLoader final : public platform::Component {
public:
    static void Describe(platform::Schema<AdBundleLoader>& s) {
        s.Field("debugAdBundleLoader", &AdBundleLoader::debugAdBundleLoader, "log loader events");
    }
    /// Logs loader events; cleared at start unless debugging is allowed.
    bool debugAdBundleLoader = false;
};

}  // namespace Kestrova::Quennet
