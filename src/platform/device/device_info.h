#pragma once
// Facts about the device and the application, and the few global switches that go with them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class World;

/// The platform kinds the game tells apart. This build always runs on Other.
enum class PlatformKind { Other, Android, IPhone };

/// The device languages the locale can name (the language kit maps them onto the game's own).
enum class SystemLanguage {
    Unknown, English, Spanish, Catalan, Basque, Portuguese, French, Italian, German, Swedish,
    Russian, Korean, Japanese, Chinese, Dutch, Polish, Other,
};

/// The language of a POSIX locale name ("es_ES.UTF-8", "ca", "pt_BR", "C"); Unknown for "C",
/// "POSIX" and empty names, Other for languages not listed.
SystemLanguage LanguageFromLocale(std::string_view locale);

/// The application's version text ("0.1.0").
std::string_view ApplicationVersion();

/// Device and application facts for one world. Clock and language can be fixed for tests.
class DeviceInfo {
public:
    explicit DeviceInfo(World& world) : world_(&world) {}

    /// Always PlatformKind::Other on Linux.
    PlatformKind Platform() const { return PlatformKind::Other; }
    int ScreenWidth() const;
    int ScreenHeight() const;
    /// Physical memory in megabytes (0 when the system does not say).
    int SystemMemoryMb() const;
    std::string_view Version() const { return ApplicationVersion(); }

    /// Quality levels, lowest first: "Low" (0: no shadows) and "High" (1: hard shadows).
    static constexpr int kQualityLevelCount = 2;
    static std::string_view QualityLevelName(int level);
    int QualityLevel() const { return qualityLevel_; }
    /// Sets the quality level, clamped to the levels that exist, and the renderer's with it;
    /// ignored while the level is fixed.
    void SetQualityLevel(int level);
    /// Fixes the quality level (the command line's choice), so the game's own choice keeps it.
    void FixQualityLevel(int level);
    bool QualityLevelFixed() const { return qualityFixed_; }
    /// Frames per second the windowed loop aims at (-1: the display's rate).
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    /// The global time scale of game time.
    float TimeScale() const;
    void SetTimeScale(float scale);

    /// The device language, from LC_ALL, LC_MESSAGES or LANG (first set wins), unless fixed.
    SystemLanguage Language() const;
    /// Fixes the device language (tests); std::nullopt reads the locale again.
    void SetLanguageOverride(std::optional<SystemLanguage> language) { language_ = language; }

    /// Whole seconds since 1970-01-01 00:00 UTC, unless fixed.
    std::int64_t UtcSeconds() const;
    /// The calendar year of the local clock at UtcSeconds(), unless fixed.
    int LocalYear() const;
    /// Fixes the UTC clock (tests); std::nullopt uses the system clock.
    void SetUtcSecondsOverride(std::optional<std::int64_t> seconds) { utcSeconds_ = seconds; }
    /// Fixes the local year (tests); std::nullopt derives it from UtcSeconds().
    void SetLocalYearOverride(std::optional<int> year) { localYear_ = year; }

    /// True when the debug lines of the game's kits were asked for (dovrel --debug).
    bool DebugLinesRequested() const { return debugLines_; }
    void RequestDebugLines(bool on) { debugLines_ = on; }

    /// Asks the application to quit at the end of the frame.
    void Quit();

private:
    World* world_;
    int qualityLevel_ = 1;
    bool qualityFixed_ = false;
    bool debugLines_ = false;
    int targetFrameRate_ = 60;
    std::optional<SystemLanguage> language_;
    std::optional<std::int64_t> utcSeconds_;
    std::optional<int> localYear_;
};

}  // namespace platform
