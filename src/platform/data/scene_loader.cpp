// Builds scenes and template instances from scene data.
#include <algorithm>
#include <charconv>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/data/scene_data.h"
#include "platform/scene/log.h"

namespace platform {

namespace {

// Compared with a count that is 0 for objects of the scene file and grows by one inside each
// template. An instance met at count 15 is still built, and one met at 16 is refused.
constexpr int kMaxTemplateDepth = 16;
// Top objects have depth 0, so depths 0 to 63 are built. A template's root takes over the depth of
// its instance, so nesting through templates does not restart the count.
constexpr int kMaxObjectDepth = 64;
// Templates can multiply: ten instances of a template of ten instances, sixteen levels deep. A
// build stops making objects past this many, far beyond any real scene.
constexpr std::size_t kMaxObjectsPerBuild = 100'000;

/// One file's or one template instance's names: its ids and, for an instance, its root.
struct Scope {
    // The scope the instance was written in. Lookup follows this chain after the inner scope has
    // no match.
    Scope* outer = nullptr;
    SceneObject* root = nullptr;  // nullptr for the scene file itself
    std::unordered_map<std::string, SceneObject*> ids;
};

// A reference read from the data but not yet looked up. It owns copies of its texts and of the
// issue location, because the read context has moved on by the time Finish resolves it.
struct PendingReference {
    std::string text;
    // The field that receives the object or component. Defer sets it to nullptr to cancel an
    // entry, and Finish skips such entries.
    void* target;
    ReferenceResolver resolve;
    std::string typeText;
    DataIssue where;
    Scope* scope;
};

// A method binding waiting for its component. Finish finds it in two steps: the object named by
// targetText, then the component type on that object.
struct PendingMethod {
    std::string targetText;
    std::string component;
    MethodBinding* binding;
    DataIssue where;
    Scope* scope;
};

/// Parses "Type" or "Type[2]" into a name and an index.
bool SplitIndexedName(std::string_view key, std::string_view& name, std::size_t& index) {
    // "Renderer" gives index 0. In "Renderer[1]" the bracket is at 8 and the size is 11, so the
    // digits start at 9 and are 11 - 8 - 2 = 1 character long, which gives index 1.
    index = 0;
    name = key;
    const auto open = key.find('[');
    if (open == std::string_view::npos) return true;
    if (key.back() != ']') return false;
    name = key.substr(0, open);
    const std::string_view digits = key.substr(open + 1, key.size() - open - 2);
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // Both conditions are needed: the error code rejects "Renderer[]" and numbers too large for
    // the index, and the end pointer rejects leftovers such as "Renderer[1x]".
    return result.ec == std::errc() && result.ptr == digits.data() + digits.size();
}

/// One build: a scene file, scene text or a template instance, with its deferred references.
class Builder final : public ReferenceSink {
public:
    // The context keeps a pointer to this builder as its reference sink, so reads made through it
    // come back to Defer, DeferMethod and Keep. The builder must therefore stay at one address
    // while it is in use.
    Builder(SceneData& data, Scene& scene, std::string file)
        : data_(&data), scene_(&scene), context_(data.Issues(), std::move(file)) {
        context_.SetReferences(this);
        context_.SetAssets(&data.Assets());
        context_.SetComponents(&data.Components());
    }

    ReadContext& Context() { return context_; }

    /// The file scope (outermost names).
    Scope* FileScope() {
        // The front of the deque is the file scope only if this runs before any template scope is
        // added. Both entry points ensure that by calling it for the argument they pass on.
        if (scopes_.empty()) scopes_.emplace_back();
        return &scopes_.front();
    }

    /// Builds every root of a scene file's data.
    void BuildSceneRoots(JsonView root) {
        if (!root.IsObject()) {
            context_.WrongKind(root, "a scene object {\"objects\": [...]}", "an empty scene");
            return;
        }
        // This pass only reports keys other than "objects"; the build goes on after it.
        root.ForEachMember([&](std::string_view key, JsonView) {
            if (key != "objects") {
                auto scope = context_.Key(key);
                context_.Issue("unknown setting", "");
            }
        });
        const JsonView objects = root["objects"];
        // A file without "objects" is a valid empty scene, so no issue is raised.
        if (!objects.Exists()) return;
        auto key = context_.Key("objects");
        if (!objects.IsArray()) {
            context_.WrongKind(objects, "an array of objects", "no objects");
            return;
        }
        for (std::size_t i = 0; i < objects.Size(); ++i) {
            auto index = context_.Index(i);
            BuildTop(objects[i], nullptr, FileScope());
        }
    }

    /// Builds one top-level object of this build (held inactive until Finish).
    SceneObject* BuildTop(JsonView object, Node* parent, Scope* scope) {
        // Create compares parents with this value to recognise top objects, so it must be set
        // before anything is built.
        buildParent_ = parent;
        return BuildObject(object, parent, 0, 0, scope);
    }

    /// Builds the instance of a loaded template as a top-level object.
    SceneObject* BuildTemplateTop(const ObjectTemplate& objectTemplate, Node* parent) {
        buildParent_ = parent;
        // The empty view stands for an instance without keys of its own. Instantiate then applies
        // neither instance keys nor overrides, and the template's values stand.
        return Instantiate(objectTemplate, JsonView(), parent, 0, 0, FileScope());
    }

    /// Resolves every reference, then activates the top-level objects as their data says.
    void Finish() {
        // Runs once, after everything is built. References and method bindings come before
        // activation, because creation calls may already use them. One that cannot be resolved
        // becomes an issue and the loop continues with the next.
        for (PendingReference& pending : references_) {
            if (pending.target == nullptr || pending.text.empty()) continue;
            SceneObject* object = Lookup(pending.text, pending.scope, pending.where);
            if (object == nullptr) continue;
            if (!pending.resolve(pending.target, *object)) {
                Report(pending.where, "object \"" + object->Path() + "\" has no " + pending.typeText, "none");
            }
        }
        for (PendingMethod& pending : methods_) {
            if (pending.binding == nullptr || pending.targetText.empty()) continue;
            SceneObject* object = Lookup(pending.targetText, pending.scope, pending.where);
            if (object == nullptr) continue;
            // An unknown type name leaves type null and ends in the same issue as a known type
            // that is absent from the object.
            const ComponentType* type = data_->Components().Find(pending.component);
            Component* component = type ? type->findOn(*object) : nullptr;
            if (component == nullptr) {
                Report(pending.where, "object \"" + object->Path() + "\" has no " + pending.component, "none");
                continue;
            }
            pending.binding->target = component->GetRef();
        }
        // Only the objects the data leaves active are switched on: an inactive one was built
        // inactive, and a creation call of an earlier object may have activated it since.
        for (auto& [object, active] : top_) {
            if (active) object->SetActive(true);
        }
    }

    // ReferenceSink
    void Defer(std::string_view text, void* target, ReferenceResolver resolve, std::string_view typeText,
               const DataIssue& where) override {
        // A later read of the same setting (an override) replaces the earlier one.
        const auto [it, added] = referenceIndex_.try_emplace(target, references_.size());
        // Say the field was first read as entry 3 and an override arrives when there are 7
        // entries. Entry 3 is cancelled and the index now says 7. The old entry is not erased,
        // since that would shift the positions stored for other fields.
        if (!added) {
            references_[it->second].target = nullptr;
            it->second = references_.size();
        }
        // The current scope is stored with the entry because scope_ will have changed by the time
        // Finish starts the lookup.
        references_.push_back({std::string(text), target, resolve, std::string(typeText), where, scope_});
    }
    void DeferMethod(std::string_view targetText, std::string_view componentType, MethodBinding* binding,
                     const DataIssue& where) override {
        // The same replacement scheme as in Defer, with the address of the binding as the key.
        const auto [it, added] = methodIndex_.try_emplace(binding, methods_.size());
        if (!added) {
            methods_[it->second].binding = nullptr;
            it->second = methods_.size();
        }
        methods_.push_back({std::string(targetText), std::string(componentType), binding, where, scope_});
    }
    // Holds the object until the builder is destroyed, which is after Finish. The pointer's type
    // is erased, but shared_ptr still destroys the object correctly.
    void Keep(std::shared_ptr<void> replaced) override { kept_.push_back(std::move(replaced)); }

private:
    // Works on its own copy of the saved location and adds it to the issue list directly. Going
    // through context_ would give the place the build reached last instead of the place of the
    // reference.
    void Report(DataIssue where, std::string problem, std::string valueUsed) {
        where.problem = std::move(problem);
        where.valueUsed = std::move(valueUsed);
        context_.Issues().Add(std::move(where));
    }

    /// The object a reference names, searched from scope outwards; nullptr (with an issue) when none.
    SceneObject* Lookup(const std::string& text, Scope* scope, const DataIssue& where) {
        // The text must not be empty, which Finish checks before calling. "#door" searches for the
        // id "door" from the innermost scope outwards, so an id inside a template hides the same
        // id in the file around it.
        if (text.front() == '#') {
            const std::string id = text.substr(1);
            for (Scope* s = scope; s != nullptr; s = s->outer) {
                if (const auto it = s->ids.find(id); it != s->ids.end()) return it->second;
            }
            Report(where, "no object with id \"" + id + "\"", "none");
            return nullptr;
        }
        // A path is tried below the root of each enclosing instance, innermost first, and then in
        // the whole scene. "View/Body" inside a car template thus finds the part of that car
        // before an object with the same path elsewhere.
        for (Scope* s = scope; s != nullptr; s = s->outer) {
            // The file scope has no root object; its paths are covered by the scene search after
            // the loop.
            if (s->root == nullptr) continue;
            if (text == ".") return s->root;
            if (Node* node = s->root->GetNode().Find(text)) return &node->Object();
        }
        if (SceneObject* object = scene_->FindByPath(text)) return object;
        Report(where, "no object at path \"" + text + "\"", "none");
        return nullptr;
    }

    // A top object must stay off until Finish, so its wish is noted in top_ instead of being
    // applied. The last write wins: if a template says false and its instance says true, the
    // object is switched on. Objects further down take the value directly, since their top object
    // is still off.
    void SetActive(SceneObject& object, bool active) {
        for (auto& entry : top_) {
            if (entry.first == &object) {
                entry.second = active;
                return;
            }
        }
        object.SetActive(active);
    }

    SceneObject& Create(std::string name, Node* parent) {
        // Nothing of this build may run a creation call before its references are resolved, so
        // its top objects start inactive and are switched on once everything is in place.
        const bool top = parent == buildParent_;
        // Objects below a top object are created active, since the inactive top object above them
        // already holds them back.
        SceneObject& object = scene_->CreateObject(std::move(name), parent, !top);
        ++objectCount_;
        // The true here is the default for data without an "active" key.
        if (top) top_.emplace_back(&object, true);
        return object;
    }

    /// Reports a nesting overflow once per build.
    void Overflow(std::string problem) {
        // All limits share this one flag, so a build reports the first overflow and stays quiet
        // about later ones. Without it, each object past the object limit would add an issue.
        if (overflowReported_) return;
        overflowReported_ = true;
        context_.Issue(std::move(problem), "none of the deeper objects");
    }

    // Builds one entry of the data, either a plain object or a template instance, and returns
    // nullptr when it is skipped. Checks come before creation, so a refused entry leaves no object
    // behind and its siblings are still built. Issues raised before the object exists carry the
    // path of the parent.
    SceneObject* BuildObject(JsonView data, Node* parent, int depth, int templateDepth, Scope* scope) {
        context_.SetObjectPath(parent ? parent->Object().Path() : std::string());
        if (!data.IsObject()) {
            context_.WrongKind(data, "an object", "nothing (skipped)");
            return nullptr;
        }
        if (depth >= kMaxObjectDepth) {
            Overflow("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            return nullptr;
        }
        // The count starts at 0 and is raised after each creation, so exactly kMaxObjectsPerBuild
        // objects can be made, counted across nested templates.
        if (objectCount_ >= kMaxObjectsPerBuild) {
            Overflow("more than " + std::to_string(kMaxObjectsPerBuild) + " objects in one file");
            return nullptr;
        }
        if (const JsonView templatePath = data["template"]; templatePath.Exists()) {
            Asset<ObjectTemplate> objectTemplate;
            {
                // This key ends with the block, so issues found later while building the instance
                // are not placed under "template".
                auto key = context_.Key("template");
                const auto path = templatePath.String();
                if (!path || path->empty()) {
                    context_.WrongKind(templatePath, "a template path", "nothing (skipped)");
                    return nullptr;
                }
                if (templateDepth >= kMaxTemplateDepth) {
                    Overflow("templates nest deeper than " + std::to_string(kMaxTemplateDepth) + " levels");
                    return nullptr;
                }
                std::string normalised;
                AssetDatabase::NormalisePath(*path, normalised);
                // The stack holds the templates being built at this moment. If a.json contains
                // b.json and b.json contains a.json, the stack is a, b when a.json turns up again,
                // and it is refused. Two instances of one template side by side pass, since the
                // first has left the stack by then.
                if (std::find(templateStack_.begin(), templateStack_.end(), normalised) != templateStack_.end()) {
                    Overflow("template \"" + normalised + "\" includes itself");
                    return nullptr;
                }
                objectTemplate = data_->Assets().Load<ObjectTemplate>(*path, context_);
                if (!objectTemplate) return nullptr;
            }
            // The depth is passed on unchanged because the template's root takes the place of this
            // entry and adds no level.
            return Instantiate(*objectTemplate, data, parent, depth, templateDepth, scope);
        }

        std::string name = "Object";
        // The name is read ahead of the other keys because Create needs it. ApplyObject passes
        // over it for a new object.
        ReadKey(data, "name", name, context_);
        SceneObject& object = Create(std::move(name), parent);
        ApplyObject(object, data, depth, templateDepth, scope, scope, false);
        return &object;
    }

    /// Builds a template's root under parent in a new scope, then applies the instance's own keys
    /// (instanceData, may be empty) from the outer scope.
    SceneObject* Instantiate(const ObjectTemplate& objectTemplate, JsonView instanceData, Node* parent, int depth,
                             int templateDepth, Scope* outer) {
        // The pointer taken from the deque stays valid when nested templates append more scopes.
        // The pending references and the outer links depend on that.
        scopes_.emplace_back();
        Scope* inner = &scopes_.back();
        inner->outer = outer;

        const std::string outerFile = context_.File();
        const std::string outerPath = context_.ObjectPath();
        // The path stays on the stack only while the template's own data is built. It is removed
        // before the instance's keys are applied, so a child added in the outer file may use the
        // same template again without counting as a cycle.
        templateStack_.push_back(objectTemplate.Path());
        context_.SetFile(objectTemplate.Path());
        SceneObject* root = nullptr;
        {
            Scope* saved = scope_;
            scope_ = inner;
            // The build keeps the tree: pending references and overrides may point into it.
            std::shared_ptr<const JsonDocument> parsed = objectTemplate.Parsed();
            // Moving the shared pointer afterwards hands over ownership but does not move the
            // tree, so this view remains valid.
            const JsonView templateRoot = parsed->Root();
            kept_.push_back(std::move(parsed));
            root = BuildObject(templateRoot, parent, depth, templateDepth + 1, inner);
            scope_ = saved;
        }
        templateStack_.pop_back();
        context_.SetFile(outerFile);
        context_.SetObjectPath(outerPath);
        if (root == nullptr) return nullptr;
        // The root is known only now, after the template's references were deferred. That is early
        // enough, because they are looked up in Finish.
        inner->root = root;

        if (instanceData.Exists()) {
            // The instance's own keys are written in the outer file; its references look inside the
            // instance first.
            Scope* saved = scope_;
            scope_ = inner;
            // The root's id goes to the outer scope, where the surrounding file can refer to it,
            // while references start in the inner one. These values come after the template's and
            // so replace them.
            ApplyObject(*root, instanceData, depth, templateDepth, outer, inner, true);
            // Overrides come last. They can reach children the instance has just added, and a
            // value given under "." wins over the same key written directly on the instance.
            ApplyOverrides(*root, instanceData, inner);
            scope_ = saved;
        }
        return root;
    }

    /// Applies the keys of data to object. idScope receives its id; childScope holds its children.
    void ApplyObject(SceneObject& object, JsonView data, int depth, int templateDepth, Scope* idScope,
                     Scope* referenceScope, bool instance) {
        // Serves new objects (instance false) and objects a template already built (instance
        // true). In the second case the name is applied here, and added children go to the scope
        // of the outer file.
        context_.SetObjectPath(object.Path());
        // Keys name the setting within the object; the object path says where the object is.
        std::vector<std::string> outerKeys = context_.SwapKeys({});
        Scope* saved = scope_;
        scope_ = referenceScope;
        data.ForEachMember([&](std::string_view key, JsonView value) {
            auto scope = context_.Key(key);
            if (key == "name") {
                if (instance) {
                    std::string name = object.Name();
                    ValueTraits<std::string>::Read(name, value, context_);
                    object.SetName(std::move(name));
                    // The path contains the name, so it has to be refreshed for the issues that
                    // follow.
                    context_.SetObjectPath(object.Path());
                }
            } else if (key == "tag") {
                std::string tag = object.Tag();
                ValueTraits<std::string>::Read(tag, value, context_);
                object.SetTag(std::move(tag));
            } else if (key == "layer") {
                int layer = object.Layer();
                // A separate variable takes the value, so a number out of range never reaches the
                // object. With layer 3 set and 32 in the data, the issue reports 3 as the value
                // used; 0 and 31 are both accepted.
                int read = layer;
                ValueTraits<int>::Read(read, value, context_);
                if (read < 0 || read > 31) context_.Issue("layer " + std::to_string(read) + " is outside 0-31", std::to_string(layer));
                else object.SetLayer(read);
            } else if (key == "active") {
                // The object's own state cannot serve as the starting value: a top object is still
                // switched off here even when it is meant to be active.
                bool active = true;
                ValueTraits<bool>::Read(active, value, context_);
                SetActive(object, active);
            } else if (key == "id") {
                const auto id = value.String();
                if (!id || id->empty()) {
                    context_.WrongKind(value, "an id text", "no id");
                } else if (!idScope->ids.emplace(std::string(*id), &object).second) {
                    context_.Issue("id \"" + std::string(*id) + "\" is used twice in this file", "the first object with it");
                }
            } else if (key == "transform") {
                ApplyTransform(object, value);
            } else if (key == "components") {
                if (!value.IsArray()) {
                    context_.WrongKind(value, "an array of components", "no components");
                    // Leaves only the handler for this key; the object's other keys are still
                    // applied.
                    return;
                }
                for (std::size_t i = 0; i < value.Size(); ++i) {
                    auto index = context_.Index(i);
                    AddComponent(object, value[i]);
                }
            } else if (key == "children") {
                if (!value.IsArray()) {
                    context_.WrongKind(value, "an array of objects", "no children");
                    return;
                }
                for (std::size_t i = 0; i < value.Size(); ++i) {
                    auto index = context_.Index(i);
                    // Children of an instance written in the outer file belong to the outer scope.
                    Scope* childScope = instance ? idScope : referenceScope;
                    Scope* before = scope_;
                    scope_ = childScope;
                    BuildObject(value[i], &object.GetNode(), depth + 1, templateDepth, childScope);
                    scope_ = before;
                    // Building the child moved the context to other objects, so later issues need
                    // this object's path again.
                    context_.SetObjectPath(object.Path());
                }
            } else if (key == "template" || (instance && key == "overrides")) {
                // read by the caller
            } else {
                context_.Issue("unknown object key", "");
            }
        });
        scope_ = saved;
        context_.SwapKeys(std::move(outerKeys));
    }

    void ApplyTransform(SceneObject& object, JsonView value) {
        if (!value.IsObject()) {
            context_.WrongKind(value, "a transform {\"position\", \"rotation\", \"scale\"}", "the current transform");
            return;
        }
        Node& node = object.GetNode();
        // Each part starts from the node's current value and is set only when its key is present.
        // An override that gives just "scale" leaves position and rotation as the template set
        // them.
        value.ForEachMember([&](std::string_view key, JsonView v) {
            auto scope = context_.Key(key);
            if (key == "position") {
                Vec3 position = node.LocalPosition();
                ValueTraits<Vec3>::Read(position, v, context_);
                node.SetLocalPosition(position);
            } else if (key == "rotation") {
                Vec3 euler = node.LocalEulerAngles();
                ValueTraits<Vec3>::Read(euler, v, context_);
                node.SetLocalEulerAngles(euler);
            } else if (key == "scale") {
                Vec3 scale = node.LocalScale();
                ValueTraits<Vec3>::Read(scale, v, context_);
                node.SetLocalScale(scale);
            } else {
                context_.Issue("unknown transform key", "");
            }
        });
    }

    // Creates the component and attaches it before its settings are read. An entry without a known
    // type is skipped whole, and the object's other components are still added.
    void AddComponent(SceneObject& object, JsonView data) {
        if (!data.IsObject()) {
            context_.WrongKind(data, "a component {\"type\": ...}", "nothing (skipped)");
            return;
        }
        const JsonView typeValue = data["type"];
        const auto typeName = typeValue.String();
        if (!typeName) {
            auto key = context_.Key("type");
            context_.WrongKind(typeValue, "a component type name", "nothing (skipped)");
            return;
        }
        const ComponentType* type = data_->Components().Find(*typeName);
        if (type == nullptr) {
            auto key = context_.Key("type");
            context_.Issue("unknown component type \"" + std::string(*typeName) + "\"", "nothing (skipped)");
            return;
        }
        std::unique_ptr<Component> component = type->create();
        // Ownership moves to the object in the next step; this pointer is how the settings reach
        // the component afterwards.
        Component* raw = component.get();
        object.AttachComponent(std::move(component), type->hooks, type->copier);
        ApplyComponent(*raw, *type, data);
    }

    // Used for new components and for overrides. The component keeps its enabled state when the
    // data has no "enabled" key.
    void ApplyComponent(Component& component, const ComponentType& type, JsonView data) {
        auto key = context_.Key(type.name);
        ReadFields(*type.info, &component, data, context_);
        if (const JsonView enabled = data["enabled"]; enabled.Exists()) {
            auto enabledKey = context_.Key("enabled");
            bool on = component.Enabled();
            ValueTraits<bool>::Read(on, enabled, context_);
            component.SetEnabled(on);
        }
    }

    // Issue keys are restarted from the instance root and put back afterwards, so they read as
    // "overrides" within that object.
    void ApplyOverrides(SceneObject& root, JsonView instanceData, Scope* inner) {
        const JsonView overrides = instanceData["overrides"];
        if (!overrides.Exists()) return;
        context_.SetObjectPath(root.Path());
        std::vector<std::string> outerKeys = context_.SwapKeys({});
        ApplyOverridesOf(root, overrides, inner);
        context_.SwapKeys(std::move(outerKeys));
    }

    void ApplyOverridesOf(SceneObject& root, JsonView overrides, Scope* inner) {
        auto key = context_.Key("overrides");
        if (!overrides.IsObject()) {
            context_.WrongKind(overrides, "an object of path: changes", "no overrides");
            return;
        }
        // Each path starts at the instance root, and the empty path and "." mean the root itself.
        // An entry that matches nothing is reported and skipped, and the remaining entries are
        // still applied.
        overrides.ForEachMember([&](std::string_view path, JsonView patch) {
            auto pathKey = context_.Key("[\"" + std::string(path) + "\"]");
            SceneObject* target = nullptr;
            if (path.empty() || path == ".") target = &root;
            else if (Node* node = root.GetNode().Find(path)) target = &node->Object();
            if (target == nullptr) {
                context_.Issue("the template has no object at \"" + std::string(path) + "\"", "the template's values");
                return;
            }
            if (!patch.IsObject()) {
                context_.WrongKind(patch, "an object of changes", "the template's values");
                return;
            }
            context_.SetObjectPath(target->Path());
            patch.ForEachMember([&](std::string_view field, JsonView value) {
                if (field == "components") {
                    auto componentsKey = context_.Key("components");
                    OverrideComponents(*target, value);
                } else if (field == "children" || field == "id") {
                    auto fieldKey = context_.Key(field);
                    context_.Issue("overrides change existing objects; add children and ids on the instance", "");
                } else {
                    // Wraps one key as a small object, for example {"layer": 5}, so that
                    // ApplyObject can handle it with the same checks as any other data. An unknown
                    // key gets its issue there as well.
                    JsonDocument single;
                    single.MutableRoot().Member(field).Set(value);
                    ApplyObjectKey(*target, single.Root(), inner);
                }
            });
            context_.SetObjectPath(root.Path());
        });
    }

    void ApplyObjectKey(SceneObject& object, JsonView single, Scope* inner) {
        // name, tag, layer, active and transform of an existing object.
        ApplyObject(object, single, 0, 0, inner, inner, true);
    }

    void OverrideComponents(SceneObject& object, JsonView value) {
        if (!value.IsObject()) {
            context_.WrongKind(value, "an object of \"Type\" or \"Type[n]\": settings", "the template's values");
            return;
        }
        value.ForEachMember([&](std::string_view key, JsonView settings) {
            std::string_view name;
            std::size_t index = 0;
            const ComponentType* type = nullptr;
            // A malformed index such as "Renderer[x]" leaves type null and is reported like an
            // unknown type.
            if (SplitIndexedName(key, name, index)) type = data_->Components().Find(name);
            if (type == nullptr) {
                auto componentKey = context_.Key(key);
                context_.Issue("unknown component type \"" + std::string(key) + "\"", "the template's values");
                return;
            }
            Component* found = nullptr;
            std::size_t seen = 0;
            for (const auto& component : object.Components()) {
                const Component& instance = *component;
                // Requires the exact class, so a subclass is not counted under the name of its
                // base.
                if (!instance.IsAlive() || std::type_index(typeid(instance)) != type->type) continue;
                // With the components Renderer, Light, Renderer, the key "Renderer[1]" passes the
                // first one at count 0, ignores Light and stops at the third entry at count 1.
                // Plain "Renderer" means index 0.
                if (seen++ == index) {
                    found = component.get();
                    break;
                }
            }
            if (found == nullptr) {
                auto componentKey = context_.Key(key);
                context_.Issue("the object has no " + std::string(key), "the template's values");
                return;
            }
            if (!settings.IsObject()) {
                auto componentKey = context_.Key(key);
                context_.WrongKind(settings, "an object of settings", "the template's values");
                return;
            }
            ApplyComponent(*found, *type, settings);
        });
    }

    SceneData* data_;
    Scene* scene_;
    ReadContext context_;
    // A deque because other scopes and pending entries point into it, and appending to a vector
    // could move its elements.
    std::deque<Scope> scopes_;
    // The scope that Defer and DeferMethod record. Code that changes it puts the former value back
    // when done.
    Scope* scope_ = nullptr;
    std::vector<PendingReference> references_;
    std::vector<PendingMethod> methods_;
    // Parsed trees and objects passed to Keep, held until the build is over.
    std::vector<std::shared_ptr<const void>> kept_;
    // Maps a field's address to the position of its latest entry in references_. The address
    // serves only as a key.
    std::unordered_map<const void*, std::size_t> referenceIndex_;
    std::unordered_map<const void*, std::size_t> methodIndex_;
    // Paths of the templates being built now, outermost first, used to detect a template that
    // contains itself.
    std::vector<std::string> templateStack_;
    // The top objects, each with whether Finish switches it on.
    std::vector<std::pair<SceneObject*, bool>> top_;
    Node* buildParent_ = nullptr;
    std::size_t objectCount_ = 0;
    bool overflowReported_ = false;
};

}  // namespace

std::unique_ptr<ObjectTemplate> ObjectTemplate::LoadAsset(const AssetFile& file, ReadContext& context) {
    auto made = std::make_unique<ObjectTemplate>();
    made->path_ = file.path;
    auto document = std::make_shared<JsonDocument>(JsonDocument::Parse(file.bytes));
    if (!document->Ok()) {
        context.Issue("not valid JSON: " + document->Error(), "");
        return nullptr;
    }
    // Repeated keys must be reported from this first parse, because the stored text no longer
    // contains them.
    context.ReportDuplicateKeys(*document);
    if (!document->Root().IsObject()) {
        context.WrongKind(document->Root(), "one object", "");
        return nullptr;
    }
    // The compact text has no comments and no repeated keys (the last one won, as in the tree), so
    // parsing it again gives the same tree.
    made->text_ = document->Root().Dump();
    // A weak pointer, so the template does not keep the tree alive itself. Without a sink to hold
    // it below, the tree goes away on return and the first call of Parsed() parses the text again.
    made->parsed_ = document;
    // A build that loads a template mostly instantiates it at once: it holds this tree until it is
    // done, so the text is not parsed a second time for it.
    if (ReferenceSink* build = context.References()) build->Keep(std::move(document));
    return made;
}

std::shared_ptr<const JsonDocument> ObjectTemplate::Parsed() const {
    // The lock covers both the check and the parse, so threads asking at the same time share one
    // tree instead of each making their own.
    std::lock_guard<std::mutex> lock(parsedMutex_);
    if (auto held = parsed_.lock()) return held;
    auto document = std::make_shared<const JsonDocument>(JsonDocument::Parse(text_));
    parsed_ = document;
    return document;
}

SceneData::SceneData(World& world, std::string assetsDir) : world_(&world), assets_(std::move(assetsDir)) {
    // Copies of loaded objects (pools, pedestrians) point their described Refs at the copies.
    SetCloneRefRemapper(&RemapDescribedRefs);
}

// The list and the builder are set at the very end, so a failed read leaves whatever the scene
// manager had before. A bad entry is skipped alone and does not make the call fail.
bool SceneData::LoadSceneList(std::string_view listFile) {
    ReadContext context(issues_, std::string(listFile));
    AssetFile file;
    if (!assets_.ReadFile(listFile, file, context)) return false;
    const JsonDocument doc = JsonDocument::Parse(file.bytes);
    if (!doc.Ok()) {
        context.Issue("not valid JSON: " + doc.Error(), "no scenes");
        return false;
    }
    context.ReportDuplicateKeys(doc);
    std::vector<std::pair<std::string, std::string>> list;
    const JsonView scenes = doc.Root()["scenes"];
    auto key = context.Key("scenes");
    if (!scenes.IsArray()) {
        context.WrongKind(scenes, "an array of {\"name\", \"file\"}", "no scenes");
        return false;
    }
    for (std::size_t i = 0; i < scenes.Size(); ++i) {
        auto index = context.Index(i);
        std::string name;
        std::string path;
        ReadKey(scenes[i], "name", name, context);
        ReadKey(scenes[i], "file", path, context);
        std::string normalised;
        if (name.empty() || !AssetDatabase::NormalisePath(path, normalised)) {
            context.Issue("a scene entry needs a name and a file inside the assets folder", "nothing (skipped)");
            continue;
        }
        list.emplace_back(std::move(name), std::move(normalised));
    }
    world_->Scenes().SetSceneList(std::move(list));
    // The function holds a pointer to this SceneData, which must therefore exist for as long as
    // scenes can be built through it.
    world_->Scenes().SetBuilder([this](Scene& scene, std::string_view path) { return BuildScene(scene, path); });
    return true;
}

bool SceneData::BuildScene(Scene& scene, std::string_view file) {
    ReadContext context(issues_, std::string(file));
    AssetFile bytes;
    if (!assets_.ReadFile(file, bytes, context)) return false;
    // Uses the path reported by the file read, so issues name the file in that form.
    return BuildSceneText(scene, bytes.bytes, bytes.path);
}

bool SceneData::BuildSceneText(Scene& scene, std::string_view text, std::string_view label) {
    Builder builder(*this, scene, std::string(label));
    const JsonDocument doc = JsonDocument::Parse(text);
    if (!doc.Ok()) {
        builder.Context().Issue("not valid JSON: " + doc.Error(), "an empty scene");
        return false;
    }
    builder.Context().ReportDuplicateKeys(doc);
    builder.BuildSceneRoots(doc.Root());
    // Called while doc still exists, after the last object is built. When parsing fails this is
    // not reached, and the scene has received no objects.
    builder.Finish();
    return true;
}

Ref<SceneObject> SceneData::InstantiateTemplate(const Asset<ObjectTemplate>& objectTemplate, Node* parent,
                                                bool keepWorldPose) {
    // The parent decides the scene; the active scene is used only when there is no parent.
    Scene* scene = parent ? &parent->Object().GetScene() : world_->Scenes().ActiveScene();
    if (scene == nullptr) {
        Log::Warning("InstantiateTemplate: no scene is loaded; load one first");
        return {};
    }
    if (!objectTemplate) {
        Log::Warning("InstantiateTemplate: the template is empty; give it a template file");
        return {};
    }
    Builder builder(*this, *scene, objectTemplate.Path());
    // Built without a parent, the template's root transform is a world pose. With the parent at x
    // = 10 and the template at x = 2, neither rotated nor scaled, the object ends at world x = 2
    // with keepWorldPose and at 12 without.
    Node* buildParent = keepWorldPose ? nullptr : parent;
    SceneObject* root = builder.BuildTemplateTop(*objectTemplate, buildParent);
    // Must come before Finish, so that creation calls already see the object under its final
    // parent.
    if (root != nullptr && keepWorldPose && parent != nullptr) root->GetNode().SetParent(parent, true);
    builder.Finish();
    return root ? root->GetRef() : Ref<SceneObject>();
}

Ref<SceneObject> SceneData::InstantiateTemplate(std::string_view path, Node* parent, bool keepWorldPose) {
    ReadContext context(issues_, std::string(path));
    context.SetComponents(&registry_);
    // A failed load gives an empty asset, and the empty Ref is returned before any object is
    // created.
    const Asset<ObjectTemplate> objectTemplate = assets_.Load<ObjectTemplate>(path, context);
    if (!objectTemplate) return {};
    return InstantiateTemplate(objectTemplate, parent, keepWorldPose);
}

Ref<SceneObject> SceneData::InstantiateTemplate(const Asset<ObjectTemplate>& objectTemplate, Scene& scene) {
    if (!objectTemplate) {
        Log::Warning("InstantiateTemplate: the template is empty; give it a template file");
        return {};
    }
    Builder builder(*this, scene, objectTemplate.Path());
    SceneObject* root = builder.BuildTemplateTop(*objectTemplate, nullptr);
    builder.Finish();
    return root ? root->GetRef() : Ref<SceneObject>();
}

SceneData& InstallSceneData(World& world, std::string assetsDir) {
    SceneData& data = world.AddService<SceneData>(world, std::move(assetsDir));
    // The result is not checked: if the list cannot be read, an issue is recorded and the service
    // is still returned.
    data.LoadSceneList();
    return data;
}

}  // namespace platform
