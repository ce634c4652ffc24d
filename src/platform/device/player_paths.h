#pragma once
// Where player data lives: the XDG data, pictures and cache directories.
#include <string>
#include <string_view>

namespace platform {

/// The player-data folders of this user, each already ending in the game's own sub-folder.
struct PlayerPaths {
    std::string dataDir;      ///< preferences and analytics: $XDG_DATA_HOME/dovrel
    std::string picturesDir;  ///< saved photos: $XDG_PICTURES_DIR/Dovrel
    std::string cacheDir;     ///< downloads: $XDG_CACHE_HOME/dovrel
};

/// Reads the XDG environment (and ~/.config/user-dirs.dirs for the pictures folder), falling back
/// to ~/.local/share, ~/Pictures and ~/.cache. A non-empty dataDirOverride holds everything instead:
/// data in it, photos in its "Pictures/Dovrel" and downloads in its "cache".
PlayerPaths ResolvePlayerPaths(std::string_view dataDirOverride = {});

/// The value of XDG_PICTURES_DIR in a user-dirs.dirs text ("$HOME/..." expanded with home), or
/// an empty text when the file does not set it.
std::string PicturesDirFromUserDirs(std::string_view userDirsText, std::string_view home);

}  // namespace platform
