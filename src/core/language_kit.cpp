/*
 * Holds the game's current language and keeps labels and pictures in step with it. LanguageKit
 * settles the language in Awake and moves it on in ToggleLanguage, and both go through
 * SetLanguageIndex so that the index and the cached value change together. The components find the
 * kit through the GameManager, apply the current language themselves, then subscribe to
 * onLanguagePreferenceChanged for later changes. Awake sends no notification, so a component that
 * read the language earlier has to read it again.
 */
#include "core/language_kit.h"

#include "core/game_manager.h"
#include "core/kit_log.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"
#include "platform/device/device_service.h"
#include "platform/render/sprite.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace KestrovaKit {

std::string_view SupportedLanguageName(SupportedLanguage language) {
    // Matches on the value, not the row's position, so the table's order doesn't matter. The
    // returned view points at a string literal and stays valid after the call.
    for (const auto& [name, value] : platform::EnumNames<SupportedLanguage>::values) {
        if (value == static_cast<int>(language)) return name;
    }
    // Awake reads an empty stored name as no choice made.
    return {};
}

SupportedLanguage LanguageForDevice(platform::SystemLanguage device) {
    switch (device) {
        case platform::SystemLanguage::Spanish:
        case platform::SystemLanguage::Basque:
        case platform::SystemLanguage::Catalan:
            return SupportedLanguage::Spanish;
        case platform::SystemLanguage::Portuguese:
            return SupportedLanguage::Portuguese;
        // A device set to French gets English too, although French is in the enumeration.
        default:
            return SupportedLanguage::English;
    }
}

// --- LanguageKit ------------------------------------------------------------------------------

void LanguageKit::Describe(platform::Schema<LanguageKit>& s) {
    s.Field("debugLanguageKit", &LanguageKit::debugLanguageKit,
            "log language changes with their listeners");
    s.Field("supportedLanguages", &LanguageKit::supportedLanguages,
            "the languages offered, in the order the language button steps through them");
    s.Method("ToggleLanguage", &LanguageKit::ToggleLanguage);
}

void LanguageKit::Awake() {
    // An empty list would leave nothing to index; the game always speaks at least English.
    if (supportedLanguages.empty()) supportedLanguages.push_back(SupportedLanguage::English);
    // Done before anything can return: without a device service, or with a language that isn't
    // offered, the index and the cached value still agree on the first entry, which need not be
    // English.
    SetLanguageIndex(0);
    auto* device = GetWorld().Service<platform::DeviceService>();
    if (device == nullptr) return;
    const std::string stored = device->Preferences().GetString(kPreferenceKey);
    if (!stored.empty()) {
        // A name that matches no supported language leaves the first one, and stays stored as it
        // is.
        for (std::size_t i = 0; i < supportedLanguages.size(); ++i) {
            if (SupportedLanguageName(supportedLanguages[i]) == stored) {
                SetLanguageIndex(i);
                break;
            }
        }
        // Returns even when no name matched, so the device's language never overrides a stored
        // choice.
        return;
    }
    const SupportedLanguage detected = LanguageForDevice(device->Info().Language());
    // With the default list, a Catalan device is detected as Spanish, which sets index 1 and
    // stores "Spanish". If the detected language isn't offered, nothing is stored and the next
    // start detects again.
    for (std::size_t i = 0; i < supportedLanguages.size(); ++i) {
        if (supportedLanguages[i] == detected) {
            SetLanguageIndex(i);
            StoreLanguage();
            break;
        }
    }
}

SupportedLanguage LanguageKit::GetLanguage() const {
    if (supportedLanguages.empty()) return SupportedLanguage::English;
    const auto index = static_cast<std::size_t>(languageNum_);
    // The list is a public field and can shrink after the index was set. Index 2 in a list cut to
    // one entry gives the first entry; a negative index becomes a huge unsigned number and ends
    // there too.
    return index < supportedLanguages.size() ? supportedLanguages[index]
                                             : supportedLanguages.front();
}

// The index must be written first, because GetLanguage reads it to work out the cached value.
void LanguageKit::SetLanguageIndex(std::size_t index) {
    languageNum_ = static_cast<std::int32_t>(index);
    actualLanguage_ = GetLanguage();
}

// Writes the cached language, so SetLanguageIndex has to run before it. Without a device service
// the choice lasts only for this run.
void LanguageKit::StoreLanguage() const {
    if (auto* device = GetWorld().Service<platform::DeviceService>()) {
        device->Preferences().SetString(kPreferenceKey, SupportedLanguageName(actualLanguage_));
    }
}

void LanguageKit::ToggleLanguage() {
    if (supportedLanguages.empty()) supportedLanguages.push_back(SupportedLanguage::English);
    const auto next = static_cast<std::size_t>(languageNum_) + 1;
    // With three languages, index 1 moves to 2, and index 2 gives 3, which is past the end and
    // wraps to 0.
    SetLanguageIndex(next < supportedLanguages.size() ? next : 0);
    StoreLanguage();
    // Without listeners the debug line is skipped as well, even when debugLanguageKit is set.
    if (onLanguagePreferenceChanged.Empty()) return;
    // Comes after the index and cached value are updated, because a label ignores the value passed
    // here and asks the kit for the current language again.
    onLanguagePreferenceChanged.Invoke(actualLanguage_);
    if (!debugLanguageKit) return;
    platform::Log::Info("<color=green>Language Preference Event: Now is " +
                            std::string(SupportedLanguageName(actualLanguage_)) + "</color>\n" +
                            ListenersText(onLanguagePreferenceChanged),
                        &Object());
}

LanguageKit* CurrentLanguageKit() {
    const platform::Ref<Kestrova::Quennet::GameManager> manager =
        Kestrova::Quennet::GameManager::instance();
    return manager ? manager->languageKit.Get() : nullptr;
}

SupportedLanguage CurrentLanguage() {
    const LanguageKit* kit = CurrentLanguageKit();
    return kit != nullptr ? kit->GetLanguage() : SupportedLanguage::English;
}

// --- LocalizedTextCollection ------------------------------------------------------------------

void LocalizedText::Describe(platform::Schema<LocalizedText>& s) {
    s.Field("language", &LocalizedText::language, "the language of this version");
    s.Field("text", &LocalizedText::text, "the text; \"<n>\" stands for a line break");
}

void LocalizedTextCollection::Describe(platform::Schema<LocalizedTextCollection>& s) {
    s.Field("localizations", &LocalizedTextCollection::localizations,
            "one text per language; the first is the fallback");
}

std::string LocalizedTextCollection::localizedText() const {
    return TextFor(CurrentLanguage());
}

std::string LocalizedTextCollection::TextFor(SupportedLanguage language) const {
    const LocalizedText* found = nullptr;
    // If a language appears twice, its first entry is used.
    for (const LocalizedText& entry : localizations) {
        if (entry.language == language) {
            found = &entry;
            break;
        }
    }
    if (found == nullptr) {
        platform::Log::Warning("<color=yellow>Localized Text Not Found</color>");
        if (localizations.empty()) return {};
        found = &localizations.front();
    }
    // Works on a copy, so the collection keeps its "<n>" marks.
    std::string text = found->text;
    static constexpr std::string_view kBreak = "<n>";
    // The search resumes just past the inserted line break. In "a<n><n>b" the first mark is
    // replaced at 1, the second is then found at 2, and the result has two breaks between a and b.
    for (std::size_t at = text.find(kBreak); at != std::string::npos;
         at = text.find(kBreak, at + 1)) {
        text.replace(at, kBreak.size(), "\n");
    }
    return text;
}

// --- ChangeTextWithLanguage -------------------------------------------------------------------

void ChangeTextWithLanguage::Describe(platform::Schema<ChangeTextWithLanguage>& s) {
    s.Field("localizedTextCollection", &ChangeTextWithLanguage::localizedTextCollection,
            "the texts to show; the label keeps its text without one");
    s.Field("uiText", &ChangeTextWithLanguage::uiText,
            "the label; the one on the same object when empty");
}

void ChangeTextWithLanguage::OnEnable() {
    // A label already assigned is kept, so the lookup runs only while the reference is empty.
    if (!uiText) uiText = Object().GetComponent<platform::Text>();
    if (LanguageKit* kit = CurrentLanguageKit()) {
        kit->onLanguagePreferenceChanged.Subscribe(
            *this, &ChangeTextWithLanguage::OnLanguagePreferenceChanged);
    }
    // Catches up with changes made while this was disabled, when OnDisable had ended the
    // subscription.
    Refresh();
}

// Refreshes a second time because the kit's Awake announces nothing: a label enabled before the
// kit had chosen its language would otherwise keep the earlier text.
void ChangeTextWithLanguage::Start() {
    Refresh();
}

void ChangeTextWithLanguage::OnDisable() {
    // While quitting the kit may already be gone; the owner-bound subscription ends with this
    // anyway.
    if (isQuitting) return;
    if (LanguageKit* kit = CurrentLanguageKit()) {
        // A callback built from the same owner and member function equals the subscribed one, so
        // the original needn't be kept.
        kit->onLanguagePreferenceChanged.Remove(platform::Callback<SupportedLanguage>(
            *this, &ChangeTextWithLanguage::OnLanguagePreferenceChanged));
    }
}

void ChangeTextWithLanguage::OnLanguagePreferenceChanged(SupportedLanguage) {
    Refresh();
}

void ChangeTextWithLanguage::Refresh() {
    const LocalizedTextCollection* texts = localizedTextCollection.Get();
    platform::Text* label = uiText.Get();
    if (texts == nullptr || label == nullptr) return;
    label->SetText(texts->localizedText());
}

// --- ChangeImageWithLanguage ------------------------------------------------------------------

void ChangeImageWithLanguage::Describe(platform::Schema<ChangeImageWithLanguage>& s) {
    s.Field("englishSprite", &ChangeImageWithLanguage::englishSprite, "the picture in English");
    s.Field("spanishSprite", &ChangeImageWithLanguage::spanishSprite, "the picture in Spanish");
    s.Field("portugueseSprite", &ChangeImageWithLanguage::portugueseSprite,
            "the picture in Portuguese");
}

void ChangeImageWithLanguage::Start() {
    spriteRenderer = Object().GetComponent<platform::SpriteRenderer>();
    image = Object().GetComponent<platform::Image>();
    OnLanguagePreferenceChanged(CurrentLanguage());
    // Subscribed from Start until OnDestroy, not from enable to disable as ChangeTextWithLanguage
    // is. The current language is applied just above because subscribing alone brings no call
    // until the next change.
    if (LanguageKit* kit = CurrentLanguageKit()) {
        kit->onLanguagePreferenceChanged.Subscribe(
            *this, &ChangeImageWithLanguage::OnLanguagePreferenceChanged);
    }
}

void ChangeImageWithLanguage::OnDestroy() {
    if (LanguageKit* kit = CurrentLanguageKit()) {
        kit->onLanguagePreferenceChanged.Remove(platform::Callback<SupportedLanguage>(
            *this, &ChangeImageWithLanguage::OnLanguagePreferenceChanged));
    }
}

void ChangeImageWithLanguage::OnLanguagePreferenceChanged(SupportedLanguage language) {
    // Stays null for a language without a picture here, such as French. That differs from a sprite
    // field left empty, which is still assigned below.
    const platform::Asset<platform::Sprite>* picture = nullptr;
    switch (language) {
        case SupportedLanguage::Portuguese:
            picture = &portugueseSprite;
            break;
        case SupportedLanguage::Spanish:
            picture = &spanishSprite;
            break;
        case SupportedLanguage::English:
            picture = &englishSprite;
            break;
        default:
            break;
    }
    if (picture != nullptr) {
        // The sprite renderer takes precedence: when the object has both, the image's sprite is
        // left alone.
        if (platform::SpriteRenderer* renderer = spriteRenderer.Get()) {
            renderer->sprite = *picture;
        } else if (platform::Image* target = image.Get()) {
            target->SetSprite(*picture);
        }
    }
    // Stands outside the picture check, so an image is sized to the sprite it holds even when the
    // language brought no new one.
    if (platform::Image* target = image.Get()) target->SetNativeSize();
}

}  // namespace KestrovaKit
