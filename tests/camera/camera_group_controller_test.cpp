// Photo mode over the shell: entering and leaving, the effect buttons, the shot (drawn by the GL
// backend and read back), saving to the gallery folder, sharing behind the gate, and the photo
// camera's limits.
#include "camera/camera_group_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "camera/ambient_light.h"
#include "camera/gl_scene.h"
#include "camera/photo_cam.h"
#include "camera/photo_scene.h"
#include "core/game_manager.h"
#include "dock/character_selection_dock.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"
#include "platform/input/pointer_event_data.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/post_effects.h"
#include "platform/render/texture.h"
#include "ui/game_ui_manager.h"
#include "ui/info_window.h"
#include "ui/loading_window.h"
#include "ui/parental_gate.h"
#include "ui/shell_world.h"

namespace Kestrova::Quennet {
namespace {

using platform::Color;

// A quarter of the 1280 x 720 reference canvas, so canvas lengths shrink by 4: the marked
// rectangle of 640 x 360 becomes 160 x 90 pixels.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

/// What a picture holds, by the colours of the mode's parts.
struct PictureContents {
    int hashtag = 0;  // magenta pixels
    int shutter = 0;  // green
    int button = 0;   // yellow: the in-game camera button
    int cube = 0;     // reddish
    int transparent = 0;
};

// Counts the pixels near each marker colour. The flat interface parts are matched by tight limits
// on every channel; the cube is lit, so its test is relative: red over 0.3 and more than twice
// green and blue, so (0.6, 0.2, 0.1) counts, while magenta and yellow fail on blue or green.
// Transparency is counted separately from colour.
PictureContents Inspect(const platform::Texture& picture) {
    PictureContents c;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Color p = picture.GetPixel(x, y);
            c.hashtag += p.r > 0.9f && p.g < 0.1f && p.b > 0.9f ? 1 : 0;
            c.shutter += p.r < 0.1f && p.g > 0.9f && p.b < 0.1f ? 1 : 0;
            c.button += p.r > 0.9f && p.g > 0.9f && p.b < 0.1f ? 1 : 0;
            c.cube += p.r > 0.3f && p.r > 2.0f * p.g && p.r > 2.0f * p.b ? 1 : 0;
            c.transparent += p.a < 0.99f ? 1 : 0;
        }
    }
    return c;
}

class PhotoModeTest : public ::testing::Test {
protected:
    // The GL backend goes in before the scene is loaded, so that the scene starts out on it. If it
    // cannot be had, useGl stays false and why holds the reason. The first step starts the scene,
    // the second lets the change to Playing take effect.
    explicit PhotoModeTest(float rigPitch = 20.0f, bool gl = false)
        : shell({.screenWidth = kWidth, .screenHeight = kHeight, .dataDir = {}}) {
        if (gl) useGl = testing::UseGlBackend(shell.world.GetWorld(), kWidth, kHeight, &why);
        scene = &shell.world.LoadSceneText(testing::PhotoPlaySceneText(rigPitch), "play.scene.json");
        shell.world.Step();
        GameManager::instance()->SetGameState(GameState::Playing);
        shell.world.Step();
    }
    template <class T>
    T& Get(const char* path) {
        return *scene->FindByPath(path)->GetComponent<T>();
    }
    CameraGroupController& Photo() { return Get<CameraGroupController>("Photo"); }
    // The controller that turns drags into rotation; the camera that it moves sits on the rig and
    // is returned by PhotoCamera.
    PhotoCam& Cam() { return Get<PhotoCam>("Photo/View"); }
    platform::Camera& PhotoCamera() { return Get<platform::Camera>("Rig/Pivot/Photo Camera"); }
    bool Active(const char* path) { return scene->FindByPath(path)->ActiveSelf(); }
    void Drag(float dx, float dy) {
        platform::PointerEventData data;
        data.delta = {dx, dy};
        Cam().ControlCamera(data);
    }
    // Goes in through the in-game button's handler and not through the photo controller, so the
    // shell's part of the change is tested too.
    void Enter() {
        GameUIManager::instance()->OnTapOnCameraButton();
        shell.world.Step();
    }
    // The shot is not finished when TakeShot returns; the frames after it let the picture be taken
    // and the view change.
    void Shoot() {
        Photo().TakeShot();
        shell.world.Step(3);
    }
    // With the error code form, a folder that does not exist yet gives an empty list instead of an
    // exception. The order of the files is unspecified, so callers must not rely on it.
    std::vector<std::filesystem::path> GalleryFiles() {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(shell.Device().Photos().Folder(), ec)) {
            files.push_back(entry.path());
        }
        return files;
    }
    std::string InfoTitle() { return shell.Find<platform::Text>("Interface/Info/Title").GetText(); }

    testing::ShellWorld shell;
    platform::Scene* scene = nullptr;
    bool useGl = false;
    std::string why;
};

TEST_F(PhotoModeTest, EnteringPausesAndSwapsTheCamerasAndLeavingPutsEverythingBack) {
    AmbientLightSelectionUI& selector = Get<AmbientLightSelectionUI>("Interface/Day And Night");
    // Taken before photo mode, these locks show that the mode adds and removes just its own: the
    // counts go from 1 to 2 and back to 1.
    selector.DisableGroup();  // an indoor arrival's lock
    CharacterSelectionDock& dock = Get<CharacterSelectionDock>("Dock");
    dock.DisableGroup();  // another caller's lock
    Enter();
    EXPECT_EQ(dock.numLocks(), 2);
    EXPECT_EQ(GameManager::instance()->gameState(), GameState::Paused);
    EXPECT_FALSE(Get<platform::Camera>("Rig/Main Camera").Enabled());
    EXPECT_FALSE(Get<platform::Camera>("Rig/OnTop Camera").Enabled()) << "the in-game interface goes with it";
    EXPECT_TRUE(PhotoCamera().Enabled());
    EXPECT_FLOAT_EQ(PhotoCamera().fieldOfView, 36.0f);
    EXPECT_TRUE(Active("Photo/Shot"));
    EXPECT_FALSE(Active("Photo/Edit"));
    EXPECT_EQ(selector.numLocks(), 2);
    EXPECT_EQ(shell.Plays("OpenWindow"), 1);
    EXPECT_FALSE(Get<platform::MeshRenderer>("Arrow").Enabled()) << "a way's arrow stays out of photos";
    EXPECT_FALSE(Get<platform::Image>("Interface/Hint").Enabled());

    Photo().HideCameraGroup();
    EXPECT_EQ(GameManager::instance()->gameState(), GameState::Playing);
    EXPECT_TRUE(Get<platform::Camera>("Rig/Main Camera").Enabled());
    EXPECT_TRUE(Get<platform::Camera>("Rig/OnTop Camera").Enabled());
    EXPECT_FALSE(PhotoCamera().Enabled());
    EXPECT_FALSE(Active("Photo/Shot"));
    EXPECT_EQ(selector.numLocks(), 1) << "the other caller's lock is kept";
    EXPECT_TRUE(Get<platform::MeshRenderer>("Arrow").Enabled());
    EXPECT_TRUE(Get<platform::Image>("Interface/Hint").Enabled());
    // Leaving does not force the two groups back into view; the earlier locks still hide them, and
    // releasing the dock's one shows it again.
    EXPECT_FALSE(Active("Interface/Day And Night"));
    EXPECT_FALSE(Active("Dock"));
    dock.EnableGroup();
    EXPECT_TRUE(Active("Dock"));
    EXPECT_EQ(shell.Plays("CloseWindow"), 1);
}

TEST_F(PhotoModeTest, AnEffectTogglesOncePerTurnOfItsIconAndStaysOnAtTheNextVisit) {
    Enter();
    platform::PostProcessVolume& post = Get<platform::PostProcessVolume>("Rig/Pivot/Photo Camera");
    Photo().OnTapOnFilterButton();
    // Ignored, because the icon is still turning; if it counted, the filter would be off again in
    // the checks below.
    Photo().OnTapOnFilterButton();  // while the icon turns
    EXPECT_TRUE(Photo().isFilterEnabled());
    EXPECT_TRUE(post.FindLayer(platform::PostEffectKind::ColorGrading)->enabled);
    EXPECT_TRUE(Get<platform::Image>("Photo/Shot/Filter/On").Enabled());
    shell.world.StepSeconds(0.6);
    EXPECT_NEAR(scene->FindByPath("Photo/Shot/Filter/Icon")->GetNode().LocalEulerAngles().z, 90.0f, 0.1f);

    Photo().OnTapOnVignetteButton();
    // Waits out the turn, so that the second vignette tap is accepted and switches the effect off.
    shell.world.StepSeconds(0.6);
    Photo().OnTapOnVignetteButton();
    shell.world.StepSeconds(0.6);
    EXPECT_FALSE(Photo().isVignetteEnabled());
    EXPECT_NEAR(scene->FindByPath("Photo/Shot/Vignette/Icon")->GetNode().LocalEulerAngles().z, 0.0f, 0.1f)
        << "on turns +90, off turns back";
    Photo().OnTapOnChromaButton();  // this profile has no aberration layer: the switch does nothing
    EXPECT_TRUE(Photo().isChromaEnabled());

    Photo().HideCameraGroup();
    // A second visit must show the same states: filter on, vignette off, on the icons' marks as
    // well as in the volume.
    Enter();
    EXPECT_TRUE(Get<platform::Image>("Photo/Shot/Filter/On").Enabled()) << "marks and effects agree";
    EXPECT_FALSE(Get<platform::Image>("Photo/Shot/Vignette/On").Enabled());
    EXPECT_TRUE(post.FindLayer(platform::PostEffectKind::ColorGrading)->enabled);
    // One sound for every accepted tap: filter 1, vignette 2, chroma 1. The tap ignored during the
    // turn is silent.
    EXPECT_EQ(shell.Plays("OnDrag"), 4);
}

TEST_F(PhotoModeTest, SharingAsksTheGateAndOnThisDeviceReportsThatItFailed) {
    Enter();
    Shoot();
    Photo().OnTapOnShareButton();
    ParentalGate& gate = *shell.Ui().parentalGate;
    EXPECT_TRUE(gate.Object().ActiveSelf());
    EXPECT_EQ(gate.parentalGateReason(), "Share");
    EXPECT_FALSE(shell.world.LogContains("share")) << "nothing leaves the game before the gate is passed";
    // These digits pass the gate, and the share attempt is logged after them. Checking the log
    // before this point as well proves that the gate comes first.
    for (const int digit : {1, 9, 8, 5}) gate.OnNumberButtonTap(digit);
    shell.world.StepSeconds(0.6);
    EXPECT_TRUE(shell.world.LogContains("Failed to share: sharing is not available on this device"));
    EXPECT_FALSE(shell.world.LogContains("Sharing started"));
    EXPECT_EQ(shell.Ui().actualPopup().Get(), shell.Ui().infoTextWindow.Get());
    EXPECT_EQ(InfoTitle(), "Sharing is not possible");
    shell.Ui().infoTextWindow->OnNeutralButtonTap();
    shell.world.StepSeconds(0.5);
    EXPECT_TRUE(Active("Photo/Shot")) << "the window leads back to shooting";
}

TEST_F(PhotoModeTest, ASaveThatCannotWriteShowsTheErrorWindowWithItsReason) {
    // A file where the gallery's folder should be.
    const std::filesystem::path folder = shell.Device().Photos().Folder();
    std::filesystem::create_directories(folder.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is already there
    // when the save tries to create a folder of the same name.
    std::ofstream(folder) << "not a folder";
    Enter();
    Shoot();
    Photo().SaveEdit();
    shell.world.StepSeconds(0.5);
    EXPECT_EQ(InfoTitle(), "The photo was not saved");
    EXPECT_TRUE(shell.world.LogContains("The photo was not saved: cannot create"));
    // The failing path has to close the loading window too, or it would stay over the error
    // message.
    EXPECT_FALSE(shell.Ui().loadingWindow->isLoading());
}

class PhotoPictureTest : public PhotoModeTest {
protected:
    PhotoPictureTest() : PhotoModeTest(20.0f, true) {}
    // Skipping in SetUp keeps the test body from running, so the picture tests can take a working
    // GL backend for granted.
    void SetUp() override {
        if (!useGl) GTEST_SKIP() << "no OpenGL: " << why;
    }
};

TEST_F(PhotoPictureTest, TwoPhotosSavedAreTwoFilesWithTheHashtagAndNoneOfTheButtons) {
    Enter();
    // Going round twice also shows that the info window's button leads back to shooting, and that
    // a second save gets a new file name instead of replacing the first file.
    for (int shot = 0; shot < 2; ++shot) {
        Shoot();
        EXPECT_TRUE(Active("Photo/Edit"));
        EXPECT_TRUE(Get<platform::Image>("Photo/Picture").Enabled());
        EXPECT_TRUE(Photo().cameraAccessPermissionGranted());
        Photo().SaveEdit();
        shell.world.StepSeconds(0.5);
        EXPECT_EQ(InfoTitle(), "Photo saved!");
        shell.Ui().infoTextWindow->OnNeutralButtonTap();
        shell.world.StepSeconds(0.5);
        EXPECT_TRUE(Active("Photo/Shot"));
    }
    EXPECT_EQ(shell.Plays("cameraShot"), 2);

    const std::vector<std::filesystem::path> files = GalleryFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(files[0], files[1]);
    for (const std::filesystem::path& file : files) {
        EXPECT_TRUE(file.filename().string().starts_with("Dovrel_")) << file;
        std::string error;
        const auto picture = platform::Texture::LoadFile(file.string(), &error);
        ASSERT_NE(picture, nullptr) << error;
        EXPECT_EQ(picture->Width(), kWidth / 2) << "the marked rectangle, 640 x 360 of 1280 x 720";
        EXPECT_EQ(picture->Height(), kHeight / 2);
        // The saved file is read back and checked, not the texture in memory. The hashtag and the
        // cube must cover more than 100 of the 160 x 90 pixels each, while a single pixel of a
        // button fails the test.
        const PictureContents contents = Inspect(*picture);
        EXPECT_GT(contents.hashtag, 100) << file;
        EXPECT_GT(contents.cube, 100) << file;
        EXPECT_EQ(contents.shutter, 0) << file;
        EXPECT_EQ(contents.button, 0) << file;
    }
}

TEST_F(PhotoPictureTest, TheChosenEffectIsInThePictureAndTheLastFlashIsNot) {
    Enter();
    Shoot();
    // Kept as a colour value, because the texture behind it may be replaced by the next shot. A
    // pixel next to the corner is used, since a vignette is strongest there.
    const Color plain = Photo().textureToRender()->GetPixel(1, 1);
    // Straight back and shooting again while the first shot's flash still fades.
    Photo().BackToCameraGroup();
    Photo().OnTapOnVignetteButton();
    // A single frame, so that the second shot comes while the flash is still fading.
    shell.world.Step();
    Shoot();
    const Color darkened = Photo().textureToRender()->GetPixel(1, 1);
    EXPECT_LT(darkened.b, plain.b * 0.8f) << "the vignette darkens the picture's corner";
}

TEST_F(PhotoPictureTest, AShotAfterTheWindowShrankTakesOnlyWhatIsOnTheScreen) {
    Enter();
    Shoot();
    EXPECT_EQ(Photo().textureToRender()->Width(), kWidth / 2);
    Photo().BackToCameraGroup();
    // Narrower than the marked rectangle: the canvas keeps its height, so the rectangle now runs
    // off both sides of the screen.
    shell.world->SetScreenSize(120, kHeight);
    shell.world.Step(2);
    Shoot();
    const platform::Texture& picture = *Photo().textureToRender();
    // At a height of 180 the rectangle is still 160 pixels wide, wider than the screen's 120, so
    // the picture is cut to 120 while its height stays 90.
    EXPECT_EQ(picture.Width(), 120);
    EXPECT_EQ(picture.Height(), kHeight / 2);
    EXPECT_EQ(Inspect(picture).transparent, 0) << "nothing from outside the screen";
    // The picture on show must be the new texture and not the one from the first, wider shot.
    EXPECT_EQ(Get<platform::Image>("Photo/Picture").GetSprite().Get()->GetTexture().Get(), &picture);

    // A screen too small to show any of it: no picture, a warning, and shooting goes on.
    Photo().BackToCameraGroup();
    // A width of 0 leaves no pixel to copy, which leads to the same case without another change of
    // the screen.
    Get<platform::RectTransform>("Photo/Bounds").SetSizeDelta({0.0f, 360.0f});
    Shoot();
    EXPECT_TRUE(shell.world.LogContains("no picture was taken"));
    EXPECT_TRUE(Active("Photo/Shot"));
    EXPECT_FALSE(Active("Photo/Edit"));
}

// One starting view and the limits expected from it. The two zoom values are fields of view in
// degrees, so the smaller one is the closer view.
struct LimitsCase {
    const char* name;
    float pitch;
    float posZ;
    float maxRotX;
    float zoomedIn;
    float zoomedOut;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // bytes of the struct.
    friend void PrintTo(const LimitsCase& c, std::ostream* os) { *os << c.name; }
};

class PhotoCamLimitsTest : public PhotoModeTest, public ::testing::WithParamInterface<LimitsCase> {
protected:
    // GetParam is static and its value is set before the fixture is built, so it can already be
    // used to choose the pitch for the base class.
    PhotoCamLimitsTest() : PhotoModeTest(GetParam().pitch) {}
};

TEST_P(PhotoCamLimitsTest, TheViewsSteepnessSetsThePivotTheTiltAndTheZoomRange) {
    const LimitsCase& c = GetParam();
    Enter();
    EXPECT_FLOAT_EQ(Cam().posZ(), c.posZ);
    EXPECT_FLOAT_EQ(Cam().maxRotX(), c.maxRotX);
    EXPECT_NEAR(scene->FindByPath("Rig/Pivot")->GetNode().LocalPosition().z, c.posZ, 1e-4f);
    // Moving the pivot to posZ must not move the camera: its world position still has to match the
    // main camera's.
    const platform::Vec3 start = scene->FindByPath("Rig/Pivot/Photo Camera")->GetNode().Position();
    const platform::Vec3 view = scene->FindByPath("Rig/Main Camera")->GetNode().Position();
    EXPECT_NEAR(glm::length(start - view), 0.0f, 1e-3f) << "the photo camera starts where the view is";
    EXPECT_FLOAT_EQ(PhotoCamera().fieldOfView, 36.0f);

    CameraZoomSliderHandle& zoom = Get<CameraZoomSliderHandle>("Photo/Shot/Zoom/Knob");
    platform::PointerEventData up;
    // Past the end of the slider: the knob stops at 200, which is the closest zoom. The drag of
    // -1000 below then runs past the other end.
    up.delta = {0.0f, 500.0f};
    zoom.OnDrag(up);
    EXPECT_FLOAT_EQ(PhotoCamera().fieldOfView, c.zoomedIn);
    EXPECT_FLOAT_EQ(scene->FindByPath("Photo/Shot/Zoom/Knob")->GetNode().LocalPosition().y, 200.0f);
    up.delta = {0.0f, -1000.0f};
    zoom.OnDrag(up);
    EXPECT_FLOAT_EQ(PhotoCamera().fieldOfView, c.zoomedOut);

    // Both angles stop at their limits: maxRotX, which depends on the view, and 20 degrees to the
    // side in all the cases.
    Drag(1000.0f, 1000.0f);  // far beyond both limits
    EXPECT_FLOAT_EQ(Cam().rotX(), c.maxRotX);
    EXPECT_FLOAT_EQ(Cam().rotY(), 20.0f);
    const platform::Vec3 euler = scene->FindByPath("Rig/Pivot")->GetNode().EulerAngles();
    // The tilt is subtracted from the starting pitch: 20 - 15 = 5 indoors, 10 - 20 = -10 on the
    // street. Euler angles may come back as 350 instead of -10, and std::remainder treats the two
    // as equal.
    EXPECT_NEAR(std::remainder(euler.x - (c.pitch - c.maxRotX), 360.0f), 0.0f, 0.01f);
    EXPECT_NEAR(euler.y, 20.0f, 0.01f);
    // Ten units of drag turn the view by 1 degree, so 15 becomes 14 and 20 becomes 19. If the
    // excess of the earlier drag were stored, this small one would change nothing.
    Drag(-10.0f, -10.0f);  // back: it moves at once, the excess is not kept
    EXPECT_FLOAT_EQ(Cam().rotX(), c.maxRotX - 1.0f);
    EXPECT_FLOAT_EQ(Cam().rotY(), 19.0f);

    // Leaves with the view turned and zoomed out, so the checks after the next Enter show that
    // rotation, zoom and slider knob are all reset.
    Photo().HideCameraGroup();
    Enter();
    EXPECT_FLOAT_EQ(Cam().rotX(), 0.0f) << "each visit starts level";
    EXPECT_FLOAT_EQ(PhotoCamera().fieldOfView, 36.0f);
    EXPECT_FLOAT_EQ(scene->FindByPath("Photo/Shot/Zoom/Knob")->GetNode().LocalPosition().y, 0.0f);
}

// A pitch of 20 gets the nearer pivot and the narrow ranges; 15.5 already gets the street's
// values, and so does a view tilted upwards with a negative pitch. The names become part of the
// test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Views, PhotoCamLimitsTest,
                         ::testing::Values(LimitsCase{"Indoor", 20.0f, 11.0f, 15.0f, 16.0f, 38.0f},
                                           LimitsCase{"Street", 10.0f, 14.0f, 20.0f, 16.0f, 56.0f},
                                           LimitsCase{"JustBelowTheEdge", 15.5f, 14.0f, 20.0f, 16.0f, 56.0f},
                                           LimitsCase{"LookingUp", -5.0f, 14.0f, 20.0f, 16.0f, 56.0f}),
                         [](const ::testing::TestParamInfo<LimitsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Kestrova::Quennet
