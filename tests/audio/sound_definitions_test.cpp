// Every shipped sound definition makes a sane, audible clip; malformed ones say what is wrong.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>
#include <vector>

#include "platform/audio/sound_synth.h"

using namespace gs;

namespace {

const std::filesystem::path kFolder = std::filesystem::path(GS_ASSETS_DIR) / "sounds";

double rms(const AudioClip& c, float from, float to);

TEST(SoundDefinitions, EveryShippedSoundIsAudibleAndSane) {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
        if (entry.path().extension() != ".json") continue;
        ++n;
        const std::string name = entry.path().stem().string();
        std::shared_ptr<AudioClip> c;
        ASSERT_NO_THROW(c = synthesizeSoundFile(entry.path().string(), name)) << name;
        EXPECT_EQ(c->name, name);
        EXPECT_GE(c->length(), 0.03f) << name;
        const bool loops = name.ends_with("_loop") || name.starts_with("music_");
        EXPECT_LE(c->length(), loops ? 25.0f : 10.0f) << name;
        double energy = 0;
        float peak = 0;
        bool finite = true;
        for (float v : c->samples) {
            finite = finite && std::isfinite(v);
            energy += double(v) * v;
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_TRUE(finite) << name;
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(std::sqrt(energy / c->samples.size()), 0.02) << name << " is (nearly) silent";
    }
    EXPECT_GE(n, 20);
}

TEST(SoundDefinitions, SameDefinitionSameSamples) {
    auto a = synthesizeSoundFile((kFolder / "rain_loop.json").string(), "rain_loop");
    auto b = synthesizeSoundFile((kFolder / "rain_loop.json").string(), "rain_loop");
    EXPECT_EQ(a->samples, b->samples);
}

// Every loop the game ships runs on round its seam: the step from its last sample back to its
// first is no bigger than the big steps inside it, and the seconds on either side of the seam are
// as loud as the rest (no dip, no swell where the ends were folded together).
TEST(SoundDefinitions, EveryLoopRunsOnThroughItsSeamWithoutAJumpOrADip) {
    int loops = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
        const std::string name = entry.path().stem().string();
        if (!(name.ends_with("_loop") || name.starts_with("music_"))) continue;
        ++loops;
        SCOPED_TRACE(name);
        auto c = synthesizeSoundFile(entry.path().string(), name);
        const auto& s = c->samples;
        ASSERT_GT(s.size(), 4u * c->sampleRate);
        std::vector<float> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        double mean = 0;
        for (float d : steps) mean += d;
        mean /= steps.size();
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const double big = std::max<double>(4 * mean, steps[steps.size() * 999 / 1000]);
        EXPECT_LE(std::abs(s.front() - s.back()), big);

        const float len = c->length();
        const double whole = rms(*c, 0, len);
        const double across = std::sqrt((std::pow(rms(*c, len - 1, len), 2) + std::pow(rms(*c, 0, 1), 2)) / 2);
        EXPECT_GT(across, whole * 0.5) << "the loop dips at its seam";
        EXPECT_LT(across, whole * 2.0) << "the loop swells at its seam";
    }
    EXPECT_GE(loops, 10);
}

TEST(SoundDefinitions, MalformedDefinitionsNameTheFault) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"layers": [{"type": "noise"}]})", "needs a \"length\""},
        {R"({"length": 0.5, "layers": []})", "non-empty \"layers\""},
        {R"({"length": 0.5, "layers": [{"type": "tone"}]})", "needs a \"frequency\""},
        {R"({"length": 0.5, "layers": [{"type": "tone", "frequency": 20000}]})",
         "\"frequency\" must be between"},
        {R"({"length": 0.5, "layers": [{"type": "noise", "freq": 3}]})", "unknown key \"freq\""},
        {R"({"length": 0.5, "layers": [{"type": "noise", "filter": "notch"}]})", "unknown filter \"notch\""},
        {R"({"length": 90, "layers": [{"type": "noise"}]})", "\"length\" must be between"},
        {R"({"length": 0.5, "tail": {"echo": 1}, "layers": [{"type": "noise"}]})", "tail: unknown key \"echo\""},
        {R"({"length": 0.5, "layers": [{"type": "tone", "frequency": 90, "formants": [{"q": 4}]}]})",
         "formant 0: needs a \"frequency\""},
        {R"({"length": 0.5, "layers": [{"type": "noise", "formants": []}]})", "one to five formants"},
        {R"({"length": 0.5, "layers": [{"type": "noise", "repeat": {"times": 3}}]})", "repeat: unknown key \"times\""},
    };
    for (const auto& c : cases) {
        try {
            synthesizeSound(nlohmann::json::parse(c.json), "bad");
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const SoundDefinitionError& e) {
            std::string what = e.what();
            EXPECT_EQ(what.rfind("Sound \"bad\"", 0), 0u) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
}

double rms(const AudioClip& c, float from, float to) {
    std::size_t a = static_cast<std::size_t>(from * c.sampleRate), b = static_cast<std::size_t>(to * c.sampleRate);
    double e = 0;
    for (std::size_t i = a; i < b && i < c.samples.size(); ++i) e += double(c.samples[i]) * c.samples[i];
    return std::sqrt(e / std::max<std::size_t>(1, b - a));
}

// Strength of one frequency in a stretch of samples (a single DFT bin).
double power(const AudioClip& c, float hz) {
    double re = 0, im = 0;
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        double w = 2 * std::numbers::pi * hz * i / c.sampleRate;
        re += c.samples[i] * std::cos(w), im += c.samples[i] * std::sin(w);
    }
    return re * re + im * im;
}

TEST(SoundDefinitions, ATailRingsOnAfterTheSoundAndDiesAway) {
    auto click = nlohmann::json::parse(
        R"({"length": 1.2, "layers": [{"type": "noise", "seed": 3, "length": 0.01, "decay": 0.008, "sustain": 0}]})");
    auto dry = synthesizeSound(click, "dry");
    click["tail"] = {{"time", 0.8}, {"mix", 0.5}};
    auto wet = synthesizeSound(click, "wet");
    EXPECT_EQ(rms(*dry, 0.1f, 0.3f), 0);
    const double early = rms(*wet, 0.05f, 0.25f), late = rms(*wet, 0.85f, 1.05f);
    EXPECT_GT(early, 0.005) << "the space answers the click";
    EXPECT_LT(late, early / 100) << "and falls by 60 dB over its time, give or take";
    EXPECT_GT(late, 0) << "without cutting off";
}

TEST(SoundDefinitions, ARepeatedLayerSoundsEachTimeApartAndNoTwoAlike) {
    auto clicks = synthesizeSound(nlohmann::json::parse(R"({"length": 1, "layers": [{"type": "noise", "seed": 5,
        "start": 0.1, "length": 0.02, "decay": 0.015, "sustain": 0, "repeat": {"count": 3, "every": 0.3, "gainJitter": 0.5}}]})"),
                                  "clicks");
    double at[3];
    for (int k = 0; k < 3; ++k) {
        at[k] = rms(*clicks, 0.1f + 0.3f * k, 0.12f + 0.3f * k);
        EXPECT_GT(at[k], 0.01) << "click " << k;
        EXPECT_EQ(rms(*clicks, 0.15f + 0.3f * k, 0.38f + 0.3f * k), 0) << "silence after click " << k;
    }
    EXPECT_NE(at[0], at[1]);
    EXPECT_NE(at[1], at[2]);
}

TEST(SoundDefinitions, FormantsLiftTheirBandOutOfABuzz) {
    auto buzz = nlohmann::json::parse(R"({"length": 0.5, "layers": [{"type": "tone", "wave": "saw", "frequency": 100}]})");
    auto plain = synthesizeSound(buzz, "plain");
    buzz["layers"][0]["formants"] = nlohmann::json::parse(R"([{"frequency": 1200, "q": 8}])");
    auto voiced = synthesizeSound(buzz, "voiced");
    // A plain saw's harmonics fall with their number; through the formant the 12th outsings the 3rd.
    EXPECT_GT(power(*plain, 300), 4 * power(*plain, 1200));
    EXPECT_GT(power(*voiced, 1200), 4 * power(*voiced, 300));
}

}  // namespace

namespace {

// The first value of `key` anywhere in a prefab.
const nlohmann::json* findKey(const nlohmann::json& j, const std::string& key) {
    if (j.is_object()) {
        if (auto it = j.find(key); it != j.end()) return &*it;
        for (const auto& [k, v] : j.items())
            if (const auto* f = findKey(v, key)) return f;
    } else if (j.is_array()) {
        for (const auto& v : j)
            if (const auto* f = findKey(v, key)) return f;
    }
    return nullptr;
}

TEST(SoundDefinitions, EveryGunHasItsOwnShotThatRingsOutAndAReloadThatFitsIt) {
    const auto prefabs = std::filesystem::path(GS_ASSETS_DIR) / "prefabs" / "weapons";
    std::set<std::string> shots;
    for (const char* gun : {"pistol", "double_barrel", "sniper_bolt", "shotgun", "assault_rifle", "smg",
                            "sniper_semi", "machine_gun"}) {
        std::ifstream in(prefabs / (std::string(gun) + ".json"));
        ASSERT_TRUE(in) << gun;
        const auto prefab = nlohmann::json::parse(in);
        const auto* fire = findKey(prefab, "fireSnd");
        const auto* reload = findKey(prefab, "reloadSnd");
        ASSERT_TRUE(fire && reload) << gun;
        EXPECT_TRUE(shots.insert(fire->get<std::string>()).second) << gun << " shares its shot";

        auto shot = synthesizeSoundFile((kFolder / (fire->get<std::string>() + ".json")).string(), *fire);
        const double peak = rms(*shot, 0, 0.02f);
        EXPECT_GT(rms(*shot, 0.25f, 0.45f), peak / 300) << gun << ": the shot has a tail";
        EXPECT_LT(rms(*shot, shot->length() - 0.05f, shot->length()), peak / 100) << gun << ": rings out, not cut";

        const auto* time = findKey(prefab, "reloadTime");
        const float reloadTime = time ? time->get<float>() : 1.75f;
        auto r = synthesizeSoundFile((kFolder / (reload->get<std::string>() + ".json")).string(), *reload);
        EXPECT_LE(r->length(), reloadTime + 0.01f) << gun << ": the reload sound outlasts the reload";
    }
}

}  // namespace

TEST(SoundDefinitions, ASoundIsMadeOncePerProcessUntilItsDefinitionChanges) {
    const auto dir = std::filesystem::temp_directory_path() / ("gs_sounds_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = (dir / "beep.json").string();
    auto write = [&](float hz) {
        std::ofstream(file) << R"({"length": 0.1, "layers": [{"type": "tone", "frequency": )" << hz << "}]}";
    };
    write(440);
    ClipRef a = sharedSoundFile(file, "beep"), b = sharedSoundFile(file, "beep");
    EXPECT_EQ(a, b) << "made once, shared";
    write(880);
    ClipRef c = sharedSoundFile(file, "beep");
    EXPECT_NE(c, a) << "an edited definition is made afresh";
    EXPECT_NE(c->samples, a->samples);
    std::filesystem::remove_all(dir);
}
