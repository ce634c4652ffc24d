#pragma once
// Debug lines shared by the kits: who listens to a notification.
#include <string>

#include "platform/scene/ref.h"
#include "platform/time/callback.h"

namespace KestrovaKit {

/// "Name (Full::Type)" for a component owner, the object's name for an object owner.
std::string OwnerText(const platform::Ref<platform::Tracked>& owner);

/// "List of Delegates Listening:\n", one " ---> owner\n" line per live subscription, then
/// "End of Delegates List".
template <class... Args>
std::string ListenersText(const platform::CallbackList<Args...>& list) {
    std::string text = "List of Delegates Listening:\n";
    list.ForEachOwner([&text](const platform::Ref<platform::Tracked>& owner) {
        text += " ---> " + OwnerText(owner) + "\n";
    });
    text += "End of Delegates List";
    return text;
}

}  // namespace KestrovaKit
