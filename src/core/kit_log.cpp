/*
 * Names a listener by passing its owner to the platform's DescribeOwner.
 */
#include "core/kit_log.h"

#include "platform/data/registry.h"

namespace KestrovaKit {

std::string OwnerText(const platform::Ref<platform::Tracked>& owner) { return platform::DescribeOwner(owner); }

}  // namespace KestrovaKit
