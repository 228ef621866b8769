/*
 * Checks the headless device services, which record what they were asked to do, and the desktop
 * ones, which start an opener program. A table of addresses goes through isWebAddress and
 * openAddress, with the engine log and the list of opened addresses as evidence. The desktop tests
 * use first an opener that cannot start, then a script that writes down its arguments. The rest
 * covers quitting, the overrides a test can set and the configurable store page.
 */
#include "platform/services/device_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/services/address.h"
#include "platform/services/services.h"
#include "tests/support/engine_fixture.h"

namespace gs {
namespace {

// One flag serves both isWebAddress and openAddress, so the check and the action cannot drift
// apart unnoticed.
struct AddressCase {
    const char* url;
    bool accepted;
};

const AddressCase kAddresses[] = {
    {"http://grimshot.game", true},
    {"https://store.grimshot.game/app/com.grimshot.game", true},
    {"HTTPS://grimshot.game/privacy?lang=en#top", true},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"http://a b", false},
    {"https://x\n", false},
    {"https://x\t", false},
    {"http://", false},
    {"http:///etc/passwd", false},
    {"ftp://grimshot.game", false},
    {"--help https://grimshot.game", false},
    {"", false},
    {"https://grimshot.game/\x7f", false},
    {"https://gr\xc3\xafmshot.game", false},
};

TEST(DeviceServices, OpensOnlyWebAddressesAndLogsOneLinePerRefusal) {
    for (const auto& c : kAddresses) {
        SCOPED_TRACE(printableAddress(c.url));
        // A fresh engine for each row, so the single log line found below belongs to this address.
        test::EngineFixture e;
        HeadlessDeviceServices device(e.e());
        EXPECT_EQ(isWebAddress(c.url), c.accepted);
        EXPECT_EQ(device.openAddress(c.url), c.accepted);
        ASSERT_EQ(e.log().size(), 1u);
        if (c.accepted) {
            EXPECT_EQ(e.log()[0], std::string("open address ") + c.url);
            EXPECT_EQ(device.openedAddresses(), std::vector<std::string>{c.url});
        } else {
            EXPECT_EQ(e.log()[0], "refused to open address \"" + printableAddress(c.url) + "\"");
            EXPECT_TRUE(device.openedAddresses().empty());
        }
    }
}

TEST(DeviceServices, RefusedAddressesNeverReachTheDesktopOpener) {
    test::EngineFixture e;
    // An opener that would leave a trace if it were ever started.
    DesktopDeviceServices device(e.e(), {}, "/nonexistent/opener");
    EXPECT_FALSE(device.openAddress("file:///etc/passwd"));
    EXPECT_FALSE(device.openAddress("https://x\n"));
    // The wording matters: "refused" means the address was turned down before any start was tried,
    // while a failed start logs "could not open". The newline is written as the four characters
    // \x0a, which keeps the entry on one line.
    EXPECT_EQ(e.log(), (std::vector<std::string>{"refused to open address \"file:///etc/passwd\"",
                                                 "refused to open address \"https://x\\x0a\""}));
    // A good address is handed on; an opener that cannot start is a failure, not a success.
    EXPECT_FALSE(device.openAddress("https://grimshot.game"));
    ASSERT_EQ(e.log().size(), 3u);
    // rfind with position 0 tests for a prefix; the reason after the colon comes from the system
    // and is not compared.
    EXPECT_EQ(e.log()[2].rfind("could not open address \"https://grimshot.game\": ", 0), 0u) << e.log()[2];
}

TEST(DeviceServices, DesktopOpenerGetsTheAddressAsOneUntouchedArgument) {
    // A stand-in opener that writes down how many arguments it got and the first one.
    auto dir = std::filesystem::temp_directory_path() / ("gs_opener_" + std::to_string(::getpid()));
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    std::filesystem::create_directories(dir);
    auto script = dir / "opener";
    auto out = dir / "args";
    // The script writes to args.tmp and then renames it, so the polling loop below cannot find a
    // half-written args file.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out.string() << ".tmp\"\nmv \""
                          << out.string() << ".tmp\" \"" << out.string() << "\"\n";
    // Without execute permission the script could not be started as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    test::EngineFixture e;
    DesktopDeviceServices device(e.e(), {}, script.string());
    // Were a shell to see it, this would create the file "pwned".
    const std::string url = "https://grimshot.game/a;b&c|d'`x`$(touch${IFS}" + (dir / "pwned").string() + ")";
    EXPECT_TRUE(device.openAddress(url));
    EXPECT_TRUE(e.log().empty());
    // openAddress does not wait for the opener to finish, so poll for up to 500 x 10 ms = 5 s. If
    // the file never appears, both strings stay empty and the comparisons fail.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string count, first;
    std::getline(in, count);
    std::getline(in, first);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(first, url);
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    std::filesystem::remove_all(dir);
}

TEST(DeviceServices, HeadlessRecordsQuitScreenAndOverrides) {
    test::EngineFixture e;
    installServices(e.e(), true);
    auto* device = e.e().service<DeviceServices>();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->applicationId(), "com.grimshot.game");
    EXPECT_EQ(device->storePageAddress(), "https://store.grimshot.game/app/com.grimshot.game");
    EXPECT_TRUE(isWebAddress(device->storePageAddress()));

    EXPECT_FALSE(e.e().quitRequested());
    device->quit();
    EXPECT_TRUE(e.e().quitRequested());

    EXPECT_FALSE(device->screenKeptAwake());
    device->keepScreenAwake(true);
    EXPECT_TRUE(device->screenKeptAwake());

    EXPECT_TRUE(device->networkReachable());
    device->setNetworkReachable(false);
    EXPECT_FALSE(device->networkReachable());
    // An empty optional lifts the override. The machine running the test may be online or not, so
    // the expected value is asked from the system instead of being fixed.
    device->setNetworkReachable(std::nullopt);
    EXPECT_EQ(device->networkReachable(), DeviceServices::systemNetworkReachable());

    device->setLocalTime(ClockTime{17, 59, 30});
    EXPECT_EQ(device->localTime(), (ClockTime{17, 59, 30}));
}

TEST(DeviceServices, SettingsChangeIdentifierAndStorePage) {
    test::EngineFixture e;
    // The page address is the second setting with the identifier appended to it.
    HeadlessDeviceServices device(e.e(), {"com.grimshot.beta", "https://grimshot.game/store?id="});
    EXPECT_EQ(device.storePageAddress(), "https://grimshot.game/store?id=com.grimshot.beta");
}

}  // namespace
}  // namespace gs
