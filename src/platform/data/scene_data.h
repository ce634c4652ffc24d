#pragma once
// Scene data in a world: the component registry, the asset database, the data issues, and the
// loader that builds scenes and template instances from their JSON files.
//
// Scene file:     {"objects": [ object, ... ]}
// Object:         {"name", "tag", "layer", "active", "id",
//                  "transform": {"position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale"},
//                  "components": [{"type": "Interactable", "enabled": true, "<setting>": value, ...}],
//                  "children": [ object, ... ]}
// Template file:  one object.
// Instance:       {"template": "templates/car.json", then any object key for the instance root
//                  (name, tag, layer, active, id, transform; components and children are added),
//                  "overrides": {"View/Body": {"active": false, "components": {"Renderer": {...},
//                                "Renderer[1]": {...}}}, ".": {...the root...}}}
// See docs/scene-format.md for the whole format and the component reference.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/data/asset.h"
#include "platform/data/data_issues.h"
#include "platform/data/json_reader.h"
#include "platform/data/registry.h"
#include "platform/scene/world.h"

namespace platform {

/// A stored object hierarchy (a template file), instantiated into scenes with SceneData.
/// Loaded as an asset: Asset<ObjectTemplate> fields hold one by path.
///
/// Between builds a template keeps only its compact JSON text (a parsed tree takes two to three
/// times the room, and a game keeps dozens of templates for its spawners and dock): Parsed() hands
/// out the tree while some build holds it and parses the text again once none does.
class ObjectTemplate {
public:
    /// Parses a template file; nullptr (with an issue) when it is not JSON or not one object.
    static std::unique_ptr<ObjectTemplate> LoadAsset(const AssetFile& file, ReadContext& context);
    /// The template's path relative to the assets folder.
    const std::string& Path() const { return path_; }
    /// The parsed template (its Root() is the root object's data), shared with every other holder
    /// of it at the time. Views into it are valid while the returned pointer is held.
    std::shared_ptr<const JsonDocument> Parsed() const;

private:
    std::string path_;
    std::string text_;
    mutable std::mutex parsedMutex_;
    mutable std::weak_ptr<const JsonDocument> parsed_;
};

/// The world service of scene data. InstallSceneData adds it first, so every later service can
/// register its components and asset loaders with it.
class SceneData final : public WorldService {
public:
    /// Scene data over the assets folder assetsDir ("" means the built-in assets folder).
    SceneData(World& world, std::string assetsDir);

    /// The world's scene data, or nullptr when none is installed.
    static SceneData* Of(const World& world) { return world.Service<SceneData>(); }

    /// The component registry of this world.
    Registry& Components() { return registry_; }
    const Registry& Components() const { return registry_; }
    /// The asset database of this world.
    AssetDatabase& Assets() { return assets_; }
    /// Every data issue found so far by this world's loads (each was also logged as a warning).
    DataIssues& Issues() { return issues_; }

    /// Reads the scene list (listFile relative to the assets folder) into the scene manager and
    /// installs the builder, so LoadSceneAsync(name) builds from the listed file. Scene names
    /// resolve only through this list. False (with an issue) when the list cannot be read.
    bool LoadSceneList(std::string_view listFile = "scenes.json");

    /// Builds the objects of a scene file (relative to the assets folder) into scene. References
    /// resolve after everything is built; creation calls run only when the scene activates (or at
    /// once, at the end, when scene is already activated). False when the file cannot be read or
    /// parsed (the scene stays empty); bad values inside are issues, never failures.
    bool BuildScene(Scene& scene, std::string_view file);
    /// Builds scene text the same way; label names it in issues ("<text>").
    bool BuildSceneText(Scene& scene, std::string_view text, std::string_view label = "<text>");

    /// Instantiates a template under parent (nullptr: a root of the active scene). With
    /// keepWorldPose the template's root transform is its world pose, otherwise its local pose under
    /// parent. Creation calls run before this returns when the parent is active. Returns an empty
    /// Ref (after an issue) when the template cannot be loaded.
    Ref<SceneObject> InstantiateTemplate(const Asset<ObjectTemplate>& objectTemplate, Node* parent,
                                         bool keepWorldPose = false);
    /// The same, loading the template by path first.
    Ref<SceneObject> InstantiateTemplate(std::string_view path, Node* parent, bool keepWorldPose = false);
    /// The same into a root of scene.
    Ref<SceneObject> InstantiateTemplate(const Asset<ObjectTemplate>& objectTemplate, Scene& scene);

    /// Drops the cached assets (handles still held keep theirs alive).
    void OnShutdown() override { assets_.Clear(); }

private:
    World* world_;
    Registry registry_;
    AssetDatabase assets_;
    DataIssues issues_;
};

/// Adds the SceneData service to world (before every other service) and reads the scene list.
SceneData& InstallSceneData(World& world, std::string assetsDir = {});

/// The scene as scene data: every object with its transform and every component's settings, all
/// written out (defaults included). Objects of unregistered component classes show only "type".
std::string DumpScene(const Scene& scene, const Registry& registry);
/// One object and its descendants the same way.
std::string DumpObject(const SceneObject& object, const Registry& registry);
/// The component reference in Markdown, generated from the registry: every class with its bases,
/// settings (name, type, default, meaning) and bindable methods.
std::string ComponentReference(const Registry& registry);
/// Markers around the generated component reference in docs/scene-format.md.
inline constexpr std::string_view kReferenceBegin = "<!-- component reference: generated by scene-check --update-docs -->";
inline constexpr std::string_view kReferenceEnd = "<!-- end of component reference -->";
/// Replaces the text between the markers of markdown with ComponentReference(registry). False when
/// the markers are missing (markdown is unchanged then).
bool UpdateComponentReference(std::string& markdown, const Registry& registry);

}  // namespace platform
