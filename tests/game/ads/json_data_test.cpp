/*
 * Checks that fetched data is stored as a whole or not at all. A test puts a reply on a local
 * server, gives its address to a JSONData component and steps frames until the GetJSON routine has
 * ended. It then compares the three stored keys, which start as "old", and counts the log lines
 * that report a rejected reply. The last test runs the whole game instead and uses neither the
 * server nor the rig.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene_manager.h"
#include "platform/services/web_request.h"
#include "tests/game/ads/ads_fixture.h"
#include "tests/services/local_http_server.h"
#include "tests/support/game_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

struct RemoteRig : AdsFixture {
    RemoteRig() : AdsFixture(false) {
        // The Curl client makes real requests to the local server, so refused connections, time
        // limits and size limits are met for real.
        fx.e().install<WebClient>(std::make_unique<CurlWebClient>());
        // With these values in place, a rejected reply that overwrote or cleared even one key
        // would show.
        store->setString(keys::status, "old");
        store->setString(keys::country, "old");
        store->setString(keys::countryCode, "old");
    }
    // The address and limits are set after the component is added, so the routine must not read
    // them before the next stepped frame. The limits are small to keep the failing cases quick and
    // their replies short.
    JSONData& fetch(const std::string& url) {
        auto& j = fx.spawn("Remote").add<JSONData>();
        j.JsonURL = url;
        j.timeLimitSeconds = 0.5;
        j.maxReplyBytes = 1024;
        return j;
    }
    // Steps frames (each also a few real milliseconds) until the fetch is over.
    bool runUntilDone(JSONData& j) {
        // The sleeps alone add up to 400 x 5 ms, or two seconds, well over the half-second time
        // limit, so a fetch that honours its limit ends within the loop. The request needs real
        // time, which stepping frames alone does not give it.
        for (int i = 0; i < 400; ++i) {
            fx.stepFrames(1);
            // In the first pass the routine may not have started yet and would look finished, so
            // the check waits for the second.
            if (i > 0 && !j.isRoutineRunning("GetJSON")) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::vector<std::string> remoteLines() const {
        std::vector<std::string> out;
        for (auto& l : fx.log())
            if (l.rfind(JSONData::kNotStored, 0) == 0) out.push_back(l);
        return out;
    }
    LocalHttpServer server;
};

}  // namespace

TEST(JSONData, StoresTheThreeMembersAndIgnoresTheRest) {
    RemoteRig r;
    r.server.json("/geo", R"({"status": "success", "country": "Iceland", "countryCode": "IS", "zip": 101})");
    auto& j = r.fetch(r.server.url("/geo"));
    r.fx.stepFrames(1);
    // After one frame the routine must still be waiting; a request that blocked the frame would
    // already be over.
    EXPECT_TRUE(j.isRoutineRunning("GetJSON")) << "the scene runs on while the request is out";
    ASSERT_TRUE(r.runUntilDone(j));
    EXPECT_EQ(r.store->getString(keys::status), "success");
    EXPECT_EQ(r.store->getString(keys::country), "Iceland");
    EXPECT_EQ(r.store->getString(keys::countryCode), "IS");
    EXPECT_FALSE(r.store->hasKey("zip"));
    EXPECT_TRUE(r.remoteLines().empty());
}

TEST(JSONData, EveryBadReplyStoresNothingAndLogsOneLine) {
    struct Case {
        const char* name;
        // A function rather than a fixed address, since the address depends on the server of the
        // rig made for that case.
        std::function<std::string(LocalHttpServer&)> setUp;  // returns the address to fetch
    };
    const Case cases[] = {
        {"invalid JSON",
         [](LocalHttpServer& s) {
             s.json("/x", "{\"status\": ");
             return s.url("/x");
         }},
        {"wrong type",
         [](LocalHttpServer& s) {
             // The other two members are valid, so storing each one as it is read would leave a
             // new status behind.
             s.json("/x", R"({"status": "ok", "country": 5, "countryCode": "IS"})");
             return s.url("/x");
         }},
        {"missing member",
         [](LocalHttpServer& s) {
             s.json("/x", R"({"status": "ok", "country": "IS"})");
             return s.url("/x");
         }},
        {"refused connection",
         [](LocalHttpServer&) {
             return "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/x";
         }},
        {"slow server",
         [](LocalHttpServer& s) {
             std::string body = R"({"status": "ok", "country": "IS", "countryCode": "IS"})";
             s.reply("/x", {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()), body, 3.0});
             return s.url("/x");
         }},
        {"oversized reply",
         [](LocalHttpServer& s) {
             // The JSON is well formed and complete, so nothing but its size can reject it: 4000
             // characters in one value against a limit of 1024 bytes.
             s.json("/x", R"({"status": "ok", "country": ")" + std::string(4000, 'x') +
                              R"(", "countryCode": "IS"})");
             return s.url("/x");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteRig r;
        auto& j = r.fetch(c.setUp(r.server));
        ASSERT_TRUE(r.runUntilDone(j));
        EXPECT_EQ(r.store->getString(keys::status), "old");
        EXPECT_EQ(r.store->getString(keys::country), "old");
        EXPECT_EQ(r.store->getString(keys::countryCode), "old");
        // Exactly one line, so a failure is neither silent nor reported again by a later step.
        EXPECT_EQ(r.remoteLines().size(), 1u);
    }
}

// The main menu asks for the game's remote data; the game answers it on the device, so the three
// values are stored without going to the network.
TEST(JSONData, TheMainMenuStoresTheGamesOwnRemoteData) {
    test::EngineFixture fx;
    test::installWholeGame(fx.e());
    ASSERT_TRUE(fx.e().service<SceneManager>()->loadSceneNow("MainMenu"));
    fx.stepFrames(3);
    SettingsStore& store = *fx.e().service<SettingsStore>();
    EXPECT_EQ(store.getString(keys::status), "offline");
    EXPECT_EQ(store.getString(keys::countryCode).size(), 2u);
    EXPECT_TRUE(store.hasKey(keys::country));
}
