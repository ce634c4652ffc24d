#include "platform/device/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/scene/log.h"

namespace platform {

bool AnalyticsSink::Post(std::string_view eventName, const std::vector<AnalyticsParameter>& parameters) {
    using nlohmann::json;
    json values = json::object();
    for (const AnalyticsParameter& parameter : parameters) {
        if (const auto* text = std::get_if<std::string>(&parameter.value)) {
            values[parameter.name] = *text;
        } else if (const auto* number = std::get_if<std::int32_t>(&parameter.value)) {
            values[parameter.name] = *number;
        } else {
            const float real = std::get<float>(parameter.value);
            values[parameter.name] = std::isfinite(real) ? json(real) : json(nullptr);
        }
    }
    json line = json::object();
    line["event"] = std::string(eventName);
    line["parameters"] = std::move(values);
    const std::string bytes = line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";

    const std::filesystem::path path(filePath_);
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const int fd = ::open(filePath_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        struct stat before {};
        const bool sized = ::fstat(fd, &before) == 0;
        std::size_t done = 0;
        while (done < bytes.size() && error == 0) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = errno;
            else if (n == 0) error = ENOSPC;
            else done += static_cast<std::size_t>(n);
        }
        // A torn line would swallow the next event: cut the file back to where this one began.
        if (error != 0 && done > 0 && sized) (void)::ftruncate(fd, before.st_size);
        if (::close(fd) != 0 && error == 0) error = errno;
    }
    if (error != 0) {
        Log::WarningOnce("analytics-write", "Analytics: cannot append to " + filePath_ + " (" +
                                                std::strerror(error) + "); events are dropped");
    }
    return error == 0;
}

}  // namespace platform
