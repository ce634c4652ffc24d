/*
 * Works out the folders for player data, photos and cached downloads. An override puts all three
 * under one folder and skips the environment. Otherwise each folder comes from its own XDG
 * variable, with a default under the home folder; the pictures folder also consults user-dirs.dirs
 * between those two steps. Helpers report an unset variable or a missing file as an empty string,
 * which is what moves the search to the next source.
 */
#include "platform/device/player_paths.h"

#include <cstdlib>
#include <sstream>

namespace platform {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// XDG says relative paths in these variables are invalid and must be ignored.
std::string AbsoluteEnv(const char* name) {
    std::string value = Env(name);
    return !value.empty() && value.front() == '/' ? value : std::string();
}

std::string Home() {
    std::string home = AbsoluteEnv("HOME");
    // Without an absolute HOME the defaults are built under /tmp, so the paths stay absolute.
    return home.empty() ? std::string("/tmp") : home;
}

std::string ReadTextFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return {};
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    // Stops collecting once 65536 bytes are held, so a huge file cannot fill memory.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() < 65536) {
        text.append(buffer, n);
    }
    std::fclose(file);
    return text;
}

}  // namespace

std::string PicturesDirFromUserDirs(std::string_view userDirsText, std::string_view home) {
    std::istringstream lines{std::string(userDirsText)};
    std::string line;
    std::string found;
    constexpr std::string_view key = "XDG_PICTURES_DIR=";
    while (std::getline(lines, line)) {
        std::string_view view(line);
        while (!view.empty() && (view.front() == ' ' || view.front() == '\t')) view.remove_prefix(1);
        // Commented-out assignments start with '#' and fail this test too.
        if (view.substr(0, key.size()) != key) continue;
        view.remove_prefix(key.size());
        // Only double-quoted values are accepted; text after the closing quote is ignored.
        if (view.size() < 2 || view.front() != '"') continue;
        const auto close = view.find('"', 1);
        if (close == std::string_view::npos) continue;
        std::string_view value = view.substr(1, close - 1);
        std::string path;
        if (value.substr(0, 5) == "$HOME") {
            // With home "/home/u", the value "$HOME/Photos" becomes "/home/u/Photos".
            path = std::string(home) + std::string(value.substr(5));
        } else if (!value.empty() && value.front() == '/') {
            path = std::string(value);
        } else {
            // A relative or empty value is skipped and leaves an earlier valid assignment in
            // place.
            continue;
        }
        found = path;  // the last assignment wins, as in a shell
    }
    return found;
}

PlayerPaths ResolvePlayerPaths(std::string_view dataDirOverride) {
    const std::string home = Home();
    PlayerPaths paths;

    // The override is used as given, without the absolute-path test applied to the variables.
    if (!dataDirOverride.empty()) {
        // One folder for all player data (tests, portable runs): photos and downloads go inside it.
        paths.dataDir = std::string(dataDirOverride);
        paths.picturesDir = paths.dataDir + "/Pictures/Dovrel";
        paths.cacheDir = paths.dataDir + "/cache";
        return paths;
    }
    {
        std::string data = AbsoluteEnv("XDG_DATA_HOME");
        paths.dataDir = (data.empty() ? home + "/.local/share" : data) + "/dovrel";
    }

    std::string pictures = AbsoluteEnv("XDG_PICTURES_DIR");
    if (pictures.empty()) {
        std::string config = AbsoluteEnv("XDG_CONFIG_HOME");
        if (config.empty()) config = home + "/.config";
        // A missing user-dirs.dirs reads as empty text, which yields no folder and leads to the
        // default below.
        pictures = PicturesDirFromUserDirs(ReadTextFile(config + "/user-dirs.dirs"), home);
    }
    if (pictures.empty()) pictures = home + "/Pictures";
    paths.picturesDir = pictures + "/Dovrel";

    std::string cache = AbsoluteEnv("XDG_CACHE_HOME");
    paths.cacheDir = (cache.empty() ? home + "/.cache" : cache) + "/dovrel";
    return paths;
}

}  // namespace platform
