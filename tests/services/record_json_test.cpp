/*
 * Checks that readRecordFromJson merges a JSON object into an existing record: named members are
 * written, the others keep their values, and a failure leaves the record as it was. RemoteOffer
 * describes its members in reflect(), and the enum name table gives the spellings the reader
 * accepts for Tier.
 */
#include "platform/services/record_json.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

enum class Tier { Free, Gold };
GS_ENUM_NAMES(Tier, "Free", "Gold");

struct RemoteOffer {
    // The defaults mostly differ from empty or zero, so a member that was wrongly cleared can be
    // told from one left alone.
    std::string status = "unset";
    int level = -1;
    float price = 0.5f;
    Tier tier = Tier::Free;
    std::vector<int> days{1, 2};
    // The names given here are the JSON keys, and error messages use them too, as in "days[2]" for
    // the third element.
    static void reflect(Reflect<RemoteOffer>& r) {
        r.field("status", &RemoteOffer::status);
        r.field("level", &RemoteOffer::level);
        r.field("price", &RemoteOffer::price);
        r.field("tier", &RemoteOffer::tier);
        r.field("days", &RemoteOffer::days);
    }
};

TEST(RecordJson, FillsOnlyNamedMembersAndIgnoresExtras) {
    RemoteOffer offer;
    std::string error;
    ASSERT_TRUE(readRecordFromJson(
        R"({"status":"success","tier":"Gold","query":"1.2.3.4","extra":{"a":[1]}})", offer, error))
        << error;
    EXPECT_EQ(offer.status, "success");
    EXPECT_EQ(offer.tier, Tier::Gold);
    EXPECT_EQ(offer.level, -1);
    EXPECT_EQ(offer.price, 0.5f);
    EXPECT_EQ(offer.days, (std::vector<int>{1, 2}));
}

TEST(RecordJson, BadDocumentsWriteNothing) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"status":"success","level":"seven"})", "level: expected an int, found string"},
        // The good members before the bad one must be put back too.
        {R"({"status":"changed","price":2.25,"days":[5,6,"x"],"level":3})",
         "days[2]: expected an int, found string"},
        {R"({"level":3,"tier":"Platinum"})", "tier: unknown enum value \"Platinum\""},
        {R"({"status": "success", )", "invalid JSON"},
        {"", "invalid JSON"},
        {R"(["status","success"])", "expected a JSON object, found array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RemoteOffer offer;
        // It also differs from the default 0.5, so resetting the record to a fresh one instead of
        // restoring it would be noticed.
        offer.price = 0.1f;  // not exact in binary: must survive the round trip bit for bit
        std::string error;
        EXPECT_FALSE(readRecordFromJson(c.text, offer, error));
        // The whole text is compared, so rewording a message in the reader breaks this test.
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(offer.status, "unset");
        EXPECT_EQ(offer.level, -1);
        EXPECT_EQ(offer.price, 0.1f);
        EXPECT_EQ(offer.tier, Tier::Free);
        EXPECT_EQ(offer.days, (std::vector<int>{1, 2}));
    }
}

}  // namespace
}  // namespace gs
