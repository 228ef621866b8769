// The store on the command line: the dump's format and `--set KEY=VALUE`.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/store/settings_store.h"

using namespace gs;

namespace {

TEST(StoreDump, OneSortedLinePerKeyWithTypeAndValue) {
    auto s = openMemoryStore();
    s->setInt("Cash", 5);
    s->setFloat("Sensitivity", 0.5f);
    s->setString("Grenade", "unlocked");
    s->setFloat("Whole", 3.0f);
    // Holds a quote, a backslash, a line break and a control byte. The dump escapes each of them,
    // the last as \x01, so an entry never spreads over two lines.
    s->setString("Odd", "say \"hi\"\\\n\x01");
    s->setInt("Low", -2147483647 - 1);
    EXPECT_EQ(formatStoreDump(*s),
              "Cash (int) = 5\n"
              "Grenade (string) = \"unlocked\"\n"
              "Low (int) = -2147483648\n"
              "Odd (string) = \"say \\\"hi\\\"\\\\\\n\\x01\"\n"
              "Sensitivity (float) = 0.5\n"
              "Whole (float) = 3.0\n");
    EXPECT_EQ(formatStoreDump(*openMemoryStore()), "");
}

// The type follows from the form of the value: quotes make a string, a point makes a float, and
// plain digits an int. The key ends at the first `=`, so the one inside `"a=b ..."` belongs to the
// text, where \x41 becomes "A".
TEST(StoreAssignment, SetsAnIntAFloatWithAPointOrAQuotedText) {
    struct Case {
        const char* arg;
        const char* key;
        StoreEntry::Type type;
        const char* text;  // as entries() shows it
    };
    const Case cases[] = {
        {"Cash=5", "Cash", StoreEntry::Type::Int, "5"},
        {"Cash=-120", "Cash", StoreEntry::Type::Int, "-120"},
        {"Cash=2147483647", "Cash", StoreEntry::Type::Int, "2147483647"},
        {"Sensitivity=0.5", "Sensitivity", StoreEntry::Type::Float, "0.5"},
        {"Sensitivity=.25", "Sensitivity", StoreEntry::Type::Float, "0.25"},
        {"Sensitivity=-2.", "Sensitivity", StoreEntry::Type::Float, "-2.0"},
        {"Sensitivity=1.5e3", "Sensitivity", StoreEntry::Type::Float, "1500.0"},
        {"Grenade=\"unlocked\"", "Grenade", StoreEntry::Type::String, "unlocked"},
        {"status=\"\"", "status", StoreEntry::Type::String, ""},
        {"country=\"a=b \\\"c\\\"\\t\\x41\"", "country", StoreEntry::Type::String, "a=b \"c\"\tA"},
        {"Gun0=7", "Gun0", StoreEntry::Type::Int, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        // A new store for each case, so that exactly one entry is expected.
        auto s = openMemoryStore();
        std::string error;
        ASSERT_TRUE(applyStoreAssignment(*s, c.arg, error)) << error;
        ASSERT_EQ(s->entries().size(), 1u);
        EXPECT_EQ(s->entries()[0].key, c.key);
        EXPECT_EQ(s->entries()[0].type, c.type);
        EXPECT_EQ(s->entries()[0].value, c.text);
    }
}

TEST(StoreAssignment, RejectsAnythingElseWithOneLineAndWritesNothing) {
    // Some near misses: 1e5 has no point, so it is neither int nor float; 99999999999 is too big
    // for an int and 1.0e99 for a float; \x4 lacks its second digit; in "tail\" the backslash
    // takes the closing quote, so the text never ends.
    const char* bad[] = {
        "Cash",         "=5",           "Cash=",      "Cash=abc",     "Cash=5x",
        "Cash= 5",      "Cash=+5",      "Cash=1e5",   "Cash=0x10",    "Cash=99999999999",
        "S=1.0.0",      "S=nan.0",      "S=1.0e99",   "G=unlocked",   "G=\"open",
        "G=\"a\"b\"",   "G=\"bad\\q\"", "G=\"\\x4\"", "G=\"tail\\\"", "Line\nBreak=5",
        "G=\"a\\\nb\"",
    };
    for (const char* arg : bad) {
        SCOPED_TRACE(arg);
        auto s = openMemoryStore();
        std::string error;
        EXPECT_FALSE(applyStoreAssignment(*s, arg, error));
        EXPECT_FALSE(error.empty());
        // Holds even for arguments that contain a line break themselves.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(s->entries().empty());
    }
    std::string error;
    applyStoreAssignment(*openMemoryStore(), "Cash=abc", error);
    EXPECT_EQ(error, "the value must be an int, a float with a point, or a quoted \"text\"");
}

TEST(StoreAssignment, EveryDumpedValueSetsBackToTheSameValue) {
    auto original = openMemoryStore();
    // Edge values: negative zero, the largest float and the smallest one above zero.
    const float floats[] = {0.1f, 1.0f, -0.0f, 1e20f, 3.4028235e38f, 1e-45f, 123456.78f};
    for (int i = 0; i < 7; ++i) original->setFloat("F" + std::to_string(i), floats[i]);
    original->setString("S0", "quote \" back \\ tab \t nl \n del \x7f utf8 \xc3\xa9");
    // The length of 8 counts the nul in the middle, which would otherwise end the text after 3
    // characters.
    original->setString("S1", std::string("nul\0byte", 8));
    original->setInt("I0", -2147483647 - 1);

    auto copy = openMemoryStore();
    std::string dump = formatStoreDump(*original);
    std::size_t start = 0;
    // Each dump line ends in a line break, so the search fails just after the last one. This
    // relies on breaks inside strings being escaped.
    for (std::size_t end; (end = dump.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = dump.substr(start, end - start);
        // Turns a dump line into an argument: in `Cash (int) = 5`, `open` is 4 and `eq` is 9, so
        // the value starts at 13 and the result is `Cash=5`. The type is dropped and has to be
        // found again from the value's form.
        auto open = line.find(" (");
        auto eq = line.find(") = ");
        std::string arg = line.substr(0, open) + "=" + line.substr(eq + 4);
        std::string error;
        EXPECT_TRUE(applyStoreAssignment(*copy, arg, error)) << error;
    }
    EXPECT_EQ(formatStoreDump(*copy), dump);
    for (int i = 0; i < 7; ++i) {
        // Compared as numbers too, since digits lost in formatting could leave both dumps alike.
        float back = copy->getFloat("F" + std::to_string(i));
        EXPECT_EQ(back, floats[i]);
        // -0.0 equals 0.0, so only the sign bit shows whether the minus survived.
        EXPECT_EQ(std::signbit(back), std::signbit(floats[i]));
    }
    EXPECT_EQ(copy->getString("S1"), original->getString("S1"));
}

}  // namespace
