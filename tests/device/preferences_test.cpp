/*
 * Drives PreferenceStore through real files: the constructor loads, setters change memory, and
 * Save writes by way of a temporary file that is renamed into place. Most checks open a second
 * store on the same path, because only that shows what reached the disk. Damaged or unsuitable
 * files are set aside under a name from CorruptCopyPath, after which saving works again. A file
 * that exists but cannot be read is treated differently: it stays in place and Save refuses.
 */
#include "platform/device/preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "device/temp_dir.h"

namespace platform {
namespace {

using device_test::ReadText;
using device_test::TempDir;
using device_test::WriteText;

TEST(PreferenceStoreTest, ValuesSurviveASaveAndAReopen) {
    TempDir dir;
    // Neither folder exists yet, so Save has to create both.
    const std::string file = dir / "nested/folder/preferences.json";
    {
        PreferenceStore store(file);
        store.SetInt("ApplicationSessions", 3);
        // This value does not fit in 32 bits, and INT64_MIN below is the lowest a 64-bit integer
        // can hold; both must come back exactly, without a detour through a narrower or floating
        // type.
        store.SetInt("AdBundleLoaderLastDate", 1'766'400'000'123LL);
        store.SetInt("Negative", INT64_MIN);
        store.SetString("LanguagePreference", "Español ñ");
        store.SetString("Empty", "");
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.Dirty());
    }
    // The first store is gone by now, so these values can only come from the file.
    const PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("ApplicationSessions"), 3);
    EXPECT_EQ(reopened.GetInt("AdBundleLoaderLastDate"), 1'766'400'000'123LL);
    EXPECT_EQ(reopened.GetInt("Negative"), INT64_MIN);
    EXPECT_EQ(reopened.GetString("LanguagePreference"), "Español ñ");
    EXPECT_TRUE(reopened.HasKey("Empty"));
    // A stored empty string counts as present, so the fallback must not replace it.
    EXPECT_EQ(reopened.GetString("Empty", "fallback"), "");
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

TEST(PreferenceStoreTest, AMissingFileGivesAnEmptyStoreWithoutAWarning) {
    TempDir dir;
    // The capture must exist before the store, because loading and its warnings happen in the
    // constructor.
    device_test::LogCapture log;
    const PreferenceStore store(dir / "p.json");
    EXPECT_FALSE(store.HasKey("LanguagePreference"));
    EXPECT_EQ(store.GetString("LanguagePreference"), "");
    EXPECT_TRUE(log.warnings.empty());
    EXPECT_TRUE(store.CorruptCopyPath().empty());
}

TEST(PreferenceStoreTest, AbsentKeysAndKeysOfTheOtherKindGiveTheFallback) {
    TempDir dir;
    PreferenceStore store(dir / "p.json");
    store.SetInt("Count", 7);
    store.SetString("Name", "Ana");
    EXPECT_EQ(store.GetInt("Missing", 42), 42);
    EXPECT_EQ(store.GetString("Missing", "none"), "none");
    // Nothing is converted between kinds: the integer 7 is not handed out as the text "7".
    EXPECT_EQ(store.GetString("Count", "x"), "x");
    EXPECT_EQ(store.GetInt("Name", -1), -1);
    // Setting the other kind replaces the value.
    store.SetString("Count", "seven");
    EXPECT_EQ(store.GetInt("Count", -1), -1);
    EXPECT_EQ(store.GetString("Count"), "seven");
}

TEST(PreferenceStoreTest, DeletedKeysStayDeletedAfterASave) {
    TempDir dir;
    const std::string file = dir / "p.json";
    PreferenceStore store(file);
    store.SetInt("A", 1);
    store.SetInt("B", 2);
    store.DeleteKey("A");
    // Deleting a key that was never set must do no harm to the others or to the save.
    store.DeleteKey("NeverThere");
    ASSERT_TRUE(store.Save());
    const PreferenceStore reopened(file);
    EXPECT_FALSE(reopened.HasKey("A"));
    EXPECT_TRUE(reopened.HasKey("B"));

    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    // An emptied store must still be written; if Save skipped it, B would come back from the
    // earlier file.
    EXPECT_FALSE(PreferenceStore(file).HasKey("B"));
}

TEST(PreferenceStoreTest, KeysWithOddCharactersRoundTripAndStayApart) {
    TempDir dir;
    const std::string file = dir / "p.json";
    // The key with a zero byte is built with its length, 3 + 1 + 6 = 10, because a plain C string
    // would end after "nul". The empty string is a valid key too.
    const std::string keys[] = {
        "FullScreenAd_1.2.0_com.maker.app",
        "quote\" backslash\\ slash/ ../../etc/passwd",
        "new\nline\ttab",
        "{\"values\": {}}",
        "$(rm -rf ~); `echo`",
        "日本語キー",
        std::string("nul\0inside", 10),
        "",
    };
    {
        PreferenceStore store(file);
        std::int64_t n = 0;
        // The eight keys get the numbers 1 to 8, so two keys that were merged or cut short would
        // show up as a wrong number.
        for (const std::string& key : keys) store.SetInt(key, ++n);
        ASSERT_TRUE(store.Save());
    }
    const PreferenceStore reopened(file);
    std::int64_t n = 0;
    for (const std::string& key : keys) {
        EXPECT_EQ(reopened.GetInt(key, -1), ++n) << key;
    }
    // Nothing but the one file was written: keys never become paths.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(PreferenceStoreTest, InvalidUtf8IsReplacedTheSameWayBeforeAndAfterARestart) {
    TempDir dir;
    const std::string file = dir / "p.json";
    // C3 opens a two-byte sequence but is followed by a bracket, and FF never occurs in UTF-8, so
    // the key is broken in two ways.
    const std::string badKey = "bad\xC3(key\xFF";
    PreferenceStore store(file);
    // E2 82 is the start of a three-byte character whose last byte is missing. Each of the two
    // bytes becomes U+FFFD, which is EF BF BD in UTF-8.
    store.SetString(badKey, "v\xE2\x82");
    ASSERT_TRUE(store.Save());
    const PreferenceStore reopened(file);
    // The raw key has to find the entry in both stores, so a lookup must treat bad bytes the same
    // way as a set.
    EXPECT_EQ(store.GetString(badKey), reopened.GetString(badKey));
    EXPECT_EQ(reopened.GetString(badKey), "v\xEF\xBF\xBD\xEF\xBF\xBD");  // one mark per bad byte
}

TEST(PreferenceStoreTest, ACorruptFileGivesDefaultsAndIsKeptAside) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Two of these do not parse at all; the other two are valid JSON but lack an object under
    // "values".
    const Case cases[] = {
        {"torn", "{\"values\": {\"ApplicationSessions\": 3, \"Lang"},
        {"not json", "\x89PNG garbage"},
        {"wrong shape", "[1, 2, 3]"},
        {"values not an object", "{\"values\": 5}"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file = dir / "p.json";
        WriteText(file, c.text);
        device_test::LogCapture log;
        PreferenceStore store(file);
        // The reader gets one warning per damaged file, not one per missing value.
        EXPECT_EQ(log.warnings.size(), 1u) << c.name;
        EXPECT_FALSE(store.HasKey("ApplicationSessions")) << c.name;
        ASSERT_FALSE(store.CorruptCopyPath().empty()) << c.name;
        EXPECT_EQ(ReadText(store.CorruptCopyPath()), c.text) << c.name;
        // Saving writes a fresh file and leaves the kept copy alone.
        store.SetInt("ApplicationSessions", 1);
        ASSERT_TRUE(store.Save()) << c.name;
        EXPECT_EQ(PreferenceStore(file).GetInt("ApplicationSessions"), 1) << c.name;
        EXPECT_EQ(ReadText(store.CorruptCopyPath()), c.text) << c.name;
    }
}

TEST(PreferenceStoreTest, ASecondCorruptFileDoesNotOverwriteTheFirstKeptCopy) {
    TempDir dir;
    const std::string file = dir / "p.json";
    WriteText(file, "first broken");
    // Opening the store moves the broken file aside, so the next WriteText creates a new file and
    // does not touch the kept copy.
    const PreferenceStore first(file);
    WriteText(file, "second broken");
    const PreferenceStore second(file);
    ASSERT_NE(first.CorruptCopyPath(), second.CorruptCopyPath());
    EXPECT_EQ(ReadText(first.CorruptCopyPath()), "first broken");
    EXPECT_EQ(ReadText(second.CorruptCopyPath()), "second broken");
}

TEST(PreferenceStoreTest, ACrashBetweenWritingAndRenamingKeepsTheLastSavedValues) {
    TempDir dir;
    const std::string file = dir / "p.json";
    {
        PreferenceStore store(file);
        store.SetString("LastRateVersion", "1.0.0");
        ASSERT_TRUE(store.Save());
    }
    // What a crash leaves behind: a half-written temporary file beside the intact one.
    WriteText(file + ".tmp", "{\"values\": {\"LastRateVersion\": \"2.");

    PreferenceStore store(file);
    EXPECT_EQ(store.GetString("LastRateVersion"), "1.0.0");
    // The leftover temporary file is neither loaded nor taken for a corrupt preferences file.
    EXPECT_TRUE(store.CorruptCopyPath().empty());
    store.SetString("LastRateVersion", "2.0.0");
    // The stale file still occupies the temporary name, and Save has to get past it.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(file).GetString("LastRateVersion"), "2.0.0");
}

TEST(PreferenceStoreTest, AFailedSaveReportsFailureAndLeavesTheValuesInMemory) {
    TempDir dir;
    const std::string blocker = dir / "file-not-folder";
    WriteText(blocker, "x");
    // The parent of this path is a regular file, so the folder cannot be created, not even by
    // root.
    PreferenceStore store(blocker + "/p.json");
    store.SetInt("A", 5);
    EXPECT_FALSE(store.Save());
    // Staying dirty records that memory is ahead of the disk, so a later Save still has something
    // to write.
    EXPECT_TRUE(store.Dirty());
    EXPECT_EQ(store.GetInt("A"), 5);
}

TEST(PreferenceStoreTest, ValuesOfUnknownKindsInTheFileAreSkipped) {
    TempDir dir;
    const std::string file = dir / "p.json";
    // Huge is 2 to the 64th minus 1, above the largest signed 64-bit integer, so it is skipped
    // like the other kinds and not wrapped to -1.
    WriteText(file, R"({"values": {"Int": 4, "Float": 1.5, "Bool": true, "List": [1], "Huge": 18446744073709551615, "Text": "t"}})");
    const PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("Int"), 4);
    EXPECT_EQ(store.GetString("Text"), "t");
    for (const char* key : {"Float", "Bool", "List", "Huge"}) EXPECT_FALSE(store.HasKey(key)) << key;
    // Single odd values do not make the file corrupt; it stays where it is.
    EXPECT_TRUE(store.CorruptCopyPath().empty());
}

TEST(PreferenceStoreTest, WhatIsNoRegularFileOrTooLargeIsSetAsideWithoutHangingOrReadingIt) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*make)(const std::string& path);
    };
    // Reading /dev/zero never reaches an end, and an ordinary open of a FIFO for reading waits for
    // a writer. The last case is 2 x 1048576 = 2097152 bytes of spaces, too large although it is a
    // regular file.
    const Case cases[] = {
        {"a symlink to /dev/zero", [](const std::string& path) { ::symlink("/dev/zero", path.c_str()); }},
        {"a FIFO nobody writes to", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"two megabytes", [](const std::string& path) { WriteText(path, std::string(2u << 20, ' ')); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file = dir / "p.json";
        c.make(file);
        device_test::LogCapture log;
        PreferenceStore store(file);
        ASSERT_EQ(log.warnings.size(), 1u) << c.name;
        EXPECT_FALSE(store.CorruptCopyPath().empty()) << c.name;
        store.SetInt("A", 1);
        // The odd entry has been moved away, which frees the path for a regular file.
        ASSERT_TRUE(store.Save()) << c.name;
        EXPECT_EQ(PreferenceStore(file).GetInt("A"), 1) << c.name;
    }
}

TEST(PreferenceStoreTest, AFileThatExistsButCannotBeReadIsNeverSavedOver) {
    TempDir dir;
    const std::string loop = dir / "loop.json";
    ::symlink(loop.c_str(), loop.c_str());  // reading it fails (too many levels of links)
    // The link points to itself, so following it fails for root as well; the locked file joins the
    // list only when permissions have an effect.
    std::vector<std::string> unreadable{loop};
    const std::string locked = dir / "locked.json";
    if (::geteuid() != 0) {  // permissions do not stop root
        WriteText(locked, R"({"values": {"A": 7}})");
        ::chmod(locked.c_str(), 0);
        unreadable.push_back(locked);
    }
    for (const std::string& file : unreadable) {
        device_test::LogCapture log;
        PreferenceStore store(file);
        ASSERT_EQ(log.warnings.size(), 1u) << file;
        EXPECT_NE(log.warnings[0].find("is left as it is"), std::string::npos) << log.warnings[0];
        store.SetInt("A", 1);
        // The file may hold values that could not be loaded, and saving over it would lose them.
        EXPECT_FALSE(store.Save()) << file;
        EXPECT_TRUE(store.CorruptCopyPath().empty()) << file;
    }
    char target[256] = {};
    // readlink reads the link itself without following it, and would fail if a save had replaced
    // it by a regular file. It adds no terminating zero, so one byte of the zeroed buffer is held
    // back.
    ASSERT_GT(::readlink(loop.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), loop) << "the unreadable file is still what it was";
}

TEST(PreferenceStoreTest, CopiesOfCorruptFilesAreBoundedAndTheDroppedOneIsNamed) {
    TempDir dir;
    const std::string file = dir / "p.json";
    std::vector<std::string> copies;
    // Fills the allowance exactly. Each copy gets a modification time of 1000 + i seconds, so copy
    // 0 is clearly the oldest, whatever the speed of the loop; UTIME_OMIT leaves the access time
    // alone.
    for (int i = 0; i < kKeptCorruptCopies; ++i) {
        WriteText(file, "broken " + std::to_string(i));
        copies.push_back(PreferenceStore(file).CorruptCopyPath());
        // Distinct times, oldest first.
        const timespec times[2] = {{0, UTIME_OMIT}, {1000 + i, 0}};
        ::utimensat(AT_FDCWD, copies.back().c_str(), times, 0);
    }
    WriteText(file, "broken again");
    device_test::LogCapture log;
    const PreferenceStore store(file);
    // With the allowance used up, the new copy takes over the name of the oldest one, and its old
    // content is gone.
    EXPECT_EQ(store.CorruptCopyPath(), copies.front());
    EXPECT_EQ(ReadText(copies.front()), "broken again");
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("the oldest copy, " + copies.front() + ", was dropped"), std::string::npos) << log.warnings[0];
    // Counting starts at 1 because copy 0 was the one replaced.
    for (int i = 1; i < kKeptCorruptCopies; ++i) EXPECT_EQ(ReadText(copies[i]), "broken " + std::to_string(i));
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) kept += entry.path().string().find(".corrupt") != std::string::npos;
    EXPECT_EQ(kept, kKeptCorruptCopies);
}

}  // namespace
}  // namespace platform
