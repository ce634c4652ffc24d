/*
 * Resolves the player's data, pictures and cache folders under controlled environment variables.
 * An override wins over everything, then the XDG variables, then defaults below HOME, with the
 * pictures folder also looked up in user-dirs.dirs. The environment belongs to the whole process,
 * so each test that changes it does so through a ScopedEnv.
 */
#include "platform/device/player_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "device/temp_dir.h"

namespace platform {
namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
public:
    void Set(const char* name, const char* value) {
        // Only the first Set of a name records the old value, so setting it again still restores
        // the original. The value is copied because setenv may invalidate the pointer from getenv;
        // nullopt marks a variable that was not set, which differs from an empty one.
        if (saved_.count(name) == 0) {
            const char* old = std::getenv(name);
            saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(PlayerPathsTest, XdgVariablesChooseTheFolders) {
    ScopedEnv env;
    env.Set("HOME", "/home/kid");
    env.Set("XDG_DATA_HOME", "/data");
    env.Set("XDG_PICTURES_DIR", "/photos");
    env.Set("XDG_CACHE_HOME", "/cache");
    const PlayerPaths paths = ResolvePlayerPaths();
    EXPECT_EQ(paths.dataDir, "/data/dovrel");
    EXPECT_EQ(paths.picturesDir, "/photos/Dovrel");
    EXPECT_EQ(paths.cacheDir, "/cache/dovrel");
    const PlayerPaths all = ResolvePlayerPaths("/override");
    EXPECT_EQ(all.dataDir, "/override");
    EXPECT_EQ(all.picturesDir, "/override/Pictures/Dovrel");
    EXPECT_EQ(all.cacheDir, "/override/cache");
}

TEST(PlayerPathsTest, WithoutVariablesTheHomeFoldersAndUserDirsAreUsed) {
    device_test::TempDir home;
    // Declared after home, so the variables are restored before the folder they point to is
    // removed.
    ScopedEnv env;
    env.Set("HOME", home.Path().c_str());
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("XDG_PICTURES_DIR", nullptr);
    env.Set("XDG_CACHE_HOME", "relative/is/ignored");
    // With this unset, user-dirs.dirs is looked for below the temporary HOME, not in the real
    // user's configuration.
    env.Set("XDG_CONFIG_HOME", nullptr);
    PlayerPaths paths = ResolvePlayerPaths();
    EXPECT_EQ(paths.dataDir, home.Path() + "/.local/share/dovrel");
    EXPECT_EQ(paths.picturesDir, home.Path() + "/Pictures/Dovrel");
    EXPECT_EQ(paths.cacheDir, home.Path() + "/.cache/dovrel");

    device_test::WriteText(home / ".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // The file appeared after the first call, so the paths must be worked out afresh each time.
    EXPECT_EQ(ResolvePlayerPaths().picturesDir, home.Path() + "/Bilder/Dovrel");
}

TEST(PlayerPathsTest, UserDirsLinesAreReadLikeTheShellWould) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The last of several assignments wins, and an empty answer means that no usable absolute,
    // quoted path was found.
    const Case cases[] = {
        {"# comment\nXDG_PICTURES_DIR=\"$HOME/Fotos\"\n", "/h/Fotos"},
        {"XDG_PICTURES_DIR=\"/mnt/pics\"", "/mnt/pics"},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/h/B"},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        {"XDG_PICTURES_DIR=relative\n", ""},
        {"XDG_PICTURES_DIR=\"unterminated\n", ""},
        {"XDG_PICTURES_DIR=\"relative/path\"\n", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PicturesDirFromUserDirs(c.text, "/h"), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace platform
