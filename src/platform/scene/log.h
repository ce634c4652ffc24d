#pragma once
// The engine log: levels, rich-text colour tags, and sinks (terminal, test recorder).
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class SceneObject;

enum class LogLevel { Info, Warning, Error };

/// One log record: the text exactly as the caller wrote it (colour tags included) and, apart
/// from it, the path of the object it concerns (empty when none).
struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string objectPath;
};

/// Receives every record. The terminal sink turns <color=...> tags into ANSI colours when
/// printing to a terminal and strips them otherwise; the test world installs a recording sink.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogRecord& record) = 0;
};

namespace Log {
void Info(std::string_view text, const SceneObject* context = nullptr);
void Warning(std::string_view text, const SceneObject* context = nullptr);
void Error(std::string_view text, const SceneObject* context = nullptr);
/// Logs a warning once per (call site key, object): engine misuse warnings use this.
void WarningOnce(std::string_view key, std::string_view text, const SceneObject* context = nullptr);
/// Forgets which once-only warnings were logged (the test world calls it for each new world).
void ResetOnce();
/// Once-only warnings remembered; those of destroyed objects are forgotten as the set grows.
std::size_t OnceEntryCount();
/// Turns the built-in terminal sink (stderr) on or off; it is on from the start.
void SetTerminalEnabled(bool enabled);
bool TerminalEnabled();
/// Adds a sink (not owned); records go to every sink added, in order.
void AddSink(LogSink* sink);
void RemoveSink(LogSink* sink);
/// Removes colour tags: "<color=green>Hi</color>" -> "Hi".
std::string StripTags(std::string_view text);
/// Turns colour tags into ANSI escapes for a terminal.
std::string TagsToAnsi(std::string_view text);
}  // namespace Log

}  // namespace platform
