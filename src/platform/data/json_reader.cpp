#include "platform/data/json_reader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::json;

namespace {
const Json* Node(const void* node) { return static_cast<const Json*>(node); }
Json* MutableNode(void* node) { return static_cast<Json*>(node); }

/// Deeper nesting than any data file needs is refused, so writing and walking stay shallow.
constexpr std::size_t kMaxDepth = 200;

/// Builds the tree like the library's own DOM parser, but reports errors instead of throwing and
/// refuses nesting beyond kMaxDepth.
class Collector : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    Collector(Json& root, std::string& error) : json_sax_dom_parser(root, false), error_(&error) {}
    bool start_object(std::size_t elements) { return Enter() && json_sax_dom_parser::start_object(elements); }
    bool start_array(std::size_t elements) { return Enter() && json_sax_dom_parser::start_array(elements); }
    bool end_object() {
        --depth_;
        return json_sax_dom_parser::end_object();
    }
    bool end_array() {
        --depth_;
        return json_sax_dom_parser::end_array();
    }
    bool parse_error(std::size_t position, const std::string& last_token, const nlohmann::detail::exception& ex) {
        *error_ = "at byte " + std::to_string(position) + " near '" + last_token.substr(0, 40) + "': " +
                  std::string(ex.what());
        return false;
    }

private:
    bool Enter() {
        if (++depth_ <= kMaxDepth) return true;
        *error_ = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    std::string* error_;
    std::size_t depth_ = 0;
};
}  // namespace

bool JsonView::IsNull() const { return node_ && Node(node_)->is_null(); }
bool JsonView::IsBool() const { return node_ && Node(node_)->is_boolean(); }
bool JsonView::IsNumber() const { return node_ && Node(node_)->is_number(); }
bool JsonView::IsInteger() const { return node_ && Node(node_)->is_number_integer(); }
bool JsonView::IsString() const { return node_ && Node(node_)->is_string(); }
bool JsonView::IsArray() const { return node_ && Node(node_)->is_array(); }
bool JsonView::IsObject() const { return node_ && Node(node_)->is_object(); }

std::string_view JsonView::KindName() const {
    if (!node_) return "nothing";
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
    if (j.is_number_integer() && !j.is_number_unsigned()) return *j.get_ptr<const Json::number_integer_t*>();
    if (j.is_number_unsigned()) {
        const auto u = *j.get_ptr<const Json::number_unsigned_t*>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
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
    if (j.is_number_unsigned()) d = static_cast<double>(*j.get_ptr<const Json::number_unsigned_t*>());
    else if (j.is_number_integer()) d = static_cast<double>(*j.get_ptr<const Json::number_integer_t*>());
    else if (j.is_number_float()) d = *j.get_ptr<const Json::number_float_t*>();
    else return std::nullopt;
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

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
    if (!IsArray()) return {};
    const auto& array = *Node(node_)->get_ptr<const Json::array_t*>();
    if (index >= array.size()) return {};
    return JsonView(&array[index]);
}

JsonView JsonView::operator[](std::string_view key) const {
    if (!IsObject()) return {};
    const auto& object = *Node(node_)->get_ptr<const Json::object_t*>();
    const auto it = object.find(key);
    if (it == object.end()) return {};
    return JsonView(&it->second);
}

void JsonView::ForEachMemberImpl(void (*visit)(void*, std::string_view, JsonView), void* context) const {
    if (!IsObject()) return;
    for (const auto& [key, value] : *Node(node_)->get_ptr<const Json::object_t*>()) {
        visit(context, key, JsonView(&value));
    }
}

std::string JsonView::Dump() const {
    if (!node_) return {};
    return Node(node_)->dump(-1, ' ', false, Json::error_handler_t::replace);
}

void JsonOut::Null() { *MutableNode(node_) = nullptr; }
void JsonOut::Bool(bool value) { *MutableNode(node_) = value; }
void JsonOut::Int(std::int64_t value) { *MutableNode(node_) = value; }
void JsonOut::UInt(std::uint64_t value) { *MutableNode(node_) = value; }
void JsonOut::Number(double value) {
    if (std::isfinite(value)) *MutableNode(node_) = value;
    else *MutableNode(node_) = nullptr;
}
void JsonOut::String(std::string_view value) { *MutableNode(node_) = std::string(value); }
void JsonOut::MakeArray() {
    if (!MutableNode(node_)->is_array()) *MutableNode(node_) = Json::array();
}
void JsonOut::MakeObject() {
    if (!MutableNode(node_)->is_object()) *MutableNode(node_) = Json::object();
}
JsonOut JsonOut::Append() {
    MakeArray();
    auto& array = *MutableNode(node_)->get_ptr<Json::array_t*>();
    array.emplace_back();
    return JsonOut(&array.back());
}
JsonOut JsonOut::Member(std::string_view key) {
    MakeObject();
    auto& object = *MutableNode(node_)->get_ptr<Json::object_t*>();
    return JsonOut(&object[std::string(key)]);
}
void JsonOut::Set(JsonView value) {
    if (value.node_) *MutableNode(node_) = *Node(value.node_);
    else Null();
}

struct JsonDocument::Impl {
    Json root;
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonDocument JsonDocument::Parse(std::string_view text) {
    JsonDocument doc;
    std::string error;
    Collector collector(doc.impl_->root, error);
    // Strict (nothing after the value), comments allowed.
    const bool ok = Json::sax_parse(text.begin(), text.end(), &collector, Json::input_format_t::json, true, true);
    if (!ok || !error.empty()) {
        doc.impl_->root = nullptr;
        doc.error_ = error.empty() ? std::string("malformed JSON") : error;
    }
    return doc;
}

JsonView JsonDocument::Root() const { return JsonView(&impl_->root); }
JsonOut JsonDocument::MutableRoot() { return JsonOut(&impl_->root); }

std::string JsonDocument::Dump(int indent) const {
    return impl_->root.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace platform
