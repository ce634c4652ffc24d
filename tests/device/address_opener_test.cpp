#include "platform/device/address_opener.h"

#include <gtest/gtest.h>

#include "device/temp_dir.h"

namespace platform {
namespace {

TEST(AddressOpenerTest, ChecksEachAddressByItsSchemeHostAndCharacters) {
    struct Case {
        const char* address;
        AddressCheck expected;
    };
    const Case cases[] = {
        {"https://www.example.com/help/", AddressCheck::Ok},
        {"HTTPS://Example.com", AddressCheck::Ok},
        {"https://example.com/contact?lang=es", AddressCheck::Ok},
        {"https://example.com/a?x=1&y=%20#top", AddressCheck::Ok},
        {"mailto:help@example.com?subject=Hi%20there&body=Line%0A2", AddressCheck::Ok},
        {"market://details?id=com.maker.app", AddressCheck::Ok},
        {"itms-apps://itunes.apple.com/app/id123", AddressCheck::Ok},
        {"", AddressCheck::Empty},
        {"file:///etc/passwd", AddressCheck::SchemeNotAllowed},
        {"javascript:alert(1)", AddressCheck::SchemeNotAllowed},
        {"JavaScript:alert(1)", AddressCheck::SchemeNotAllowed},
        {"http://example.com", AddressCheck::SchemeNotAllowed},
        {"data:text/html,hi", AddressCheck::SchemeNotAllowed},
        {"fb://page/123", AddressCheck::SchemeNotAllowed},
        {"example.com", AddressCheck::SchemeNotAllowed},
        {"--help", AddressCheck::SchemeNotAllowed},
        {"https:example.com", AddressCheck::MissingHost},
        {"https://", AddressCheck::MissingHost},
        {"https:///path", AddressCheck::MissingHost},
        {"mailto:", AddressCheck::MissingHost},
        {"https://example.com/;rm -rf ~", AddressCheck::UnsafeCharacter},
        {"https://example.com/$(reboot)", AddressCheck::UnsafeCharacter},
        {"https://example.com/`id`", AddressCheck::UnsafeCharacter},
        {"https://example.com/a|b", AddressCheck::UnsafeCharacter},
        {"https://example.com/a>out", AddressCheck::UnsafeCharacter},
        {"https://example.com/it's", AddressCheck::UnsafeCharacter},
        {"https://example.com/\"q\"", AddressCheck::UnsafeCharacter},
        {"https://example.com/a b", AddressCheck::UnsafeCharacter},
        {"https://example.com/\nfile:///etc/passwd", AddressCheck::UnsafeCharacter},
        {"https://exämple.com", AddressCheck::UnsafeCharacter},
        {"https://trusted.example.com@evil.example/", AddressCheck::UserInformation},
        {"https://user:secret@example.com/", AddressCheck::UserInformation},
        {"https://example.com/a@b", AddressCheck::Ok},
        {"market://x@evil/details", AddressCheck::UserInformation},
        {"mailto:a@example.com?cc=b@example.com&BCC=c@example.com&Subject=s&body=", AddressCheck::Ok},
        {"mailto:a@example.com?attach=/home/kid/.ssh/id_rsa", AddressCheck::MailFieldNotAllowed},
        {"mailto:a@example.com?subject=hi&attachment=%2Fetc%2Fpasswd", AddressCheck::MailFieldNotAllowed},
        {"mailto:a@example.com?subject=hi&from=boss@example.com", AddressCheck::MailFieldNotAllowed},
        {"mailto:a@example.com?subject=hi&", AddressCheck::Ok},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckAddress(c.address), c.expected) << c.address;
    }
}

TEST(AddressOpenerTest, OnlyCheckedAddressesReachTheLauncher) {
    RecordingLauncher launcher;
    device_test::LogCapture log;
    EXPECT_TRUE(OpenAddress(launcher, "https://example.com/help/"));
    EXPECT_FALSE(OpenAddress(launcher, "file:///etc/passwd"));
    EXPECT_FALSE(OpenAddress(launcher, "javascript:alert(1)"));
    EXPECT_FALSE(OpenAddress(launcher, "https://example.com/;reboot"));
    EXPECT_TRUE(OpenAddress(launcher, "mailto:a@example.com?subject=x"));
    EXPECT_EQ(launcher.opened, (std::vector<std::string>{"https://example.com/help/", "mailto:a@example.com?subject=x"}));
    EXPECT_EQ(log.warnings.size(), 3u);
}

TEST(AddressOpenerTest, ALauncherFailureIsReported) {
    RecordingLauncher launcher;
    launcher.succeed = false;
    EXPECT_FALSE(OpenAddress(launcher, "https://example.com"));
}

TEST(AddressOpenerTest, SpawnLauncherPassesTheAddressAsOneArgumentWithoutAShell) {
    device_test::TempDir dir;
    // A stand-in opener that writes its arguments, one per line, to a file.
    const std::string script = dir / "opener";
    const std::string out = dir / "args";
    device_test::WriteText(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + out + "'; done\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    {
        SpawnLauncher launcher(script);
        ASSERT_TRUE(OpenAddress(launcher, "https://example.com/a?x=1&y=2#z"));
    }  // the destructor waits for the child
    EXPECT_EQ(device_test::ReadText(out), "https://example.com/a?x=1&y=2#z\n");
}

TEST(AddressOpenerTest, SpawnLauncherReportsAMissingProgram) {
    SpawnLauncher launcher("dovrel-no-such-opener-program");
    device_test::LogCapture log;
    EXPECT_FALSE(launcher.Launch("https://example.com"));
    EXPECT_EQ(log.warnings.size(), 1u);
}

}  // namespace
}  // namespace platform
