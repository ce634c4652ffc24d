#pragma once
// JSON text (a downloaded answer, for example) read into a described record, with type checks.
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/registry.h"

namespace platform {

/// The outcome of ReadJsonRecord.
struct JsonRecordResult {
    bool parsed = false;                ///< the text was a JSON object
    std::vector<std::string> problems;  ///< every value that was missing its kind, unknown or bad
    /// Parsed, and every value had the kind its field expects.
    bool Ok() const { return parsed && problems.empty(); }
};

/// Reads text into out, a record with a static Describe(Schema<T>&): each field is read by its
/// name with its type tested first; a value of the wrong kind leaves the field at its default and
/// adds a problem. Text that is not a JSON object leaves out untouched.
template <class T>
JsonRecordResult ReadJsonRecord(std::string_view text, T& out) {
    JsonRecordResult result;
    const JsonDocument document = JsonDocument::Parse(text);
    if (!document.Ok()) {
        result.problems.push_back("not JSON: " + document.Error());
        return result;
    }
    const JsonView root = document.Root();
    if (!root.IsObject()) {
        result.problems.push_back("expected a JSON object, found " + std::string(root.KindName()));
        return result;
    }
    DataIssues issues;
    issues.SetLogging(false);
    ReadContext context(issues, "<json text>");
    T record{};
    ReadFields(detail::ClassInfoOf<T>(), &record, root, context);
    for (const DataIssue& issue : issues.All()) result.problems.push_back(issue.Text());
    out = std::move(record);
    result.parsed = true;
    return result;
}

}  // namespace platform
