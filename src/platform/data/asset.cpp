/*
 * Turns a relative asset path into a shared, cached object. A load normalises the path, looks in
 * the cache by type and path, picks a loader, reads the file and runs the loader, whose own loads
 * can come back through the same database. Failures become issues in the caller's context and a
 * null result; they are not cached, so a later request tries again.
 */
#include "platform/data/asset.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {

#ifndef DOVREL_ASSETS_DIR
#define DOVREL_ASSETS_DIR "assets"
#endif

AssetDatabase::AssetDatabase(std::string root) : root_(root.empty() ? std::string(DOVREL_ASSETS_DIR) : std::move(root)) {}

// Rebuilds the path from its parts, dropping empty and "." ones, so "a//./b" and "a/b" share one
// cache entry. After a refusal out may hold the parts accepted so far.
bool AssetDatabase::NormalisePath(std::string_view path, std::string& out) {
    out.clear();
    if (path.empty() || path.front() == '/') return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") return false;
        // A colon could name a Windows drive, and a NUL would cut the path short once it is passed
        // on as a C string.
        if (part.find('\\') != std::string_view::npos || part.find('\0') != std::string_view::npos ||
            part.find(':') != std::string_view::npos) {
            return false;
        }
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        start = end + 1;
    }
    return !out.empty();
}

bool AssetDatabase::ReadFile(std::string_view path, AssetFile& file, ReadContext& context) const {
    if (!NormalisePath(path, file.path)) {
        context.Issue("asset path \"" + std::string(path) + "\" is refused: it must stay inside the assets folder",
                      "none");
        return false;
    }
    file.fullPath = root_ + "/" + file.path;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file.fullPath, error)) {
        context.Issue("asset \"" + file.path + "\" does not exist", "none");
        return false;
    }
    std::FILE* handle = std::fopen(file.fullPath.c_str(), "rb");
    if (handle == nullptr) {
        context.Issue("asset \"" + file.path + "\" cannot be opened", "none");
        return false;
    }
    file.bytes.clear();
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, handle)) > 0) file.bytes.append(buffer, got);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart,
    // and it must be asked before the handle is closed.
    const bool failed = std::ferror(handle) != 0;
    std::fclose(handle);
    if (failed) {
        context.Issue("asset \"" + file.path + "\" cannot be read", "none");
        return false;
    }
    return true;
}

std::shared_ptr<void> AssetDatabase::LoadErased(std::type_index type, std::string_view typeText, std::string_view path,
                                                ReadContext& context, const ErasedLoader* fallback) {
    std::string normalised;
    if (!NormalisePath(path, normalised)) {
        context.Issue("asset path \"" + std::string(path) + "\" is refused: it must stay inside the assets folder",
                      "none");
        return nullptr;
    }
    const CacheKey key{type, normalised};
    if (const auto it = cache_.find(key); it != cache_.end()) return it->second;

    const ErasedLoader* loader = fallback;
    // A registered loader wins over the fallback.
    if (const auto it = loaders_.find(type); it != loaders_.end()) loader = &it->second;
    if (loader == nullptr) {
        context.Issue("no loader for " + std::string(typeText) + " (\"" + normalised + "\")", "none");
        return nullptr;
    }
    // The stack holds every load in progress, so a longer loop is caught too: A loads B, B asks
    // for A, and A is still listed.
    for (const CacheKey& loading : loading_) {
        if (loading == key) {
            context.Issue(std::string(typeText) + " \"" + normalised + "\" refers to itself", "none");
            return nullptr;
        }
    }
    AssetFile file;
    if (!ReadFile(normalised, file, context)) return nullptr;
    // The asset's own issues name the asset file, not the object that refers to it.
    ReadContext assetContext(context.Issues(), file.path);
    assetContext.SetAssets(this);
    assetContext.SetComponents(context.Components());
    loading_.push_back(key);
    std::shared_ptr<void> loaded = (*loader)(file, assetContext);
    loading_.pop_back();
    if (loaded == nullptr) {
        context.Issue(std::string(typeText) + " \"" + normalised + "\" could not be loaded", "none");
        return nullptr;
    }
    // Stored only after the loader succeeded.
    cache_.emplace(key, loaded);
    return loaded;
}

}  // namespace platform
