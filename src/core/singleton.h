#pragma once
// The lazy accessor through which components reach the application-wide and scene-wide managers.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/log.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_name.h"
#include "platform/scene/world.h"

namespace KestrovaKit {

/// Base of a manager component with one instance in the loaded scenes, reached as T::instance().
/// Nothing registers an instance: the first active T is looked up on first use and again after the
/// cached one was destroyed. The cache holds only a Ref and is cleared when a new world is made.
template <class T>
class Singleton : public platform::Component {
public:
    /// The cached instance, looked up when absent or destroyed; an empty Ref (after an error line)
    /// when the loaded scenes hold no active T.
    static platform::Ref<T> instance() {
        if (!existingInstance()) {
            platform::Log::Error("An instance of " + std::string(platform::TypeName<T>()) +
                                 " is needed in the scene, but there is none.");
        }
        return m_instance;
    }

    /// The same lookup without the error line, for callers that may run before the instance's scene
    /// is loaded (a play scene opened on its own) and cope with an empty Ref.
    static platform::Ref<T> existingInstance() {
        static const bool hooked = (platform::World::AddCreationHook(&ResetInstance), true);
        (void)hooked;
        if (!m_instance) {
            const platform::World* world = platform::World::Current();
            m_instance = world != nullptr ? world->FindFirstActive<T>() : platform::Ref<T>();
        }
        return m_instance;
    }

private:
    static void ResetInstance(platform::World&) { m_instance.Reset(); }
    static inline platform::Ref<T> m_instance;
};

}  // namespace KestrovaKit
