// scene-check: checks scene and template files against the component registry.
//
//   scene-check FILE...              print each file's data issues; exit 1 if there are any
//   scene-check --dump FILE          print the loaded hierarchy with every component's settings
//   scene-check --docs               print the generated component reference (Markdown)
//   scene-check --update-docs FILE   rewrite the generated reference inside FILE (docs/scene-format.md)
//   scene-check --format FILE...     rewrite each file in the canonical compact form
//   scene-check --format-check FILE...  exit 1 if a file is not in the canonical compact form
//   --assets DIR                     the assets folder templates and assets are read from
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "compact_json.h"
#include "game_components.h"
#include "platform/data/scene_data.h"
#include "platform/engine/engine.h"
#include "platform/scene/world.h"

namespace {

using namespace platform;

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

/// Rewrites (or, with checkOnly, compares) each file in the canonical compact form.
int Format(const std::vector<std::string>& files, bool checkOnly) {
    int status = 0;
    for (const std::string& file : files) {
        std::string text;
        std::string formatted;
        std::string error;
        if (!ReadText(file, text)) {
            std::fprintf(stderr, "scene-check: cannot read %s\n", file.c_str());
            status = 2;
            continue;
        }
        if (!scenecheck::FormatCompact(text, formatted, &error)) {
            std::fprintf(stderr, "scene-check: %s: %s\n", file.c_str(), error.c_str());
            status = 2;
            continue;
        }
        if (formatted == text) continue;
        if (checkOnly) {
            std::printf("%s: not in the compact form; run scene-check --format on it\n", file.c_str());
            status = std::max(status, 1);
            continue;
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << formatted;
        if (!out) {
            std::fprintf(stderr, "scene-check: cannot write %s\n", file.c_str());
            status = 2;
        }
    }
    return status;
}

/// The label issues use: the path relative to the assets folder when the file is inside it.
std::string Label(const std::string& path, const std::string& assets) {
    std::error_code error;
    const auto file = std::filesystem::weakly_canonical(path, error);
    const auto root = std::filesystem::weakly_canonical(assets, error);
    if (!error) {
        const auto relative = file.lexically_relative(root);
        if (!relative.empty() && relative.native().rfind("..", 0) != 0) return relative.generic_string();
    }
    return path;
}

/// Builds a scene or template file into scene; false when it cannot be read or parsed.
bool Build(SceneData& data, Scene& scene, const std::string& path, const std::string& label) {
    std::string text;
    if (!ReadText(path, text)) {
        std::fprintf(stderr, "scene-check: cannot read %s\n", path.c_str());
        return false;
    }
    const JsonDocument doc = JsonDocument::Parse(text);
    // A template file is one object; check it as the only root of a scene.
    if (doc.Ok() && doc.Root().IsObject() && !doc.Root().Has("objects")) {
        text = "{\"objects\": [\n" + text + "\n]}";
    }
    return data.BuildSceneText(scene, text, label);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: scene-check [--assets DIR] FILE...\n"
                 "       scene-check [--assets DIR] --dump FILE\n"
                 "       scene-check --docs\n"
                 "       scene-check --update-docs FILE\n"
                 "       scene-check --format FILE...\n"
                 "       scene-check --format-check FILE...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::string assets;
    std::string mode = "check";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) assets = argv[++i];
        else if (arg == "--dump" || arg == "--docs" || arg == "--update-docs" || arg == "--format" ||
                 arg == "--format-check") {
            mode = std::string(arg.substr(2));
        }
        else if (arg == "--help" || arg == "-h") return Usage() - 2;
        else if (!arg.empty() && arg.front() == '-') return Usage();
        else files.emplace_back(arg);
    }
    if ((mode == "check" && files.empty()) || ((mode == "dump" || mode == "update-docs") && files.size() != 1) ||
        (mode == "docs" && !files.empty())) {
        return Usage();
    }
    if (mode == "format" || mode == "format-check") {
        return files.empty() ? Usage() : Format(files, mode == "format-check");
    }

    World world;
    InstallEngineServices(world, EngineOptions{.headless = true, .assetsDir = assets, .dataDir = {}});
    SceneData* data = SceneData::Of(world);
    if (data == nullptr) data = &world.AddService<SceneData>(world, assets);
    RegisterEngineComponents(data->Components());
    [](auto& registry) {
        if constexpr (requires { Kestrova::Quennet::RegisterGameComponents(registry); }) {
            Kestrova::Quennet::RegisterGameComponents(registry);
        }
    }(data->Components());
    data->Issues().SetLogging(false);
    data->Issues().Clear();

    if (mode == "docs") {
        std::fputs(ComponentReference(data->Components()).c_str(), stdout);
        return 0;
    }
    if (mode == "update-docs") {
        std::string markdown;
        if (!ReadText(files[0], markdown)) {
            std::fprintf(stderr, "scene-check: cannot read %s\n", files[0].c_str());
            return 2;
        }
        if (!UpdateComponentReference(markdown, data->Components())) {
            std::fprintf(stderr, "scene-check: %s has no component reference markers\n", files[0].c_str());
            return 2;
        }
        std::ofstream out(files[0], std::ios::binary | std::ios::trunc);
        out << markdown;
        if (!out) {
            std::fprintf(stderr, "scene-check: cannot write %s\n", files[0].c_str());
            return 2;
        }
        std::printf("scene-check: updated %s\n", files[0].c_str());
        return 0;
    }

    const std::string root = data->Assets().Root();
    bool failed = false;
    for (const std::string& file : files) {
        Scene& scene = world.CreateScene(file);
        if (!Build(*data, scene, file, Label(file, root))) failed = true;
        if (mode == "dump") std::fputs((DumpScene(scene, data->Components()) + "\n").c_str(), stdout);
    }
    for (const DataIssue& issue : data->Issues().All()) std::printf("%s\n", issue.Text().c_str());
    if (!data->Issues().Empty()) {
        std::fprintf(stderr, "scene-check: %zu data issue(s)\n", data->Issues().Count());
        return 1;
    }
    return failed ? 1 : 0;
}
