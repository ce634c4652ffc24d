/*
 * Builds an ordered list of folders that could hold the game's data and picks the first one with a
 * scenes.json. The list is made without touching the disk; only the check of each candidate does
 * that.
 */
#include "asset_paths.h"

#include <filesystem>
#include <system_error>

namespace dovrel {

std::vector<std::string> AssetCandidates(const AssetSearch& search) {
    if (!search.overrideDir.empty()) return {search.overrideDir};
    std::vector<std::string> candidates;
    if (!search.executableDir.empty()) {
        const std::filesystem::path exe(search.executableDir);
        candidates.push_back((exe / "assets").string());
        // With the executable in "/usr/bin" this gives "/usr/share/dovrel".
        candidates.push_back((exe.parent_path() / "share" / "dovrel").lexically_normal().string());
    }
    const std::string_view dirs = search.xdgDataDirs.empty()
                                      ? std::string_view("/usr/local/share:/usr/share")
                                      : std::string_view(search.xdgDataDirs);
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string_view::npos) end = dirs.size();
        const std::string_view dir = dirs.substr(start, end - start);
        // Steps past the colon; after the last entry start becomes size + 1, which ends the loop.
        start = end + 1;
        if (dir.empty() || dir.front() != '/') continue;
        const std::string candidate =
            (std::filesystem::path(dir) / "dovrel").lexically_normal().string();
        // An executable in "/usr/bin" has already added "/usr/share/dovrel", which the default XDG
        // list names again; the earlier position is kept.
        bool seen = false;
        for (const std::string& c : candidates) seen = seen || c == candidate;
        if (!seen) candidates.push_back(candidate);
    }
    return candidates;
}

bool IsAssetsDir(const std::string& dir) {
    std::error_code ec;
    // The error_code overload makes an unreadable path count as false instead of throwing.
    return std::filesystem::is_regular_file(std::filesystem::path(dir) / "scenes.json", ec);
}

std::string FindAssetsDir(const AssetSearch& search, std::vector<std::string>* tried) {
    const std::vector<std::string> candidates = AssetCandidates(search);
    for (const std::string& dir : candidates) {
        if (IsAssetsDir(dir)) return dir;
    }
    if (tried != nullptr) *tried = candidates;
    return {};
}

std::string ExecutableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

}  // namespace dovrel
