#pragma once
// Where a value is being read (file, object path, key path) and where its issues, deferred
// references and asset loads go.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/data_issues.h"
#include "platform/data/json_reader.h"

namespace platform {

class AssetDatabase;
class Registry;
class SceneObject;
struct MethodBinding;

/// Turns a reference target found by the loader into the typed Ref stored at target. Returns false
/// when the object lacks what the reference needs (for example a component of that type).
using ReferenceResolver = bool (*)(void* target, SceneObject& object);

/// Receives the references read from scene data; the scene loader resolves them once the whole
/// file is instantiated. Reading outside a scene has no sink, and references there are data issues.
class ReferenceSink {
public:
    virtual ~ReferenceSink() = default;
    /// A reference written as text ("#id" or a path) to be resolved into target; it replaces an
    /// earlier one into the same target, and empty text only cancels that.
    virtual void Defer(std::string_view text, void* target, ReferenceResolver resolve, std::string_view typeText,
                       const DataIssue& where) = 0;
    /// A method binding whose target object is written as text and whose component is named by type;
    /// replaces an earlier one for the same binding, and empty text only cancels that.
    virtual void DeferMethod(std::string_view targetText, std::string_view componentType, MethodBinding* binding,
                             const DataIssue& where) = 0;
    /// Keeps a replaced value alive until the references are resolved, since deferred references
    /// may point into it (an override replacing a template's array, for example).
    virtual void Keep(std::shared_ptr<void> replaced) = 0;
};

/// The state of one read: the file and object being read, the current key path, the issue list,
/// and the services values may need (assets, reference sink, registry).
class ReadContext {
public:
    /// A read of file (a label for the issues) whose issues go to issues.
    ReadContext(DataIssues& issues, std::string file);

    const std::string& File() const { return file_; }
    void SetFile(std::string file) { file_ = std::move(file); }
    const std::string& ObjectPath() const { return objectPath_; }
    void SetObjectPath(std::string path) { objectPath_ = std::move(path); }
    /// The current key path ("Interactable.points[2].x").
    std::string KeyPath() const;

    /// Pushes a key segment for as long as it lives.
    class KeyScope {
    public:
        KeyScope(const KeyScope&) = delete;
        KeyScope& operator=(const KeyScope&) = delete;
        ~KeyScope() { context_->keys_.resize(depth_); }

    private:
        friend class ReadContext;
        KeyScope(ReadContext& context, std::size_t depth) : context_(&context), depth_(depth) {}
        ReadContext* context_;
        std::size_t depth_;
    };
    /// Enters member key ("scaleOnDrag").
    [[nodiscard]] KeyScope Key(std::string_view key);
    /// Enters element index of an array ("[2]").
    [[nodiscard]] KeyScope Index(std::size_t index);

    /// Replaces the key path (an object's keys start afresh below its object path); returns the old one.
    std::vector<std::string> SwapKeys(std::vector<std::string> keys) {
        keys_.swap(keys);
        return keys;
    }

    /// Records one issue at the current place.
    void Issue(std::string_view problem, std::string_view valueUsed);
    /// Records "expected <expected>, found <kind> <text>" at the current place.
    void WrongKind(JsonView found, std::string_view expected, std::string_view valueUsed);
    /// Records one issue for each key document has twice in one object (the last value is kept).
    void ReportDuplicateKeys(const JsonDocument& document);
    /// A DataIssue naming the current place, with no problem yet (for deferred checks).
    DataIssue Here() const;
    DataIssues& Issues() { return *issues_; }

    /// Where references go; nullptr outside scene loading.
    ReferenceSink* References() const { return references_; }
    void SetReferences(ReferenceSink* sink) { references_ = sink; }
    /// The asset database for Asset<T> values; nullptr when none is installed.
    AssetDatabase* Assets() const { return assets_; }
    void SetAssets(AssetDatabase* assets) { assets_ = assets; }
    /// The component registry (method bindings check their types against it); may be nullptr.
    const Registry* Components() const { return registry_; }
    void SetComponents(const Registry* registry) { registry_ = registry; }

private:
    DataIssues* issues_;
    std::string file_;
    std::string objectPath_;
    std::vector<std::string> keys_;
    ReferenceSink* references_ = nullptr;
    AssetDatabase* assets_ = nullptr;
    const Registry* registry_ = nullptr;
};

}  // namespace platform
