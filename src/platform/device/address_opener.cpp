#include "platform/device/address_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/scene/log.h"

extern char** environ;

namespace platform {
namespace {

constexpr std::string_view kUnsafe = ";|`$<>\\\"'{}^";

std::string_view ReasonText(AddressCheck check) {
    switch (check) {
        case AddressCheck::Ok: return "ok";
        case AddressCheck::Empty: return "the address is empty";
        case AddressCheck::SchemeNotAllowed: return "only https, mailto and store addresses are opened";
        case AddressCheck::MissingHost: return "the address names no host";
        case AddressCheck::UnsafeCharacter: return "the address contains characters that must be escaped";
        case AddressCheck::UserInformation: return "the address names a user before its host";
        case AddressCheck::MailFieldNotAllowed: return "a mail address may only carry subject, body, cc and bcc";
    }
    return "refused";
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

// Every field of a mailto query is one a mail composer only shows (no attachments, no headers).
bool MailFieldsAllowed(std::string_view rest) {
    const auto question = rest.find('?');
    if (question == std::string_view::npos) return true;
    std::string_view query = rest.substr(question + 1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view field = query.substr(0, amp);
        const std::string name = Lowered(field.substr(0, field.find('=')));
        if (!field.empty() && name != "subject" && name != "body" && name != "cc" && name != "bcc") return false;
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    }
    return true;
}

}  // namespace

AddressCheck CheckAddress(std::string_view address) {
    if (address.empty()) return AddressCheck::Empty;
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F || kUnsafe.find(c) != std::string_view::npos) {
            return AddressCheck::UnsafeCharacter;
        }
    }
    const auto colon = address.find(':');
    if (colon == std::string_view::npos) return AddressCheck::SchemeNotAllowed;
    const std::string scheme = Lowered(address.substr(0, colon));
    const std::string_view rest = address.substr(colon + 1);
    if (scheme == "mailto") {
        if (rest.empty()) return AddressCheck::MissingHost;
        return MailFieldsAllowed(rest) ? AddressCheck::Ok : AddressCheck::MailFieldNotAllowed;
    }
    if (scheme != "https" && scheme != "market" && scheme != "itms-apps") {
        return AddressCheck::SchemeNotAllowed;
    }
    if (rest.substr(0, 2) != "//") return AddressCheck::MissingHost;
    const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    if (authority.empty()) return AddressCheck::MissingHost;
    if (authority.find('@') != std::string_view::npos) return AddressCheck::UserInformation;
    return AddressCheck::Ok;
}

bool OpenAddress(AddressLauncher& launcher, std::string_view address) {
    const AddressCheck check = CheckAddress(address);
    if (check != AddressCheck::Ok) {
        Log::Warning("Open address refused: " + std::string(ReasonText(check)));
        return false;
    }
    return launcher.Launch(std::string(address));
}

SpawnLauncher::~SpawnLauncher() { Reap(true); }

void SpawnLauncher::Reap(bool wait) {
    std::erase_if(children_, [wait](pid_t pid) {
        int status = 0;
        const pid_t result = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
        return result != 0;  // finished, or no longer our child
    });
}

bool SpawnLauncher::Launch(const std::string& address) {
    Reap(false);
    std::string program = program_;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning("Open address: could not start " + program_ + " (" + std::strerror(error) +
                     "); install xdg-utils or set another opener");
        return false;
    }
    children_.push_back(pid);
    return true;
}

}  // namespace platform
