#pragma once
// What the game asks of the device: open a web address, quit, its own identifier and store page,
// network reachability, the local clock and keeping the screen awake. The desktop build talks to
// the real system; the headless one records what was asked, for the runner and for tests.
#include <optional>
#include <string>
#include <vector>

namespace gs {

class Engine;

struct ClockTime {
    int hour = 0;    // 0 to 23
    int minute = 0;  // 0 to 59
    int second = 0;  // 0 to 59 (60 on a leap second)
    bool operator==(const ClockTime&) const = default;
};

struct DeviceSettings {
    std::string applicationId = "com.grimshot.game";
    // The game's store page is this prefix followed by the application identifier.
    std::string storePagePrefix = "https://store.grimshot.game/app/";
};

class DeviceServices {
public:
    DeviceServices(Engine& engine, DeviceSettings settings);
    virtual ~DeviceServices() = default;
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    // Opens an http or https address in the user's browser. Anything else is refused with one
    // log line and false.
    bool openAddress(const std::string& url);
    // Asks the engine to stop after this frame.
    void quit();
    const std::string& applicationId() const { return settings_.applicationId; }
    std::string storePageAddress() const { return settings_.storePagePrefix + settings_.applicationId; }
    bool networkReachable() const { return reachable_ ? *reachable_ : systemNetworkReachable(); }
    ClockTime localTime() const { return clock_ ? *clock_ : systemLocalTime(); }
    void keepScreenAwake(bool awake) { keepAwake_ = awake; }
    bool screenKeptAwake() const { return keepAwake_; }

    // Overrides for tests and scripted runs; nullopt goes back to the system's answer.
    void setNetworkReachable(std::optional<bool> reachable) { reachable_ = reachable; }
    void setLocalTime(std::optional<ClockTime> time) { clock_ = time; }

    // The system's own answers, whatever the overrides say.
    static bool systemNetworkReachable();  // a non-loopback interface is up
    static ClockTime systemLocalTime();

protected:
    // Hands a validated address on; false when that failed.
    virtual bool launch(const std::string& url) = 0;
    Engine& engine() const { return *engine_; }

private:
    Engine* engine_;
    DeviceSettings settings_;
    std::optional<bool> reachable_;
    std::optional<ClockTime> clock_;
    bool keepAwake_ = false;
};

// Opens addresses with the desktop's opener (xdg-open), started directly, never through a shell.
class DesktopDeviceServices : public DeviceServices {
public:
    explicit DesktopDeviceServices(Engine& engine, DeviceSettings settings = {},
                                   std::string opener = "xdg-open");

protected:
    bool launch(const std::string& url) override;

private:
    std::string opener_;
};

// Logs "open address <url>" and keeps the address instead of opening it. Reports the network as
// reachable unless told otherwise, as the offline services stand in for it.
class HeadlessDeviceServices : public DeviceServices {
public:
    explicit HeadlessDeviceServices(Engine& engine, DeviceSettings settings = {});

    const std::vector<std::string>& openedAddresses() const { return opened_; }

protected:
    bool launch(const std::string& url) override;

private:
    std::vector<std::string> opened_;
};

}  // namespace gs
