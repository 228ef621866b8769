// What a player hears of each place in the shipped levels: its own ambience under the music, and
// thunder wherever it rains and nowhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "tests/shipped/shipped_level.h"

using namespace gs;
using namespace gs::test;

namespace {

double rms(const AudioClip& c) {
    double e = 0;
    for (float v : c.samples) e += double(v) * v;
    return std::sqrt(e / std::max<std::size_t>(1, c.samples.size()));
}

// How loud a looping source plays: its clip's level times its volume.
double loudness(const AudioSource& s) { return s.clip ? rms(*s.clip) * s.volume : 0; }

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
                if (!s->clip || !s->isPlaying()) continue;
                if (s->clip->name == "music_level") music = s;
                if (s->clip->name.starts_with("ambience_")) beds.push_back(s);
            }
            ASSERT_TRUE(music);
            ASSERT_EQ(beds.size(), 1u) << "one place, one ambience";
            const AudioSource& bed = *beds[0];
            EXPECT_EQ(bed.gameObject().path().rfind("Levels/Level" + std::to_string(level) + "/", 0), 0u)
                << bed.gameObject().path() << ": the level chooses it";
            EXPECT_TRUE(bed.loop);
            EXPECT_FALSE(bed.ignoreListenerPause) << "it ducks with the rest";
            EXPECT_EQ(bed.spatialBlend, 0) << "the place is all around";
            EXPECT_LT(loudness(bed), loudness(*music)) << bed.clip->name << " sits under the music";
            EXPECT_GT(loudness(bed), loudness(*music) / 4) << bed.clip->name << " and is still heard";
            kinds.insert(bed.clip->name);
        }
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
        const bool rains = kCampaigns[c].levelKey == std::string(keys::SelectedLevelNM);
        if (rains)
            EXPECT_GE(thunder, 1);
        else
            EXPECT_EQ(thunder, 0);
    }
}
