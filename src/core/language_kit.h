#pragma once
// The current language of the game's texts. This first form carries only its debug switch.
#include "platform/data/registry.h"
#include "platform/scene/component.h"

namespace KestrovaKit {

/// Holds the current language; reached through GameManager::languageKit.
class LanguageKit final : public platform::Component {
public:
    static void Describe(platform::Schema<LanguageKit>& s) {
        s.Field("debugLanguageKit", &LanguageKit::debugLanguageKit, "log language changes");
    }
    /// Logs language changes; cleared at start unless debugging is allowed.
    bool debugLanguageKit = false;
};

}  // namespace KestrovaKit
