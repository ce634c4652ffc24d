// The dock's bar through scripted fingers: taps and drags that open and close it, its sounds, the
// handle's squash and stretch, and drags pulled past either end.
#include "dock/character_selection_dock_slider.h"

#include <gtest/gtest.h>

#include "dock/dock_scene.h"

namespace Kestrova::Quennet::testing {
namespace {

using Navigation::testing::LocationJson;

// Ben stands in the Garden, 40 units from the Hall where the scene starts, so the dock has one
// character to offer. The extra JSON begins with a comma because it continues a list.
DockScene OneCharacterAway() {
    return DockScene("Hall", DockButtonJson("Ben Button", "Ben"),
                     "," + LocationJson("Hall", {0, 0, 0}) + "," + LocationJson("Garden", {40, 0, 0}) + "," +
                         CharacterJson("Ben", {40, 0, 2}, R"(, "characterLocation": "Garden")"));
}

// Height is the bar's local y: 0 when closed and 0.83 when open.
float BarHeight(DockScene& s) { return s.Find("Rig/Dock/Bottom/Bar").GetNode().LocalPosition().y; }

TEST(CharacterSelectionDockSliderTest, ATapOnTheHandleOpensTheBarAndASecondClosesItEachWithItsSound) {
    DockScene s = OneCharacterAway();
    CharacterSelectionDockSlider& slider = s.Slider();
    s.finger.Tap(s.HandlePoint());
    // The state flips with the tap itself, while the bar still needs the steps below to arrive.
    EXPECT_TRUE(slider.dockOpened);
    EXPECT_EQ(s.Plays("OpenWindow"), 1);
    EXPECT_TRUE(s.Character("Ben").isCharacterInDock()) << "opening popped the row up";
    s.world.Step(30);
    EXPECT_NEAR(BarHeight(s), CharacterSelectionDockSlider::kExpandedPosition, 1e-3f);

    s.finger.Tap(s.HandlePoint());
    EXPECT_FALSE(slider.dockOpened);
    EXPECT_EQ(s.Plays("ParentalGateWrongButton"), 1);
    s.world.Step(30);
    EXPECT_NEAR(BarHeight(s), CharacterSelectionDockSlider::kCollapsedPosition, 1e-3f);
}

TEST(CharacterSelectionDockSliderTest, ADragOpensWhenItEndsHigherThanItBeganAndClosesOtherwise) {
    struct Case {
        bool startOpen;
        float pixels;  // up is positive
        bool open;
    };
    // Direction decides, not distance: 60 pixels are only about 0.26 of the 0.83 units between
    // closed and open, and still open the bar.
    const Case cases[] = {
        {false, 60.0f, true},
        {false, 200.0f, true},
        {true, -60.0f, false},
        {true, 20.0f, true},      // pushed a little past the top: open still
        {false, -20.0f, false},
    };
    for (const Case& c : cases) {
        DockScene s = OneCharacterAway();
        if (c.startOpen) s.Open();
        // Asked for after Open, because the handle travels with the bar.
        const Vec2 at = s.HandlePoint();
        s.finger.Press(at);
        s.finger.MoveTo(at + Vec2(0.0f, c.pixels), 6);
        s.finger.Release();
        EXPECT_EQ(s.Slider().dockOpened, c.open) << c.startOpen << " " << c.pixels;
        s.world.Step(30);
        EXPECT_NEAR(BarHeight(s), c.open ? 0.83f : 0.0f, 1e-3f) << c.startOpen << " " << c.pixels;
        EXPECT_FALSE(s.Slider().isDragging()) << "the handle settled";
    }
}

TEST(CharacterSelectionDockSliderTest, TheHandleSquashesBelowTheClosedBarAndStretchesAboveTheOpenOne) {
    DockScene s = OneCharacterAway();
    const platform::Node& handle = s.Find("Rig/Dock/Bottom/Bar/Grip/Handle/Dragger").GetNode();
    // 3.15 units are the screen's 720 pixels: 80 pixels are 0.35 units.
    s.BeginBarDrag();
    s.finger.MoveTo(s.finger.Position() + Vec2(0.0f, -80.0f), 4);
    // The bar itself stops at its end; only the handle's scale shows how far the finger has gone
    // beyond it.
    EXPECT_NEAR(BarHeight(s), 0.0f, 1e-4f);
    // For a pull of 0.35 below the end, the width grows by half of it, 1 + 0.175, and the height
    // shrinks by a quarter, 1 - 0.0875.
    EXPECT_NEAR(handle.LocalScale().x, 1.175f, 0.005f);
    EXPECT_NEAR(handle.LocalScale().y, 0.9125f, 0.005f);
    s.finger.Release();
    // Lets the handle settle, so the second half starts from its normal scale.
    s.world.Step(30);

    s.Open();
    s.BeginBarDrag();
    s.finger.MoveTo(s.finger.Position() + Vec2(0.0f, 46.0f), 4);  // 0.2 above the open height
    EXPECT_NEAR(BarHeight(s), 0.83f, 1e-4f);
    // Above the open bar the factors differ: a pull of 0.2 narrows the handle by all of it, to
    // 0.8, and lengthens it by half, to 1.1.
    EXPECT_NEAR(handle.LocalScale().x, 0.8f, 0.005f);
    EXPECT_NEAR(handle.LocalScale().y, 1.1f, 0.005f);
    s.finger.Release();
}

TEST(CharacterSelectionDockSliderTest, ADragPulledPastTheEndStopsThereAndTheRestOfTheGestureIsIgnored) {
    DockScene s = OneCharacterAway();
    s.Open();
    // 0.35 above the open height is 80 pixels; 100 pixels end the drag by itself.
    s.BeginBarDrag();
    const Vec2 at = s.finger.Position();
    // 100 pixels are 0.4375 units, beyond the 0.35 at which the drag ends while the finger is
    // still down.
    s.finger.MoveTo(at + Vec2(0.0f, 100.0f), 5);
    EXPECT_TRUE(s.Slider().dockOpened);
    // Without the drag ended in the engine these moves would carry the bar down and the lift would
    // close it.
    s.finger.MoveTo(at + Vec2(0.0f, -300.0f), 10);
    EXPECT_NEAR(BarHeight(s), 0.83f, 1e-3f);
    s.finger.Release();
    s.world.Step(30);
    EXPECT_TRUE(s.Slider().dockOpened);
    EXPECT_NEAR(BarHeight(s), 0.83f, 1e-3f);
    // The missing closing sound shows that the bar did not close and reopen along the way.
    EXPECT_EQ(s.Plays("ParentalGateWrongButton"), 0);

    // Pulled more than two units below the closed height it closes and ignores the rest as well.
    s.Slider().CloseDock(false);
    // The bar must be at rest at the bottom before the next drag, since the limit is measured from
    // the closed height.
    s.world.Step(30);
    s.BeginBarDrag();
    const Vec2 low = s.finger.Position();
    // 480 pixels are 2.1 units, just over the two that end the drag.
    s.finger.MoveTo(low + Vec2(0.0f, -480.0f), 8);
    // This ends 220 pixels above the starting point, which would open the bar if the drag were
    // still running.
    s.finger.MoveTo(low + Vec2(0.0f, 220.0f), 8);
    s.finger.Release();
    s.world.Step(30);
    EXPECT_FALSE(s.Slider().dockOpened);
    EXPECT_NEAR(BarHeight(s), 0.0f, 1e-3f);
}

TEST(CharacterSelectionDockSliderTest, NavigationClosesSilentlyAndOpeningOrClosingTwiceDoesNothing) {
    DockScene s = OneCharacterAway();
    CharacterSelectionDockSlider& slider = s.Slider();
    // A new dock starts closed, so this call changes nothing and must stay silent.
    slider.CloseDock();
    EXPECT_EQ(s.Plays("ParentalGateWrongButton"), 0) << "already closed";
    slider.OpenDock();
    slider.OpenDock();
    EXPECT_EQ(s.Plays("OpenWindow"), 1);
    s.world.Step(30);
    // Passing false leaves out the sound only; the dock still closes and its state changes at
    // once.
    slider.CloseDock(false);
    EXPECT_FALSE(slider.dockOpened);
    EXPECT_EQ(s.Plays("ParentalGateWrongButton"), 0);
    s.world.Step(30);
    // Once the bar is down, the character's button is switched off as well.
    EXPECT_FALSE(s.Button("Ben Button").Object().ActiveSelf());
}

TEST(CharacterSelectionDockSliderTest, TheIntroductionHidesTheBarBelowTheScreenAndBringsItBackClosed) {
    DockScene s = OneCharacterAway();
    CharacterSelectionDockSlider& slider = s.Slider();
    slider.HideDockForIntroduction();
    // Hiding is immediate: the bar is at -0.7 before the world has taken a step.
    EXPECT_NEAR(BarHeight(s), -0.7f, 1e-4f);
    slider.ShowDockAfterIntroduction();
    s.world.StepSeconds(0.4);
    EXPECT_NEAR(BarHeight(s), -0.7f, 1e-4f) << "it waits half a second";
    // Together 1.1 seconds have passed, which leaves 0.6 after the wait for the bar to rise to its
    // closed height.
    s.world.StepSeconds(0.7);
    EXPECT_NEAR(BarHeight(s), 0.0f, 1e-3f);
    EXPECT_FALSE(slider.dockOpened);
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
