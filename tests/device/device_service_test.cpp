#include "platform/device/device_service.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "device/temp_dir.h"
#include "support/test_world.h"

namespace platform {
namespace {

TEST(DeviceServiceTest, HeadlessWorldsKeepPlayerDataInTheirFolderAndUseNoNetworkOrPrograms) {
    testing::TestWorld world;
    DeviceService* device = world->Service<DeviceService>();
    ASSERT_NE(device, nullptr);
    const std::string root = world.DataDir().string();
    EXPECT_EQ(device->Preferences().FilePath(), root + "/preferences.json");
    EXPECT_EQ(device->Analytics().FilePath(), root + "/analytics.jsonl");
    EXPECT_EQ(device->Photos().Folder(), root + "/Pictures/Dovrel");
    ASSERT_NE(device->Recorder(), nullptr);
    ASSERT_NE(device->FakeWeb(), nullptr);

    EXPECT_TRUE(device->OpenAddress("https://example.com/help/"));
    EXPECT_FALSE(device->OpenAddress("file:///etc/passwd"));
    EXPECT_EQ(device->Recorder()->opened, std::vector<std::string>{"https://example.com/help/"});
}

TEST(DeviceServiceTest, WebRequestsArePolledInTheFrameLoop) {
    testing::TestWorld world;
    DeviceService& device = *world->Service<DeviceService>();
    device.FakeWeb()->Respond("https://example.com/info", 200, "{}");
    device.FakeWeb()->Hold("https://example.com/slow");
    const WebRequestId answered = device.Web().Get("https://example.com/info");
    const WebRequestId slow = device.Web().Get("https://example.com/slow", {.timeoutUs = 1'000'000});
    world.Step(1);
    ASSERT_TRUE(device.Web().IsDone(answered));
    EXPECT_TRUE(device.Web().Result(answered)->success);
    world->SetTimeScale(0.0f);  // time-outs run on the unscaled clock
    world.StepSeconds(0.9);
    EXPECT_FALSE(device.Web().IsDone(slow));
    world.StepSeconds(0.1);
    ASSERT_TRUE(device.Web().IsDone(slow));
    EXPECT_FALSE(device.Web().Result(slow)->success);
}

TEST(DeviceServiceTest, UnsavedPreferencesAreSavedWhenTheWorldShutsDown) {
    device_test::TempDir dir;
    {
        World world;
        DeviceService& device = world.AddService<DeviceService>(world, DeviceOptions{.headless = true, .dataDir = dir.Path()});
        device.Preferences().SetString("LanguagePreference", "Portuguese");
    }
    EXPECT_EQ(PreferenceStore(dir / "preferences.json").GetString("LanguagePreference"), "Portuguese");
}

TEST(DeviceInfoTest, ReportsThisPlatformAndTheWorldsScreenAndClock) {
    testing::TestWorld world({.screenWidth = 800, .screenHeight = 600});
    DeviceInfo& info = world->Service<DeviceService>()->Info();
    EXPECT_EQ(info.Platform(), PlatformKind::Other);
    EXPECT_EQ(info.ScreenWidth(), 800);
    EXPECT_EQ(info.ScreenHeight(), 600);
    EXPECT_GT(info.SystemMemoryMb(), 0);
    EXPECT_FALSE(info.Version().empty());

    info.SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(world->Time().timeScale, 0.5f);
    EXPECT_FLOAT_EQ(info.TimeScale(), 0.5f);

    info.SetQualityLevel(7);
    EXPECT_EQ(info.QualityLevel(), DeviceInfo::kQualityLevelCount - 1);
    info.SetQualityLevel(-2);
    EXPECT_EQ(info.QualityLevel(), 0);

    EXPECT_FALSE(world->QuitRequested());
    info.Quit();
    EXPECT_TRUE(world->QuitRequested());
}

TEST(DeviceInfoTest, TheUtcClockAndTheLocalYearCanBeFixed) {
    testing::TestWorld world;
    DeviceInfo& info = world->Service<DeviceService>()->Info();
    const char* oldTz = std::getenv("TZ");
    const std::string savedTz = oldTz != nullptr ? oldTz : "";
    // 2027-01-01 00:30 UTC: still 2026 one hour west of Greenwich.
    info.SetUtcSecondsOverride(1'798'763'400);
    EXPECT_EQ(info.UtcSeconds(), 1'798'763'400);
    setenv("TZ", "UTC0", 1);
    tzset();
    EXPECT_EQ(info.LocalYear(), 2027);
    setenv("TZ", "WEST1", 1);
    tzset();
    EXPECT_EQ(info.LocalYear(), 2026);
    if (oldTz != nullptr) {
        setenv("TZ", savedTz.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    info.SetLocalYearOverride(1990);
    EXPECT_EQ(info.LocalYear(), 1990);
    info.SetUtcSecondsOverride(std::nullopt);
    EXPECT_GT(info.UtcSeconds(), 1'700'000'000);
}

TEST(DeviceInfoTest, TheDeviceLanguageComesFromTheLocaleName) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    const Case cases[] = {
        {"es_ES.UTF-8", SystemLanguage::Spanish}, {"ca_ES@valencia", SystemLanguage::Catalan},
        {"eu_ES", SystemLanguage::Basque},        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"PT", SystemLanguage::Portuguese},       {"de_DE", SystemLanguage::German},
        {"en_GB", SystemLanguage::English},       {"fi_FI", SystemLanguage::Other},
        {"C", SystemLanguage::Unknown},           {"POSIX", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},     {"", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
    }
    testing::TestWorld world;
    DeviceInfo& info = world->Service<DeviceService>()->Info();
    info.SetLanguageOverride(SystemLanguage::Catalan);
    EXPECT_EQ(info.Language(), SystemLanguage::Catalan);
}

}  // namespace
}  // namespace platform
