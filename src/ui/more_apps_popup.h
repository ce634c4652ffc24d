#pragma once
// The cross-promotion windows. This first form is only the popups the start-of-run rotation opens;
// the catalogue that fills them is downloaded by AdBundleLoader.
#include "ui/popup_ui_manager_window_base.h"

namespace Kestrova::Quennet {

/// The list of the maker's other apps.
class MoreAppsPopup final : public PopupUIManagerWindowBase {
public:
    static void Describe(platform::Schema<MoreAppsPopup>&) {}
    /// Opens with its sound.
    void Show() { PopupUIManagerWindowBase::Show(); }
};

/// The full-screen offer of one app; it shows itself only when its content is available.
class FullScreenPopup final : public PopupUIManagerWindowBase {
public:
    static void Describe(platform::Schema<FullScreenPopup>&) {}
    /// Opens with its sound when its content is available; until a catalogue is loaded, never.
    void Show() {
        if (contentAvailable()) PopupUIManagerWindowBase::Show();
    }
    /// True once the offer's picture and link have been loaded.
    bool contentAvailable() const { return false; }
};

}  // namespace Kestrova::Quennet
