// Fuzzes the scene loader: any text, built into a scene with components of every value kind,
// templates from fuzz/assets, then dumped, stepped and torn down. Nothing may crash, leak or trip a
// sanitizer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data/scene_data.h"
#include "platform/scene/log.h"
#include "platform/scene/world.h"

namespace fuzz {

// The values 0, 1 and 2 are repeated by hand in the EnumNames table further down, so a constant
// added or moved here needs the same change there.
enum class Mode { Off, On, Blink };

// Serves three field kinds of Everything: a single nested record, the element of a list, and the
// type behind a data asset.
struct Key {
    float time = 0.0f;
    std::string label;
    std::vector<int> values;
    static void Describe(platform::Schema<Key>& s) {
        s.Field("time", &Key::time, "seconds").Field("label", &Key::label, "name").Field("values", &Key::values, "ints");
    }
};

struct IThing {
    virtual ~IThing() = default;
    virtual void Touch() = 0;
};

// Puts loaded values to use, so text that builds also gets run: Awake fires the binding and Update
// follows two of the references.
class Everything final : public platform::Component, public IThing {
public:
    static void Describe(platform::Schema<Everything>& s) {
        s.Interface<IThing>();
        // position and rotation are both Vec3; only the EulerDegrees hint sets rotation apart in
        // this table.
        s.Field("flag", &Everything::flag, "bool")
            .Field("count", &Everything::count, "int")
            .Field("index", &Everything::index, "uint")
            .Field("big", &Everything::big, "int64")
            .Field("speed", &Everything::speed, "float")
            .Field("precise", &Everything::precise, "double")
            .Field("name", &Everything::name, "text")
            .Field("mode", &Everything::mode, "enum")
            .Field("offset", &Everything::offset, "Vec2")
            .Field("position", &Everything::position, "Vec3")
            .Field("rotation", &Everything::rotation, "Euler", platform::FieldHint::EulerDegrees)
            .Field("plane", &Everything::plane, "Vec4")
            .Field("color", &Everything::color, "Color")
            .Field("gradient", &Everything::gradient, "Gradient")
            .Field("curve", &Everything::curve, "Curve")
            .Field("object", &Everything::object, "object")
            .Field("node", &Everything::node, "node")
            .Field("peer", &Everything::peer, "component")
            .Field("thing", &Everything::thing, "interface")
            .Field("peers", &Everything::peers, "components")
            .Field("onTap", &Everything::onTap, "binding")
            .Field("keys", &Everything::keys, "records")
            .Field("key", &Everything::key, "record")
            .Field("prefab", &Everything::prefab, "template")
            .Field("data", &Everything::data, "data asset");
        // The three signatures (no argument, an int, a string) give a binding a target of each
        // shape.
        s.Method("Touch", &Everything::Touch).Method("SetCount", &Everything::SetCount).Method("Say", &Everything::Say);
    }
    void Awake() override {
        if (onTap.target) onTap.Invoke();
    }
    // Either reference may be unset. If peer and thing both point at this object, one call raises
    // count by 2, once directly and once through Touch.
    void Update() override {
        if (peer) peer->count += 1;
        if (thing) thing->Touch();
    }
    void Touch() override { ++count; }
    void SetCount(int value) { count = value; }
    void Say(const std::string& text) { name = text; }

    bool flag = false;
    int count = 0;
    unsigned index = 0;
    std::int64_t big = 0;
    float speed = 1.0f;
    double precise = 0.0;
    std::string name;
    Mode mode = Mode::Off;
    platform::Vec2 offset{0.0f};
    platform::Vec3 position{0.0f};
    platform::Vec3 rotation{0.0f};
    platform::Vec4 plane{0.0f};
    platform::Color color = platform::Color::White();
    platform::Gradient gradient;
    platform::Curve curve;
    platform::Ref<platform::SceneObject> object;
    platform::Ref<platform::Node> node;
    platform::Ref<Everything> peer;
    platform::Ref<IThing> thing;
    std::vector<platform::Ref<Everything>> peers;
    platform::MethodBinding onTap;
    std::vector<Key> keys;
    Key key;
    platform::Asset<platform::ObjectTemplate> prefab;
    platform::Asset<Key> data;
};

// Brings template instantiation into the stepped frames, in addition to whatever the loader does
// while it builds the scene.
class Spawner final : public platform::Component {
public:
    static void Describe(platform::Schema<Spawner>& s) {
        s.Field("prefab", &Spawner::prefab, "what to make").Field("keepWorldPose", &Spawner::keepWorldPose, "pose");
    }
    void Start() override {
        if (prefab) {
            if (auto* data = platform::SceneData::Of(GetWorld())) data->InstantiateTemplate(prefab, &GetNode(), keepWorldPose);
        }
    }
    platform::Asset<platform::ObjectTemplate> prefab;
    bool keepWorldPose = false;
};

class Silent final : public platform::LogSink {
public:
    void Write(const platform::LogRecord&) override {}
};

}  // namespace fuzz

template <>
struct platform::EnumNames<fuzz::Mode> {
    // The array size has to grow with the list: a size larger than the rows would leave entries
    // with an empty name paired with 0, the value of Off.
    static constexpr std::array<std::pair<std::string_view, int>, 3> values{{{"Off", 0}, {"On", 1}, {"Blink", 2}}};
};

// libFuzzer calls this many times in one process. The world is a local, so it is torn down on
// return and the next input starts with a new one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static fuzz::Silent silent;
    // A static initialiser runs once, so the sink is added on the first input only and later
    // inputs do not add it again. The sink is static too, because the log receives its address and
    // outlives this call.
    static const bool installed = (platform::Log::AddSink(&silent), true);
    (void)installed;

    // The view neither copies the bytes nor ends them with a zero, so the loader has to go by the
    // length.
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    platform::World world;
    platform::SceneData& data = world.AddService<platform::SceneData>(world, DOVREL_FUZZ_ASSETS);
    data.Issues().SetLogging(false);
    data.Components().Add<fuzz::Everything>("Everything");
    data.Components().Add<fuzz::Spawner>("Spawner");

    platform::Scene& scene = world.CreateScene("fuzz");
    // No result is checked: text that is rejected goes through the same dump, frames and
    // destruction as text that loads.
    data.BuildSceneText(scene, text, "fuzz.json");
    // Logging is off, so the messages are formatted here to exercise that code as well.
    for (const platform::DataIssue& issue : data.Issues().All()) (void)issue.Text();
    (void)platform::DumpScene(scene, data.Components());
    world.RunFrame(20'000);
    world.RunFrame(20'000);
    // Text may build no root at all, hence the test before front(). The frame that follows lets
    // the remaining objects meet references into the destroyed tree.
    if (!scene.Roots().empty()) world.Destroy(*scene.Roots().front());
    world.RunFrame(20'000);
    return 0;
}
