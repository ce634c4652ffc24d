#pragma once
// Assets by path: a typed handle (Asset<T>) and the database that loads and caches them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/data/read_context.h"

namespace platform {

/// A loaded asset, named by its path relative to the assets folder. Empty when the data named
/// nothing or the asset could not be loaded. Copies share the one loaded instance, which lives as
/// long as any handle or the database holds it.
template <class T>
class Asset {
public:
    Asset() = default;
    Asset(std::string path, std::shared_ptr<T> value) : path_(std::move(path)), value_(std::move(value)) {}

    bool Valid() const { return value_ != nullptr; }
    explicit operator bool() const { return Valid(); }
    /// The asset, or nullptr when empty.
    T* Get() const { return value_.get(); }
    T* operator->() const { return value_.get(); }
    T& operator*() const { return *value_; }
    /// The loaded instance's ownership, for holders that must keep it alive past this handle.
    const std::shared_ptr<T>& Shared() const { return value_; }
    /// The path it was loaded from ("sounds/pop.wav"); empty for an empty handle.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::shared_ptr<T> value_;
};

/// The bytes of an asset file handed to a loader.
struct AssetFile {
    std::string path;      ///< relative to the assets folder, normalised ("sounds/pop.wav")
    std::string fullPath;  ///< the file on disk, for libraries that open files themselves
    std::string bytes;     ///< the whole file
};

/// Loads, caches and hands out assets by path relative to the assets folder. Each asset kind has a
/// loader; services register theirs (audio clips, textures, controllers ...). Data assets (records
/// with a static Describe) and object templates load from JSON without a registered loader.
/// A path that leaves the assets folder ("../x", "/etc/x") is refused with a data issue.
class AssetDatabase {
public:
    /// Builds an asset of kind T from its file; returns nullptr (after adding issues) on failure.
    template <class T>
    using Loader = std::function<std::unique_ptr<T>(const AssetFile& file, ReadContext& context)>;

    /// A database over the folder root ("" means the built-in assets folder).
    explicit AssetDatabase(std::string root = {});

    /// The folder assets are read from.
    const std::string& Root() const { return root_; }

    /// Installs the loader of asset kind T, replacing any earlier one.
    template <class T>
    void RegisterLoader(Loader<T> loader) {
        loaders_[std::type_index(typeid(T))] = [loader = std::move(loader)](const AssetFile& file,
                                                                         ReadContext& context) -> std::shared_ptr<void> {
            std::unique_ptr<T> made = loader(file, context);
            return std::shared_ptr<T>(std::move(made));
        };
    }
    /// True when kind T has a registered loader.
    template <class T>
    bool HasLoader() const {
        return loaders_.count(std::type_index(typeid(T))) != 0;
    }

    /// The asset of kind T at path, loaded on first use and cached. Issues (refused path, missing
    /// file, no loader, bad content) go to context; the handle is empty then.
    template <class T>
    Asset<T> Load(std::string_view path, ReadContext& context);
    /// Load with a private issue list that is logged as warnings.
    template <class T>
    Asset<T> Load(std::string_view path);

    /// Normalises a path relative to the assets folder: "a/./b" -> "a/b". Returns false for an
    /// empty path, an absolute one, one with "..", a backslash or a NUL.
    static bool NormalisePath(std::string_view path, std::string& out);
    /// Reads the file at a relative path into bytes; false (with an issue) when refused or unreadable.
    bool ReadFile(std::string_view path, AssetFile& file, ReadContext& context) const;
    /// Drops every cached asset (handles keep theirs alive).
    void Clear() { cache_.clear(); }

    /// Loader of kind T when none is registered: JSON records and templates (see asset.cpp helpers).
    using ErasedLoader = std::function<std::shared_ptr<void>(const AssetFile&, ReadContext&)>;

private:
    std::shared_ptr<void> LoadErased(std::type_index type, std::string_view typeText, std::string_view path,
                                     ReadContext& context, const ErasedLoader* fallback);
    template <class T>
    static const ErasedLoader* FallbackLoader();

    std::string root_;
    std::unordered_map<std::type_index, ErasedLoader> loaders_;
    struct CacheKey {
        std::type_index type;
        std::string path;
        bool operator==(const CacheKey&) const = default;
    };
    struct CacheHash {
        std::size_t operator()(const CacheKey& key) const {
            return key.type.hash_code() ^ (std::hash<std::string>()(key.path) * 31u);
        }
    };
    std::unordered_map<CacheKey, std::shared_ptr<void>, CacheHash> cache_;
    std::vector<CacheKey> loading_;  // assets being loaded, so one that refers to itself stops
};

}  // namespace platform
