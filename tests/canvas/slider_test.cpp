// Sliders and drag-to-scroll areas.
#include <gtest/gtest.h>

#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/scroll_area.h"
#include "platform/canvas/slider.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"
#include "support/scripted_pointer.h"
#include "support/test_world.h"

namespace platform {
namespace {

// Checks sliders, scroll areas and image native size on a 1280 x 720 canvas where one unit is one
// pixel. Values are first set through the components' own methods, then changed by a scripted
// finger whose screen positions are worked out from the rectangles. The rectangles keep their
// default position, so they are centred on their parent and a child of the canvas has its middle
// at (640, 360). The results are read from the component and also from the rectangle it drives,
// such as a slider's fill or a scroll area's content.
class SliderTest : public ::testing::Test {
protected:
    SliderTest() : world_({.screenWidth = 1280, .screenHeight = 720}) {
        canvas_ = &world_.Spawn("Canvas");
        canvas_->AddComponent<RectTransform>();
        Ref<Canvas> canvas = canvas_->AddComponent<Canvas>();
        canvas->referenceResolution = Vec2(1280.0f, 720.0f);
        canvas->ApplyScreen(1280, 720);
    }
    SceneObject& Rectangle(const char* name, Vec2 size, SceneObject& parent) {
        SceneObject& object = world_.SpawnChild(parent, name);
        object.AddComponent<RectTransform>()->SetSizeDelta(size);
        object.AddComponent<Image>();
        return object;
    }
    struct Listener final : Component {
        // Each call is kept in order, so a test can see a repeated or missing notification as well
        // as a wrong value.
        void OnValue(float v) { values.push_back(v); }
        std::vector<float> values;
    };

    testing::TestWorld world_;
    SceneObject* canvas_;
};

TEST_F(SliderTest, ValuesAreClampedRoundedAndReportedOncePerChange) {
    SceneObject& object = Rectangle("Volume", Vec2(200.0f, 20.0f), *canvas_);
    SceneObject& fill = Rectangle("Fill", Vec2(0.0f), object);
    Ref<Slider> slider = object.AddComponent<Slider>();
    slider->maxValue = 10.0f;
    slider->wholeNumbers = true;
    slider->fillRect = fill.GetComponent<RectTransform>();
    Ref<Listener> listener = object.AddComponent<Listener>();
    slider->onValueChanged.Subscribe(Ref<Listener>(listener), &Listener::OnValue);

    // 3.4 rounds to 3 and is reported. 3.2 also rounds to 3, which is no change, so nothing is
    // sent. 42 is clamped to 10 and reported, and the 5 is stored silently, which leaves exactly
    // {3, 10}.
    slider->SetValue(3.4f);
    slider->SetValue(3.2f);
    slider->SetValue(42.0f);
    slider->SetValueWithoutNotify(5.0f);
    EXPECT_EQ(listener->values, (std::vector<float>{3.0f, 10.0f}));
    EXPECT_EQ(slider->Value(), 5.0f);
    // The fill is driven through its anchor: 5 of 10 puts the right anchor at 0.5.
    EXPECT_EQ(fill.GetComponent<RectTransform>()->AnchorMax().x, 0.5f) << "the fill follows the value";

    testing::ScriptedPointer finger(world_);
    // The slider covers x 540 to 740, so 700 is 160 of 200 along and gives 0.8 * 10 = 8.
    finger.Press({640.0f + 60.0f, 360.0f});  // 80% of the way along a 200-wide slider
    EXPECT_EQ(slider->Value(), 8.0f);
    // The finger is still down, so this continues the same drag; x 140 is far left of the slider's
    // start at 540.
    finger.MoveTo({640.0f - 500.0f, 360.0f});
    EXPECT_EQ(slider->Value(), 0.0f) << "dragging past the start clamps";
    finger.Release();
}

TEST_F(SliderTest, ScrollAreasMoveTheirContentByDragAndNeverLeaveAGap) {
    SceneObject& view = Rectangle("View", Vec2(300.0f, 100.0f), *canvas_);
    SceneObject& content = Rectangle("Content", Vec2(900.0f, 100.0f), view);
    Ref<ScrollArea> scroll = view.AddComponent<ScrollArea>();
    scroll->content = content.GetComponent<RectTransform>();
    scroll->vertical = false;
    // Without inertia the content stops with the finger, so the positions below depend only on the
    // drag distance.
    scroll->inertia = false;
    EXPECT_EQ(scroll->ContentSize(), Vec2(900.0f, 100.0f));
    scroll->SetNormalizedPosition(Vec2(0.0f));
    const Vec2 left = content.GetComponent<RectTransform>()->AnchoredPosition();
    // The view reaches from -150 to 150 about its centre and the content is 900 wide, so a centre
    // at 300 puts its left edge at 300 - 450 = -150.
    EXPECT_EQ(left.x, 300.0f) << "the content's left edge on the view's left edge";

    testing::ScriptedPointer finger(world_);
    // 200 to the left moves the content from 300 to 100. The 20 of vertical movement must be
    // dropped because vertical is off.
    finger.Drag({640.0f, 360.0f}, {440.0f, 380.0f}, 10);
    EXPECT_NEAR(content.GetComponent<RectTransform>()->AnchoredPosition().x, 100.0f, 1e-3f);
    EXPECT_EQ(content.GetComponent<RectTransform>()->AnchoredPosition().y, 0.0f) << "not vertical";
    // A drag of 1640 would take the content to -1540. It stops at -300, where its right edge, -300
    // + 450 = 150, meets the view's.
    finger.Drag({640.0f, 360.0f}, {-1000.0f, 360.0f}, 10);
    EXPECT_NEAR(content.GetComponent<RectTransform>()->AnchoredPosition().x, -300.0f, 1e-3f) << "clamped at the right end";
    EXPECT_NEAR(scroll->NormalizedPosition().x, 1.0f, 1e-5f);
}

TEST_F(SliderTest, SetNativeSizeTakesTheSpritesPixelSize) {
    SceneObject& object = Rectangle("Flag", Vec2(10.0f), *canvas_);
    Ref<Image> image = object.GetComponent<Image>();
    image->SetNativeSize();
    EXPECT_EQ(object.GetComponent<RectTransform>()->Size(), Vec2(10.0f)) << "nothing without a sprite";
    image->SetSprite(Sprite::Create(Texture::Create(256, 128), Rect{0.0f, 0.0f, 120.0f, 60.0f}));
    image->SetNativeSize();
    // The size comes from the sprite's own 120 x 60 rectangle, not from the 256 x 128 texture it
    // is cut from.
    EXPECT_EQ(object.GetComponent<RectTransform>()->Size(), Vec2(120.0f, 60.0f));
}

}  // namespace
}  // namespace platform
