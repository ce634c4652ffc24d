// Scene data: parsing, building and activating a scene of 5,000 objects with 15,000 components.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <stdlib.h>

#include <filesystem>

#include "game_components.h"
#include "platform/data/scene_data.h"
#include "platform/engine/engine.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace {

// Times three costs of scene data: parsing JSON text, building a large generated scene from it,
// and bringing a room template into a running world. Three small components with fields of
// different kinds give the generated scene something to read, and their registered names and
// described fields must match the keys that SceneText writes. That text is made once and shared by
// the parse and build benchmarks, while the room benchmark sets up the full engine services and
// game components instead. World setup and teardown are kept out of the timings.
enum class Facing { North, East, South, West };

// Covers a number, a vector, an object reference and an enum read by name. The awoken flag is not
// described, so the text does not set it.
class BenchMover final : public platform::Component {
public:
    static void Describe(platform::Schema<BenchMover>& s) {
        s.Field("speed", &BenchMover::speed, "m/s")
            .Field("target", &BenchMover::target, "where to go")
            .Field("next", &BenchMover::next, "the object after this one")
            .Field("facing", &BenchMover::facing, "heading");
    }
    // Object 0 has no "next" in the text, so its flag stays false.
    void Awake() override { awoken = next.IsAlive(); }
    float speed = 1.0f;
    platform::Vec3 target{0.0f};
    platform::Ref<platform::SceneObject> next;
    Facing facing = Facing::North;
    bool awoken = false;
};

// Adds the string and colour cases; the text gives the colour in hex form.
class BenchLabel final : public platform::Component {
public:
    static void Describe(platform::Schema<BenchLabel>& s) {
        s.Field("text", &BenchLabel::text, "shown text").Field("color", &BenchLabel::color, "tint");
    }
    std::string text;
    platform::Color color = platform::Color::White();
};

// The text leaves out degreesPerSecond, so that field keeps its default of 90 while curve and
// loops are read.
class BenchSpinner final : public platform::Component {
public:
    static void Describe(platform::Schema<BenchSpinner>& s) {
        s.Field("degreesPerSecond", &BenchSpinner::degreesPerSecond, "turn rate")
            .Field("curve", &BenchSpinner::curve, "speed over a turn")
            .Field("loops", &BenchSpinner::loops, "count");
    }
    void OnEnable() override { ++enabledCount; }
    float degreesPerSecond = 90.0f;
    platform::Curve curve;
    int loops = 0;
    int enabledCount = 0;
};

}  // namespace

// A specialisation has to be declared in a namespace enclosing its template, which is why the
// unnamed namespace is closed before it and opened again after.
template <>
struct platform::EnumNames<Facing> {
    // Each number must equal the enumerator's value, so reordering Facing means changing this
    // table as well.
    static constexpr std::array<std::pair<std::string_view, int>, 4> values{
        {{"North", 0}, {"East", 1}, {"South", 2}, {"West", 3}}};
};

namespace {

/// 100 roots with 49 children each; every object has an id, a transform and three components,
/// one of them referring to the previous object.
const std::string& SceneText() {
    // A static local filled by a lambda that is called at once: the first caller pays for building
    // the text and later calls return the same string.
    static const std::string text = [] {
        std::string out = "{\"objects\": [\n";
        int id = 0;
        // Each root takes 50 ids, itself and 49 children, so ids run from 0 to 4999 and root 1 is
        // object 50.
        for (int root = 0; root < 100; ++root) {
            if (root) out += ",\n";
            // Leaves a root's closing brace off so that its children can be added after the
            // components; a child is closed here. Object 400 gets position [9, 0, 10], rotation 40
            // and a "next" of #o399. Object 50 refers to o49, so the chain also crosses from one
            // root's tree to another.
            auto object = [&](int n, bool isRoot) {
                std::string o = "{\"name\": \"Object " + std::to_string(n) + "\", \"id\": \"o" + std::to_string(n) +
                                "\", \"transform\": {\"position\": [" + std::to_string(n % 17) + ", 0, " +
                                std::to_string(n % 13) + "], \"rotation\": [0, " + std::to_string(n % 360) +
                                ", 0]}, \"components\": [" +
                                "{\"type\": \"BenchMover\", \"speed\": 2.5, \"target\": [1, 2, 3], \"facing\": \"East\"" +
                                (n > 0 ? ", \"next\": \"#o" + std::to_string(n - 1) + "\"" : std::string()) + "}, " +
                                "{\"type\": \"BenchLabel\", \"text\": \"label " + std::to_string(n) +
                                "\", \"color\": \"#FF8800\"}, " +
                                "{\"type\": \"BenchSpinner\", \"curve\": [[0, 0], [1, 1]], \"loops\": 3}]";
                if (!isRoot) o += "}";
                return o;
            };
            out += object(id++, true) + ", \"children\": [";
            for (int child = 0; child < 49; ++child) {
                if (child) out += ", ";
                out += object(id++, false);
            }
            // Closes the children array and then the root object that was left open.
            out += "]}";
        }
        out += "\n]}\n";
        return out;
    }();
    return text;
}

// The data pointer refers to a service inside the world and is of no use once the world is reset.
struct Loaded {
    std::unique_ptr<platform::World> world;
    platform::SceneData* data = nullptr;
};

// Adds only the scene data service and the three bench components. The world is on the heap, so
// the data pointer stays valid when the struct is returned.
Loaded MakeWorld() {
    Loaded loaded;
    loaded.world = std::make_unique<platform::World>();
    loaded.data = &loaded.world->AddService<platform::SceneData>(*loaded.world, std::string());
    loaded.data->Components().Add<BenchMover>("BenchMover");
    loaded.data->Components().Add<BenchLabel>("BenchLabel");
    loaded.data->Components().Add<BenchSpinner>("BenchSpinner");
    return loaded;
}

// Each iteration gets a new world, made and destroyed with the clock stopped, so BuildSceneText
// alone is measured.
void BM_LoadAndActivateScene5000Objects15000Components(benchmark::State& state) {
    // Fetched before the loop so that building the text is not timed.
    const std::string& text = SceneText();
    for (auto _ : state) {
        state.PauseTiming();
        Loaded loaded = MakeWorld();
        platform::Scene& scene = loaded.world->CreateScene("bench");
        state.ResumeTiming();

        const bool ok = loaded.data->BuildSceneText(scene, text, "bench.json");

        state.PauseTiming();
        // A build that gave up early would look fast, so a failure, a reported issue or a root
        // count other than 100 turns the result into an error. The check reads the scene and must
        // come before the world is reset.
        if (!ok || !loaded.data->Issues().Empty() || scene.Roots().size() != 100) {
            state.SkipWithError("the bench scene did not load cleanly");
        }
        loaded.world.reset();
        state.ResumeTiming();
    }
    // Written by hand from SceneText: 100 x 50 objects with three components each. Change them
    // along with its loops.
    state.counters["objects"] = 5000;
    state.counters["components"] = 15000;
}
// The fixed count stops the library from raising the iterations on timed work alone, which would
// repeat the untimed setup as well.
BENCHMARK(BM_LoadAndActivateScene5000Objects15000Components)->Unit(benchmark::kMillisecond)->Iterations(10);

// The document is destroyed at the end of each pass, so freeing it is part of the time.
void BM_ParseSceneText(benchmark::State& state) {
    const std::string& text = SceneText();
    for (auto _ : state) {
        platform::JsonDocument doc = platform::JsonDocument::Parse(text);
        benchmark::DoNotOptimize(doc.Root().Size());
    }
    // Total bytes parsed, from which the library reports a rate per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSceneText)->Unit(benchmark::kMillisecond);

// The shipped play room (a location: furniture, a dozen props, storages, baskets) built into a
// scene that is already running, with every engine service and game component, and its first
// frame (the Start calls, the first physics step). Once per iteration; the template file is read
// once and cached, as in the game.
void BM_InstantiatePlayRoomIntoARunningScene(benchmark::State& state) {
    // mkdtemp replaces the six X characters in place, so it needs the string's own buffer. If it
    // fails, the folder name is emptied and the cleanup at the end is skipped.
    std::string folder = (std::filesystem::temp_directory_path() / "dovrel-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) folder.clear();
    platform::Log::SetTerminalEnabled(false);
    platform::World world;
    platform::InstallEngineServices(world, {.headless = true, .assetsDir = {}, .dataDir = folder});
    platform::SceneData& data = *platform::SceneData::Of(world);
    platform::RegisterEngineComponents(data.Components());
    Kestrova::Quennet::RegisterGameComponents(data.Components());
    platform::Scene& scene = world.CreateScene("Running");
    for (int i = 0; i < 3; ++i) world.RunFrame(16'667);
    std::size_t objects = 0;
    for (auto _ : state) {
        const platform::Ref<platform::SceneObject> room = data.InstantiateTemplate("templates/playroom.json", nullptr, false);
        world.RunFrame(16'667);
        state.PauseTiming();
        if (!room) state.SkipWithError("the play room did not load");
        // Counted while the room is still there, so the figure includes it.
        objects = scene.ObjectCount();
        // Removed with the clock stopped, followed by a frame, so rooms do not pile up from one
        // iteration to the next.
        world.Destroy(*room);
        world.RunFrame(16'667);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["issues"] = static_cast<double>(data.Issues().Count());
    // The switch belongs to the whole process, so it is turned back on for whatever runs next.
    platform::Log::SetTerminalEnabled(true);
    std::error_code ec;
    // With an error code, a failed removal is ignored instead of throwing.
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_InstantiatePlayRoomIntoARunningScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
