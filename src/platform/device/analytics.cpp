#include "platform/device/analytics.h"

#include <fcntl.h>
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
    bool ok = fd >= 0;
    if (ok) {
        // One write per line: with O_APPEND a line is never interleaved with another writer's.
        ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ok = (::close(fd) == 0) && ok;
    }
    if (!ok) {
        Log::WarningOnce("analytics-write", "Analytics: cannot append to " + filePath_ + " (" +
                                                std::strerror(errno) + "); events are dropped");
    }
    return ok;
}

}  // namespace platform
