// Writing loaded objects back out as scene data, and the generated component reference.
#include <algorithm>
#include <string>

#include "platform/data/scene_data.h"

namespace platform {

namespace {

// Writes one object and, by calling itself for each child node, the subtree below it. The keys are
// ones the scene loader reads, but ids and template paths are left out: a template instance
// appears as the plain objects it was built into, with its overrides already part of their values.
void WriteObject(const SceneObject& object, const Registry& registry, JsonOut out) {
    out.MakeObject();
    out.Member("name").String(object.Name());
    out.Member("tag").String(object.Tag());
    out.Member("layer").Int(object.Layer());
    out.Member("active").Bool(object.ActiveSelf());
    const Node& node = object.GetNode();
    JsonOut transform = out.Member("transform");
    ValueTraits<Vec3>::Write(node.LocalPosition(), transform.Member("position"));
    ValueTraits<Vec3>::Write(node.LocalEulerAngles(), transform.Member("rotation"));
    ValueTraits<Vec3>::Write(node.LocalScale(), transform.Member("scale"));
    JsonOut components = out.Member("components");
    components.MakeArray();
    for (const auto& component : object.Components()) {
        // A component that is no longer alive can still sit in the list. OverrideComponents skips
        // those too, so the n of "Type[n]" counts the same entries as this output.
        if (!component->IsAlive()) continue;
        JsonOut entry = components.Append();
        const Component& instance = *component;
        // typeid on the reference gives the component's actual class, so a subclass is looked up
        // as itself and not as its base.
        const ComponentType* type = registry.Find(std::type_index(typeid(instance)));
        if (type == nullptr) {
            entry.Member("type").String("(unregistered)");
            continue;
        }
        WriteFields(*type->info, component.get(), entry);
        entry.Member("type").String(type->name);
        entry.Member("enabled").Bool(component->Enabled());
    }
    JsonOut children = out.Member("children");
    children.MakeArray();
    for (const Node* child : node.Children()) WriteObject(child->Object(), registry, children.Append());
}

// A bare pipe would end the Markdown cell and a line break would end the row, so "a|b" becomes
// "a\|b" and a line break becomes a space.
std::string TableCell(std::string text) {
    std::string escaped;
    for (char c : text) {
        if (c == '|') escaped += "\\|";
        else if (c == '\n') escaped += ' ';
        else escaped += c;
    }
    return escaped;
}

std::string ArgumentText(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None: return "";
        case ArgumentKind::Text: return "text";
        case ArgumentKind::Integer: return "int";
        case ArgumentKind::Float: return "float";
        case ArgumentKind::Bool: return "bool";
    }
    return "";
}

}  // namespace

std::string DumpObject(const SceneObject& object, const Registry& registry) {
    JsonDocument doc;
    WriteObject(object, registry, doc.MutableRoot());
    return doc.Dump(2);
}

std::string DumpScene(const Scene& scene, const Registry& registry) {
    JsonDocument doc;
    JsonOut objects = doc.MutableRoot().Member("objects");
    objects.MakeArray();
    for (const SceneObject* root : scene.Roots()) WriteObject(*root, registry, objects.Append());
    return doc.Dump(2);
}

std::string ComponentReference(const Registry& registry) {
    std::vector<const ComponentType*> types = registry.All();
    // Sorting by name keeps the order of the sections independent of the order in which the
    // registry lists its types.
    std::sort(types.begin(), types.end(),
              [](const ComponentType* a, const ComponentType* b) { return a->name < b->name; });
    std::string text;
    for (const ComponentType* type : types) {
        text += "### " + type->name + "\n\n`" + type->fullName + "`";
        if (!type->bases.empty()) {
            text += "; is a ";
            for (std::size_t i = 0; i < type->bases.size(); ++i) {
                text += (i ? ", `" : "`") + type->bases[i] + "`";
            }
        }
        text += "\n\n";
        if (type->Fields().empty()) {
            text += "No settings.\n\n";
        } else {
            // The defaults come from a new component that is attached to no object, so create()
            // and the field writers must work without an owner.
            const std::unique_ptr<Component> defaults = type->create();
            text += "| setting | type | default | meaning |\n|---|---|---|---|\n";
            for (const FieldInfo& field : type->Fields()) {
                JsonDocument value;
                // Each field gets a document of its own, so dumping the root yields just that one
                // value for the table cell.
                field.access->Write(defaults.get(), value.MutableRoot());
                text += "| `" + field.name + "` | " + TableCell(field.typeText) + " | `" +
                        TableCell(value.Root().Dump()) + "` | " + TableCell(field.meaning) + " |\n";
            }
            text += "\n";
        }
        if (!type->Methods().empty()) {
            text += "Methods for bindings: ";
            for (std::size_t i = 0; i < type->Methods().size(); ++i) {
                const MethodInfo& method = type->Methods()[i];
                text += (i ? ", `" : "`") + method.name + "(" + ArgumentText(method.argument) + ")`";
            }
            text += "\n\n";
        }
    }
    return text;
}

bool UpdateComponentReference(std::string& markdown, const Registry& registry) {
    const auto begin = markdown.find(kReferenceBegin);
    if (begin == std::string::npos) return false;
    const auto contentStart = begin + kReferenceBegin.size();
    // The search starts behind the begin marker, so an end marker earlier in the text is not taken
    // for the closing one.
    const auto end = markdown.find(kReferenceEnd, contentStart);
    if (end == std::string::npos) return false;
    // Both markers stay in place, so the update can be repeated. The leading blank line separates
    // the first heading from the marker.
    markdown.replace(contentStart, end - contentStart, "\n\n" + ComponentReference(registry));
    return true;
}

}  // namespace platform
