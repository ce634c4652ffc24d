/*
 * Keeps integer and string settings in a map and stores them in a JSON file under a "values"
 * object. The constructor loads the file once; getters and setters then work on the map alone, and
 * changes reach the disk when Save runs. Load tells apart a missing file, an unreadable one, which
 * blocks saving, and one with unusable content, which is moved aside. Setters and effective
 * deletes mark the store dirty, and a successful Save clears the mark.
 */
#include "platform/device/preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/scene/log.h"

namespace platform {
namespace {

using nlohmann::json;

// The length of the valid UTF-8 sequence at text[i], or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    // Goes through unsigned char because a signed char would turn bytes from 0x80 up negative and
    // upset the masks and shifts.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    // The lead byte's high bits give the length and its low bits start the code point. For E2 82
    // AC the code goes from 0x2 to 0x82 to 0x20AC, the euro sign.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop, so a sequence cut off by the end of the text is not read past it.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length, the smallest code point that needs that many bytes. It rejects overlong
    // forms: C0 80 decodes to 0, below the 0x80 required for two bytes. Surrogates and codes above
    // 0x10FFFF are refused as well.
    static constexpr std::uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

enum class FileRead { Ok, Missing, Unreadable, NotAFile, TooLarge };

// Reads a preference file: a regular file of at most kMaxPreferenceBytes. O_NONBLOCK keeps a FIFO
// from holding up the start; a device, a folder or a FIFO is no preference file.
FileRead ReadPreferenceFile(const std::string& path, std::string& out, int& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        // ENOTDIR: a part of the path is a file, so there is no preference file there either.
        return error == ENOENT || error == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
    }
    // Examines the open descriptor rather than the path, so the checks apply to the very file that
    // is read.
    struct stat info {};
    FileRead result = FileRead::Ok;
    if (::fstat(fd, &info) != 0) {
        error = errno;
        result = FileRead::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        result = FileRead::NotAFile;
    } else if (info.st_size > static_cast<off_t>(kMaxPreferenceBytes)) {
        result = FileRead::TooLarge;
    }
    char buffer[8192];
    while (result == FileRead::Ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            result = FileRead::Unreadable;
        } else if (n == 0) {
            break;
        } else if (out.size() + static_cast<std::size_t>(n) > kMaxPreferenceBytes) {
            result = FileRead::TooLarge;  // it grew while being read
        } else {
            out.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return result;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    // Continues after short writes; on false, errno still holds the reason, which Save reports.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string CorruptName(const std::string& path, int n) {
    return n == 0 ? path + ".corrupt" : path + ".corrupt." + std::to_string(n);
}

// A name beside path for a copy of a corrupt file: the first free one of kKeptCorruptCopies. When
// all are taken the oldest copy is removed for it, and dropped names it.
std::string CorruptCopyName(const std::string& path, std::string& dropped) {
    int oldest = 0;
    // Starts at the largest pair so that the first copy examined replaces it. Seconds compare
    // before nanoseconds, and equal times keep the lower number.
    std::pair<std::int64_t, std::int64_t> oldestTime{INT64_MAX, INT64_MAX};
    for (int n = 0; n < kKeptCorruptCopies; ++n) {
        const std::string candidate = CorruptName(path, n);
        // lstat: a kept copy may be a symlink (to a device, say); its own time counts.
        struct stat info {};
        // A failed lstat is taken as a free name, so a gap left by a deleted copy is filled before
        // anything is removed.
        if (::lstat(candidate.c_str(), &info) != 0) return candidate;
        const std::pair<std::int64_t, std::int64_t> when{info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
        if (when < oldestTime) {
            oldestTime = when;
            oldest = n;
        }
    }
    dropped = CorruptName(path, oldest);
    std::error_code ec;
    std::filesystem::remove_all(dropped, ec);
    return dropped;
}

}  // namespace

// Makes text valid for JSON by replacing bad bytes. Since getters and setters both pass keys
// through it, a key with bad bytes still finds its own value, but keys that differ just in such
// bytes share one entry.
std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            // These bytes are U+FFFD, the replacement character. Advancing a single byte keeps
            // what follows: 'a', 0xFF, 'b' keeps both letters around one replacement.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

PreferenceStore::PreferenceStore(std::string filePath) : filePath_(std::move(filePath)) { Load(); }

void PreferenceStore::Load() {
    std::string text;
    int error = 0;
    const FileRead read = ReadPreferenceFile(filePath_, text, error);
    if (read == FileRead::Missing) {
        // The first run of every player: expected, so not a warning.
        Log::Info("Preferences: no file at " + filePath_ + " yet; starting with defaults");
        return;
    }
    if (read == FileRead::Unreadable) {
        // It is there but could not be read (permissions, say): it may hold the player's settings,
        // so it is never saved over.
        saveBlocked_ = true;
        Log::Warning("Preferences: cannot read " + filePath_ + " (" + std::strerror(error) +
                     "); starting with defaults, and the file is left as it is (nothing is saved over it)");
        return;
    }
    // The third argument turns exceptions off, so bad JSON yields a discarded value. Files that
    // are not regular or are too large become a JSON null and take the same path as corrupt text
    // below.
    const json document = read == FileRead::Ok ? json::parse(text, nullptr, false, false) : json(nullptr);
    const json* values = nullptr;
    if (!document.is_discarded() && document.is_object()) {
        const auto it = document.find("values");
        // Points into document, which therefore has to outlive the loop at the end.
        if (it != document.end() && it->is_object()) values = &*it;
    }
    if (values == nullptr) {
        std::string dropped;
        corruptCopyPath_ = CorruptCopyName(filePath_, dropped);
        std::error_code ec;
        // The move frees the original name, so a later Save writes a new file beside the kept
        // copy. If it fails, the path is cleared so that it does not name a copy that does not
        // exist.
        std::filesystem::rename(filePath_, corruptCopyPath_, ec);
        if (ec) corruptCopyPath_.clear();
        const char* what = read == FileRead::NotAFile   ? " is not a regular file"
                           : read == FileRead::TooLarge ? " is larger than a preference file can be"
                                                        : " is not a preference file";
        Log::Warning("Preferences: " + filePath_ + what + "; starting with defaults" +
                     (corruptCopyPath_.empty() ? std::string(" (could not move it aside)")
                                               : "; the old file is kept as " + corruptCopyPath_) +
                     (dropped.empty() || corruptCopyPath_.empty()
                          ? std::string()
                          : " (every kept name was taken: the oldest copy, " + dropped + ", was dropped for it)"));
        return;
    }
    // Fills the map directly rather than through the setters, so loading does not mark the store
    // dirty. Booleans, fractions, nulls and nested values are skipped, and the next Save writes
    // the file without them.
    for (const auto& [key, value] : values->items()) {
        if (value.is_number_integer()) {
            // Unsigned values above the int64 range are not ours; skip them rather than wrap.
            if (value.is_number_unsigned() &&
                value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
                continue;
            }
            values_[key] = value.get<std::int64_t>();
        } else if (value.is_string()) {
            values_[key] = value.get<std::string>();
        }
    }
}

std::int64_t PreferenceStore::GetInt(std::string_view key, std::int64_t fallback) const {
    const auto it = values_.find(ValidUtf8(key));
    if (it == values_.end()) return fallback;
    const auto* value = std::get_if<std::int64_t>(&it->second);
    // A key that holds a string yields the fallback here, just like an absent key; no conversion
    // is tried.
    return value != nullptr ? *value : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(ValidUtf8(key));
    if (it == values_.end()) return std::string(fallback);
    const auto* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(fallback);
}

void PreferenceStore::SetInt(std::string_view key, std::int64_t value) {
    values_[ValidUtf8(key)] = value;
    // Set even when the new value equals the old one.
    dirty_ = true;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_[ValidUtf8(key)] = ValidUtf8(value);
    dirty_ = true;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(ValidUtf8(key)) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(ValidUtf8(key));
    // Deleting an absent key leaves the store clean, so it causes no write at shutdown.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

// Replaces the file in one step: the text goes to a temporary file beside it, is synced, and is
// then renamed over the old one. A failure before the rename leaves the old file in place and the
// store dirty, so a later call can try again.
bool PreferenceStore::Save() {
    if (saveBlocked_) {
        Log::WarningOnce("Preferences.blocked", "Preferences: not saved, " + filePath_ +
                                                     " could not be read and is left as it is");
        return false;
    }
    json values = json::object();
    for (const auto& [key, value] : values_) {
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            values[key] = *number;
        } else {
            values[key] = std::get<std::string>(value);
        }
    }
    json document = json::object();
    document["values"] = std::move(values);
    // The replace handler makes dump substitute invalid UTF-8 instead of throwing.
    const std::string bytes = document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

    const std::filesystem::path target(filePath_);
    std::error_code ec;
    // The error code is not examined here; if the folder is still absent, the open below fails and
    // reports it.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temporary = filePath_ + ".tmp";
    const auto fail = [&](const char* step) {
        Log::Warning("Preferences: could not save " + filePath_ + " (" + step + ": " +
                     std::strerror(errno) + "); the previous file is unchanged");
        return false;
    };
    // Mode 0600 keeps a newly created file private to the user, and O_TRUNC clears leftovers of an
    // interrupted save.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("open");
    // The sync has to come before the rename, or a crash could leave the final name on incomplete
    // data.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        // close and unlink may change errno, so it is put back before fail turns it into text.
        const int saved = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        errno = saved;
        return fail("write");
    }
    if (::close(fd) != 0) {
        ::unlink(temporary.c_str());
        return fail("close");
    }
    if (::rename(temporary.c_str(), filePath_.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        return fail("rename");
    }
    // Make the rename itself durable.
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    // Syncing the folder is best effort: the new file is already in place, so a failure here does
    // not fail the save.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    dirty_ = false;
    return true;
}

}  // namespace platform
