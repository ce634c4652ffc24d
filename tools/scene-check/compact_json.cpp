/*
 * Reformats JSON with comments by parsing it into a tree and printing the tree in one fixed
 * layout. Parser moves through the text once, keeping scalars as source text and attaching
 * comments to the entry or closing bracket they are written above. Write then picks a form for
 * each value (one line, hanging lines, or a block with one entry a line) by asking the predicates
 * what lies further down the tree. The writers append to one string and read their current column
 * back from its end, so output has to be produced strictly in order.
 */
#include "compact_json.h"

#include <memory>
#include <vector>

namespace scenecheck {
namespace {

// Counted in bytes, including the comma or bracket that follows a value.
constexpr std::size_t kWidth = 110;

/// A parsed value: a scalar keeps its source text; containers keep their members in order.
struct Value {
    enum class Kind { Scalar, Object, Array } kind = Kind::Scalar;
    std::string text;  // a scalar's source text
    struct Entry {
        std::vector<std::string> comments;  // before the entry, each one comment as written
        std::string key;                    // objects only, with its quotes
        // Never null in a finished tree: ParseValue gives up before adding an entry without a
        // value, so the functions below dereference it unchecked.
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
        // The error, not root, decides the result, because after an unterminated key parsing can
        // go on and still build a root. The reported line is where reading stopped.
        if (!error_.empty()) {
            if (error != nullptr) *error = "line " + std::to_string(Line()) + ": " + error_;
            return false;
        }
        return true;
    }

private:
    void Fail(std::string why) {
        // Keeps the first reason, so errors that merely follow from it while the calls unwind do
        // not replace it.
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
            // compare throws if at_ is past the end, so each step in this class must leave at_ at
            // text_.size() at most.
            if (text_.compare(at_, 2, "//") == 0) {
                const std::size_t end = text_.find('\n', at_);
                std::string comment(text_.substr(at_, end == std::string_view::npos ? std::string_view::npos : end - at_));
                while (!comment.empty() && (comment.back() == ' ' || comment.back() == '\r')) comment.pop_back();
                out.push_back(std::move(comment));
                // Stops on the newline itself, which Space skips on the next round.
                at_ = end == std::string_view::npos ? text_.size() : end;
            } else if (text_.compare(at_, 2, "/*") == 0) {
                // Searching from at_ + 2 keeps the star of the opening from also serving as the
                // closing one.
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
    // Expects at_ on the opening quote; returns the string with both quotes and its escapes
    // untouched.
    std::string String() {
        const std::size_t start = at_;
        ++at_;
        while (at_ < text_.size() && text_[at_] != '"') {
            // A backslash carries the next character along, so an escaped quote does not end the
            // string. An escaped newline still stops the scan, through the check below.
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
    // Expects at_ on the value's first character, past white space and comments. A null result
    // comes with error_ set. Nested containers recurse, one call per level.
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
                // A moved-from vector has no guaranteed content, so it is emptied before the next
                // comments are gathered.
                comments.clear();
                if (object) {
                    if (at_ >= text_.size() || text_[at_] != '"') {
                        Fail("expected a quoted key");
                        return nullptr;
                    }
                    entry.key = String();
                    // Comments on either side of the colon join those before the key, so all of
                    // them are written above the entry.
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
                // Comments on both sides of the comma go to the next entry, or to the closing
                // bracket if none follows. A note after "1," on the same line thus ends up above
                // the next element.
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
        // The scalar is copied, not converted, so 1.50 stays 1.50. A slash ends it too, which lets
        // a comment follow a number directly.
        const std::size_t start = at_;
        while (at_ < text_.size() && std::string_view(",]}: \t\r\n/").find(text_[at_]) == std::string_view::npos) ++at_;
        value->text = std::string(text_.substr(start, at_ - start));
        // Empty when a separator stands where a value should, as in [1,,2].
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

// Looks below v only; comments above v itself are held by its parent's entry and do not count.
bool HasComments(const Value& v) {
    if (!v.closingComments.empty()) return true;
    for (const Value::Entry& e : v.entries) {
        if (!e.comments.empty() || HasComments(*e.value)) return true;
    }
    return false;
}

bool IsKey(const Value::Entry& e, std::string_view key) {
    // Keys are stored with their quotes, hence the 2: "objects" takes 9 characters for 7 letters.
    // Array entries have an empty key and never match.
    return e.key.size() == key.size() + 2 && e.key.compare(1, key.size(), key) == 0;
}

/// Lists whose entries each deserve a line of their own.
bool OneEntryALine(const Value::Entry& e) {
    return IsKey(e, "components") || IsKey(e, "children") || IsKey(e, "objects");
}

/// An object that holds other objects, or several components, reads better as a block, one member a line.
bool IsBlock(const Value& v) {
    if (v.kind != Value::Kind::Object) return false;
    for (const Value::Entry& e : v.entries) {
        // These three make a block even when empty or with a single entry, while "components" does
        // so only from two entries on.
        if (IsKey(e, "objects") || IsKey(e, "children") || IsKey(e, "overrides")) return true;
        if (OneEntryALine(e) && e.value->entries.size() > 1) return true;
    }
    return false;
}

// Drops comments, so callers pass only values that hold none.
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

bool HasBlock(const Value& v) {
    if (IsBlock(v)) return true;
    for (const Value::Entry& e : v.entries) {
        if (HasBlock(*e.value)) return true;
    }
    return false;
}

/// A list of components, children or objects with more than one entry, here or inside.
bool HasEntryLines(const Value& v) {
    for (const Value::Entry& e : v.entries) {
        if (v.kind == Value::Kind::Object && OneEntryALine(e) && e.value->entries.size() > 1) return true;
        if (HasEntryLines(*e.value)) return true;
    }
    return false;
}

/// No comments and no block inside: the value goes on one line, or hangs over a few.
bool Flowing(const Value& v) { return !HasComments(v) && !HasBlock(v); }

std::size_t Column(const std::string& out) {
    const std::size_t newline = out.rfind('\n');
    // With a newline at index 1 of 5 characters, the column is 5 - 1 - 1 = 3.
    return newline == std::string::npos ? out.size() : out.size() - newline - 1;
}

void WriteComments(const std::vector<std::string>& comments, std::size_t indent, std::string& out) {
    // A comment of several lines gets the indent on its first line only; the others keep the
    // spacing they were read with.
    for (const std::string& c : comments) out += std::string(indent, ' ') + c + "\n";
}

void Write(const Value& v, std::size_t indent, bool oneEntryALine, std::string& out);

/// The hanging form: the first entry after the bracket, the rest packed into lines that start
/// one column right of it, so a long component takes two or three lines, not twenty.
void WriteHanging(const Value& v, std::string& out) {
    const bool object = v.kind == Value::Kind::Object;
    // Measured before the bracket goes out: with the bracket at column 9, entries line up at
    // column 10.
    const std::size_t inner = Column(out) + 1;
    out += object ? '{' : '[';
    for (std::size_t i = 0; i < v.entries.size(); ++i) {
        const Value::Entry& e = v.entries[i];
        const std::string line = (object ? e.key + ": " : std::string()) + OneLine(*e.value);
        constexpr std::size_t tail = 1;  // the comma, or the closing bracket
        if (i > 0) {
            // The added 1 is the space. At column 60 an entry of 48 characters still fits, 60 + 1
            // + 48 + 1 = 110, while one of 49 starts a new line.
            if (Column(out) + 1 + line.size() + tail <= kWidth && !HasEntryLines(*e.value)) {
                out += ' ';
            } else {
                out += '\n' + std::string(inner, ' ');
            }
        }
        const bool oneLine = !HasEntryLines(*e.value) && !(object && OneEntryALine(e) && e.value->entries.size() > 1);
        if (oneLine && Column(out) + line.size() + tail <= kWidth) {
            out += line;
        } else {
            if (object) out += e.key + ": ";
            // The entry does not fit in what is left of this line, so Write hangs it in turn. A
            // long scalar goes out whole, past the width if need be.
            Write(*e.value, inner, object && OneEntryALine(e), out);
        }
        if (i + 1 < v.entries.size()) out += ',';
    }
    out += object ? '}' : ']';
}

/// Writes v where out ends (its first line already indented to indent or beyond).
void Write(const Value& v, std::size_t indent, bool oneEntryALine, std::string& out) {
    if (v.kind == Value::Kind::Scalar || (v.entries.empty() && v.closingComments.empty())) {
        out += OneLine(v);
        return;
    }
    // A list of components or children with more than one entry gives each its own line.
    const bool entryLines = oneEntryALine && v.entries.size() > 1;
    if (Flowing(v) && !entryLines) {
        const std::string line = OneLine(v);
        // The 1 leaves room for the comma or bracket the caller may add.
        if (!HasEntryLines(v) && Column(out) + line.size() + 1 <= kWidth) {
            out += line;
        } else {
            WriteHanging(v, out);
        }
        return;
    }
    // Only this form has lines for comments, so a value with a comment inside gets here however
    // short it is.
    const bool object = v.kind == Value::Kind::Object;
    const std::size_t inner = indent + 2;
    out += object ? "{\n" : "[\n";
    for (std::size_t i = 0; i < v.entries.size(); ++i) {
        const Value::Entry& e = v.entries[i];
        WriteComments(e.comments, inner, out);
        out += std::string(inner, ' ');
        if (object) out += e.key + ": ";
        Write(*e.value, inner, object && OneEntryALine(e), out);
        // The comma comes before the next entry's comments; after them it would land inside a line
        // comment.
        if (i + 1 < v.entries.size()) out += ',';
        out += '\n';
    }
    WriteComments(v.closingComments, inner, out);
    // No newline here, since the caller may still have to add a comma.
    out += std::string(indent, ' ') + (object ? '}' : ']');
}

}  // namespace

bool FormatCompact(std::string_view text, std::string& out, std::string* error) {
    std::vector<std::string> leading, trailing;
    std::unique_ptr<Value> root;
    if (!Parser(text).ParseDocument(leading, root, trailing, error)) return false;
    // Cleared only after a successful parse, so a failure leaves the caller's string as it was.
    out.clear();
    WriteComments(leading, 0, out);
    Write(*root, 0, false, out);
    out += '\n';
    WriteComments(trailing, 0, out);
    return true;
}

}  // namespace scenecheck
