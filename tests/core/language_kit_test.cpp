/*
 * Checks which language LanguageKit picks at start, how it steps to the next one, and how
 * listeners and text labels follow. LanguageWorld puts the device language and the stored
 * preference in place before it loads the scene, because the kit chooses as it starts. A stored
 * name takes precedence over the device language, and the choice made on a first run is written
 * back. LocalizedTextCollection, which turns a language into display text, is tested directly
 * without a kit.
 */
#include "core/language_kit.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/canvas/text.h"
#include "platform/device/device_service.h"
#include "platform/scene/scene.h"
#include "support/test_world.h"

namespace KestrovaKit {
namespace {

using platform::SystemLanguage;

/// A world whose kit starts with the given device language and stored preference.
class LanguageWorld {
public:
    // An empty stored value means a first run with no preference. The supported text is pasted
    // into the kit's JSON as it is, so it must begin with a comma; left empty, the kit keeps its
    // default list.
    explicit LanguageWorld(SystemLanguage device, const std::string& stored = "",
                           const std::string& supported = "") {
        auto* service = world->Service<platform::DeviceService>();
        service->Info().SetLanguageOverride(device);
        if (!stored.empty()) service->Preferences().SetString(LanguageKit::kPreferenceKey, stored);
        // The label starts inactive, so it does not take part in a language change until a test
        // activates it.
        scene = &world.LoadSceneText(R"({"objects": [
          {"name": "Kit", "components": [{"type": "LanguageKit", "debugLanguageKit": true)" +
                                     supported + R"(}]},
          {"name": "Manager", "components": [{"type": "GameManager", "allowDebug": true, "languageKit": "Kit"}]},
          {"name": "Label", "active": false, "components": [{"type": "Text", "text": "unchanged"},
            {"type": "ChangeTextWithLanguage", "localizedTextCollection": "texts/settings_sound.json"}]}]})");
        world.Step();
    }
    LanguageKit& Kit() { return *scene->FindByPath("Kit")->GetComponent<LanguageKit>(); }
    // Returns the raw string, so a test can also see a stored name that matches no language.
    std::string Stored() {
        return world->Service<platform::DeviceService>()->Preferences().GetString(
            LanguageKit::kPreferenceKey);
    }

    platform::testing::TestWorld world;
    // Points into a scene held by world, so it is good only while that scene stays loaded.
    platform::Scene* scene = nullptr;
};

struct DeviceCase {
    SystemLanguage device;
    SupportedLanguage expected;
};

class LanguageKitDeviceTest : public ::testing::TestWithParam<DeviceCase> {};

// No preference is stored beforehand, so the kit must fall back on the device and then save the
// name of the language it chose, not that of the device: Basque is stored as Spanish.
TEST_P(LanguageKitDeviceTest, TheFirstRunTakesTheDevicesLanguageAndStoresIt) {
    LanguageWorld w(GetParam().device);
    EXPECT_EQ(w.Kit().GetLanguage(), GetParam().expected);
    EXPECT_EQ(w.Stored(), SupportedLanguageName(GetParam().expected));
}

// Basque and Catalan lead to Spanish, while a language with no match, such as German, ends in
// English.
INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageKitDeviceTest,
    ::testing::Values(DeviceCase{SystemLanguage::Spanish, SupportedLanguage::Spanish},
                      DeviceCase{SystemLanguage::Basque, SupportedLanguage::Spanish},
                      DeviceCase{SystemLanguage::Catalan, SupportedLanguage::Spanish},
                      DeviceCase{SystemLanguage::Portuguese, SupportedLanguage::Portuguese},
                      DeviceCase{SystemLanguage::German, SupportedLanguage::English},
                      DeviceCase{SystemLanguage::Unknown, SupportedLanguage::English}));

TEST(LanguageKitTest, TheLocaleEnvironmentNamesTheDeviceLanguage) {
    // The language part decides, not the region: "ca_ES" is Catalan although its region is Spain.
    EXPECT_EQ(platform::LanguageFromLocale("ca_ES.UTF-8"), SystemLanguage::Catalan);
    EXPECT_EQ(platform::LanguageFromLocale("pt_BR"), SystemLanguage::Portuguese);
    EXPECT_EQ(platform::LanguageFromLocale("C"), SystemLanguage::Unknown);
    EXPECT_EQ(platform::LanguageFromLocale("POSIX"), SystemLanguage::Unknown);
    EXPECT_EQ(platform::LanguageFromLocale(""), SystemLanguage::Unknown);
}

TEST(LanguageKitTest, AStoredLanguageWinsOverTheDeviceAndAnUnknownOneLeavesTheFirst) {
    LanguageWorld stored(SystemLanguage::Spanish, "Portuguese");
    EXPECT_EQ(stored.Kit().GetLanguage(), SupportedLanguage::Portuguese);
    // The default order is English, Spanish, Portuguese, so Portuguese has index 2.
    EXPECT_EQ(stored.Kit().languageNum(), 2);

    LanguageWorld unknown(SystemLanguage::Spanish, "Klingon");
    // The device speaks Spanish but the result is English, the first entry: an unreadable
    // preference does not send the kit back to the device language.
    EXPECT_EQ(unknown.Kit().GetLanguage(), SupportedLanguage::English);
    EXPECT_EQ(unknown.Stored(), "Klingon") << "left as it was";
}

TEST(LanguageKitTest, AnEmptyListSpeaksEnglish) {
    LanguageWorld w(SystemLanguage::Spanish, "", R"(, "supportedLanguages": [])");
    EXPECT_EQ(w.Kit().GetLanguage(), SupportedLanguage::English);
    // With no entries there is nothing to step to, so the toggle must leave the language alone.
    w.Kit().ToggleLanguage();
    EXPECT_EQ(w.Kit().GetLanguage(), SupportedLanguage::English);
}

/// Records the languages it is told.
class LanguageListener final : public platform::Component {
public:
    void Heard(SupportedLanguage language) { heard.push_back(language); }
    std::vector<SupportedLanguage> heard;
};

TEST(LanguageKitTest, ToggleStepsThroughTheListStoringAndTellingEachListenerOnce) {
    LanguageWorld w(SystemLanguage::English);
    auto first = w.world.Spawn("First").AddComponent<LanguageListener>();
    auto gone = w.world.Spawn("Gone").AddComponent<LanguageListener>();
    w.Kit().onLanguagePreferenceChanged.Subscribe(*first, &LanguageListener::Heard);
    w.Kit().onLanguagePreferenceChanged.Subscribe(*gone, &LanguageListener::Heard);
    // Destroyed while still subscribed. The toggles below must skip it, and the logged list of
    // delegates has First at its head.
    w.world->Destroy(gone->Object());
    std::vector<std::string> stored;
    for (int i = 0; i < 3; ++i) {
        w.Kit().ToggleLanguage();
        stored.push_back(w.Stored());
    }
    // Three toggles from English pass through the whole list and wrap round to its start.
    EXPECT_EQ(first->heard, (std::vector<SupportedLanguage>{SupportedLanguage::Spanish,
                                                            SupportedLanguage::Portuguese,
                                                            SupportedLanguage::English}));
    EXPECT_EQ(stored, (std::vector<std::string>{"Spanish", "Portuguese", "English"}));
    EXPECT_TRUE(
        w.world.LogContains("<color=green>Language Preference Event: Now is Spanish</color>\n"
                            "List of Delegates Listening:\n ---> First ("));
}

TEST(LanguageKitTest, ALabelActivatedAfterAChangeShowsTheNewLanguageAtOnce) {
    LanguageWorld w(SystemLanguage::English);
    w.Kit().ToggleLanguage();
    platform::SceneObject& label = *w.scene->FindByPath("Label");
    // The label was inactive during the first toggle and missed the event, so it has to read the
    // current language on activation. No step runs before the check.
    label.SetActive(true);
    EXPECT_EQ(label.GetComponent<platform::Text>()->GetText(), "Sonido");
    // Now that the label is active, it gets this change through the event.
    w.Kit().ToggleLanguage();
    EXPECT_EQ(label.GetComponent<platform::Text>()->GetText(), "Som");
}

TEST(LocalizedTextCollectionTest, LineBreaksAndTheFallbackToTheFirstEntry) {
    // Needed for its log sink, where the missing text messages are counted.
    platform::testing::TestWorld world;
    LocalizedTextCollection texts;
    // Spanish is first on purpose of the fallback: Portuguese has no entry and gets the Spanish
    // text. Each <n> becomes a line break, including one at the very end.
    texts.localizations = {{SupportedLanguage::Spanish, "Hola<n>amigo"},
                           {SupportedLanguage::English, "Hi<n>there<n>"}};
    EXPECT_EQ(texts.TextFor(SupportedLanguage::English), "Hi\nthere\n");
    EXPECT_FALSE(world.LogContains("Localized Text Not Found"));
    EXPECT_EQ(texts.TextFor(SupportedLanguage::Portuguese), "Hola\namigo");
    EXPECT_TRUE(world.LogContains("<color=yellow>Localized Text Not Found</color>"));
    EXPECT_EQ(LocalizedTextCollection{}.TextFor(SupportedLanguage::English), "");
    // One message comes from the Portuguese request and one from the empty collection, which has
    // no first entry to fall back on and returns an empty string.
    EXPECT_EQ(world.LogSink().Count("Localized Text Not Found"), 2);
}

}  // namespace
}  // namespace KestrovaKit
