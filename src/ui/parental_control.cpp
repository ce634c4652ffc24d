/*
 * Runs a settings panel with sound and music switches, a language toggle and buttons that lead to
 * web pages. The switches are drawn from the preferences held by the sound kit, read when the
 * panel shows and again after a toggle, so the panel keeps no copy of its own. Apart from closing,
 * taps are ignored unless isTapAllowed_ is set; otherwise they post an analytics event and play a
 * click. Addresses go through Open to OpenWebAddress, which passes only https pages to the device.
 */
#include "ui/parental_control.h"

#include "core/analytics_kit.h"
#include "core/game_manager.h"
#include "core/language_kit.h"
#include "core/sound_kit.h"
#include "platform/canvas/graphic.h"
#include "platform/device/address_opener.h"
#include "platform/device/device_service.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "ui/ui_controller.h"

namespace Kestrova::Quennet {

namespace {
// Null when there is no game manager or it has no sound kit; callers then draw the switches as on.
KestrovaKit::SoundKit* Sounds() {
    const platform::Ref<GameManager> manager = GameManager::instance();
    return manager ? manager->soundKit.Get() : nullptr;
}

// A missing device service counts as not mobile, which hides the rate button and skips the app
// link.
bool OnMobilePlatform(platform::World& world) {
    auto* device = world.Service<platform::DeviceService>();
    return device != nullptr && device->Info().Platform() != platform::PlatformKind::Other;
}

// Takes a pointer to member so that callers can name a clip without holding the controller; the
// clip is looked up only once an instance is known to exist.
void PlayPanelClip(platform::Asset<platform::AudioClip> UIController::*clip) {
    if (const platform::Ref<UIController> ui = UIController::instance())
        PlayInterfaceClip((*ui).*clip);
}
}  // namespace

// Keeps the unreserved characters of URLs and writes each other byte as % and two hex digits: a
// space (0x20) becomes %20. It works on bytes, so a UTF-8 character of two bytes such as é (C3 A9)
// becomes %C3%A9.
std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // char may be signed; without this cast a byte above 127 could turn negative and index
        // outside kHex below.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            // The high four bits come first, then the low four: '/' is 0x2F, giving '2' and 'F'.
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

void ParentalControl::Describe(platform::Schema<ParentalControl>& s) {
    s.Field("soundPreferenceBackground", &ParentalControl::soundPreferenceBackground,
            "track of the sound switch");
    s.Field("soundPreferenceKnob", &ParentalControl::soundPreferenceKnob,
            "knob of the sound switch");
    s.Field("musicPreferenceBackground", &ParentalControl::musicPreferenceBackground,
            "track of the music switch");
    s.Field("musicPreferenceKnob", &ParentalControl::musicPreferenceKnob,
            "knob of the music switch");
    s.Field("activeKnobColor", &ParentalControl::activeKnobColor, "track colour when on");
    s.Field("inactiveKnobColor", &ParentalControl::inactiveKnobColor, "track colour when off");
    s.Field("rateButton", &ParentalControl::rateButton,
            "the rate button; hidden on platforms without an app store");
    s.Field("androidStorePrefix", &ParentalControl::androidStorePrefix,
            "store page address before the app's id on Android (https)");
    s.Field("iosStorePrefix", &ParentalControl::iosStorePrefix,
            "store page address before the app's id on iOS (https)");
    s.Field("supportAddress", &ParentalControl::supportAddress, "the support page (https)");
    s.Field("newsletterAddress", &ParentalControl::newsletterAddress,
            "the newsletter sign-up page (https)");
    s.Field("facebookAppLink", &ParentalControl::facebookAppLink,
            "the maker's page in the first social network's app (https app link)");
    s.Field("facebookAddress", &ParentalControl::facebookAddress,
            "the maker's page on the first social network (https)");
    s.Field("twitterAddress", &ParentalControl::twitterAddress,
            "the maker's page on the second social network (https)");
    s.Field("youtubeAddress", &ParentalControl::youtubeAddress,
            "the maker's video channel (https)");
    s.Method("OnTapCloseButton", &ParentalControl::OnTapCloseButton);
    s.Method("OnTapSoundButton", &ParentalControl::OnTapSoundButton);
    s.Method("OnTapMusicButton", &ParentalControl::OnTapMusicButton);
    s.Method("OnTapLanguageButton", &ParentalControl::OnTapLanguageButton);
    s.Method("OnTapRateButton", &ParentalControl::OnTapRateButton);
    s.Method("OnContactButtonTap", &ParentalControl::OnContactButtonTap);
    s.Method("OnNewsletterButtonTap", &ParentalControl::OnNewsletterButtonTap);
    s.Method("OnTapFacebookButton", &ParentalControl::OnTapFacebookButton);
    s.Method("OnTapTwitterButton", &ParentalControl::OnTapTwitterButton);
    s.Method("OnTapYoutubeButton", &ParentalControl::OnTapYoutubeButton);
    s.Method("Show", static_cast<void (ParentalControl::*)()>(&ParentalControl::Show));
}

// Draws both switches afresh at each opening, since the preferences belong to the sound kit and
// not to this panel. The rate button is also decided here, before the window opens.
void ParentalControl::Show() {
    const KestrovaKit::SoundKit* kit = Sounds();
    SetKnob(soundPreferenceBackground, soundPreferenceKnob,
            kit == nullptr || kit->GetSoundPreference());
    SetKnob(musicPreferenceBackground, musicPreferenceKnob,
            kit == nullptr || kit->GetMusicPreference());
    if (platform::SceneObject* button = rateButton.Get()) {
        button->SetActive(OnMobilePlatform(GetWorld()));
    }
    PopupUIManagerWindowBase::Show(true);
}

// Moves a switch to the given state: the knob goes to +kKnobX for on and -kKnobX for off, and the
// track takes the matching colour. Track and knob are handled separately, so either may be
// missing.
void ParentalControl::SetKnob(const platform::Ref<platform::Image>& background,
                              const platform::Ref<platform::Node>& knob, bool isActive) {
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    platform::Image* track = background.Get();
    platform::Node* handle = knob.Get();
    const platform::Color color = isActive ? activeKnobColor : inactiveKnobColor;
    const float x = isActive ? kKnobX : -kKnobX;
    // Without tweens the end state is set directly; the knob keeps its y and z.
    if (tweens == nullptr) {
        if (track != nullptr) track->SetColor(color);
        if (handle != nullptr)
            handle->SetLocalPosition({x, handle->LocalPosition().y, handle->LocalPosition().z});
        return;
    }
    if (track != nullptr) {
        // Quick repeated taps would otherwise leave an older tween running towards the opposite
        // state; the knob below needs the same.
        tweens->KillTweensOf(*track);
        tweens->ColorTo(background, color, {.duration = 0.3f});
    }
    if (handle != nullptr) {
        tweens->KillTweensOf(*handle);
        tweens->LocalMoveX(*handle, x, {.duration = 0.3f, .ease = platform::Ease::OutBack});
    }
}

void ParentalControl::Post(const char* eventName) const {
    const platform::Ref<GameManager> manager = GameManager::instance();
    if (KestrovaKit::AnalyticsKit* analytics = manager ? manager->analyticsKit.Get() : nullptr)
        analytics->Post(eventName);
}

void OpenWebAddress(const platform::Component& owner, std::string_view who, std::string_view address) {
    // Only web pages leave the game; a setting of another kind is a data mistake, never a command.
    if (!address.starts_with("https://") ||
        platform::CheckAddress(address) != platform::AddressCheck::Ok) {
        platform::Log::Warning(std::string(who) + ": \"" + std::string(address) +
                                   "\" is not an https address; set the addresses in the scene data",
                               &owner.Object());
        return;
    }
    if (auto* device = owner.GetWorld().Service<platform::DeviceService>()) device->OpenAddress(address);
}

void ParentalControl::Open(std::string_view address) {
    OpenWebAddress(*this, "ParentalControl", address);
}

// The one tap that does not look at isTapAllowed_, so the panel can be closed even while the other
// buttons are held back.
void ParentalControl::OnTapCloseButton() {
    Close(true);
}

void ParentalControl::OnTapSoundButton() {
    if (!isTapAllowed_) return;
    Post("ParentalControl_SoundButton");
    KestrovaKit::SoundKit* kit = Sounds();
    if (kit != nullptr) kit->ToggleSoundPreference();
    // After the toggle, so the click already follows the new setting.
    PlayPanelClip(&UIController::genericButton);
    // Reads the preference back instead of flipping the knob, so the switch shows what the kit
    // really holds. With no kit it stays on, as in Show.
    SetKnob(soundPreferenceBackground, soundPreferenceKnob,
            kit == nullptr || kit->GetSoundPreference());
}

void ParentalControl::OnTapMusicButton() {
    if (!isTapAllowed_) return;
    Post("ParentalControl_MusicButton");
    KestrovaKit::SoundKit* kit = Sounds();
    if (kit != nullptr) kit->ToggleMusicPreference();
    // Plays after the music toggle, in the same order as the sound button.
    PlayPanelClip(&UIController::genericButton);
    SetKnob(musicPreferenceBackground, musicPreferenceKnob,
            kit == nullptr || kit->GetMusicPreference());
}

void ParentalControl::OnTapLanguageButton() {
    if (!isTapAllowed_) return;
    PlayPanelClip(&UIController::genericButton);
    Post("ParentalControl_LanguageButton");
    // Does nothing more when no language kit is current; the click and the event have already gone
    // out.
    if (KestrovaKit::LanguageKit* kit = KestrovaKit::CurrentLanguageKit()) kit->ToggleLanguage();
}

// Builds the store address from the platform's prefix and the app's id. The event and the click
// come first, so they happen even when the device or the app definition is missing and no page
// opens.
void ParentalControl::OnTapRateButton() {
    if (!isTapAllowed_) return;
    Post("ParentalControl_RateButton");
    PlayPanelClip(&UIController::genericButton);
    auto* device = GetWorld().Service<platform::DeviceService>();
    const platform::Ref<GameManager> manager = GameManager::instance();
    const AppDefinition* app = manager ? manager->appDefinition.Get() : nullptr;
    if (device == nullptr || app == nullptr) return;
    switch (device->Info().Platform()) {
        case platform::PlatformKind::Android:
            // Encoding keeps characters such as & or / in the id from changing the address's
            // structure; an id of letters, digits and dots passes unchanged.
            Open(androidStorePrefix + PercentEncode(app->appID));
            break;
        case platform::PlatformKind::IPhone:
            Open(iosStorePrefix + PercentEncode(app->appID));
            break;
        case platform::PlatformKind::Other:
            break;
    }
}

// Appends the query with '?' when the address has none yet, otherwise with '&': for "lang=es", an
// address ending in "help" gets "help?lang=es", and one ending in "help?topic=1" gets
// "help?topic=1&lang=es". An empty query returns the address untouched, with no dangling joiner.
std::string ParentalControl::SupportAddressFor(std::string_view languageQuery) const {
    if (languageQuery.empty()) return supportAddress;
    const char joiner = supportAddress.find('?') == std::string::npos ? '?' : '&';
    return supportAddress + joiner + std::string(languageQuery);
}

void ParentalControl::OnContactButtonTap() {
    if (!isTapAllowed_) return;
    PlayPanelClip(&UIController::genericButton);
    Post("ParentalControl_ContactButton");
    PlayPanelClip(&UIController::openWindowClip);
    // Stays empty for languages other than Spanish and Portuguese, which then get the plain
    // support page.
    std::string_view query;
    switch (KestrovaKit::CurrentLanguage()) {
        case KestrovaKit::SupportedLanguage::Spanish:
            query = "lang=es";
            break;
        case KestrovaKit::SupportedLanguage::Portuguese:
            query = "lang=br";
            break;
        default:
            break;
    }
    Open(SupportAddressFor(query));
}

// Plays the window-opening clip after the click, as the contact button does, and before the
// address is handed over.
void ParentalControl::OnNewsletterButtonTap() {
    if (!isTapAllowed_) return;
    PlayPanelClip(&UIController::genericButton);
    Post("ParentalControl_NewsletterButton");
    PlayPanelClip(&UIController::openWindowClip);
    Open(newsletterAddress);
}

void ParentalControl::OnTapFacebookButton() {
    if (!isTapAllowed_) return;
    PlayPanelClip(&UIController::genericButton);
    Post("ParentalControl_Facebook");
    // The app link is for the network's own app, which only the mobile platforms have.
    if (OnMobilePlatform(GetWorld())) Open(facebookAppLink);
    // Runs whatever became of the app link, because Open reports nothing back; a refused link is
    // only logged.
    Open(facebookAddress);
}

void ParentalControl::OnTapTwitterButton() {
    if (!isTapAllowed_) return;
    PlayPanelClip(&UIController::genericButton);
    Post("ParentalControl_Twitter");
    // No check is needed here: an unset or non-https address is refused and logged in
    // OpenWebAddress.
    Open(twitterAddress);
}

void ParentalControl::OnTapYoutubeButton() {
    if (!isTapAllowed_) return;
    PlayPanelClip(&UIController::genericButton);
    Post("ParentalControl_Youtube");
    Open(youtubeAddress);
}

}  // namespace Kestrova::Quennet
