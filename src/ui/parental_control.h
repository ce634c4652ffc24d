#pragma once
// The settings panel for grown-ups, reached only through the parental gate: the sound and music
// switches, the language button, and the buttons that lead out of the game.
#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "ui/popup_ui_manager_window_base.h"

namespace platform {
class Image;
}

namespace Kestrova::Quennet {

/// The settings panel. Every button but close is ignored while taps are not allowed; each posts its
/// analytics event before doing its work. Addresses are https settings of the scene data.
class ParentalControl final : public PopupUIManagerWindowBase {
public:
    static void Describe(platform::Schema<ParentalControl>& s);

    /// Sets both switches from the current preferences, then opens with its sound.
    void Show();

    void OnTapCloseButton();
    void OnTapSoundButton();
    void OnTapMusicButton();
    void OnTapLanguageButton();
    /// Opens the app's store page on the two mobile platforms; elsewhere only the sound and event.
    void OnTapRateButton();
    /// Opens the support page, "?lang=es" for Spanish and "?lang=br" for Portuguese.
    void OnContactButtonTap();
    void OnNewsletterButtonTap();
    /// The maker's page: in the network's app first on the mobile platforms, then on the web.
    void OnTapFacebookButton();
    void OnTapTwitterButton();
    void OnTapYoutubeButton();

    /// The support address with the query of the language, if it has one.
    std::string SupportAddressFor(std::string_view languageQuery) const;

    /// Local x of a switch's knob when on; off is the negative.
    static constexpr float kKnobX = 25.0f;

    platform::Ref<platform::Image> soundPreferenceBackground;
    platform::Ref<platform::Node> soundPreferenceKnob;
    platform::Ref<platform::Image> musicPreferenceBackground;
    platform::Ref<platform::Node> musicPreferenceKnob;
    platform::Color activeKnobColor{0.404f, 0.898f, 0.27f, 1.0f};
    platform::Color inactiveKnobColor{1.0f, 1.0f, 1.0f, 0.196f};
    /// The rate button; hidden on platforms without an app store.
    platform::Ref<platform::SceneObject> rateButton;
    std::string androidStorePrefix = "https://play.google.com/store/apps/details?id=";
    std::string iosStorePrefix = "https://apps.apple.com/app/id";
    std::string supportAddress;
    std::string newsletterAddress;
    std::string facebookAppLink;
    std::string facebookAddress;
    std::string twitterAddress;
    std::string youtubeAddress;

private:
    void SetKnob(const platform::Ref<platform::Image>& background,
                 const platform::Ref<platform::Node>& knob, bool isActive);
    void Open(std::string_view address);
    void Post(const char* eventName) const;
};

/// Hands address to the device's opener when it is an https address that passes the address check;
/// anything else is a mistake in the scene data, logged as a warning on owner (named who) and never
/// opened.
void OpenWebAddress(const platform::Component& owner, std::string_view who, std::string_view address);

/// text with every byte outside A-Z a-z 0-9 - . _ ~ written as %XX, for ids put into addresses.
std::string PercentEncode(std::string_view text);

}  // namespace Kestrova::Quennet
