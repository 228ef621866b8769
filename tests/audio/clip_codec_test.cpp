// A scene field of type clip reads a sound by name from the audio system's library.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_ref.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

namespace {

struct Sounds {
    ClipRef fireSnd;
    std::vector<ClipRef> levelSound;
    static void reflect(Reflect<Sounds>& r) {
        r.field("fireSnd", &Sounds::fireSnd);
        r.field("levelSound", &Sounds::levelSound);
    }
};

TEST(ClipCodec, ReadsNamesAndRejectsUnknownOnes) {
    EngineFixture f;
    installAudio(f.e(), true);
    f.e().service<AudioSystem>()->setSoundsFolder(std::filesystem::path(GS_ASSETS_DIR) / "sounds");
    const ClassInfo& info = Registry::global().record<Sounds>();
    ReadContext ctx(f.e(), "level.json");
    ctx.objectPath = "Weapons/Pistol";

    Sounds s;
    readFields(info, &s, Json::parse(R"({"fireSnd": "pistol_shot", "levelSound": ["typing_beep", null]})"),
               ctx);
    ASSERT_TRUE(s.fireSnd);
    EXPECT_EQ(s.fireSnd->name, "pistol_shot");
    EXPECT_GT(s.fireSnd->length(), 0);
    ASSERT_EQ(s.levelSound.size(), 2u);
    EXPECT_EQ(s.levelSound[0]->name, "typing_beep");
    EXPECT_FALSE(s.levelSound[1]);
    EXPECT_EQ(writeFields(info, &s),
              Json::parse(R"({"fireSnd": "pistol_shot", "levelSound": ["typing_beep", null]})"));

    Sounds again;
    readFields(info, &again, Json::parse(R"({"fireSnd": "pistol_shot"})"), ctx);
    EXPECT_EQ(again.fireSnd, s.fireSnd) << "one clip shared by every field that names it";

    for (const char* bad : {R"({"fireSnd": "no_such_sound"})", R"({"fireSnd": "../sounds/pistol_shot"})",
                            R"({"fireSnd": 3})"}) {
        try {
            readFields(info, &s, Json::parse(bad), ctx);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const LoadError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("level.json"), std::string::npos) << what;
            EXPECT_NE(what.find("fireSnd"), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
    try {
        readFields(info, &s, Json::parse(R"({"fireSnd": "no_such_sound"})"), ctx);
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("unknown audio clip \"no_such_sound\""), std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(f.log().empty()) << "the load error is the one line";
}

}  // namespace
