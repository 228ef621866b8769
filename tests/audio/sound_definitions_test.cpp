// Every shipped sound definition makes a sane, audible clip; malformed ones say what is wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/audio/sound_synth.h"

using namespace gs;

namespace {

const std::filesystem::path kFolder = std::filesystem::path(GS_ASSETS_DIR) / "sounds";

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
        EXPECT_LE(c->length(), 10.0f) << name;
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

TEST(SoundDefinitions, SameDefinitionSameSamplesAndLoopsCloseTheirSeam) {
    auto a = synthesizeSoundFile((kFolder / "rain_loop.json").string(), "rain_loop");
    auto b = synthesizeSoundFile((kFolder / "rain_loop.json").string(), "rain_loop");
    EXPECT_EQ(a->samples, b->samples);
    // Across the seam the step is no bigger than a typical step inside the loop.
    double typical = 0;
    for (std::size_t i = 1; i < a->samples.size(); ++i)
        typical += std::abs(a->samples[i] - a->samples[i - 1]);
    typical /= a->samples.size() - 1;
    EXPECT_LT(std::abs(a->samples.front() - a->samples.back()), 4 * typical);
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

}  // namespace
