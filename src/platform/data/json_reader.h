#pragma once
// The JSON reader and writer every service uses for its data files. Parsing never throws and
// accepts comments; every read tests the value's type first and returns std::nullopt on a mismatch;
// integers are range-checked before narrowing and numbers must be finite. Writing replaces invalid
// UTF-8. The JSON library itself stays inside data/'s .cpp files.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

/// A read-only view of one JSON value inside a JsonDocument. An empty view (Exists() false) stands
/// for a missing key or index; every query on it answers "no". Valid while its document lives.
class JsonView {
public:
    JsonView() = default;

    /// False for a missing key or index.
    bool Exists() const { return node_ != nullptr; }
    bool IsNull() const;
    bool IsBool() const;
    /// Any number, integer or not.
    bool IsNumber() const;
    /// A number written without fraction or exponent.
    bool IsInteger() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;
    /// "null", "boolean", "number", "string", "array", "object", or "nothing" for a missing value.
    std::string_view KindName() const;

    /// The boolean, or nullopt when this is not a boolean.
    std::optional<bool> Bool() const;
    /// The integer, or nullopt when this is not an integer in int64 range (an integral float such as
    /// 3.0 counts as an integer).
    std::optional<std::int64_t> Int() const;
    /// The number as a double, or nullopt when this is not a finite number.
    std::optional<double> Number() const;
    /// The text, or nullopt when this is not a string. Points into the document.
    std::optional<std::string_view> String() const;

    /// The element count of an array or the member count of an object; 0 otherwise.
    std::size_t Size() const;
    /// The element at index of an array; empty when out of range or not an array.
    JsonView operator[](std::size_t index) const;
    /// The member named key of an object; empty when missing or not an object.
    JsonView operator[](std::string_view key) const;
    JsonView operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    /// Index with any integer type (a negative index gives an empty view).
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, std::size_t> && !std::is_same_v<I, bool>)
    JsonView operator[](I index) const {
        if constexpr (std::is_signed_v<I>) {
            if (index < 0) return {};
        }
        return (*this)[static_cast<std::size_t>(index)];
    }
    /// True for an object that has a member named key.
    bool Has(std::string_view key) const { return (*this)[key].Exists(); }

    /// Calls f(std::string_view key, JsonView value) for each member of an object, in key order.
    template <class F>
    void ForEachMember(F&& f) const {
        ForEachMemberImpl(
            [](void* context, std::string_view key, JsonView value) {
                (*static_cast<std::remove_reference_t<F>*>(context))(key, value);
            },
            &f);
    }

    /// The value as compact JSON text ("" for a missing value); invalid UTF-8 is replaced.
    std::string Dump() const;

private:
    friend class JsonDocument;
    friend class JsonOut;
    explicit JsonView(const void* node) : node_(node) {}
    void ForEachMemberImpl(void (*visit)(void*, std::string_view, JsonView), void* context) const;
    const void* node_ = nullptr;
};

/// A writable position inside a JsonDocument: set it to a scalar, or make it an array or object
/// and write into its elements. Valid while its document lives and the parent is not rewritten.
class JsonOut {
public:
    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    /// Writes null for a non-finite number.
    void Number(double value);
    void String(std::string_view value);
    /// Makes this an empty array (if it is not already one).
    void MakeArray();
    /// Makes this an empty object (if it is not already one).
    void MakeObject();
    /// Appends a null element (turning this into an array first) and returns it.
    JsonOut Append();
    /// The member named key (turning this into an object first), created as null when missing.
    JsonOut Member(std::string_view key);
    /// Copies a value from any document.
    void Set(JsonView value);
    /// A read view of what has been written here.
    JsonView View() const { return JsonView(node_); }

private:
    friend class JsonDocument;
    explicit JsonOut(void* node) : node_(node) {}
    void* node_;
};

/// An owned JSON tree: parsed from text or built with JsonOut.
class JsonDocument {
public:
    /// A document holding null.
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    /// Parses text (comments allowed). On a syntax error the document holds null, Ok() is false and
    /// Error() says where it failed. Never throws.
    static JsonDocument Parse(std::string_view text);

    bool Ok() const { return error_.empty(); }
    /// The parse error, empty when parsing succeeded.
    const std::string& Error() const { return error_; }
    /// Keys written more than once in one object, as paths ("objects[2].components[0].size"); the
    /// last value is the one kept.
    const std::vector<std::string>& DuplicateKeys() const { return duplicates_; }
    JsonView Root() const;
    JsonOut MutableRoot();
    /// The whole document as text; indent < 0 writes it on one line. Invalid UTF-8 is replaced.
    std::string Dump(int indent = 2) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
    std::vector<std::string> duplicates_;
};

}  // namespace platform
