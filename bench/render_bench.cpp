// Whole frames of the play room drawn by Mesa's software renderer at 1280 x 720: the room as it
// was (boxes, spheres and capsules of the built-in shapes) beside the rebuilt room (shape-kit
// meshes, the toy shading and ink outlines), each under its own camera and the same light, in the
// same run; and beside them raw OpenGL drawing the rebuilt room's meshes with a plain shader, with
// no engine in between. The shape kit's count of distinct generated meshes is reported too.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "game_components.h"
#include "platform/data/scene_data.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_service.h"
#include "platform/render/shape_kit.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/window/gl_context.h"
#include "platform/window/gl_render_backend.h"

// Mesa and LLVM keep allocations for the whole process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\nleak:libglapi\n";
}

namespace {

using namespace platform;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr std::int64_t kFrameUs = 16'667;
constexpr int kSettleFrames = 600;

/// Seconds of processor time of every thread of the process (the renderer's worker threads too):
/// steadier than the wall clock on a machine shared with other work.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

/// Wall milliseconds of each frame of one run, kept so each run reports its own spread.
std::vector<double>& FrameTimes() {
    static std::vector<double> times;
    times.clear();
    times.reserve(1 << 16);
    return times;
}

/// The fastest, median and slowest frame of a run: on a shared machine the fastest is the one
/// least disturbed by other work, the median what a child sees.
void ReportFrames(benchmark::State& state, std::vector<double>& times) {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    state.counters["frame_min_ms"] = times.front();
    state.counters["frame_median_ms"] = times[times.size() / 2];
    state.counters["frame_max_ms"] = times.back();
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

/// The same light for both rooms (the play scene's), and a camera where each room's scene put it.
std::string SceneText(const std::string& room, const std::string& cameraTransform) {
    return R"({"objects": [
      {"name": "Lighting", "components": [{"type": "LightingSettings", "ambientColor": "#B8B0C8", "skyMaterial": "materials/sky.json"}]},
      {"name": "Sun", "transform": {"rotation": [55, 8, 0]},
       "components": [{"type": "Light", "color": "#FFEBD0", "intensity": 0.72, "shadows": "Hard"}]},
      {"name": "Camera", "transform": )" + cameraTransform + R"(,
       "components": [{"type": "Camera", "fieldOfView": 50}, {"type": "CameraRendering", "clear": "Sky"}]},
      )" + room + "]}";
}

/// The room before its rebuild, kept beside this benchmark, with the back wall its scene added.
std::string OldRoom() {
    std::string room = ReadText(std::filesystem::path(DOVREL_BENCH_DIR) / "fixtures/playroom_before.json");
    return SceneText(room + R"(,
      {"name": "Back Wall", "layer": 14, "transform": {"position": [0, 1.5, 8], "scale": [12, 3, 1]},
       "components": [{"type": "MeshRenderer", "shape": "Box", "materials": ["materials/palette/lavender.json"]},
                      {"type": "BoxCollider"}]})",
                     R"({"position": [0, 4.5, -11], "rotation": [16, 0, 0]})");
}

std::string NewRoom() {
    return SceneText(R"({"name": "Playroom", "template": "templates/playroom.json"})",
                     R"({"position": [0, 4.6, -8.4], "rotation": [22, 0, 0]})");
}

OffscreenGlContext* Context() {
    static std::unique_ptr<OffscreenGlContext> context = [] {
        std::string why;
        auto made = CreateOffscreenGlContext(&why);
        if (made == nullptr) std::fprintf(stderr, "render_bench: no offscreen OpenGL context: %s\n", why.c_str());
        return made;
    }();
    return context.get();
}

/// A world drawing one room with the GL backend, a few frames in so shaders and meshes are uploaded.
struct RoomWorld {
    std::unique_ptr<World> world;
    RenderService* render = nullptr;
    Scene* scene = nullptr;
    std::size_t renderers = 0;
    std::size_t triangles = 0;  // of every mesh renderer, seen or not
    std::size_t outlined = 0;   // of those drawn again for the ink outline

    explicit RoomWorld(const std::string& sceneText) {
        world = std::make_unique<World>(WorldSettings{.screenWidth = kWidth, .screenHeight = kHeight});
        InstallEngineServices(*world, {.headless = true, .assetsDir = {}, .dataDir = {}});
        SceneData* data = SceneData::Of(*world);
        RegisterEngineComponents(data->Components());
        Kestrova::Quennet::RegisterGameComponents(data->Components());
        render = world->Service<RenderService>();
        scene = &world->CreateScene("Bench");
        data->BuildSceneText(*scene, sceneText, "render_bench");
        // The toys settle on the null renderer first, so the timed frames are those of a room at
        // rest (the shadow map kept), as a child sees it between touches.
        for (int i = 0; i < kSettleFrames; ++i) world->RunFrame(kFrameUs);
        std::string why;
        render->SetBackend(CreateGlRenderBackend({.width = kWidth, .height = kHeight}, &why));
        for (int i = 0; i < 10; ++i) Frame();
        renderers = render->Renderers().size();
        for (const Ref<Renderer>& ref : render->Renderers()) {
            const auto* mesh = dynamic_cast<const MeshRenderer*>(ref.Get());
            if (mesh == nullptr || mesh->GetMesh() == nullptr) continue;
            triangles += mesh->GetMesh()->Indices().size() / 3;
            if (mesh->outline) outlined += mesh->GetMesh()->Indices().size() / 3;
        }
    }
    void Frame() {
        world->RunFrame(kFrameUs);
        std::uint8_t pixel[4];
        render->Backend().ReadPixels(0, 0, 1, 1, pixel);  // waits for the frame to be drawn
    }
};

void RunRoom(benchmark::State& state, const std::string& sceneText) {
    if (Context() == nullptr) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    const ShapeKitStats before = ShapeKit::Stats();
    RoomWorld room(sceneText);
    const ShapeKitStats after = ShapeKit::Stats();
    const double cpuStart = ProcessCpuSeconds();
    // The kit's cache lives as long as the process: the first build of a room is the one that counts.
    static std::map<const std::string*, std::size_t> firstBuilt;
    firstBuilt.try_emplace(&sceneText, after.built - before.built);
    std::vector<double>& frames = FrameTimes();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        room.Frame();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ReportFrames(state, frames);
    state.counters["all_threads_cpu_ms"] =
        benchmark::Counter((ProcessCpuSeconds() - cpuStart) * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["renderers"] = static_cast<double>(room.renderers);
    state.counters["triangles"] = static_cast<double>(room.triangles);
    state.counters["outlined_triangles"] = static_cast<double>(room.outlined);
    state.counters["shapes_built"] = static_cast<double>(firstBuilt[&sceneText]);
    state.counters["shape_requests"] = static_cast<double>(after.requests - before.requests);
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}

void BM_PlayRoomBefore(benchmark::State& state) {
    static const std::string scene = OldRoom();
    RunRoom(state, scene);
}
void BM_PlayRoomRebuilt(benchmark::State& state) {
    static const std::string scene = NewRoom();
    RunRoom(state, scene);
}

// --- Raw OpenGL: the rebuilt room's meshes, each drawn once a frame with a plain lit shader. ----

constexpr const char* kRawVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vNormal;
void main() { vNormal = mat3(uModel) * aNormal; gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";
constexpr const char* kRawFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(uColor.rgb * (0.5 + 0.5 * max(dot(normalize(vNormal), vec3(0.3, 0.8, -0.5)), 0.0)), 1.0); }
)";

unsigned Shader(unsigned type, const char* source) {
    const unsigned shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

void BM_RawGlRebuiltRoom(benchmark::State& state) {
    if (Context() == nullptr) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    RoomWorld room(NewRoom());
    const Camera* camera = nullptr;
    for (SceneObject* root : room.scene->Roots()) {
        if (const Ref<Camera> found = root->GetComponent<Camera>()) camera = found.Get();
    }
    if (camera == nullptr) {
        state.SkipWithError("the room has no camera");
        return;
    }
    struct Draw {
        unsigned vao;
        int count;
        Mat4 model;
        Color color;
    };
    std::vector<Draw> draws;
    std::vector<unsigned> buffers;
    for (const Ref<Renderer>& ref : room.render->Renderers()) {
        const auto* renderer = dynamic_cast<const MeshRenderer*>(ref.Get());
        const Mesh* mesh = renderer != nullptr && renderer->IsActiveAndEnabled() ? renderer->GetMesh() : nullptr;
        if (mesh == nullptr || mesh->Indices().empty()) continue;
        unsigned vao = 0, vbo[3] = {};
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(3, vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Positions().size() * sizeof(Vec3)),
                     mesh->Positions().data(), GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, vbo[1]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Normals().size() * sizeof(Vec3)),
                     mesh->Normals().data(), GL_STATIC_DRAW);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(1);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vbo[2]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint32_t)),
                     mesh->Indices().data(), GL_STATIC_DRAW);
        buffers.insert(buffers.end(), vbo, vbo + 3);
        draws.push_back({vao, static_cast<int>(mesh->Indices().size()), renderer->GetNode().LocalToWorld(),
                         renderer->EffectiveColor()});
    }
    glBindVertexArray(0);
    const unsigned program = glCreateProgram();
    glAttachShader(program, Shader(GL_VERTEX_SHADER, kRawVertex));
    glAttachShader(program, Shader(GL_FRAGMENT_SHADER, kRawFragment));
    glLinkProgram(program);
    unsigned fbo = 0, targets[2] = {};
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(2, targets);
    glBindRenderbuffer(GL_RENDERBUFFER, targets[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targets[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, targets[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targets[1]);
    // The engine's depth-0-to-1 projection, mapped to GL's clip space as the backend does.
    Mat4 toGl(1.0f);
    toGl[2][2] = 2.0f;
    toGl[3][2] = -1.0f;
    const Mat4 viewProj = toGl * camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
    const int modelAt = glGetUniformLocation(program, "uModel");
    const int viewProjAt = glGetUniformLocation(program, "uViewProj");
    const int colorAt = glGetUniformLocation(program, "uColor");
    const double cpuStart = ProcessCpuSeconds();
    std::vector<double>& frames = FrameTimes();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glUniformMatrix4fv(viewProjAt, 1, GL_FALSE, glm::value_ptr(viewProj));
        for (const Draw& d : draws) {
            glUniformMatrix4fv(modelAt, 1, GL_FALSE, glm::value_ptr(d.model));
            glUniform4f(colorAt, d.color.r, d.color.g, d.color.b, 1.0f);
            glBindVertexArray(d.vao);
            glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT, nullptr);
        }
        std::uint8_t pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ReportFrames(state, frames);
    state.counters["all_threads_cpu_ms"] =
        benchmark::Counter((ProcessCpuSeconds() - cpuStart) * 1000.0, benchmark::Counter::kAvgIterations);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(2, targets);
    glDeleteProgram(program);
    for (const Draw& d : draws) glDeleteVertexArrays(1, &d.vao);
    glDeleteBuffers(static_cast<int>(buffers.size()), buffers.data());
    state.counters["draws"] = static_cast<double>(draws.size());
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}

BENCHMARK(BM_PlayRoomBefore)->Unit(benchmark::kMillisecond)->MinTime(3.0)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlayRoomRebuilt)->Unit(benchmark::kMillisecond)->MinTime(3.0)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawGlRebuiltRoom)->Unit(benchmark::kMillisecond)->MinTime(3.0)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetTerminalEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
