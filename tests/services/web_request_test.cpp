/*
 * Sends WebRequest at an HTTP server on the local machine and checks the error, status and text
 * that each kind of reply ends with. The fixture registers one route per situation, and the tests
 * poll isDone before reading a result, because a request runs while the test goes on. One test
 * drives a request from a routine inside stepped engine frames and stores the reply in a reflected
 * record. The remaining tests need no server: they cover OfflineWebClient, which answers from what
 * it was given, and the region code in the game's remote data.
 */
#include "platform/services/web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/services/offline_web_client.h"
#include "platform/services/record_json.h"
#include "tests/services/local_http_server.h"
#include "tests/support/engine_fixture.h"

namespace gs {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kGood = R"({"status":"success","country":"Norway","countryCode":"NO","lat":59.9})";

// Gives up at the limit, so a request that hangs fails the test instead of blocking it. isDone is
// read once more after the loop, so a reply that lands during the last sleep still counts.
bool waitDone(const WebRequest& r, std::chrono::milliseconds limit = 10s) {
    auto until = Clock::now() + limit;
    while (!r.isDone() && Clock::now() < until) std::this_thread::sleep_for(2ms);
    return r.isDone();
}

class WebRequestTest : public ::testing::Test {
protected:
    WebRequestTest() {
        server.json("/good", kGood);
        server.json("/invalid", R"({"status": "success", "country": )");
        server.json("/wrong-type", R"({"status":"success","country":47})");
        // The 5.0 keeps this reply outstanding well past the 0.3 s timeout and the 50 ms check
        // that use it.
        server.reply("/slow", {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close", "{}", 5.0});
        std::string big(100000, 'x');
        server.ok("/big", big, "text/plain");
        // With no Content-Length the size is unknown until the body arrives, so the byte limit has
        // to act during the transfer, after status 200 was received.
        server.reply("/big-unsized", {"HTTP/1.1 200 OK\r\nConnection: close", big});
        server.reply("/loop",
                     {"HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\nConnection: close", ""});
        server.reply("/moved",
                     {"HTTP/1.1 301 Moved\r\nLocation: /good\r\nContent-Length: 0\r\nConnection: close", ""});
        // A redirect that leaves http: the request has to end in an error with 302 as its last
        // status, and must not read the file.
        server.reply(
            "/to-file",
            {"HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\nConnection: close",
             ""});
    }
    test::LocalHttpServer server;
};

struct WebCase {
    const char* path;
    double timeout;
    std::size_t maxBytes;
    const char* error;  // start of the expected error; empty for success
    long status;        // 0: not checked
    const char* text;   // null: not checked
};

TEST_F(WebRequestTest, EachReplyGivesItsResult) {
    // The /invalid and /wrong-type replies count as successes here: a request doesn't look inside
    // the body, and bad JSON shows up when a record is read from it.
    const WebCase cases[] = {
        {"/good", 5, 4096, "", 200, kGood.c_str()},
        {"/moved", 5, 4096, "", 200, kGood.c_str()},  // one redirect is followed
        {"/invalid", 5, 4096, "", 200, nullptr},
        {"/wrong-type", 5, 4096, "", 200, nullptr},
        {"/missing", 5, 4096, "HTTP status 404", 404, nullptr},
        {"/slow", 0.3, 4096, "timed out after 300 ms", 0, nullptr},
        {"/big", 5, 1000, "reply larger than 1000 bytes", 0, ""},
        {"/big-unsized", 5, 1000, "reply larger than 1000 bytes", 200, ""},
        {"/loop", 5, 4096, "Maximum (5) redirects followed", 302, nullptr},
        {"/to-file", 5, 4096, "Protocol \"file\" not supported", 302, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto start = Clock::now();
        auto r = WebRequest::get(server.url(c.path), c.timeout, c.maxBytes);
        ASSERT_TRUE(waitDone(*r));
        // Three seconds is less than the 5 s of /slow, so a timeout that waited for the reply
        // anyway would fail here.
        EXPECT_LT(Clock::now() - start, 3s);
        // rfind from position 0 returns 0 exactly when the error begins with the expected text. An
        // empty expectation matches any error, so the next check is what makes a success case
        // demand no error.
        EXPECT_EQ(r->error().rfind(c.error, 0), 0u) << r->error();
        EXPECT_EQ(r->error().empty(), *c.error == 0) << r->error();
        if (c.status) {
            EXPECT_EQ(r->statusCode(), c.status);
        }
        // An empty string differs from null here: it demands that no part of an oversized body is
        // kept.
        if (c.text) {
            EXPECT_EQ(r->text(), c.text);
        }
    }
}

TEST_F(WebRequestTest, RefusedConnectionAndBadAddressesAreErrors) {
    // Nothing listens on this port, so no reply arrives and the status stays 0.
    auto refused =
        WebRequest::get("http://127.0.0.1:" + std::to_string(test::LocalHttpServer::closedPort()) + "/");
    ASSERT_TRUE(waitDone(*refused));
    EXPECT_NE(refused->error(), "");
    EXPECT_EQ(refused->statusCode(), 0);

    // The last address has the right scheme but a space in its host, so looking at the prefix
    // alone would not refuse it.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "http://a b"}) {
        auto r = WebRequest::get(url);
        EXPECT_TRUE(r->isDone()) << url;  // refused before any thread starts
        EXPECT_EQ(r->error().rfind("not an http or https address", 0), 0u) << r->error();
    }
}

TEST_F(WebRequestTest, DroppingARunningRequestStopsIt) {
    auto start = Clock::now();
    {
        auto r = WebRequest::get(server.url("/slow"), 30, 4096);
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(r->isDone());
        EXPECT_EQ(r->error(), "request still running");
    }
    // The clock also covers the end of the block, where r is dropped. Waiting for the 5 s reply or
    // the 30 s timeout there would break this bound.
    EXPECT_LT(Clock::now() - start, 3s);
}

struct Country {
    std::string status, country, countryCode;
    // The keys must match the JSON. kGood also carries "lat", which has no field here, and reading
    // it must still succeed.
    static void reflect(Reflect<Country>& r) {
        r.field("status", &Country::status);
        r.field("country", &Country::country);
        r.field("countryCode", &Country::countryCode);
    }
};

// Reads a remote document into a record the way the game's scripts do: start, wait, read.
class CountryFetcher : public Behaviour {
public:
    std::string url;
    // Known starting values, so a failed fetch can be told from one that overwrote the record.
    Country stored{"old", "old", "old"};
    bool finished = false;
    void start() override { startRoutine("Fetch", Fetch()); }
    Routine Fetch() {
        auto request = WebRequest::get(url, 5, 4096);
        // The lambda refers to a local of the routine, which stays alive while the routine is
        // suspended.
        co_await waitUntil([&] { return request->isDone(); });
        std::string error;
        if (request->error().empty()) readRecordFromJson(request->text(), stored, error);
        // Set on failure too, since the test loop waits for it whatever the outcome.
        finished = true;
    }
};

TEST_F(WebRequestTest, RoutineWaitsForTheReplyAndStoresOnlyOnSuccess) {
    // The two failures come from different places: /missing fails as a request, while /wrong-type
    // arrives with status 200 and fails in the record reader, because its country is the number
    // 47.
    for (auto [path, country] : {std::pair{"/good", "Norway"}, {"/missing", "old"}, {"/wrong-type", "old"}}) {
        SCOPED_TRACE(path);
        test::EngineFixture e;
        auto& fetcher = e.spawn("Remote").add<CountryFetcher>();
        // Must be set before the first frame is stepped, as the routine reads it when it starts
        // its request.
        fetcher.url = server.url(path);
        auto until = Clock::now() + 5s;
        // The routine advances with the frames, and the short sleep gives the server real time to
        // answer between them.
        while (!fetcher.finished && Clock::now() < until) {
            e.stepFrames(1);
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(fetcher.finished);
        EXPECT_EQ(fetcher.stored.country, country);
    }
}

TEST(OfflineWebClient, AnswersWhatItServesAndFailsTheRest) {
    OfflineWebClient web;
    web.serve("https://grimshot.game/geo", kGood);
    web.serve("https://grimshot.game/gone", "", 410);
    auto good = web.get("https://grimshot.game/geo");
    ASSERT_TRUE(good->isDone());
    EXPECT_EQ(good->error(), "");
    EXPECT_EQ(good->text(), kGood);
    EXPECT_EQ(web.get("https://grimshot.game/gone")->error(), "HTTP status 410");
    EXPECT_EQ(web.get("https://grimshot.game/other")->error(), OfflineWebClient::kNoNetwork);
    WebLimits small;
    small.maxBytes = 10;
    EXPECT_EQ(web.get("https://grimshot.game/geo", small)->error(), "reply larger than 10 bytes");
    // Failed and repeated requests count as well: geo, gone, other and geo again make four.
    EXPECT_EQ(web.requested().size(), 4u);
}

TEST(OfflineWebClient, SendsWhatItWasNotGivenToTheNetworkItWraps) {
    auto network = std::make_unique<OfflineWebClient>();
    network->serve("https://grimshot.game/news", "fresh");
    // Taken before the move empties the unique_ptr; web owns the object from then on, so this
    // pointer is good no longer than web is.
    OfflineWebClient* seen = network.get();
    OfflineWebClient web(std::move(network));
    web.serve("https://grimshot.game/geo", kGood);
    EXPECT_EQ(web.get("https://grimshot.game/geo")->text(), kGood);
    EXPECT_EQ(web.get("https://grimshot.game/news")->text(), "fresh");
    // Neither client was given this address, so the error comes from the wrapped one.
    EXPECT_EQ(web.get("https://grimshot.game/other")->error(), OfflineWebClient::kNoNetwork);
    EXPECT_EQ(seen->requested().size(), 2u) << "only what it could not answer itself went on";
}

TEST(OfflineWebClient, TheGamesRemoteDataNamesTheRegionOfTheLocale) {
    // The code is the part after the underscore, in upper case and cut at a dot or an at sign:
    // "pt_br.utf8" gives BR. Without a region, as in "C" or "en_", it is ZZ.
    const struct {
        const char* locale;
        const char* code;
    } cases[] = {{"en_GB.UTF-8", "GB"}, {"de_DE", "DE"},      {"pt_br.utf8", "BR"}, {"C", "ZZ"}, {"", "ZZ"},
                 {"en_", "ZZ"},         {"sr_RS@latin", "RS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // The false turns exceptions off, so malformed text yields a discarded value and fails the
        // object check below.
        Json doc = Json::parse(remoteDataDocument(c.locale), nullptr, false);
        ASSERT_TRUE(doc.is_object());
        EXPECT_EQ(doc.value("countryCode", ""), c.code);
        EXPECT_TRUE(doc.contains("status") && doc.contains("country"));
    }
}

}  // namespace
}  // namespace gs
