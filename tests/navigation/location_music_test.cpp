// The sound of places: each location's own music taking over from the scene's music as the player
// moves, and the distance-led sound with the scene's music ducked against it.
#include "navigation/location_music.h"

#include <gtest/gtest.h>

#include "core/scene_sound.h"
#include "core/sound_kit.h"
#include "navigation/navigation_scene.h"

namespace Kestrova::Quennet::Navigation::testing {
namespace {

// The fragment begins with a comma so that it can follow the locations in the scene list. The
// object is named after its location with " Music" added, which is the name the tests pass to
// ChannelVolume.
std::string MusicJson(const std::string& location, const std::string& clip, bool restore = false) {
    return R"(, {"name": ")" + location + R"( Music", "components": [{"type": "LocationMusic", "locationNavigationController": ")" +
           location + R"(", "locationMusicClip": "sounds/music/)" + clip + R"(.wav", "restoreMusicOnExit": )" +
           (restore ? "true" : "false") + "}]}";
}

// The settings are pasted right after the clip inside the same component, so they must begin with
// a comma and hold complete JSON fields.
std::string SourceJson(const std::string& name, Vec3 at, const std::string& settings) {
    return R"(, {"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
           ", " + std::to_string(at.z) + R"(]}, "components": [{"type": "LocationNavigationAudioSource",
       "audioClip": "sounds/music/ClubMusic.wav")" + settings + "}]}";
}

// A move from the current location to next, through the calls its steps make.
void Move(NavigationScene& s, const std::string& next, bool showFirst = true) {
    s.Navigation().NavigationMovementStart(s.Find(next).GetComponent<LocationNavigationController>());
    s.world.Step(20);
    // Without this call the move stands for one into a location already in view: nothing becomes
    // visible, so its music has just the arrival to start on.
    if (showFirst) s.Navigation().SetNextLocationVisible();
    s.world.Step(5);
    s.Navigation().NavigationMovementEnd();
    // Callers compare settled volumes straight after a move, so the fades must have ended by the
    // time this returns.
    s.world.Step(40);
}

float MusicVolume(NavigationScene& s) { return s.Get<SceneSound>("Game").musicVolume(); }
// Reads the location's own channel, which is separate from the scene's music; a takeover shows as
// one rising while the other falls.
float ChannelVolume(NavigationScene& s, const std::string& music) {
    return s.Get<LocationMusic>(music).locationAudioSource()->Volume();
}

TEST(LocationNavigationAudioSourceTest, TheSourceIsFullInsideTheMinimumSilentFromTheMaximumAndLinearBetween) {
    struct Case {
        float distance, maxDistance, volume;
    };
    // The minimum is 15.8 throughout. With the maximum at 30 the range is 14.2, so 22.9 gives 7.1
    // / 14.2 = 0.5, and 29.9 gives 0.1 / 14.2 = 0.00704. Rows with the maximum at or below the
    // minimum must avoid dividing by a zero or negative range.
    const Case cases[] = {
        {10.0f, 30.0f, 1.0f},   // inside the minimum
        {15.8f, 30.0f, 1.0f},   // at it
        {22.9f, 30.0f, 0.5f},   // half way
        {29.9f, 30.0f, 0.00704f},
        {30.0f, 30.0f, 0.0f},   // at the maximum
        {45.0f, 30.0f, 0.0f},   // beyond
        {15.8f, 15.8f, 1.0f},   // a zero range: full up to it ...
        {15.9f, 15.8f, 0.0f},   // ... silent beyond
        {8.0f, 10.0f, 1.0f},    // an inverted range: the same
        {10.0f, 10.0f, 1.0f},
        {12.0f, 10.0f, 0.0f},
        {0.0f, 0.0f, 1.0f},
        {0.5f, -5.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LocationNavigationAudioSource::VolumeAtDistance(c.distance, c.maxDistance), c.volume, 1e-4f)
            << c.distance << " with the maximum at " << c.maxDistance;
    }
}

TEST(LocationNavigationAudioSourceTest, WhileInItsLocationTheCameraDistanceSetsTheSourceAndDucksTheMusic) {
    // The rig is at (0, 2, -10); the source 22.9 in front of it.
    NavigationScene s("Street", "," + LocationJson("Street", {0, 0, 0}) + "," + LocationJson("Home", {100, 0, 0}) +
                                    SourceJson("Club Door", {0, 2, 12.9f}, R"(, "locationNavigationController": "Street",
                                      "maxCameraDistance": 30)"));
    LocationNavigationAudioSource& source = s.Get<LocationNavigationAudioSource>("Club Door");
    s.world.Step(3);
    // The two volumes add up to 1: the source at 0.5 leaves the scene's music 0.5.
    EXPECT_NEAR(source.audioSource()->Volume(), 0.5f, 1e-3f);
    EXPECT_NEAR(MusicVolume(s), 0.5f, 1e-3f);
    EXPECT_TRUE(source.audioSource()->Loop());

    // The rig is now 52.9 from the source, beyond the maximum of 30, so the source is silent and
    // the music gets its whole volume back.
    s.Rig().SetPosition({0, 2, -40});
    s.world.Step(3);
    EXPECT_NEAR(source.audioSource()->Volume(), 0.0f, 1e-4f);
    EXPECT_NEAR(MusicVolume(s), 1.0f, 1e-4f);

    // Leaving stops the tracking; a second later the source fades out.
    s.Rig().SetPosition({0, 2, -10});
    // Back at 22.9 the source is audible again. Leaving from the far position would prove nothing,
    // since the distance alone would already have silenced it.
    s.world.Step(3);
    Move(s, "Home");
    EXPECT_FALSE(source.isInLocation());
    // The fade waits a second after leaving, so 1.5 seconds covers the wait and the fade itself.
    s.world.StepSeconds(1.5);
    EXPECT_NEAR(source.audioSource()->Volume(), 0.0f, 1e-4f);
}

TEST(LocationNavigationAudioSourceTest, ComingBackFromTheClubTheSourceIsFullAndTheMusicSilentAtOnce) {
    NavigationScene s("Club", "," + LocationJson("Street", {0, 0, 0}) + "," + LocationJson("Club", {100, 0, 0}) +
                                  SourceJson("Club Door", {0, 2, 80}, R"(, "locationNavigationController": "Street",
                                    "clubLocationNavigationController": "Club", "maxCameraDistance": 30,
                                    "isInLocationOnStart": false)"));
    LocationNavigationAudioSource& source = s.Get<LocationNavigationAudioSource>("Club Door");
    // The player starts in the club, and isInLocationOnStart is false, so the street's source has
    // to begin silent.
    EXPECT_NEAR(source.audioSource()->Volume(), 0.0f, 1e-4f);
    s.Navigation().NavigationMovementStart(s.Find("Street").GetComponent<LocationNavigationController>());
    // No frame is stepped after this call, so both volumes must be set inside it and not by a
    // fade. The source at z 80 is also far beyond the maximum of 30 for a rig near z -10, so full
    // volume cannot come from the distance.
    s.Navigation().SetNextLocationVisible();
    EXPECT_NEAR(source.audioSource()->Volume(), 1.0f, 1e-4f) << "shown while the club is still current";
    EXPECT_NEAR(MusicVolume(s), 0.0f, 1e-4f);
}

TEST(LocationMusicTest, ALocationsMusicTakesOverAndTheSceneMusicComesBackOnlyWhenAskedTo) {
    // Both settings run through the same moves; they may differ only in the scene's music after
    // the return to the street.
    for (const bool restore : {false, true}) {
        NavigationScene s("Street", "," + LocationJson("Street", {0, 0, 0}) + "," + LocationJson("Shop", {100, 0, 0}) +
                                        MusicJson("Shop", "ClubMusic", restore));
        EXPECT_NEAR(MusicVolume(s), 1.0f, 1e-4f);
        EXPECT_NEAR(ChannelVolume(s, "Shop Music"), 0.0f, 1e-4f) << "silent until the shop shows";
        Move(s, "Shop");
        EXPECT_NEAR(ChannelVolume(s, "Shop Music"), 1.0f, 1e-4f);
        EXPECT_NEAR(MusicVolume(s), 0.0f, 1e-4f);
        // The volume found at the takeover is remembered, because that is what a restore has to
        // return to; by now the scene's music itself is at 0.
        EXPECT_NEAR(s.Get<LocationMusic>("Shop Music").oldMusicVolume(), 1.0f, 1e-4f);

        Move(s, "Street");
        EXPECT_NEAR(ChannelVolume(s, "Shop Music"), 0.0f, 1e-4f) << restore;
        // Without a restore the scene's music stays at 0, even though the shop's own channel has
        // faded out as well.
        EXPECT_NEAR(MusicVolume(s), restore ? 1.0f : 0.0f, 1e-4f) << restore;
    }
}

TEST(LocationMusicTest, NeighboursShareOneMusicWhichOnlyTheirArrivalStartsAndOnlyLeavingBothStops) {
    // The hall and the kitchen see each other; the hall has music, the kitchen none.
    NavigationScene s("Street", "," + LocationJson("Street", {0, 0, 0}) +
                                    "," + LocationJson("Hall", {100, 0, 0}, R"(, "visibleLocations": ["Kitchen"])") +
                                    "," + LocationJson("Kitchen", {115, 0, 0}, R"(, "visibleLocations": ["Hall"])") +
                                    MusicJson("Street", "Music1", true) + MusicJson("Hall", "Music2", true));
    // No move has happened yet, so these frames give the starting location's music time to take
    // over.
    s.world.Step(20);
    EXPECT_NEAR(ChannelVolume(s, "Street Music"), 1.0f, 1e-4f) << "the starting location's music plays from the start";
    EXPECT_NEAR(MusicVolume(s), 0.0f, 1e-4f);

    Move(s, "Kitchen");
    // Showing the kitchen shows the hall too, so becoming visible cannot be enough to start the
    // hall's music; otherwise it would play for a player who has not been there.
    EXPECT_TRUE(s.Active("Hall"));
    EXPECT_NEAR(ChannelVolume(s, "Street Music"), 0.0f, 1e-4f);
    EXPECT_NEAR(ChannelVolume(s, "Hall Music"), 0.0f, 1e-4f) << "the hall is only seen from the kitchen";
    EXPECT_NEAR(MusicVolume(s), 1.0f, 1e-4f) << "the street gave the scene's music back";

    // The hall is already in view, so the step that shows it is left out and its music has to
    // start at the end of the move.
    Move(s, "Hall", false);
    EXPECT_NEAR(ChannelVolume(s, "Hall Music"), 1.0f, 1e-4f) << "already in view: it starts on arrival";
    EXPECT_NEAR(MusicVolume(s), 0.0f, 1e-4f);

    Move(s, "Kitchen", false);
    EXPECT_NEAR(ChannelVolume(s, "Hall Music"), 1.0f, 1e-4f) << "the kitchen still sees the hall: it plays on";
    EXPECT_NEAR(MusicVolume(s), 0.0f, 1e-4f);

    // Neither the hall nor the kitchen is seen from the street, so this move hides both and the
    // shared music ends.
    Move(s, "Street");
    EXPECT_NEAR(ChannelVolume(s, "Hall Music"), 0.0f, 1e-4f) << "leaving both stops it";
    EXPECT_NEAR(ChannelVolume(s, "Street Music"), 1.0f, 1e-4f);
    // The hall is set to restore, yet its restore must not win here: the scene's music would then
    // play over the street's.
    EXPECT_NEAR(MusicVolume(s), 0.0f, 1e-4f) << "the street took the music over from the hall, which gives nothing back";
}

TEST(LocationMusicTest, ALocationWhoseMusicNeverPlayedGivesNothingBackWhenItHides) {
    NavigationScene s("Street", "," + LocationJson("Street", {0, 0, 0}) + "," + LocationJson("Shop", {100, 0, 0}) +
                                    MusicJson("Street", "Music1", true) + MusicJson("Shop", "Music2", true));
    s.world.Step(20);
    ASSERT_NEAR(MusicVolume(s), 0.0f, 1e-4f);
    // Shown and hidden without the player moving there. The shop is set to restore, so a hide that
    // ignored whether its music had played would raise the scene's music over the street's.
    s.Location("Shop").SetLocationVisible();
    s.Location("Shop").SetLocationInvisible();
    s.world.Step(20);
    EXPECT_NEAR(MusicVolume(s), 0.0f, 1e-4f) << "the street still holds the music";
}

TEST(LocationMusicTest, ThePlacesSoundsFollowThePlayersSwitches) {
    NavigationScene s("Street", "," + LocationJson("Street", {0, 0, 0}) + MusicJson("Street", "Music1") +
                                    SourceJson("Birds", {0, 2, 0}, R"(, "locationNavigationController": "Street",
                                      "maxCameraDistance": 30)"));
    KestrovaKit::SoundKit& kit = *s.Manager().soundKit;
    platform::AudioSource& music = *s.Get<LocationMusic>("Street Music").locationAudioSource();
    platform::AudioSource& birds = *s.Get<LocationNavigationAudioSource>("Birds").audioSource();
    // Two separate switches: this one mutes the location's music and leaves the ambient source
    // alone, and the sound switch does the reverse.
    kit.ToggleMusicPreference();
    EXPECT_TRUE(music.Mute());
    EXPECT_FALSE(birds.Mute());
    kit.ToggleSoundPreference();
    EXPECT_TRUE(birds.Mute());
    // Toggling both again has to clear both mutes, so the channels follow the preference in either
    // direction and not just when it is switched off.
    kit.ToggleMusicPreference();
    kit.ToggleSoundPreference();
    EXPECT_FALSE(music.Mute());
    EXPECT_FALSE(birds.Mute());
}

TEST(LocationMusicTest, TheChannelsGoWithThePlacesThatMadeThem) {
    NavigationScene s("Street", "," + LocationJson("Street", {0, 0, 0}) + MusicJson("Street", "Music1") +
                                    SourceJson("Birds", {0, 2, 0}, R"(, "locationNavigationController": "Street",
                                      "maxCameraDistance": 30)"));
    // The references are taken before the objects are destroyed, since the components that hand
    // them out go too. A Ref tests false once its target is gone.
    const platform::Ref<platform::AudioSource> music = s.Get<LocationMusic>("Street Music").locationAudioSource();
    const platform::Ref<platform::AudioSource> birds = s.Get<LocationNavigationAudioSource>("Birds").audioSource();
    // Both must be playing first, so that an empty reference later means the channel was removed
    // and not that it was missing from the start.
    ASSERT_TRUE(music && music->IsPlaying());
    ASSERT_TRUE(birds && birds->IsPlaying());
    s.world->Destroy(s.Find("Street Music"));
    s.world->Destroy(s.Find("Birds"));
    s.world.Step(1);
    EXPECT_FALSE(music) << "a looping channel on the sound kit would play on after the scene";
    EXPECT_FALSE(birds);
}

}  // namespace
}  // namespace Kestrova::Quennet::Navigation::testing
