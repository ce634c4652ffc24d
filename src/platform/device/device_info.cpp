/*
 * Answers questions about the device and passes a few settings on to the world that owns them.
 * Screen size, time scale and quitting go straight through the World pointer, while memory,
 * language and time come from the operating system. An override held in an optional wins over the
 * system value, and LocalYear builds on UtcSeconds, so fixing the clock also moves the year. The
 * quality level is stored here and pushed to the render service when the world has one.
 */
#include "platform/device/device_info.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "platform/render/render_service.h"
#include "platform/scene/world.h"

#ifndef DOVREL_VERSION
#define DOVREL_VERSION "0.0.0"
#endif

namespace platform {

// Cuts the name at the first separator and compares the lower-cased rest: "pt_BR.UTF-8" becomes
// "pt" and gives Portuguese, while "C.UTF-8" becomes "c" and gives Unknown. Without a separator
// the whole text is the code.
SystemLanguage LanguageFromLocale(std::string_view locale) {
    const auto end = locale.find_first_of("_.@-");
    std::string code(locale.substr(0, end));
    // Lower-cases ASCII letters by hand, so the result does not depend on the C locale in force.
    std::transform(code.begin(), code.end(), code.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    if (code.empty() || code == "c" || code == "posix") return SystemLanguage::Unknown;
    struct Entry {
        std::string_view code;
        SystemLanguage language;
    };
    static constexpr Entry kCodes[] = {
        {"en", SystemLanguage::English}, {"es", SystemLanguage::Spanish},   {"ca", SystemLanguage::Catalan},
        {"eu", SystemLanguage::Basque},  {"pt", SystemLanguage::Portuguese}, {"fr", SystemLanguage::French},
        {"it", SystemLanguage::Italian}, {"de", SystemLanguage::German},    {"sv", SystemLanguage::Swedish},
        {"ru", SystemLanguage::Russian}, {"ko", SystemLanguage::Korean},    {"ja", SystemLanguage::Japanese},
        {"zh", SystemLanguage::Chinese}, {"nl", SystemLanguage::Dutch},     {"pl", SystemLanguage::Polish},
    };
    for (const Entry& entry : kCodes) {
        if (entry.code == code) return entry.language;
    }
    return SystemLanguage::Other;
}

std::string_view ApplicationVersion() { return DOVREL_VERSION; }

int DeviceInfo::ScreenWidth() const { return world_->Settings().screenWidth; }
int DeviceInfo::ScreenHeight() const { return world_->Settings().screenHeight; }

int DeviceInfo::SystemMemoryMb() const {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    // sysconf answers -1 when it cannot tell, which becomes 0 here.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Multiplies in 64 bits before dividing: 2097152 pages of 4096 bytes give 8192.
    return static_cast<int>(static_cast<std::int64_t>(pages) * pageSize / (1024 * 1024));
}

std::string_view DeviceInfo::QualityLevelName(int level) {
    return level <= 0 ? std::string_view("Low") : std::string_view("High");
}

void DeviceInfo::SetQualityLevel(int level) {
    if (qualityFixed_) return;
    qualityLevel_ = std::clamp(level, 0, kQualityLevelCount - 1);
    // The renderer draws at this level: there is one quality setting, and it is this one.
    if (RenderService* render = world_->Service<RenderService>()) render->SetQualityLevel(qualityLevel_);
}

void DeviceInfo::FixQualityLevel(int level) {
    // Lifts an earlier fix first; otherwise SetQualityLevel would return at once and a second call
    // could not change the level.
    qualityFixed_ = false;
    SetQualityLevel(level);
    qualityFixed_ = true;
}

float DeviceInfo::TimeScale() const { return world_->Time().timeScale; }
void DeviceInfo::SetTimeScale(float scale) { world_->SetTimeScale(scale); }

SystemLanguage DeviceInfo::Language() const {
    if (language_) return *language_;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset, but LC_ALL=C ends the search with Unknown even if
        // LANG names a language.
        if (value != nullptr && value[0] != '\0') return LanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

std::int64_t DeviceInfo::UtcSeconds() const {
    if (utcSeconds_) return *utcSeconds_;
    return static_cast<std::int64_t>(std::time(nullptr));
}

int DeviceInfo::LocalYear() const {
    if (localYear_) return *localYear_;
    const std::time_t now = static_cast<std::time_t>(UtcSeconds());
    std::tm local{};
    // A time the C library cannot convert gives 1970; otherwise tm_year counts from 1900, so 126
    // means 2026.
    if (localtime_r(&now, &local) == nullptr) return 1970;
    return local.tm_year + 1900;
}

void DeviceInfo::Quit() { world_->RequestQuit(); }

}  // namespace platform
