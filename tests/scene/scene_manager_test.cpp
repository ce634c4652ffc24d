// The scene list, asynchronous loads with activation held back, unloads and the loaded scenes.
#include "platform/scene/scene_manager.h"

#include <gtest/gtest.h>

#include "support/lifecycle_probe.h"
#include "support/test_world.h"

namespace {

using platform::AsyncOperation;
using platform::Ref;
using platform::Scene;
using platform::testing::AddProbe;
using platform::testing::TestWorld;
using platform::testing::Trace;

// A world whose scene list has "Start" and "Play"; each built scene gets one probed root named
// after the file.
struct Fixture {
    // Members are destroyed in reverse order, so the trace, declared before the world, is still
    // there when the world shuts down and its probes record their last calls.
    Trace trace;
    TestWorld world{{.installServices = false}};
    int builds = 0;

    Fixture() {
        auto& scenes = world->Scenes();
        scenes.SetSceneList(
            {{"Start", "scenes/start.scene.json"}, {"Play", "scenes/play.scene.json"}});
        // The builder holds a pointer to this fixture, so a fixture must not be copied or moved
        // once it is made. Probes are labelled with the scene's name, which is why events read
        // "Play.Awake".
        scenes.SetBuilder([this](Scene& scene, std::string_view file) {
            ++builds;
            AddProbe(scene.CreateObject(std::string(file)), trace, scene.Name());
            return true;
        });
    }
};

TEST(SceneManagerTest, BuildIndicesFollowTheSceneList) {
    Fixture f;
    EXPECT_EQ(f.world->Scenes().BuildIndexOf("Start"), 0);
    EXPECT_EQ(f.world->Scenes().BuildIndexOf("Play"), 1);
    // An unknown name gives -1, which cannot be mistaken for a list position, as those start at 0.
    EXPECT_EQ(f.world->Scenes().BuildIndexOf("Missing"), -1);
}

TEST(SceneManagerTest, ALoadBuildsInALaterFrameAndActivatesWhenAllowed) {
    Fixture f;
    Ref<AsyncOperation> op = f.world->Scenes().LoadSceneAsync("Play");
    EXPECT_EQ(f.builds, 0);  // never inside the call
    EXPECT_FALSE(op->Done());

    f.world.Step();

    EXPECT_EQ(f.builds, 1);
    EXPECT_TRUE(op->Done());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    ASSERT_TRUE(op->GetScene());
    EXPECT_EQ(op->GetScene()->BuildIndex(), 1);
    // Activation comes early enough in the frame for the new objects to get Start, one fixed step
    // and both updates in that same frame.
    EXPECT_EQ(f.trace.Joined(),
              "Play.Awake Play.OnEnable Play.Start Play.FixedUpdate Play.Update Play.LateUpdate");
    // The world's own scene is already loaded and comes first; the new one is appended.
    ASSERT_EQ(f.world->Scenes().LoadedScenes().size(), 2u);
    EXPECT_EQ(f.world->Scenes().LoadedScenes().back()->Name(), "Play");
}

TEST(SceneManagerTest, AHeldBackLoadStopsAtNinetyPercentUntilReleased) {
    Fixture f;
    Ref<AsyncOperation> op = f.world->Scenes().LoadSceneAsync("Play", false);
    // One frame is enough to build the scene. The further frames show that a held load stays where
    // it is.
    f.world.Step(3);

    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->Done());
    ASSERT_TRUE(op->GetScene());
    EXPECT_FALSE(op->GetScene()->Activated());
    EXPECT_EQ(f.trace.Joined(), "");  // built, but nothing woke
    // The operation already gives access to the built scene, but the scene joins the loaded list
    // only when it is activated.
    EXPECT_EQ(f.world->Scenes().LoadedScenes().size(), 1u);

    // Giving permission does not activate anything inside the call; the next frame does. The build
    // count stays at 1, so the scene built earlier is the one that wakes.
    op->AllowSceneActivation();
    EXPECT_FALSE(op->Done());
    f.world.Step();

    EXPECT_TRUE(op->Done());
    EXPECT_TRUE(op->GetScene()->Activated());
    EXPECT_EQ(f.builds, 1);
    EXPECT_EQ(f.trace.Count("Play.Awake"), 1);
    EXPECT_EQ(f.trace.Count("Play.Start"), 1);
}

TEST(SceneManagerTest, UnloadingByBuildIndexDestroysTheObjectsAndFinishesAtTheEndOfTheFrame) {
    Fixture f;
    auto load = f.world->Scenes().LoadSceneAsync("Play");
    f.world.Step();
    Ref<Scene> play = load->GetScene();
    f.trace.Clear();

    Ref<AsyncOperation> unload = f.world->Scenes().UnloadSceneAsync(1);
    // The call only records the request. No hook has run yet, and the objects stay until the next
    // frame is stepped.
    EXPECT_FALSE(unload->Done());
    EXPECT_EQ(f.trace.Joined(), "");
    f.world.Step();

    EXPECT_TRUE(unload->Done());
    // The Ref tests false once the scene itself is destroyed, not just its objects.
    EXPECT_FALSE(play);
    EXPECT_EQ(f.trace.Joined(),
              "Play.OnDisable Play.OnDestroy");  // no per-frame call in the unload frame
    EXPECT_EQ(f.world->Scenes().LoadedScenes().size(), 1u);
}

// Made from an OnDestroy while its scene unloads: refused, so the unload finishes and nothing runs
// outside the loaded scenes.
struct SpawnOnDestroy : platform::Component {
    Trace* trace = nullptr;
    void OnDestroy() override {
        // CreateObject still returns an object that can take a probe, so a caller gets no null to
        // check for. What marks the refusal is the log message and an Awake that does not come.
        auto& late = Object().GetScene().CreateObject("Late");
        AddProbe(late, *trace, "Late");
    }
};

TEST(SceneManagerTest, AnObjectMadeInAnUnloadingSceneIsRefusedAndTheUnloadFinishes) {
    Fixture f;
    auto load = f.world->Scenes().LoadSceneAsync("Play");
    f.world.Step();
    load->GetScene()->Roots().front()->AddComponent<SpawnOnDestroy>()->trace = &f.trace;
    f.trace.Clear();

    Ref<AsyncOperation> unload = f.world->Scenes().UnloadSceneAsync(1);
    f.world.Step();
    // The unload has a frame to finish in, and this extra one would give a surviving "Late" object
    // the chance to record an Update.
    f.world.Step();

    EXPECT_TRUE(unload->Done());
    EXPECT_EQ(f.trace.Count("Late.Awake"), 0);
    EXPECT_EQ(f.trace.Count("Late.Update"), 0);
    EXPECT_TRUE(f.world.LogContains("cannot be made in a scene that is unloading"));
}

TEST(SceneManagerTest, FinishedOperationsAreForgottenAfterAWhileAndCountAsDoneWhenGone) {
    Fixture f;
    Ref<AsyncOperation> load = f.world->Scenes().LoadSceneAsync("Play");
    f.world.Step();
    ASSERT_TRUE(load->Done());
    // One frame has already passed since the request, so this stops just inside the period for
    // which a finished operation is kept.
    f.world.Step(platform::kFinishedOperationFrames - 2);
    EXPECT_TRUE(load) << "still readable for a while";
    // Each unknown name gives an operation that is finished from the start. These must expire too,
    // or the count below would not reach zero.
    for (int i = 0; i < 100; ++i) f.world->Scenes().LoadSceneAsync("Nowhere");
    f.world.Step(platform::kFinishedOperationFrames + 1);
    EXPECT_FALSE(load);
    EXPECT_EQ(f.world->Scenes().OperationCount(), 0u);
}

TEST(SceneManagerTest, UnknownScenesAndIndicesWarnAndGiveFinishedOperations) {
    Fixture f;
    auto load = f.world->Scenes().LoadSceneAsync("Nowhere");
    auto unload = f.world->Scenes().UnloadSceneAsync(7);
    EXPECT_TRUE(load->Done());
    EXPECT_FALSE(load->GetScene());
    EXPECT_TRUE(unload->Done());
    EXPECT_TRUE(f.world.LogContains("'Nowhere' is not in the scene list"));
    EXPECT_TRUE(f.world.LogContains("No loaded scene has build index 7"));
    // A failed request leaves nothing queued: a later frame does not call the builder either.
    f.world.Step();
    EXPECT_EQ(f.builds, 0);
}

TEST(SceneManagerTest, TheActiveSceneIsTheFirstLoadedUntilChangedAndFallsBackWhenUnloaded) {
    Fixture f;
    auto& scenes = f.world->Scenes();
    // The scene the world starts with is active until another is chosen.
    EXPECT_EQ(scenes.ActiveScene(), &f.world.GetScene());
    auto load = scenes.LoadSceneAsync("Play");
    f.world.Step();
    scenes.SetActiveScene(*load->GetScene());
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Play");
    scenes.UnloadSceneAsync(1);
    f.world.Step();
    // Unloading the active scene must not leave the active pointer on a destroyed one, so it
    // returns to the first loaded scene.
    EXPECT_EQ(scenes.ActiveScene(), &f.world.GetScene());
}

TEST(SceneManagerTest, LoadedScenesKeepLoadOrderAndTimeSinceLoadCountsGameTime) {
    Fixture f;
    auto& scenes = f.world->Scenes();
    auto play = scenes.LoadSceneAsync("Play");
    scenes.LoadSceneAsync("Start");
    f.world.Step();
    // Both loads finish in one frame and keep the order of the requests, behind the world's own
    // scene.
    ASSERT_EQ(scenes.LoadedScenes().size(), 3u);
    EXPECT_EQ(scenes.LoadedScenes()[1]->Name(), "Play");
    EXPECT_EQ(scenes.LoadedScenes()[2]->Name(), "Start");
    // Activated in phase (1) of the first frame, after that frame's 20 ms were counted.
    f.world.Step(50);
    // Play counts the 50 later frames, 50 * 0.02 = 1.0 s. The world's first scene also counts the
    // frame that loaded Play, 51 * 0.02 = 1.02 s.
    EXPECT_NEAR(play->GetScene()->TimeSinceLoad(), 1.0, 1e-9);
    EXPECT_NEAR(f.world.GetScene().TimeSinceLoad(), 1.02, 1e-9);
}

TEST(SceneManagerTest, ALoadStartedInsideAnAwakeWaitsForTheNextFrame) {
    Fixture f;
    auto& scenes = f.world->Scenes();
    Ref<AsyncOperation> second;
    // This replaces the fixture's builder, so it has to count its builds itself.
    scenes.SetBuilder([&](Scene& scene, std::string_view) {
        ++f.builds;
        AddProbe(scene.CreateObject("Loader"), f.trace, scene.Name(),
                 [&](platform::testing::Probe&) {
                     // The builder serves both scenes, so the second one's probe runs this too.
                     // The check on the Ref keeps that Awake from starting a third load.
                     if (!second) second = scenes.LoadSceneAsync("Start");
                 });
        return true;
    });
    scenes.LoadSceneAsync("Play");
    f.world.Step();
    // The request arrives while the frame is already activating Play. Taking it up at once could
    // let a chain of loading scenes run on within one frame, so it waits.
    EXPECT_EQ(f.builds, 1);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->Done());
    f.world.Step();
    EXPECT_EQ(f.builds, 2);
    EXPECT_TRUE(second->Done());
}

}  // namespace
