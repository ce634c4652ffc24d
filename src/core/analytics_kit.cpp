/*
 * Hands each event to the device's analytics service, looked up in the world on every call;
 * without a device service the event is dropped.
 */
#include "core/analytics_kit.h"

#include "platform/device/device_service.h"
#include "platform/scene/world.h"

namespace KestrovaKit {

void AnalyticsKit::Post(std::string_view eventName,
                        const std::vector<platform::AnalyticsParameter>& eventData) {
    if (platform::DeviceService* device = GetWorld().Service<platform::DeviceService>()) {
        device->Analytics().Post(eventName, eventData);
    }
}

}  // namespace KestrovaKit
