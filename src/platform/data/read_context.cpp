/*
 * Tracks where a read currently is as a stack of key segments and stamps that place on each issue
 * it records. Key and Index push a segment and return a scope whose destructor cuts the stack back
 * to the earlier depth, so nested scopes must end innermost first. WrongKind builds its message
 * and passes it to Issue, which takes the place from Here.
 */
#include "platform/data/read_context.h"

#include <utility>

namespace platform {

ReadContext::ReadContext(DataIssues& issues, std::string file) : issues_(&issues), file_(std::move(file)) {}

std::string ReadContext::KeyPath() const {
    std::string path;
    for (const std::string& key : keys_) {
        if (!path.empty() && key.front() != '[') path += '.';
        path += key;
    }
    return path;
}

ReadContext::KeyScope ReadContext::Key(std::string_view key) {
    const std::size_t depth = keys_.size();
    // KeyPath calls front() on each segment, which is undefined for an empty string, so an empty
    // key is stored as two quote characters.
    keys_.emplace_back(key.empty() ? std::string("\"\"") : std::string(key));
    return KeyScope(*this, depth);
}

ReadContext::KeyScope ReadContext::Index(std::size_t index) {
    const std::size_t depth = keys_.size();
    keys_.push_back("[" + std::to_string(index) + "]");
    return KeyScope(*this, depth);
}

DataIssue ReadContext::Here() const {
    DataIssue issue;
    issue.file = file_;
    issue.objectPath = objectPath_;
    issue.key = KeyPath();
    return issue;
}

void ReadContext::Issue(std::string_view problem, std::string_view valueUsed) {
    DataIssue issue = Here();
    issue.problem = std::string(problem);
    issue.valueUsed = std::string(valueUsed);
    issues_->Add(std::move(issue));
}

void ReadContext::ReportDuplicateKeys(const JsonDocument& document) {
    for (const std::string& path : document.DuplicateKeys()) {
        DataIssue issue;
        issue.file = file_;
        issue.key = path;
        issue.problem = "the key is written more than once in its object";
        issue.valueUsed = "the last one";
        issues_->Add(std::move(issue));
    }
}

void ReadContext::WrongKind(JsonView found, std::string_view expected, std::string_view valueUsed) {
    std::string problem = "expected " + std::string(expected) + ", found " + std::string(found.KindName());
    std::string text = found.Dump();
    if (text.size() > 60) {
        // 57 bytes plus three dots make 60. If byte 57 continues a character, the cut moves back
        // to that character's first byte and drops it whole.
        std::size_t cut = 57;
        // Never split a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut) + "...";
    }
    if (!text.empty() && found.KindName() != "null") problem += " " + text;
    Issue(problem, valueUsed);
}

}  // namespace platform
