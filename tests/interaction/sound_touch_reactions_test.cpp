// Touch reactions that play sounds while an interactable is held.
#include "interaction/sound_touch_reactions.h"

#include <gtest/gtest.h>

#include "interaction/play_room.h"

namespace Kestrova::Quennet::testing {
namespace {

// Runs once with looping and once without, because the drop must stop the sound and clear the
// channel's loop flag in both cases.
TEST(SoundTouchReactionsTest, ASoundFromDragBeginLoopsAsAskedAndStopsAtTheDropEitherWay) {
    for (const bool loop : {true, false}) {
        PlayRoom room("," + InteractableJson("Car", {0, 0.5f, 0}, R"(, {"type": "PlaySoundOnTouchEvent",
                                              "clip": "sounds/music/Music1.wav", "playInLoop": )" +
                                                                     std::string(loop ? "true" : "false") + "}"));
        room.BeginDrag("Car");
        Ref<platform::AudioSource> channel;
        // The channel is looked up while the clip plays, as playing state and clip path are what
        // identify it. The kept reference lets the later checks read the same channel after it has
        // gone quiet.
        for (const auto& c : room.Manager().soundKit->sfxChannels()) {
            if (c->IsPlaying() && c->Clip().Path() == "sounds/music/Music1.wav") channel = c;
        }
        // Without a match the reference stays empty, and the lines below would dereference it.
        ASSERT_TRUE(channel) << loop;
        EXPECT_EQ(channel->Loop(), loop);
        room.world.Step(10);
        room.finger.Release();
        EXPECT_FALSE(channel->IsPlaying()) << loop;
        EXPECT_FALSE(channel->Loop()) << loop;
    }
}

TEST(SoundTouchReactionsTest, ALoopStopsWhenItsObjectGoesWithItsScene) {
    PlayRoom room("," + InteractableJson("Car", {0, 0.5f, 0}, R"(, {"type": "PlaySoundOnTouchEvent",
                                              "clip": "sounds/music/Music1.wav", "playInLoop": true})"));
    room.BeginDrag("Car");
    room.world.Step(20);  // the drag sound is over; the loop goes on
    // Comparing the whole list shows that the loop is the only effect left, so the empty list
    // after the destruction can only mean that the loop itself ended.
    ASSERT_EQ(room.PlayingEffects(), (std::vector<std::string>{"sounds/music/Music1.wav"}));
    room.world->Destroy(room.Find("Car"));
    room.world.Step(2);
    EXPECT_TRUE(room.PlayingEffects().empty());
}

TEST(SoundTouchReactionsTest, ARepeatingClickPlaysAtDragBeginAndEveryDelayUntilTheDrop) {
    PlayRoom room("," + InteractableJson("Clicker", {0, 0.5f, 0}, R"(, {"type": "PlaySoundWhileTouchEvent",
                                              "clip": "sounds/clockClip.wav", "delayBetweenReps": 0.3})"));
    room.BeginDrag("Clicker");
    EXPECT_EQ(room.Plays("clockClip"), 1);
    room.world.StepSeconds(1.0);
    EXPECT_EQ(room.Plays("clockClip"), 4);  // at 0, 0.3, 0.6 and 0.9 s
    room.finger.Release();
    // Another second would hold three more repeats, at 1.2, 1.5 and 1.8 s, if the drop did not end
    // them.
    room.world.StepSeconds(1.0);
    EXPECT_EQ(room.Plays("clockClip"), 4);
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
