#pragma once
// The rating request. This first form is only the popup the start-of-run rotation opens.
#include "ui/popup_ui_manager_window_base.h"

namespace Kestrova::Quennet {

/// Asks the player to rate the app; opened by UIController's start-of-run rotation.
class RateThisApp final : public PopupUIManagerWindowBase {
public:
    static void Describe(platform::Schema<RateThisApp>&) {}
    /// Opens with its sound.
    void Show() { PopupUIManagerWindowBase::Show(); }
};

}  // namespace Kestrova::Quennet
