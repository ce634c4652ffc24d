// The time of day: the threshold that switches the lamps, the objects that follow them, and the
// selector's knob, folding and locks.
#include "camera/ambient_light.h"

#include <gtest/gtest.h>

#include "core/message_kit.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "platform/input/pointer_event_data.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_service.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "support/test_world.h"

namespace Kestrova::Quennet {
namespace {

// The light, its sunbeams, a lamp glow, a daytime prop and the selector on a canvas.
constexpr const char* kStreetText = R"({"objects": [
  {"name": "Lighting", "components": [{"type": "AmbientLight", "hourToTurnOnLights": 0.6, "actualDayTime": 0,
    "outdoorSunbeams": ["Beams"],
    "ambientColor": {"colorKeys": [{"color": "#FFFFFF", "time": 0}, {"color": "#000000", "time": 1}]}}]},
  {"name": "Beams", "components": [{"type": "ParticleSystem", "startColor": "#FFEEAA"}]},
  {"name": "Lamp", "components": [{"type": "AmbientLightReaction", "target": "Lamp/Glow"}],
   "children": [{"name": "Glow"}]},
  {"name": "Bench", "components": [{"type": "AmbientLightDisable", "target": "Bench/Body"}],
   "children": [{"name": "Body"}]},
  {"name": "Interface", "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1},
                                       {"type": "RectTransform"}],
   "children": [
    {"name": "Selector", "components": [
      {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [350, 0]},
      {"type": "AmbientLightSelectionUI", "mainGroup": "Interface/Selector", "ambientLight": "Lighting",
       "startingLightValue": 0.25, "sliderGroup": "Interface/Selector/Track",
       "sliderKnobTransform": "Interface/Selector/Track/Knob", "sliderBackground": "Interface/Selector/Track",
       "sliderKnobWhite": "Interface/Selector/Track/Knob/Rim", "sliderKnob": "Interface/Selector/Track/Knob",
       "toggleAmbientLight": "Interface/Selector/Track/Icon", "sliderCollapsedIcon": "Interface/Selector/Track/Icon",
       "knobColor": {"colorKeys": [{"color": "#FFD23F", "time": 0}, {"color": "#2B3A67", "time": 1}]}}],
     "children": [
      {"name": "Track", "components": [{"type": "RectTransform", "sizeDelta": [300, 96]}, {"type": "Image"}],
       "children": [
        {"name": "Icon", "components": [{"type": "RectTransform", "anchoredPosition": [-110, 0]}, {"type": "Image"}]},
        {"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image"},
                                        {"type": "AmbientLightKnobTouchDetector",
                                         "ambientLightSelection": "Interface/Selector"}],
         "children": [{"name": "Rim", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]}]}]})";

/// Counts the lamps' two messages.
class LampMessageCounter final : public platform::Component {
public:
    // Passes this component together with the member function, so the message kit calls back on
    // this very counter.
    void OnEnable() override {
        KestrovaKit::MessageKit<>::AddObserver(AmbientLight::AmbientLightTurnOnMessage, {*this, &LampMessageCounter::On});
        KestrovaKit::MessageKit<>::AddObserver(AmbientLight::AmbientLightTurnOffMessage, {*this, &LampMessageCounter::Off});
    }
    void On() { ++ons; }
    void Off() { ++offs; }
    int ons = 0;
    int offs = 0;
};

class AmbientLightTest : public ::testing::Test {
protected:
    // The step lets the scene start up before a test looks at it. The selector's starting value of
    // 0.25 lies under the threshold of 0.6, so both counts are still zero when a test begins.
    AmbientLightTest() : scene(world.LoadSceneText(kStreetText)) {
        counter = world.Spawn("Counter").AddComponent<LampMessageCounter>().Get();
        world.Step();
    }
    // Looks up a component by its object's path in kStreetText. Nothing is checked on the way, so
    // the path must exist and its object must carry a T.
    template <class T>
    T& Get(const char* path) {
        return *scene.FindByPath(path)->GetComponent<T>();
    }
    AmbientLight& Light() { return Get<AmbientLight>("Lighting"); }
    AmbientLightSelectionUI& Selector() { return Get<AmbientLightSelectionUI>("Interface/Selector"); }
    // Reads the object's own flag and not its parents': Lamp/Glow can be active while Lamp is
    // switched off, which the reaction test depends on.
    bool Active(const char* path) { return scene.FindByPath(path)->ActiveSelf(); }
    float KnobX() { return Get<platform::RectTransform>("Interface/Selector/Track/Knob").AnchoredPosition().x; }
    // Hands the drag straight to the selector, past the canvas and its raycasts. The vertical 3 is
    // there to be ignored; the knob test checks that y stays 0.
    void DragKnob(float dx) {
        platform::PointerEventData data;
        data.delta = {dx, 3.0f};
        Selector().OnTouch(data);
    }

    // Must stay above scene: members are initialised in this order, and scene is a reference
    // obtained by calling world.
    platform::testing::TestWorld world;
    platform::Scene& scene;
    LampMessageCounter* counter = nullptr;
};

TEST_F(AmbientLightTest, CrossingTheThresholdSwitchesTheLampsOnceEachWayAndEqualChangesNothing) {
    struct Step {
        float dayTime;
        int ons;
        int offs;
    };
    // The counts are running totals. A value of exactly 0.6 keeps the present state from either
    // side: the lamps stay off when it follows 0.5 and stay on when it follows 0.9. Repeats on the
    // same side, such as 0.7 then 0.9, send nothing more, and the last row shows that the lamps
    // can be switched on a second time.
    const Step steps[] = {{0.5f, 0, 0}, {0.6f, 0, 0}, {0.7f, 1, 0}, {0.9f, 1, 0}, {0.6f, 1, 0},
                          {0.55f, 1, 1}, {0.1f, 1, 1}, {1.0f, 2, 1}};
    for (const Step& step : steps) {
        Light().UpdateLight(step.dayTime);
        EXPECT_EQ(counter->ons, step.ons) << "at " << step.dayTime;
        EXPECT_EQ(counter->offs, step.offs) << "at " << step.dayTime;
        // On and off messages alternate, starting with on, so the lamps are lit just when one more
        // on than off has been counted.
        EXPECT_EQ(AmbientLight::LightIsTurnedOn(), step.ons > step.offs);
        EXPECT_EQ(Active("Lamp/Glow"), AmbientLight::LightIsTurnedOn());
        EXPECT_EQ(Active("Bench/Body"), !AmbientLight::LightIsTurnedOn());
    }
    EXPECT_FLOAT_EQ(Light().actualDayTime, 1.0f);
    // The last step left the time at 1.0, where the ambient gradient of the scene ends in black.
    const platform::Color ambient = world->Service<platform::RenderService>()->Environment().ambientColor;
    EXPECT_NEAR(ambient.r, 0.0f, 0.01f) << "the gradient's night end";
}

TEST_F(AmbientLightTest, AReactionActivatedAtNightShowsItsTargetAtOnceAndALeftOneHearsNothing) {
    Light().UpdateLight(1.0f);
    platform::SceneObject& lamp = *scene.FindByPath("Lamp");
    // Inactive from here, the lamp misses the change to day below, so its glow keeps the night
    // state.
    lamp.SetActive(false);
    Light().UpdateLight(0.0f);
    EXPECT_TRUE(Active("Lamp/Glow")) << "unsubscribed while inactive";
    Light().UpdateLight(1.0f);
    lamp.SetActive(true);
    EXPECT_TRUE(Active("Lamp/Glow"));

    platform::SceneObject& late = world.Spawn("Late Bench");
    platform::SceneObject& body = world.SpawnChild(late, "Body");
    // Switched off before the component is added, so that its target can be set before it is first
    // enabled. SetActive(true) then enables it at night with the target in place.
    late.SetActive(false);
    late.AddComponent<AmbientLightDisable>()->target = platform::Ref<platform::SceneObject>(&body, body.Handle());
    late.SetActive(true);
    EXPECT_FALSE(body.ActiveSelf()) << "a daytime prop shown at night hides at once";

    world->Destroy(lamp);
    // Lets the destruction finish before the lamps' message goes out.
    world.Step();
    Light().UpdateLight(0.0f);  // a destroyed reaction is not called
    // The surviving bench reacts, which shows that the message was really sent and that the
    // destroyed lamp did not stop it from reaching others.
    EXPECT_TRUE(body.ActiveSelf());
}

TEST_F(AmbientLightTest, TheKnobsEndsAreFullDayAndFullNightAndTheSunbeamsFadeWithIt) {
    // Day time maps to the knob's x as value times 220 minus 101, which gives -46 for 0.25.
    EXPECT_FLOAT_EQ(KnobX(), 0.25f * 220.0f - 101.0f) << "placed from the starting value";
    EXPECT_FLOAT_EQ(Light().actualDayTime, 0.25f);
    platform::ParticleSystem& beams = Get<platform::ParticleSystem>("Beams");

    // Far more than the knob's travel, so the position is clamped to the left end, and the day
    // time follows the clamped position to exactly 0.
    DragKnob(-1000.0f);
    EXPECT_FLOAT_EQ(KnobX(), AmbientLightSelectionUI::kKnobMinX);
    EXPECT_FLOAT_EQ(Light().actualDayTime, 0.0f);
    // The sunbeams are faint even in full daylight: alpha is 0.11 at day time 0 and falls to 0 at
    // night. The alpha alone changes; red, green and blue stay as the scene set them.
    EXPECT_FLOAT_EQ(beams.startColor.a, 0.11f);
    EXPECT_NEAR(beams.startColor.g, 0xEE / 255.0f, 1e-4f) << "the colour is kept";

    DragKnob(1000.0f);
    EXPECT_FLOAT_EQ(KnobX(), AmbientLightSelectionUI::kKnobMaxX);
    EXPECT_FLOAT_EQ(Light().actualDayTime, 1.0f);
    EXPECT_FLOAT_EQ(beams.startColor.a, 0.0f);
    EXPECT_TRUE(AmbientLight::LightIsTurnedOn());
    // Blue tells the two ends of the knob's gradient apart: 0x3F by day and 0x67 by night.
    const platform::Color knob = Get<platform::Image>("Interface/Selector/Track/Knob").GetColor();
    EXPECT_NEAR(knob.b, 0x67 / 255.0f, 0.01f) << "the knob takes the night colour";
    // Both drags carried a vertical part of 3, and none of it reached the knob.
    EXPECT_EQ(Get<platform::RectTransform>("Interface/Selector/Track/Knob").AnchoredPosition().y, 0.0f);
}

TEST_F(AmbientLightTest, AnExpandedSelectorFoldsThreeSecondsAfterItOpenedOrWasLastLetGo) {
    AmbientLightSelectionUI& selector = Selector();
    // Shown but still folded, the selector is opened by its icon, so the icon takes touches and
    // the knob does not. Expand swaps the two.
    selector.Show();
    platform::Image& icon = Get<platform::Image>("Interface/Selector/Track/Icon");
    platform::Image& knob = Get<platform::Image>("Interface/Selector/Track/Knob");
    EXPECT_TRUE(icon.raycastTarget);
    EXPECT_FALSE(knob.raycastTarget);

    selector.Expand();
    EXPECT_FALSE(selector.isCollapsed());
    EXPECT_FALSE(icon.raycastTarget);
    EXPECT_TRUE(knob.raycastTarget);
    // The waits of 2.9 s and 0.2 s bracket the 3 s limit without depending on the exact frame in
    // which it is reached.
    world.StepSeconds(2.9);
    EXPECT_FALSE(selector.isCollapsed());
    world.StepSeconds(0.2);
    EXPECT_TRUE(selector.isCollapsed()) << "3 s after it expanded";
    // Gives the folding movement time to finish; the state reads collapsed as soon as it begins,
    // but the icon and the position are checked at its end.
    world.StepSeconds(0.5);
    EXPECT_TRUE(icon.raycastTarget) << "the icon takes touches again once it is back";
    EXPECT_NEAR(Get<platform::RectTransform>("Interface/Selector/Track").AnchoredPosition().x,
                AmbientLightSelectionUI::kCollapsedX, 0.01f);

    selector.Expand();
    world.StepSeconds(2.0);
    // Grabbed 2 s after opening and held for 2 s more, the knob takes the selector past its 3 s
    // limit while it is still open.
    selector.OnTouchStart();
    world.StepSeconds(2.0);
    EXPECT_FALSE(selector.isCollapsed()) << "a held knob never folds";
    // Letting go starts a full new 3 s; the time that ran before the touch does not count.
    selector.OnTouchEnd();
    world.StepSeconds(2.9);
    EXPECT_FALSE(selector.isCollapsed());
    world.StepSeconds(0.2);
    EXPECT_TRUE(selector.isCollapsed()) << "3 s after the knob was let go";

    selector.Hide();
    // Hiding moves the whole Selector object, while folding moved the Track inside it, so a
    // different transform is read here.
    world.StepSeconds(0.6);
    EXPECT_FALSE(icon.raycastTarget) << "hidden, nothing of it takes touches";
    EXPECT_NEAR(Get<platform::RectTransform>("Interface/Selector").AnchoredPosition().x,
                AmbientLightSelectionUI::kHiddenX, 0.01f);
}

TEST_F(AmbientLightTest, TwoLocksNeedTwoUnlocksAndSurplusUnlocksKeepTheCountAtZero) {
    AmbientLightSelectionUI& selector = Selector();
    selector.DisableGroup();  // an indoor arrival
    selector.DisableGroup();  // photo mode
    // One lock is left after this, so the group has to stay hidden.
    selector.EnableGroup();
    EXPECT_FALSE(Active("Interface/Selector"));
    selector.EnableGroup();
    EXPECT_TRUE(Active("Interface/Selector"));
    // If the count could fall to -1, the next DisableGroup would just bring it back to 0 and the
    // group would stay visible.
    selector.EnableGroup();
    EXPECT_EQ(selector.numLocks(), 0);
    selector.DisableGroup();
    EXPECT_FALSE(Active("Interface/Selector")) << "one lock after surplus unlocks still hides it";
}

TEST(AmbientLightSunAndSkyTest, TheSunAndTheSkyFollowTheTimeOfDayOnlyWhereTheirGradientsHaveKeys) {
    platform::testing::TestWorld world;
    // Street Light has keys for the sun and the top of the sky but none for the bottom. Home Light
    // names a lamp as its sun and has no gradient at all.
    platform::Scene& scene = world.LoadSceneText(R"({"objects": [
      {"name": "Sun", "components": [{"type": "Light", "color": "#FFFFFF"}]},
      {"name": "Lamp", "components": [{"type": "Light", "color": "#FFE2B0"}]},
      {"name": "Street Light", "components": [{"type": "AmbientLight", "sunLight": "Sun",
        "sunColor": {"colorKeys": [{"color": "#FFFFFF", "time": 0}, {"color": "#404880", "time": 1}]},
        "skyTopColor": {"colorKeys": [{"color": "#6FB8EC", "time": 0}, {"color": "#1C2448", "time": 1}]}}]},
      {"name": "Home Light", "components": [{"type": "AmbientLight", "sunLight": "Lamp"}]}]})");
    platform::RenderService& render = *world->Service<platform::RenderService>();
    platform::Asset<platform::Material> sky = platform::Material::Create("Sky");
    sky->SetColor("_BottomColor", platform::Color(1.0f, 0.9f, 0.8f));
    // The sky is put in place before the first step, with a bottom colour of its own that later
    // updates must leave alone.
    render.Environment().skyMaterial = sky;
    world.Step();

    struct Case {
        float dayTime;
        float sunBlue;
        float skyTopBlue;
    };
    // Day time 1 and 0 give the gradients' end colours and 0.5 the mean of both: for the sky's
    // blue (236 + 72) / 2 = 154, or about 0.60. Blue is compared because it differs between the
    // keys of both gradients.
    for (const Case& c : {Case{1.0f, 0x80 / 255.0f, 0x48 / 255.0f}, Case{0.0f, 1.0f, 0xEC / 255.0f},
                          Case{0.5f, (1.0f + 0x80 / 255.0f) / 2.0f, (0xEC + 0x48) / 2.0f / 255.0f}}) {
        scene.FindByPath("Street Light")->GetComponent<AmbientLight>()->UpdateLight(c.dayTime);
        EXPECT_NEAR(scene.FindByPath("Sun")->GetComponent<platform::Light>()->color.b, c.sunBlue, 0.01f) << c.dayTime;
        EXPECT_NEAR(sky->GetColor("_TopColor").b, c.skyTopBlue, 0.01f) << c.dayTime;
        EXPECT_NEAR(sky->GetColor("_BottomColor").b, 0.8f, 1e-4f) << "no keys: the horizon is left alone";
    }
    // Even at full night the lamp keeps its own colour: an empty gradient means leave it alone and
    // not paint it black or white.
    scene.FindByPath("Home Light")->GetComponent<AmbientLight>()->UpdateLight(1.0f);
    EXPECT_NEAR(scene.FindByPath("Lamp")->GetComponent<platform::Light>()->color.b, 0xB0 / 255.0f, 1e-4f)
        << "a light without a sun gradient keeps its colour";
}

}  // namespace
}  // namespace Kestrova::Quennet
