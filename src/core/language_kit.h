#pragma once
// The game's languages: the current one, restored from the preference store or taken from the
// device on the first run; texts that hold one version per language; and the label and picture
// components that follow the language.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/asset.h"
#include "platform/data/registry.h"
#include "platform/device/device_info.h"
#include "platform/scene/component.h"
#include "platform/time/callback.h"

namespace platform {
class Text;
class Image;
class Sprite;
class SpriteRenderer;
}  // namespace platform

namespace KestrovaKit {

/// A language the game can speak. The names are the stored form ("Spanish").
enum class SupportedLanguage : std::int32_t {
    English = 0,
    Spanish = 1,
    Portuguese = 2,
    Russian = 3,
    French = 4,
    Italian = 5,
    German = 6,
    Swedish = 7,
    Korean = 8,
    Japanese = 9,
    Chinese = 10,
};

/// The language's name ("Portuguese"), or "" for a value outside the enumeration.
std::string_view SupportedLanguageName(SupportedLanguage language);
/// The game language for a device language: Spanish, Basque and Catalan give Spanish, Portuguese
/// gives Portuguese, everything else (an unknown or "C" locale too) gives English.
SupportedLanguage LanguageForDevice(platform::SystemLanguage device);

/// Holds the current language; reached through GameManager::languageKit, lives for the whole run.
class LanguageKit final : public platform::Component {
public:
    static void Describe(platform::Schema<LanguageKit>& s);

    /// Restores the stored language, or on the first run picks the device's and stores it.
    void Awake() override;

    /// The current language: supportedLanguages[languageNum()].
    SupportedLanguage GetLanguage() const;
    /// Steps to the next supported language (back to the first after the last), stores it and
    /// tells every listener once.
    void ToggleLanguage();
    /// Index of the current language in supportedLanguages.
    std::int32_t languageNum() const { return languageNum_; }
    SupportedLanguage actualLanguage() const { return actualLanguage_; }

    /// The preference key holding the chosen language's name.
    static constexpr std::string_view kPreferenceKey = "LanguagePreference";

    /// Told the new language after every change; a subscription ends with its owner.
    platform::CallbackList<SupportedLanguage> onLanguagePreferenceChanged;
    bool debugLanguageKit = false;
    std::vector<SupportedLanguage> supportedLanguages{
        SupportedLanguage::English, SupportedLanguage::Spanish, SupportedLanguage::Portuguese};

private:
    void SetLanguageIndex(std::size_t index);
    void StoreLanguage() const;

    std::int32_t languageNum_ = 0;
    SupportedLanguage actualLanguage_ = SupportedLanguage::English;
};

/// The running game's language kit (through GameManager), or nullptr.
LanguageKit* CurrentLanguageKit();
/// The running game's language; English when there is no kit.
SupportedLanguage CurrentLanguage();

/// One version of a text.
struct LocalizedText {
    static void Describe(platform::Schema<LocalizedText>& s);
    SupportedLanguage language = SupportedLanguage::English;
    /// The text; "<n>" stands for a line break.
    std::string text;
};

/// A text in several languages, a data asset. The first entry is the fallback.
struct LocalizedTextCollection {
    static void Describe(platform::Schema<LocalizedTextCollection>& s);

    /// The text in the current language (see TextFor).
    std::string localizedText() const;
    /// The entry for language with "<n>" made line breaks; without one, the first entry and the
    /// log line "<color=yellow>Localized Text Not Found</color>" (an empty text when there is
    /// none).
    std::string TextFor(SupportedLanguage language) const;

    std::vector<LocalizedText> localizations;
};

/// Keeps the text label on its object in the current language.
class ChangeTextWithLanguage final : public platform::Component {
public:
    static void Describe(platform::Schema<ChangeTextWithLanguage>& s);

    /// Finds the label (once), listens to the language and refreshes.
    void OnEnable() override;
    void Start() override;
    /// Stops listening, unless the application is quitting.
    void OnDisable() override;
    void OnApplicationQuit() override { isQuitting = true; }
    /// Shows the collection's text in the current language; keeps the label as it is without one.
    void OnLanguagePreferenceChanged(SupportedLanguage languagePref);

    platform::Asset<LocalizedTextCollection> localizedTextCollection;
    platform::Ref<platform::Text> uiText;
    bool isQuitting = false;

private:
    void Refresh();
};

/// Shows the English, Spanish or Portuguese picture on its sprite renderer or image.
class ChangeImageWithLanguage final : public platform::Component {
public:
    static void Describe(platform::Schema<ChangeImageWithLanguage>& s);

    /// Finds the renderer and the image, applies the current language and listens to changes.
    void Start() override;
    void OnDestroy() override;
    /// Applies language; other languages keep the current picture.
    void OnLanguagePreferenceChanged(SupportedLanguage language);

    platform::Asset<platform::Sprite> englishSprite;
    platform::Asset<platform::Sprite> spanishSprite;
    platform::Asset<platform::Sprite> portugueseSprite;
    platform::Ref<platform::SpriteRenderer> spriteRenderer;
    platform::Ref<platform::Image> image;
};

}  // namespace KestrovaKit

namespace platform {
template <>
struct EnumNames<KestrovaKit::SupportedLanguage> {
    static constexpr std::array<std::pair<std::string_view, int>, 11> values{{{"English", 0},
                                                                              {"Spanish", 1},
                                                                              {"Portuguese", 2},
                                                                              {"Russian", 3},
                                                                              {"French", 4},
                                                                              {"Italian", 5},
                                                                              {"German", 6},
                                                                              {"Swedish", 7},
                                                                              {"Korean", 8},
                                                                              {"Japanese", 9},
                                                                              {"Chinese", 10}}};
};
}  // namespace platform
