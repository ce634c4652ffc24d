#include "compact_json.h"

#include <memory>
#include <vector>

namespace scenecheck {
namespace {

constexpr std::size_t kWidth = 110;

/// A parsed value: a scalar keeps its source text; containers keep their members in order.
struct Value {
    enum class Kind { Scalar, Object, Array } kind = Kind::Scalar;
    std::string text;  // a scalar's source text
    struct Entry {
        std::vector<std::string> comments;  // before the entry, each one comment as written
        std::string key;                    // objects only, with its quotes
        std::unique_ptr<Value> value;
    };
    std::vector<Entry> entries;
    std::vector<std::string> closingComments;  // before the closing bracket
};

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    bool ParseDocument(std::vector<std::string>& leading, std::unique_ptr<Value>& root,
                       std::vector<std::string>& trailing, std::string* error) {
        Comments(leading);
        root = ParseValue();
        if (root) Comments(trailing);
        if (root && at_ != text_.size()) Fail("text after the end of the document");
        if (!error_.empty()) {
            if (error != nullptr) *error = "line " + std::to_string(Line()) + ": " + error_;
            return false;
        }
        return true;
    }

private:
    void Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }
    int Line() const {
        int line = 1;
        for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) line += text_[i] == '\n' ? 1 : 0;
        return line;
    }
    void Space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }
    /// Skips white space and collects the comments in it.
    void Comments(std::vector<std::string>& out) {
        for (;;) {
            Space();
            if (text_.compare(at_, 2, "//") == 0) {
                const std::size_t end = text_.find('\n', at_);
                std::string comment(text_.substr(at_, end == std::string_view::npos ? std::string_view::npos : end - at_));
                while (!comment.empty() && (comment.back() == ' ' || comment.back() == '\r')) comment.pop_back();
                out.push_back(std::move(comment));
                at_ = end == std::string_view::npos ? text_.size() : end;
            } else if (text_.compare(at_, 2, "/*") == 0) {
                const std::size_t end = text_.find("*/", at_ + 2);
                if (end == std::string_view::npos) {
                    Fail("a comment that never ends");
                    at_ = text_.size();
                    return;
                }
                out.emplace_back(text_.substr(at_, end + 2 - at_));
                at_ = end + 2;
            } else {
                return;
            }
        }
    }
    bool Take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    std::string String() {
        const std::size_t start = at_;
        ++at_;
        while (at_ < text_.size() && text_[at_] != '"') {
            if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
            if (text_[at_] == '\n') break;
            ++at_;
        }
        if (at_ >= text_.size() || text_[at_] != '"') {
            Fail("a string that never ends");
            return {};
        }
        ++at_;
        return std::string(text_.substr(start, at_ - start));
    }
    std::unique_ptr<Value> ParseValue() {
        auto value = std::make_unique<Value>();
        if (at_ >= text_.size()) {
            Fail("expected a value");
            return nullptr;
        }
        const char c = text_[at_];
        if (c == '{' || c == '[') {
            ++at_;
            const bool object = c == '{';
            value->kind = object ? Value::Kind::Object : Value::Kind::Array;
            const char close = object ? '}' : ']';
            std::vector<std::string> comments;
            Comments(comments);
            if (Take(close)) {
                value->closingComments = std::move(comments);
                return value;
            }
            for (;;) {
                Value::Entry entry;
                entry.comments = std::move(comments);
                comments.clear();
                if (object) {
                    if (at_ >= text_.size() || text_[at_] != '"') {
                        Fail("expected a quoted key");
                        return nullptr;
                    }
                    entry.key = String();
                    Comments(entry.comments);
                    if (!Take(':')) {
                        Fail("expected ':' after a key");
                        return nullptr;
                    }
                    Comments(entry.comments);
                }
                entry.value = ParseValue();
                if (!entry.value) return nullptr;
                value->entries.push_back(std::move(entry));
                Comments(comments);
                if (Take(',')) {
                    Comments(comments);
                    if (Take(close)) break;  // a trailing comma
                    continue;
                }
                if (Take(close)) break;
                Fail(object ? "expected ',' or '}'" : "expected ',' or ']'");
                return nullptr;
            }
            value->closingComments = std::move(comments);
            return value;
        }
        if (c == '"') {
            value->text = String();
            return error_.empty() ? std::move(value) : nullptr;
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && std::string_view(",]}: \t\r\n/").find(text_[at_]) == std::string_view::npos) ++at_;
        value->text = std::string(text_.substr(start, at_ - start));
        if (value->text.empty()) {
            Fail("expected a value");
            return nullptr;
        }
        return value;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string error_;
};

bool HasComments(const Value& v) {
    if (!v.closingComments.empty()) return true;
    for (const Value::Entry& e : v.entries) {
        if (!e.comments.empty() || HasComments(*e.value)) return true;
    }
    return false;
}

bool IsKey(const Value::Entry& e, std::string_view key) { return e.key.size() == key.size() + 2 && e.key.compare(1, key.size(), key) == 0; }

/// An object that holds other objects' structure reads better spread out, whatever its length.
bool AlwaysSpread(const Value& v) {
    if (v.kind != Value::Kind::Object) return false;
    for (const Value::Entry& e : v.entries) {
        if (IsKey(e, "objects") || IsKey(e, "children") || IsKey(e, "components") || IsKey(e, "overrides")) return true;
    }
    return false;
}

std::string OneLine(const Value& v) {
    if (v.kind == Value::Kind::Scalar) return v.text;
    const bool object = v.kind == Value::Kind::Object;
    std::string out(1, object ? '{' : '[');
    for (std::size_t i = 0; i < v.entries.size(); ++i) {
        if (i > 0) out += ", ";
        if (object) out += v.entries[i].key + ": ";
        out += OneLine(*v.entries[i].value);
    }
    out += object ? '}' : ']';
    return out;
}

bool Inlinable(const Value& v) {
    if (v.kind == Value::Kind::Scalar) return true;
    if (HasComments(v) || AlwaysSpread(v)) return false;
    for (const Value::Entry& e : v.entries) {
        if (!Inlinable(*e.value)) return false;
    }
    return true;
}

void Write(const Value& v, std::size_t indent, std::size_t used, bool oneEntryALine, std::string& out);

void WriteComments(const std::vector<std::string>& comments, std::size_t indent, std::string& out) {
    for (const std::string& c : comments) out += std::string(indent, ' ') + c + "\n";
}

/// Writes v starting at column used (its first line is already indented).
void Write(const Value& v, std::size_t indent, std::size_t used, bool oneEntryALine, std::string& out) {
    if (v.kind == Value::Kind::Scalar || (v.entries.empty() && v.closingComments.empty())) {
        out += OneLine(v);
        return;
    }
    if (Inlinable(v) && !oneEntryALine) {
        const std::string line = OneLine(v);
        if (used + line.size() + 1 <= kWidth) {
            out += line;
            return;
        }
    }
    const bool object = v.kind == Value::Kind::Object;
    const std::size_t inner = indent + 2;
    out += object ? "{\n" : "[\n";
    for (std::size_t i = 0; i < v.entries.size(); ++i) {
        const Value::Entry& e = v.entries[i];
        WriteComments(e.comments, inner, out);
        out += std::string(inner, ' ');
        std::size_t column = inner;
        if (object) {
            out += e.key + ": ";
            column += e.key.size() + 2;
        }
        const bool spreadEntries = object && (IsKey(e, "components") || IsKey(e, "children") || IsKey(e, "objects"));
        Write(*e.value, inner, column, spreadEntries, out);
        if (i + 1 < v.entries.size()) out += ',';
        out += '\n';
    }
    WriteComments(v.closingComments, inner, out);
    out += std::string(indent, ' ') + (object ? '}' : ']');
}

}  // namespace

bool FormatCompact(std::string_view text, std::string& out, std::string* error) {
    std::vector<std::string> leading, trailing;
    std::unique_ptr<Value> root;
    if (!Parser(text).ParseDocument(leading, root, trailing, error)) return false;
    out.clear();
    WriteComments(leading, 0, out);
    Write(*root, 0, 0, false, out);
    out += '\n';
    WriteComments(trailing, 0, out);
    return true;
}

}  // namespace scenecheck
