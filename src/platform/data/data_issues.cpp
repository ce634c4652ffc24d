/*
 * Formats data issues as single lines of text and collects them in the order they are added.
 */
#include "platform/data/data_issues.h"

#include <utility>

#include "platform/scene/log.h"

namespace platform {

std::string DataIssue::Text() const {
    std::string text = file.empty() ? std::string("<data>") : file;
    text += ": ";
    if (!objectPath.empty()) text += objectPath + ": ";
    if (!key.empty()) text += key + ": ";
    text += problem;
    if (!valueUsed.empty()) text += "; using " + valueUsed;
    return text;
}

void DataIssues::Add(DataIssue issue) {
    // Logging comes first because the push moves the strings out of issue.
    if (logging_) Log::Warning(issue.Text());
    issues_.push_back(std::move(issue));
}

}  // namespace platform
