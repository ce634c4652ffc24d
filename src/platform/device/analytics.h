#pragma once
// The analytics sink: named events with named parameters, appended to a local log.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

/// One named parameter of an analytics event: a text, a 32-bit integer or a float.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int32_t, float> value;
};

/// Appends each event as one JSON line ({"event": name, "parameters": {...}}) to a file. Only the
/// caller's name and parameters are written: no device, user or session identifiers, no clock.
class AnalyticsSink {
public:
    /// filePath: normally $XDG_DATA_HOME/dovrel/analytics.jsonl; its folder is created on demand.
    explicit AnalyticsSink(std::string filePath) : filePath_(std::move(filePath)) {}
    /// Records one event. Failures are logged once and otherwise ignored: analytics never stops play.
    /// Returns whether the line was written.
    bool Post(std::string_view eventName, const std::vector<AnalyticsParameter>& parameters = {});
    const std::string& FilePath() const { return filePath_; }

private:
    std::string filePath_;
};

}  // namespace platform
