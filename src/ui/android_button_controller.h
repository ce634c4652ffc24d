#pragma once
// The device's back key: closes the popup on top, leaves play for the title, and on the title asks
// whether to quit.
#include "platform/data/asset.h"
#include "platform/data/registry.h"
#include "platform/scene/component.h"

namespace KestrovaKit {
struct LocalizedTextCollection;
}

namespace Kestrova::Quennet {

/// Watches the back key (Escape on a desktop) in the start scene. Ignored while the loading window
/// is loading; in AppStart, Intro and Paused it does nothing.
class AndroidButtonController final : public platform::Component {
public:
    static void Describe(platform::Schema<AndroidButtonController>& s);

    void Update() override;
    /// What one press of the back key does now.
    void OnBackKey();
    /// Quits the application (the quit dialog's right button).
    void QuitGame();

    platform::Asset<KestrovaKit::LocalizedTextCollection> quitGameTitle;
    platform::Asset<KestrovaKit::LocalizedTextCollection> quitGameQuestion;
    platform::Asset<KestrovaKit::LocalizedTextCollection> quitGameAffirmative;
    platform::Asset<KestrovaKit::LocalizedTextCollection> quitGameNegative;
};

/// True while touch input reaches the play scene (its delegate's ray caster is on), so no move
/// between places is running.
bool PlaySceneTouchInputOn();

}  // namespace Kestrova::Quennet
