#pragma once
// Where the game's assets are: the way installed programs find their data.
#include <string>
#include <string_view>
#include <vector>

namespace dovrel {

/// What the assets search looks at.
struct AssetSearch {
    /// --assets DIR: the only place looked at when set.
    std::string overrideDir;
    /// The folder of the running executable (empty when unknown).
    std::string executableDir;
    /// $XDG_DATA_DIRS; empty means "/usr/local/share:/usr/share".
    std::string xdgDataDirs;
};

/// The folders looked at, in order: the override alone; otherwise "assets" beside the executable
/// (the build tree), the install prefix's "share/dovrel" next to the executable's "bin", then
/// "dovrel" in each of the XDG data folders (relative entries are skipped, as XDG says).
std::vector<std::string> AssetCandidates(const AssetSearch& search);

/// True when dir holds an assets folder (its scene list, scenes.json, is a regular file).
bool IsAssetsDir(const std::string& dir);

/// The first candidate that is an assets folder; empty (with tried listing the candidates) when
/// none is.
std::string FindAssetsDir(const AssetSearch& search, std::vector<std::string>* tried = nullptr);

/// The folder of the running executable, from /proc/self/exe; empty when it cannot be read.
std::string ExecutableDir();

}  // namespace dovrel
