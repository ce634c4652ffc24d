// Canvas layout, drawing and the canvas ray caster: scaling, rect layout, hit order, UI groups.
#include <gtest/gtest.h>

#include "platform/canvas/button.h"
#include "platform/canvas/canvas_service.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/ui_group.h"
#include "platform/input/raycasters.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/render_service.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"
#include "support/scripted_pointer.h"
#include "support/test_world.h"

namespace platform {
namespace {

/// A 1280 x 720 screen and a canvas designed for it, so one canvas unit is one pixel.
class CanvasTest : public ::testing::Test {
protected:
    // ApplyScreen is called by hand once the reference size is set, so the canvas is laid out at
    // scale 1280 / 1280 = 1 before any test steps the world. Expected positions can then be
    // written directly as screen pixels, with (640, 360) as the centre.
    CanvasTest() : world_({.screenWidth = 1280, .screenHeight = 720}) {
        canvasObject_ = &world_.Spawn("Canvas");
        canvasObject_->AddComponent<RectTransform>();
        canvas_ = canvasObject_->AddComponent<Canvas>();
        canvas_->referenceResolution = Vec2(1280.0f, 720.0f);
        canvas_->ApplyScreen(1280, 720);
    }

    /// A child element of parent with a rectangle (anchors at the parent's centre) and an image.
    SceneObject& Element(const char* name, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& object = world_.SpawnChild(parent != nullptr ? *parent : *canvasObject_, name);
        // The object is switched off while its rectangle and image are set up. The fields are
        // written directly here, so activation at the end is the first moment the element is live,
        // and it then already has its final position and size.
        object.SetActive(false);
        Ref<RectTransform> rect = object.AddComponent<RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        object.AddComponent<Image>();
        object.SetActive(true);
        return object;
    }

    CanvasService& Canvases() { return *world_->Service<CanvasService>(); }
    // A miss comes back as the text "none", so hits and misses can be compared in the same way and
    // a failure prints the name of what was hit. No element may itself be called "none".
    std::string TopName(Vec2 point) {
        const Ref<Graphic> top = Canvases().Topmost(point);
        return top ? top->Object().Name() : std::string("none");
    }

    testing::TestWorld world_;
    SceneObject* canvasObject_ = nullptr;
    Ref<Canvas> canvas_;
};

TEST_F(CanvasTest, TheScalerFollowsTheReferenceResolution) {
    struct Case {
        CanvasScaleMode mode;
        float match;
        int width, height;
        float scale;
    };
    // The third row tells a log blend from a plain average. The width ratio is 2560 / 1280 = 2 and
    // the height ratio 360 / 720 = 0.5; their base-2 logs are 1 and -1, which blend at 0.5 to 0,
    // and 2^0 = 1. A plain average would give 1.25.
    const Case cases[] = {
        {CanvasScaleMode::ScaleWithScreen, 0.0f, 2560, 720, 2.0f},   // width only
        {CanvasScaleMode::ScaleWithScreen, 1.0f, 2560, 720, 1.0f},   // height only
        {CanvasScaleMode::ScaleWithScreen, 0.5f, 2560, 360, 1.0f},   // 2x wider, 2x shorter: log blend
        {CanvasScaleMode::ScaleWithScreen, 0.5f, 640, 360, 0.5f},
        {CanvasScaleMode::ConstantPixelSize, 0.5f, 640, 360, 1.5f},  // scaleFactor as set
    };
    for (const Case& c : cases) {
        canvas_->scaleMode = c.mode;
        canvas_->matchWidthOrHeight = c.match;
        // Set to 1.5 in each row, including those that scale with the screen, so a scaler that
        // used it in the wrong mode would miss the expected scale.
        canvas_->scaleFactor = 1.5f;
        canvas_->ApplyScreen(c.width, c.height);
        EXPECT_NEAR(canvas_->ScaleFactor(), c.scale, 1e-5f) << c.width << "x" << c.height << " match " << c.match;
        // Size is in canvas units, so it shrinks as the scale grows: a 2560 pixel screen at scale
        // 2 is 1280 units wide.
        EXPECT_NEAR(canvas_->Size().x * c.scale, static_cast<float>(c.width), 1e-3f);
        // The canvas node sits at the middle of the screen in pixels, for example (1280, 360) on a
        // 2560 x 720 screen, whatever the scale.
        EXPECT_EQ(canvasObject_->GetNode().Position(), Vec3(c.width * 0.5f, c.height * 0.5f, 0.0f));
    }
}

TEST_F(CanvasTest, RectLayoutPlacesElementsInScreenPixelsAndKeepsAnchorsOnResize) {
    SceneObject& panel = Element("Panel", Vec2(0.0f), Vec2(0.0f));
    Ref<RectTransform> rect = panel.GetComponent<RectTransform>();
    // With the x anchors at 0 and 1 the width is the parent's width plus sizeDelta.x: 1280 - 40 =
    // 1240. The y anchors coincide, so the height is sizeDelta.y itself, 100.
    rect->SetAnchors(Vec2(0.0f), Vec2(1.0f, 0.0f));  // stretched along the bottom edge
    rect->SetPivot(Vec2(0.5f, 0.0f));
    rect->SetSizeDelta(Vec2(-40.0f, 100.0f));
    rect->SetAnchoredPosition(Vec2(0.0f, 10.0f));
    EXPECT_EQ(rect->Size(), Vec2(1240.0f, 100.0f));
    // The local rectangle is measured from the pivot: half the width lies to its left, -620, and
    // nothing below it because the pivot's y is 0.
    EXPECT_EQ(rect->LocalRect(), (Rect{-620.0f, 0.0f, 1240.0f, 100.0f}));
    Vec3 corners[4];
    rect->WorldCorners(corners);
    // Corner 0 is the lower left and corner 2 the upper right. The pivot lands at (640, 10), so
    // the panel runs from 640 - 620 = 20 to 1260 across and from 10 to 110 upwards.
    EXPECT_EQ(corners[0], Vec3(20.0f, 10.0f, 0.0f));
    EXPECT_EQ(corners[2], Vec3(1260.0f, 110.0f, 0.0f));

    SceneObject& badge = Element("Badge", Vec2(-100.0f, 50.0f), Vec2(64.0f), &panel);
    // The panel's centre is (640, 10 + 50) = (640, 60), not its pivot at (640, 10). Adding (-100,
    // 50) gives (540, 110).
    EXPECT_EQ(badge.GetNode().Position(), Vec3(540.0f, 110.0f, 0.0f)) << "centre anchor of the panel, moved";

    // ApplyScreen is not called this time: the canvas has to pick up the new screen size during
    // the step. Both ratios are 2, so the match setting cannot affect the result.
    world_->SetScreenSize(2560, 1440);
    world_.Step();
    EXPECT_EQ(canvas_->ScaleFactor(), 2.0f);
    // Anchored positions are in canvas units and must survive a resize unchanged; only the world
    // corners and node positions scale.
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(0.0f, 10.0f));
    rect->WorldCorners(corners);
    EXPECT_EQ(corners[0], Vec3(40.0f, 20.0f, 0.0f)) << "everything doubles with the screen";
    EXPECT_EQ(badge.GetNode().Position(), Vec3(1080.0f, 220.0f, 0.0f));
}

// Back spans x 440 to 840 and Front 590 to 790, so the centre at 640 lies in both, 490 only in
// Back, and 940 in neither. Glass is the last sibling and covers the centre too, so it would win
// there if it still caught touches.
TEST_F(CanvasTest, TheTopmostCatchingElementWinsTheHit) {
    SceneObject& back = Element("Back", Vec2(0.0f), Vec2(400.0f));
    Element("Front", Vec2(50.0f, 0.0f), Vec2(200.0f));
    SceneObject& glass = Element("Glass", Vec2(0.0f), Vec2(100.0f));
    glass.GetComponent<Image>()->raycastTarget = false;
    const Vec2 centre(640.0f, 360.0f);

    EXPECT_EQ(TopName(centre), "Front") << "later siblings draw over earlier ones";
    EXPECT_EQ(TopName(centre + Vec2(-150.0f, 0.0f)), "Back");
    EXPECT_EQ(TopName(centre + Vec2(300.0f, 0.0f)), "none");

    std::vector<Ref<Graphic>> hits;
    Canvases().Raycast(centre, hits);
    ASSERT_EQ(hits.size(), 2u) << "an element that does not catch touches is skipped";
    // Hits are listed in drawing order with the lowest first, so the element that Topmost picks is
    // at the end of the list.
    EXPECT_EQ(hits[0]->Object().Name(), "Back");

    back.GetNode().SetAsLastSibling();
    EXPECT_EQ(TopName(centre), "Back");
    // Back is the last sibling by now, so Front can win only if Back is really left out. Switching
    // off the whole object and disabling just its image must both do that.
    back.SetActive(false);
    EXPECT_EQ(TopName(centre), "Front");
    back.SetActive(true);
    back.GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(TopName(centre), "Front");

    // A second canvas with a higher sorting order is on top of the first.
    SceneObject& popupCanvas = world_.Spawn("Popups");
    popupCanvas.AddComponent<RectTransform>();
    popupCanvas.AddComponent<Canvas>()->sortingOrder = 10;
    Element("Dim", Vec2(0.0f), Vec2(2000.0f), &popupCanvas);
    EXPECT_EQ(TopName(centre), "Dim");
    // Below the first canvas, Dim loses although it still covers the point. Front is the answer
    // and not Back, because Back's image is still disabled from the step above.
    popupCanvas.GetComponent<Canvas>()->sortingOrder = -10;
    EXPECT_EQ(TopName(centre), "Front");
}

TEST_F(CanvasTest, UIGroupsThatDoNotBlockLetTouchesThroughAndTheirAlphaMultiplies) {
    Element("Back", Vec2(0.0f), Vec2(400.0f));
    SceneObject& popup = Element("Popup", Vec2(0.0f), Vec2(300.0f));
    Element("Label", Vec2(0.0f), Vec2(100.0f), &popup);
    Ref<UIGroup> group = popup.AddComponent<UIGroup>();
    const Vec2 centre(640.0f, 360.0f);
    EXPECT_EQ(TopName(centre), "Label");

    // The group sits on Popup but also covers its child Label, so both drop out of the hit test
    // and Back, outside the group, is reached.
    group->blocksRaycasts = false;
    EXPECT_EQ(TopName(centre), "Back") << "the whole group lets touches through";

    Ref<UIGroup> inner = popup.GetNode().Find("Label")->Object().AddComponent<UIGroup>();
    inner->ignoreParentGroups = true;
    EXPECT_EQ(TopName(centre), "Label") << "a group that ignores its parents starts again";

    group->SetAlpha(0.5f);
    // The parent group has to count again here, or Label's alpha would be 0.5 and the product
    // would not be tested.
    inner->ignoreParentGroups = false;
    inner->SetAlpha(0.5f);
    popup.GetComponent<Image>()->color = Color(1.0f, 1.0f, 1.0f, 0.8f);
    // The draw list is read after a step, so that it reflects the alphas and colour just set. The
    // outer group still lets touches through at this point, which must not stop it from being
    // drawn.
    world_.Step();
    const UiDrawList& list = world_->Service<RenderService>()->Ui();
    ASSERT_EQ(list.LayerCount(), 1u);
    const UiLayer& layer = list.Layer(0);
    ASSERT_EQ(layer.quads.size(), 3u) << "back, popup, label in drawing order";
    EXPECT_EQ(layer.quads[0].color.a, 1.0f);
    // Popup's own colour alpha times its group's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(layer.quads[1].color.a, 0.4f);
    // Group alphas multiply down the tree, 0.5 * 0.5 = 0.25. Popup's image alpha of 0.8 is not
    // passed on to the child; if it were, this would be 0.2.
    EXPECT_FLOAT_EQ(layer.quads[2].color.a, 0.25f);
    EXPECT_EQ(layer.quads[0].corners[0], Vec2(440.0f, 160.0f));
}

TEST_F(CanvasTest, ATapOnAButtonClicksItAndNeverReachesTheSceneBehind) {
    SceneObject& object = Element("Play", Vec2(0.0f), Vec2(200.0f));
    Ref<Button> button = object.AddComponent<Button>();
    int clicks = 0;
    // The listener is a component so that its owner can be destroyed later in the test. The count
    // lives in a local variable outside it and can still be read after that.
    struct Counter final : Component {
        void Count() { ++*target; }
        int* target = nullptr;
    };
    Ref<Counter> counter = world_.Spawn("Menu").AddComponent<Counter>();
    counter->target = &clicks;
    button->onClickListeners.Subscribe(Ref<Counter>(counter), &Counter::Count);

    testing::ScriptedPointer finger(world_);
    finger.Tap({640.0f, 360.0f});
    EXPECT_EQ(clicks, 1);
    finger.Tap({100.0f, 100.0f});
    EXPECT_EQ(clicks, 1) << "outside the button";

    button->SetInteractable(false);
    finger.Tap({640.0f, 360.0f});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    Ref<UIGroup> group = object.AddComponent<UIGroup>();
    group->interactable = false;
    finger.Tap({640.0f, 360.0f});
    EXPECT_EQ(clicks, 1) << "a group that is not interactable turns its buttons off";
    // Switched back on so that the taps below would click again if the listener were still
    // attached; otherwise the remaining checks would pass for the wrong reason.
    group->interactable = true;

    // Remove is given a newly built callback, so a subscription is matched by its owner and method
    // and not by a handle kept from Subscribe.
    button->onClickListeners.Remove(Callback<>(Ref<Counter>(counter), &Counter::Count));
    finger.Tap({640.0f, 360.0f});
    EXPECT_EQ(clicks, 1) << "a removed listener is not called";
    button->onClickListeners.Subscribe(Ref<Counter>(counter), &Counter::Count);
    // The listener is not removed by hand: destroying its owner must be enough. The step comes
    // before the tap so that the destruction has taken effect.
    world_->Destroy(counter->Object());
    world_.Step();
    finger.Tap({640.0f, 360.0f});
    EXPECT_EQ(clicks, 1) << "a destroyed owner's listener is dropped";
}

// The box and the popup both lie under the screen centre and carry the same counter type, so after
// each tap the two counts show which side received it.
TEST_F(CanvasTest, ACaughtTouchNeverReachesTheSceneAndANonBlockingGroupLetsItThrough) {
    struct TapCounter final : Component {
        void OnTap(PointerEventData&) override { ++taps; }
        int taps = 0;
    };
    SceneObject& eye = world_.Spawn("Eye", {0.0f, 0.0f, -10.0f});
    eye.AddComponent<Camera>();
    eye.AddComponent<PhysicsRaycaster3D>();
    SceneObject& box = world_.Spawn("Box", {0.0f, 0.0f, 0.0f});
    box.AddComponent<BoxCollider>();
    Ref<TapCounter> scene = box.AddComponent<TapCounter>();
    SceneObject& popup = Element("Popup", Vec2(0.0f), Vec2(300.0f));
    Ref<TapCounter> ui = popup.AddComponent<TapCounter>();

    testing::ScriptedPointer finger(world_);
    finger.Tap({640.0f, 360.0f});
    EXPECT_EQ(ui->taps, 1);
    EXPECT_EQ(scene->taps, 0) << "the canvas caught it first";

    popup.AddComponent<UIGroup>()->blocksRaycasts = false;
    finger.Tap({640.0f, 360.0f});
    EXPECT_EQ(ui->taps, 1);
    EXPECT_EQ(scene->taps, 1);

    world_->Service<CanvasService>()->raycastEnabled = false;
    // The group blocks again, so the second scene tap can only come from the caster being off.
    popup.GetComponent<UIGroup>()->blocksRaycasts = true;
    finger.Tap({640.0f, 360.0f});
    EXPECT_EQ(scene->taps, 2) << "with the canvas caster off the scene gets every touch";
}

TEST_F(CanvasTest, ACameraBoundCanvasIsDrawnAndHitOnlyWhileItsCameraDraws) {
    Ref<Camera> camera = world_.Spawn("Photo Camera").AddComponent<Camera>();
    canvas_->renderMode = CanvasRenderMode::ScreenCamera;
    canvas_->worldCamera = camera;
    Element("Shutter", Vec2(0.0f), Vec2(100.0f));
    world_.Step();
    EXPECT_EQ(TopName({640.0f, 360.0f}), "Shutter");
    EXPECT_EQ(world_->Service<RenderService>()->Ui().Layer(0).camera, camera);

    // Only the camera is disabled; canvas and element stay active. The canvas must leave both the
    // hit test and the draw list, where its layer is missing altogether and not merely empty.
    camera->SetEnabled(false);
    world_.Step();
    EXPECT_EQ(TopName({640.0f, 360.0f}), "none");
    EXPECT_EQ(world_->Service<RenderService>()->Ui().LayerCount(), 0u);
}

}  // namespace
}  // namespace platform
