#pragma once
// The single entry point of analytics events. This first form has no operations yet.
#include "platform/data/registry.h"
#include "platform/scene/component.h"

namespace KestrovaKit {

/// Forwards named events to the analytics service; reached through GameManager::analyticsKit.
class AnalyticsKit final : public platform::Component {
public:
    static void Describe(platform::Schema<AnalyticsKit>&) {}
};

}  // namespace KestrovaKit
