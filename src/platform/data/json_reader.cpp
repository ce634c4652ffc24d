/*
 * Parses JSON text into an nlohmann tree and reads or writes it through light handles that hold
 * only a pointer to a node, so the document must outlive them. Parsing runs through Collector,
 * which builds the tree while checking depth and repeated keys. If a number too large for a double
 * stops it, the text is rewritten with such numbers marked and parsed once more. Reading a wrong
 * kind or a missing member yields an empty result, while writing replaces whatever the node held.
 */
#include "platform/data/json_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace platform {

using Json = nlohmann::json;

namespace {
const Json* Node(const void* node) { return static_cast<const Json*>(node); }
Json* MutableNode(void* node) { return static_cast<Json*>(node); }

/// Deeper nesting than any data file needs is refused, so writing and walking stay shallow.
constexpr std::size_t kMaxDepth = 200;

/// Marks a number too large for a double: the text of such a number, rewritten as a string
/// beginning with this (a NUL, which no JSON text holds unescaped), becomes a binary value of
/// subtype kOverflowSubtype holding the number's text. Readers see "a number out of range".
constexpr std::string_view kOverflowMark = "\\u0000N";
constexpr std::uint8_t kOverflowSubtype = 0x4e;

/// Builds the tree like the library's own DOM parser, but reports errors instead of throwing,
/// refuses nesting beyond kMaxDepth, notes keys written twice in one object, and (when asked)
/// turns marked strings back into out-of-range numbers.
class Collector : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    // The false given to the base turns its exceptions off. The error and duplicates arguments are
    // kept by pointer, so they must outlive the collector.
    Collector(Json& root, std::string& error, std::vector<std::string>& duplicates, bool overflowMarks)
        : json_sax_dom_parser(root, false), error_(&error), duplicates_(&duplicates), overflowMarks_(overflowMarks) {}
    // Each value handler first counts the value in the enclosing array, then lets the base class
    // store it.
    bool null() { return Value() && json_sax_dom_parser::null(); }
    bool boolean(bool v) { return Value() && json_sax_dom_parser::boolean(v); }
    bool number_integer(number_integer_t v) { return Value() && json_sax_dom_parser::number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return Value() && json_sax_dom_parser::number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return Value() && json_sax_dom_parser::number_float(v, s); }
    bool string(string_t& v) {
        if (!Value()) return false;
        // On the second parse a marked 1e400 arrives as NUL, 'N', "1e400". The first two
        // characters are dropped and the rest is kept as bytes.
        if (overflowMarks_ && v.size() > 2 && v[0] == '\0' && v[1] == 'N') {
            binary_t number(std::vector<std::uint8_t>(v.begin() + 2, v.end()), kOverflowSubtype);
            return json_sax_dom_parser::binary(number);
        }
        return json_sax_dom_parser::string(v);
    }
    bool start_object(std::size_t elements) {
        // Value comes before the push so that this object is counted in its parent's level, not in
        // its own.
        if (!Value() || !Enter()) return false;
        levels_.push_back({false, 0, {}, keys_.size()});
        return json_sax_dom_parser::start_object(elements);
    }
    bool start_array(std::size_t elements) {
        if (!Value() || !Enter()) return false;
        levels_.push_back({true, 0, {}, keys_.size()});
        return json_sax_dom_parser::start_array(elements);
    }
    // Compares the key only with those already seen in the same object. A repeat is noted but
    // still passed on, so its later value replaces the earlier one. A key written three times is
    // noted twice.
    bool key(string_t& v) {
        Level& level = levels_.back();
        for (std::size_t i = level.keysBegin; i < keys_.size(); ++i) {
            if (keys_[i] == v) {
                duplicates_->push_back(PathTo(v));
                break;
            }
        }
        keys_.push_back(v);
        level.key = v;
        return json_sax_dom_parser::key(v);
    }
    bool end_object() {
        --depth_;
        // Drops this object's keys, so the parent goes on comparing against its own keys only.
        keys_.resize(levels_.back().keysBegin);
        levels_.pop_back();
        return json_sax_dom_parser::end_object();
    }
    bool end_array() {
        --depth_;
        levels_.pop_back();
        return json_sax_dom_parser::end_array();
    }
    bool parse_error(std::size_t position, const std::string& last_token, const nlohmann::detail::exception& ex) {
        // 406 is the library's error id for a number that does not fit a double. Parse uses it to
        // decide whether a second pass can help.
        overflowed_ = ex.id == 406;
        *error_ = "at byte " + std::to_string(position) + " near '" + last_token.substr(0, 40) + "': " +
                  std::string(ex.what());
        return false;
    }
    /// The parse stopped at a number too large for a double.
    bool Overflowed() const { return overflowed_; }

private:
    // One open array or object. The stack of levels gives both the range of keys to compare and
    // the path to a repeated key.
    struct Level {
        bool array;
        std::size_t count;      // elements begun (arrays)
        std::string key;        // the key being read (objects)
        std::size_t keysBegin;  // this object's keys in keys_
    };
    // Returns true so that it can be chained with &&. The count includes the element being read,
    // whose index is therefore count - 1.
    bool Value() {
        if (!levels_.empty() && levels_.back().array) ++levels_.back().count;
        return true;
    }
    // Depth 200 passes and 201 is refused. Returning false stops the parse without a call to
    // parse_error, so the message is set here.
    bool Enter() {
        if (++depth_ <= kMaxDepth) return true;
        *error_ = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    // "objects[2].components[0].size" for key in the innermost object.
    std::string PathTo(std::string_view key) const {
        std::string path;
        // Stops before the innermost level, which is the object holding key. With a repeated
        // "size" in the third element of "objects", the levels give "objects", then "[2]", and the
        // result is "objects[2].size".
        for (std::size_t i = 0; i + 1 < levels_.size(); ++i) {
            const Level& level = levels_[i];
            if (level.array) {
                path += "[" + std::to_string(level.count - 1) + "]";
            } else {
                if (!path.empty()) path += '.';
                path += level.key;
            }
        }
        if (!path.empty()) path += '.';
        path += key;
        return path;
    }

    std::string* error_;
    std::vector<std::string>* duplicates_;
    bool overflowMarks_;
    bool overflowed_ = false;
    std::size_t depth_ = 0;
    std::vector<Level> levels_;
    // Keys of all open objects back to back; keysBegin in each level marks where its own start.
    std::vector<std::string> keys_;
};

// Whether the number text at token overflows a double (1e400; not 1e-400, which is 0).
bool Overflows(std::string_view token) {
    double value = 0.0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc::result_out_of_range) return false;
    // Out of range either way: too large when the exponent of its first digit is positive.
    std::size_t i = token[0] == '-' ? 1 : 0;
    // Digits before the point count up; for a number below 1, each place up to its first nonzero
    // digit counts down. So 12.5 gives 2 and 0.001 gives -3. Only the sign of the sum with the
    // exponent matters: 1e400 gives 401, 1e-400 gives -399.
    long long magnitude = 0;
    bool seenDigit = false;
    bool afterPoint = false;
    for (; i < token.size() && token[i] != 'e' && token[i] != 'E'; ++i) {
        if (token[i] == '.') {
            afterPoint = true;
        } else if (token[i] != '0' || seenDigit) {
            if (!seenDigit && afterPoint) --magnitude;  // the first digit, after the point
            seenDigit = true;
            if (!afterPoint) ++magnitude;
        } else if (afterPoint) {
            --magnitude;
        }
    }
    long long exponent = 0;
    if (i + 1 < token.size()) {
        // from_chars accepts a leading minus but not a plus, so a plus is stepped over.
        std::from_chars(token.data() + i + 1 + (token[i + 1] == '+' ? 1 : 0), token.data() + token.size(), exponent);
    }
    return magnitude + exponent > 0;
}

// text with every number too large for a double replaced by a marked string of its text; false
// when there is none (or the text already holds the mark).
bool MarkOverflowingNumbers(std::string_view text, std::string& out) {
    // A string already beginning with the mark would be mistaken for a number on the second parse,
    // so such text keeps its first error.
    if (text.find(kOverflowMark) != std::string_view::npos) return false;
    out.clear();
    out.reserve(text.size() + 64);
    bool marked = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Strings are copied whole, so digits inside them are not taken for numbers. A backslash
        // skips two characters, which keeps an escaped quote from ending the string.
        if (c == '"') {  // a string, escapes included
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
            // Steps past the closing quote; the limit matters for an unterminated string, where j
            // can already lie beyond the end.
            j = std::min(j + 1, text.size());
            out.append(text.substr(i, j - i));
            i = j;
        } else if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
            const bool line = text[i + 1] == '/';
            std::size_t j = line ? text.find('\n', i) : text.find("*/", i + 2);
            j = j == std::string_view::npos ? text.size() : j + (line ? 0 : 2);
            out.append(text.substr(i, j - i));
            i = j;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            // Takes any run of number characters without checking the grammar. Something like
            // 1.2.3 is copied as it is and left for the parser to reject.
            std::size_t j = i + 1;
            while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.' ||
                                       text[j] == 'e' || text[j] == 'E' || text[j] == '+' || text[j] == '-')) {
                ++j;
            }
            const std::string_view token = text.substr(i, j - i);
            if (Overflows(token)) {
                out += '"';
                out += kOverflowMark;
                out.append(token);
                out += '"';
                marked = true;
            } else {
                out.append(token);
            }
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return marked;
}

// JSON text cannot express binary values, so in a parsed tree such a node comes from a marked
// number.
bool IsOverflow(const Json& j) {
    return j.is_binary() && j.get_binary().has_subtype() && j.get_binary().subtype() == kOverflowSubtype;
}

}  // namespace

// These checks are all false for an empty view, which is what a failed lookup returns.
bool JsonView::IsNull() const { return node_ && Node(node_)->is_null(); }
bool JsonView::IsBool() const { return node_ && Node(node_)->is_boolean(); }
bool JsonView::IsNumber() const { return node_ && Node(node_)->is_number(); }
// True for signed and unsigned integers but not for a float such as 2.0, which Int() still
// accepts.
bool JsonView::IsInteger() const { return node_ && Node(node_)->is_number_integer(); }
bool JsonView::IsString() const { return node_ && Node(node_)->is_string(); }
bool JsonView::IsArray() const { return node_ && Node(node_)->is_array(); }
bool JsonView::IsObject() const { return node_ && Node(node_)->is_object(); }

std::string_view JsonView::KindName() const {
    if (!node_) return "nothing";
    // Tested before the switch, which would report this node as "binary".
    if (IsOverflow(*Node(node_))) return "number out of range";
    switch (Node(node_)->type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "number";
        case Json::value_t::string: return "string";
        case Json::value_t::array: return "array";
        case Json::value_t::object: return "object";
        default: return "binary";
    }
}

std::optional<bool> JsonView::Bool() const {
    if (!IsBool()) return std::nullopt;
    return *Node(node_)->get_ptr<const Json::boolean_t*>();
}

std::optional<std::int64_t> JsonView::Int() const {
    if (!node_) return std::nullopt;
    const Json& j = *Node(node_);
    // The library counts unsigned values as integers too, so they are excluded here and get their
    // own range check.
    if (j.is_number_integer() && !j.is_number_unsigned()) return *j.get_ptr<const Json::number_integer_t*>();
    if (j.is_number_unsigned()) {
        const auto u = *j.get_ptr<const Json::number_unsigned_t*>();
        // 9223372036854775808 is one above the largest int64 and gives nothing instead of wrapping
        // to a negative number.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    // Whole floats count as integers: 2.0 gives 2, 2.5 gives nothing. The upper bound is excluded
    // and the lower one allowed because -2^63 fits an int64 and 2^63 does not.
    if (j.is_number_float()) {
        const double d = *j.get_ptr<const Json::number_float_t*>();
        // 2^63 is exactly representable; everything below it in magnitude fits.
        if (!std::isfinite(d) || d != std::floor(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

std::optional<double> JsonView::Number() const {
    if (!node_) return std::nullopt;
    const Json& j = *Node(node_);
    double d = 0.0;
    // Unsigned is tested first: is_number_integer is true for it as well, and a value above the
    // int64 range would be read as negative.
    if (j.is_number_unsigned()) d = static_cast<double>(*j.get_ptr<const Json::number_unsigned_t*>());
    else if (j.is_number_integer()) d = static_cast<double>(*j.get_ptr<const Json::number_integer_t*>());
    else if (j.is_number_float()) d = *j.get_ptr<const Json::number_float_t*>();
    else return std::nullopt;
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

// The view points into the tree, so it ends with the node's string.
std::optional<std::string_view> JsonView::String() const {
    if (!IsString()) return std::nullopt;
    return std::string_view(*Node(node_)->get_ptr<const Json::string_t*>());
}

std::size_t JsonView::Size() const {
    if (!node_) return 0;
    const Json& j = *Node(node_);
    return (j.is_array() || j.is_object()) ? j.size() : 0;
}

JsonView JsonView::operator[](std::size_t index) const {
    // A wrong kind or an index past the end gives an empty view, so chained lookups need no check
    // between steps.
    if (!IsArray()) return {};
    const auto& array = *Node(node_)->get_ptr<const Json::array_t*>();
    if (index >= array.size()) return {};
    return JsonView(&array[index]);
}

JsonView JsonView::operator[](std::string_view key) const {
    if (!IsObject()) return {};
    const auto& object = *Node(node_)->get_ptr<const Json::object_t*>();
    // find leaves the object unchanged when the key is missing.
    const auto it = object.find(key);
    if (it == object.end()) return {};
    return JsonView(&it->second);
}

// Members come in sorted key order, not in the order of the text, because the library's default
// object is a std::map.
void JsonView::ForEachMemberImpl(void (*visit)(void*, std::string_view, JsonView), void* context) const {
    if (!IsObject()) return;
    for (const auto& [key, value] : *Node(node_)->get_ptr<const Json::object_t*>()) {
        visit(context, key, JsonView(&value));
    }
}

std::string JsonView::Dump() const {
    if (!node_) return {};
    // Gives back the number as it was written, such as 1e400, instead of the library's form for
    // binary values.
    if (IsOverflow(*Node(node_))) {
        const auto& bytes = Node(node_)->get_binary();
        return std::string(bytes.begin(), bytes.end());
    }
    // Invalid UTF-8 is written as the replacement character; the library's default would throw.
    return Node(node_)->dump(-1, ' ', false, Json::error_handler_t::replace);
}

void JsonOut::Null() { *MutableNode(node_) = nullptr; }
void JsonOut::Bool(bool value) { *MutableNode(node_) = value; }
void JsonOut::Int(std::int64_t value) { *MutableNode(node_) = value; }
void JsonOut::UInt(std::uint64_t value) { *MutableNode(node_) = value; }
// JSON has no NaN or infinity, so these are stored as null and do not read back as numbers.
void JsonOut::Number(double value) {
    if (std::isfinite(value)) *MutableNode(node_) = value;
    else *MutableNode(node_) = nullptr;
}
void JsonOut::String(std::string_view value) { *MutableNode(node_) = std::string(value); }
// An existing array keeps its elements, which lets Append be called repeatedly; any other value is
// discarded.
void JsonOut::MakeArray() {
    if (!MutableNode(node_)->is_array()) *MutableNode(node_) = Json::array();
}
void JsonOut::MakeObject() {
    if (!MutableNode(node_)->is_object()) *MutableNode(node_) = Json::object();
}
// The result points into a vector that may move when it grows. Finish writing one element before
// appending the next to the same array.
JsonOut JsonOut::Append() {
    MakeArray();
    auto& array = *MutableNode(node_)->get_ptr<Json::array_t*>();
    array.emplace_back();
    return JsonOut(&array.back());
}
// Returns the existing member or adds a null one. Adding further members does not move it, unlike
// array elements.
JsonOut JsonOut::Member(std::string_view key) {
    MakeObject();
    auto& object = *MutableNode(node_)->get_ptr<Json::object_t*>();
    return JsonOut(&object[std::string(key)]);
}
// Copies the whole subtree, so the source document may go away afterwards. An empty view writes
// null.
void JsonOut::Set(JsonView value) {
    if (value.node_) *MutableNode(node_) = *Node(value.node_);
    else Null();
}

struct JsonDocument::Impl {
    Json root;
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as destroying it through a unique_ptr requires.
JsonDocument::~JsonDocument() = default;
// The tree changes owner without moving in memory, so existing views stay valid. The source is
// left without a tree and must be assigned a new one before use.
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonDocument JsonDocument::Parse(std::string_view text) {
    JsonDocument doc;
    // Resets the duplicates and the error on each run, so a second pass leaves nothing from the
    // first. Returns whether the run stopped at a number too large.
    const auto parse = [&doc](std::string_view input, bool overflowMarks) {
        std::string error;
        doc.duplicates_.clear();
        Collector collector(doc.impl_->root, error, doc.duplicates_, overflowMarks);
        // Strict (nothing after the value), comments allowed.
        const bool ok = Json::sax_parse(input.begin(), input.end(), &collector, Json::input_format_t::json, true, true);
        doc.error_.clear();
        if (!ok || !error.empty()) {
            // Discards the partly built tree, so a failed document reads as null.
            doc.impl_->root = nullptr;
            doc.error_ = error.empty() ? std::string("malformed JSON") : error;
        }
        return collector.Overflowed();
    };
    // A number too large for a double stops the library's parse: once more, with such numbers
    // marked, so only the keys holding them fall back to their defaults.
    std::string marked;
    // Text without such numbers is parsed once. For {"a":1e400,"b":2} the first pass stops at a;
    // the second yields a as out of range and b as 2.
    if (parse(text, false) && MarkOverflowingNumbers(text, marked)) parse(marked, true);
    return doc;
}

JsonView JsonDocument::Root() const { return JsonView(&impl_->root); }
JsonOut JsonDocument::MutableRoot() { return JsonOut(&impl_->root); }

// An indent of -1 writes everything on one line.
std::string JsonDocument::Dump(int indent) const {
    return impl_->root.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace platform
