#pragma once
// The preference store: small persistent settings by key (64-bit integers and texts).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

/// Persistent key-value settings kept in one JSON file. Keys are any text (downloaded text
/// included); they only ever index the store and never become paths or commands. Text that is not
/// valid UTF-8 is stored with the bad bytes replaced (U+FFFD), in memory and on disk alike, so a
/// key reads back the same after a restart.
class PreferenceStore {
public:
    /// Opens the store kept in filePath. A missing file (the first run) gives an empty store and
    /// one info line. Anything that is not a preference file (broken content, not a regular file,
    /// larger than kMaxPreferenceBytes) gives an empty store too, is renamed aside (".corrupt",
    /// ".corrupt.1" ... at most kKeptCorruptCopies names; when all are taken the oldest copy is
    /// dropped and the warning says so) and logs one warning. A file that exists but cannot be read
    /// (no permission) gives an empty store and is never saved over.
    explicit PreferenceStore(std::string filePath);

    /// The integer stored under key, or fallback when the key is absent or holds a text.
    std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const;
    /// The text stored under key, or fallback when the key is absent or holds an integer.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    /// Stores an integer; replaces whatever the key held.
    void SetInt(std::string_view key, std::int64_t value);
    /// Stores a text; replaces whatever the key held.
    void SetString(std::string_view key, std::string_view value);
    /// True when the key holds a value of either kind.
    bool HasKey(std::string_view key) const;
    /// Removes the key; no-op when absent.
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// Writes the store to its file atomically (temporary file, flush, rename): a crash at any
    /// point leaves either the old file or the new one. Returns false, with a warning, on failure,
    /// and always when the file could not be read at load.
    bool Save();
    /// True when values changed since the last load or save.
    bool Dirty() const { return dirty_; }
    /// The file this store reads and writes.
    const std::string& FilePath() const { return filePath_; }
    /// Where a corrupt file was moved at load, or empty.
    const std::string& CorruptCopyPath() const { return corruptCopyPath_; }

private:
    using Value = std::variant<std::int64_t, std::string>;
    void Load();

    std::string filePath_;
    std::string corruptCopyPath_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool saveBlocked_ = false;
};

/// The largest preference file read: anything larger is no preference file.
inline constexpr std::size_t kMaxPreferenceBytes = 1 << 20;
/// Names kept for copies of corrupt preference files.
inline constexpr int kKeptCorruptCopies = 8;

/// Text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace platform
