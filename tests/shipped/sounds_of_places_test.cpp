// What a player hears of each place in the shipped levels: its own ambience under the music, and
// thunder wherever it rains and nowhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/environment/ambient_spots.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/kit/footsteps.h"
#include "tests/shipped/shipped_level.h"

using namespace gs;
using namespace gs::test;

namespace {

// Listens to shipped levels of both campaigns in two ways: by examining the live audio sources,
// and by reading the log of sounds played. rms() and loudness() reduce a source to one number, so
// that an ambience can be weighed against the music. The thunder and footstep tests rely on the
// log, so they switch sound logging on before the time they measure. walk() moves the player
// through the controls and pairs each logged step with the ground reported in that same frame.
double rms(const AudioClip& c) {
    double e = 0;
    for (float v : c.samples) e += double(v) * v;
    // Dividing by at least 1 makes an empty clip come out as 0 instead of a division by zero.
    // Samples of 0.5 and -0.5 give 0.5.
    return std::sqrt(e / std::max<std::size_t>(1, c.samples.size()));
}

// How loud a looping source plays: its clip's level times its volume.
double loudness(const AudioSource& s) {
    return s.clip ? rms(*s.clip) * s.volume : 0;
}

// How many levels to visit in each campaign, in the order of kCampaigns: day levels 0 to 9, night
// levels 0 to 8.
constexpr int kLevels[] = {10, 9};  // day, night

}  // namespace

TEST(SoundsOfPlaces, EveryLevelLoopsItsOwnPlaceUnderTheMusicAndDucksForTheKillShot) {
    for (int c = 0; c < 2; ++c) {
        std::set<std::string> kinds;
        for (int level = 0; level < kLevels[c]; ++level) {
            SCOPED_TRACE(std::string(kCampaigns[c].name) + " level " + std::to_string(level));
            ShippedLevel l(kCampaigns[c], 0, level);
            ASSERT_TRUE(l.loaded);
            l.fx.stepSeconds(0.5);
            const AudioSource* music = nullptr;
            std::vector<const AudioSource*> beds;
            for (const AudioSource* s : l.fx.e().findObjectsOfType<AudioSource>()) {
                // Only sources that are actually playing count, so a silent source with an
                // ambience clip does not upset the count of one.
                if (!s->clip || !s->isPlaying()) continue;
                if (s->clip->name == "music_level") music = s;
                if (s->clip->name.starts_with("ambience_")) beds.push_back(s);
            }
            ASSERT_TRUE(music);
            ASSERT_EQ(beds.size(), 1u) << "one place, one ambience";
            const AudioSource& bed = *beds[0];
            // rfind() from position 0 is a test for a prefix. The closing slash matters: without
            // it "Levels/Level1" would also match a path under "Levels/Level10".
            EXPECT_EQ(bed.gameObject().path().rfind("Levels/Level" + std::to_string(level) + "/", 0), 0u)
                << bed.gameObject().path() << ": the level chooses it";
            EXPECT_TRUE(bed.loop);
            EXPECT_FALSE(bed.ignoreListenerPause) << "it ducks with the rest";
            EXPECT_EQ(bed.spatialBlend, 0) << "the place is all around";
            EXPECT_LT(loudness(bed), loudness(*music)) << bed.clip->name << " sits under the music";
            // With the check above, this gives the ambience a band: if the music measures 0.2, the
            // bed must lie between 0.05 and 0.2.
            EXPECT_GT(loudness(bed), loudness(*music) / 4) << bed.clip->name << " and is still heard";
            kinds.insert(bed.clip->name);

            // Over the bed, the place's own sounds come and go, ducking with the rest.
            const auto* spots = bed.gameObject().getInChildren<AmbientSpots>();
            ASSERT_TRUE(spots) << "the place has sounds that come and go";
            EXPECT_GE(spots->clips.size(), 2u);
            for (const ClipRef& clip : spots->clips) EXPECT_TRUE(clip);
            const AudioSource* voice = spots->source.get();
            ASSERT_TRUE(voice);
            EXPECT_FALSE(voice->ignoreListenerPause);
            EXPECT_LT(voice->volume, bed.volume * 1.5f);
        }
        // Distinct clip names over the campaign's levels: some levels may share an ambience, but
        // at least five must differ.
        EXPECT_GE(kinds.size(), 5u) << kCampaigns[c].name << ": the places sound apart";
    }
}

TEST(SoundsOfPlaces, ThunderRollsWhereItRainsAndNowhereElse) {
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(kCampaigns[c].name);
        ShippedLevel l(kCampaigns[c], 0, 2);
        ASSERT_TRUE(l.loaded);
        l.fx.e().service<AudioSystem>()->setLogSounds(true);
        l.fx.stepSeconds(45);
        int thunder = 0;
        for (const std::string& line : l.fx.log()) thunder += line.starts_with("sound \"thunder_");
        // The night campaign is the rainy one here, told by its level key. Making one side a
        // std::string compares the text and not the pointers.
        const bool rains = kCampaigns[c].levelKey == std::string(keys::SelectedLevelNM);
        if (rains)
            EXPECT_GE(thunder, 1);
        else
            EXPECT_EQ(thunder, 0);
    }
}

namespace {

// Walks a level's player from its start for `seconds` (sprinting when asked) and returns the
// clips its feet played, checking each against the ground under it at that moment.
std::vector<std::string> walk(ShippedLevel& l, Footsteps& feet, double seconds, bool sprint) {
    std::vector<std::string> clips;
    l.controls->setAxis("Joystick Move Y", 1);
    l.controls->setButton("Sprint", sprint);
    int before = feet.steps();
    // Starts at the present end of the log, so steps logged before this walk are not counted
    // again.
    std::size_t seen = l.fx.log().size();
    for (int i = 0; i < static_cast<int>(seconds / l.fx.frameTime()); ++i) {
        l.fx.stepFrames(1);
        // New lines are read after every single frame, because the ground is asked for as it is
        // now; reading them at the end would compare early steps with the last ground.
        for (; seen < l.fx.log().size(); ++seen) {
            const std::string& line = l.fx.log()[seen];
            if (!line.starts_with("sound \"step_") || !line.ends_with(" from Player/Feet")) continue;
            // The clip's name starts after the seven characters of `sound "` and runs to the next
            // quote.
            clips.push_back(line.substr(7, line.find('"', 7) - 7));
            EXPECT_EQ(clips.back(), feet.clipFor(feet.ground())->name) << "the ground underfoot";
        }
    }
    // Ties the two records together: each step the component counts must have logged exactly one
    // clip.
    EXPECT_EQ(feet.steps() - before, static_cast<int>(clips.size()));
    l.controls->setAxis("Joystick Move Y", 0);
    l.controls->setButton("Sprint", false);
    // Lets the player come to rest, so that the next walk starts from standing.
    l.fx.stepSeconds(1);
    return clips;
}

}  // namespace

TEST(SoundsOfPlaces, StepsFollowTheBobAndSoundOfTheGroundUnderfoot) {
    struct Case {
        int campaign, level;
    };
    std::set<std::string> grounds;
    for (const Case c : {Case{0, 3}, Case{0, 8}}) {
        SCOPED_TRACE(std::string(kCampaigns[c.campaign].name) + " level " + std::to_string(c.level));
        ShippedLevel l(kCampaigns[c.campaign], 0, c.level);
        ASSERT_TRUE(l.loaded && l.skip());
        l.fx.stepSeconds(1);
        Footsteps* feet = l.player ? l.player->getInChildren<Footsteps>() : nullptr;
        ASSERT_TRUE(feet);
        l.fx.e().service<AudioSystem>()->setLogSounds(true);
        int still = feet->steps();
        l.fx.stepSeconds(1.5);
        EXPECT_EQ(feet->steps(), still) << "no steps standing still";

        // Two steps a bob cycle: the walk's cycle is a second at the prefab's bob speed, the
        // sprint's quicker.
        const auto walked = walk(l, *feet, 3, false);
        const auto sprinted = walk(l, *feet, 3, true);
        EXPECT_GE(walked.size(), 4u);
        // Three seconds of walking at two steps a second is about 6 steps, in which case sprinting
        // must give at least 8. The extra one absorbs a step falling just inside or outside the
        // time.
        EXPECT_GT(sprinted.size(), walked.size() + 1) << "sprinting steps come quicker";
        for (const auto& clip : walked) grounds.insert(clip);
    }
    EXPECT_GE(grounds.size(), 2u) << "the shipped levels' grounds sound apart";
}
