#pragma once
// Data issues: the gaps found while reading scene data and data assets. Each one names the file,
// the object path, the key and the value used instead; bad data never stops a load.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One gap in the data: what was wrong where, and the value used instead.
struct DataIssue {
    std::string file;        ///< path relative to the assets folder, or a label such as "<text>"
    std::string objectPath;  ///< "Root/Child" of the object being read; empty outside objects
    std::string key;         ///< "Interactable.scaleOnDrag", "points[2]"; empty for a whole-file issue
    std::string problem;     ///< what was wrong ("expected a number, found string \"big\"")
    std::string valueUsed;   ///< the value taken instead, as JSON text ("1.2"); empty when nothing was used
    /// "file: Root/Child: key: problem; using 1.2".
    std::string Text() const;
};

/// A list of data issues. Each issue added is also logged as a warning unless logging is off.
class DataIssues {
public:
    /// Records an issue (and logs it as a warning when logging is on).
    void Add(DataIssue issue);
    const std::vector<DataIssue>& All() const { return issues_; }
    std::size_t Count() const { return issues_.size(); }
    bool Empty() const { return issues_.empty(); }
    void Clear() { issues_.clear(); }
    /// Turns the warning log of each new issue on or off (on by default).
    void SetLogging(bool on) { logging_ = on; }

private:
    std::vector<DataIssue> issues_;
    bool logging_ = true;
};

}  // namespace platform
