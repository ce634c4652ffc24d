#pragma once
// The single entry point of analytics events: a name and a table of named parameters, handed to
// the device's analytics service as they are.
#include <string_view>
#include <vector>

#include "platform/data/registry.h"
#include "platform/device/analytics.h"
#include "platform/scene/component.h"

namespace KestrovaKit {

/// Forwards named events to the analytics service; reached through GameManager::analyticsKit.
class AnalyticsKit final : public platform::Component {
public:
    static void Describe(platform::Schema<AnalyticsKit>&) {}

    /// Sends eventName with eventData (empty by default) at once; nothing happens without an
    /// analytics service.
    void Post(std::string_view eventName,
              const std::vector<platform::AnalyticsParameter>& eventData = {});
};

}  // namespace KestrovaKit
