#pragma once
// Opening an address on the device: the browser, a store page or the mail composer.
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

/// Why an address was refused, or Ok.
enum class AddressCheck {
    Ok,
    Empty,
    SchemeNotAllowed,   ///< only https, mailto and the store schemes market and itms-apps
    MissingHost,        ///< "https:" without "//host"
    UnsafeCharacter,    ///< whitespace, control, non-ASCII or shell characters (; | ` $ < > \ " ')
    UserInformation,    ///< "https://user:password@host": a name before the host, which can disguise it
    MailFieldNotAllowed,  ///< a mailto field other than subject, body, cc and bcc (attach= ...)
};

/// Whether address may be handed to the device. Allowed: https://host..., mailto:... with only the
/// fields subject, body, cc and bcc, and the two store schemes (market://..., itms-apps://...).
/// Anything else (file:, javascript:, http:, data: ...) is refused, and so is user information
/// before a host and any character a launcher or a shell could misread.
AddressCheck CheckAddress(std::string_view address);

/// Hands a checked address to the device. The engine's opener checks every address first;
/// launchers only ever see addresses that passed CheckAddress.
class AddressLauncher {
public:
    virtual ~AddressLauncher() = default;
    /// Starts the device's handler for address; returns false when it could not be started.
    virtual bool Launch(const std::string& address) = 0;
};

/// Starts `program address` as an argument vector with posix_spawnp (never through a shell) and
/// does not wait for it; finished children are reaped on later calls and at destruction.
class SpawnLauncher final : public AddressLauncher {
public:
    /// program is looked up in PATH ("xdg-open" by default).
    explicit SpawnLauncher(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~SpawnLauncher() override;
    bool Launch(const std::string& address) override;

private:
    void Reap(bool wait);
    std::string program_;
    std::vector<pid_t> children_;
};

/// Keeps every address it is given, in order, and starts nothing: for tests and headless runs.
class RecordingLauncher final : public AddressLauncher {
public:
    bool Launch(const std::string& address) override {
        opened.push_back(address);
        return succeed;
    }
    std::vector<std::string> opened;  ///< every address launched, oldest first
    bool succeed = true;              ///< what Launch answers
};

/// Checks an address and hands it to a launcher; refusals log one warning naming the reason.
/// Returns true when the launcher accepted it.
bool OpenAddress(AddressLauncher& launcher, std::string_view address);

}  // namespace platform
