#include "core/kit_log.h"

#include <typeindex>

#include "platform/data/registry.h"
#include "platform/scene/scene_object.h"

namespace KestrovaKit {

std::string OwnerText(const platform::Ref<platform::Tracked>& owner) {
    const platform::Tracked* tracked = owner.Get();
    if (const auto* component = dynamic_cast<const platform::Component*>(tracked)) {
        const platform::ClassInfo* info = platform::detail::FindClassInfo(std::type_index(typeid(*component)));
        return component->Object().Name() + " (" + (info != nullptr ? info->fullName : std::string("Component")) + ")";
    }
    if (const auto* object = dynamic_cast<const platform::SceneObject*>(tracked)) return object->Name();
    return "(unknown)";
}

}  // namespace KestrovaKit
