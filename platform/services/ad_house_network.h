#pragma once
// The offline advert network behind both advert SDKs: every advert is a house advert for
// Grimshot. Loads take a short real-time delay and can be made to fail by a setting; one advert
// is on screen at a time until it is closed; a rewarded video counts as watched only once it has
// run its full length. Everything happens on the main thread, in the frame loop; nothing is sent
// anywhere.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace gs {

enum class HouseAdKind { Interstitial, Rewarded, Banner };

struct HouseAdSettings {
    double loadSeconds = 1.5;      // real seconds from a load request to its answer
    bool failLoads = false;        // interstitials and videos never fill
    bool failBanners = false;      // banners never fill
    double rewardedSeconds = 5;    // a rewarded video pays only after running this long
    double unattendedSeconds = 3;  // with no screen to close it on, an interstitial ends by itself
    // Engine-service placements that play as rewarded videos; every other one is an interstitial.
    std::vector<std::string> rewardedPlacements{"Android_Rewarded"};
};

// The advert on screen.
struct HouseAdvert {
    HouseAdKind kind = HouseAdKind::Interstitial;
    std::string source;       // which SDK showed it ("mediation" or "engine")
    double shownSeconds = 0;  // real seconds on screen so far
    double length = 0;        // seconds to run before it counts as watched (0: at once)
    bool watched() const { return shownSeconds >= length; }
    double remaining() const { return watched() ? 0 : length - shownSeconds; }
};

// Draws the advert and the banner strip. Without one, adverts run unattended: a rewarded video
// ends watched after its length and an interstitial after `unattendedSeconds`.
class HouseAdPresenter {
public:
    virtual ~HouseAdPresenter() = default;
    virtual void advertShown(const HouseAdvert& advert) = 0;
    virtual void advertTick(const HouseAdvert& advert) = 0;
    virtual void advertClosed() = 0;
    virtual void bannerVisible(bool visible) = 0;
};

class HouseAdNetwork : public Subsystem {
public:
    explicit HouseAdNetwork(Engine& engine, HouseAdSettings settings = {});

    HouseAdSettings& settings() { return settings_; }
    void setPresenter(HouseAdPresenter* presenter);
    HouseAdPresenter* presenter() const { return presenter_; }

    // Runs `f` after `seconds` of real time, from the frame loop. `owner` lets a caller that goes
    // away cancel everything it still has pending. Returns a ticket for cancel().
    int after(double seconds, std::function<void()> f, const void* owner = nullptr);
    void cancel(int ticket);
    void cancelOwner(const void* owner);
    bool pending(int ticket) const;
    // Whether a load of this kind fills, by the settings.
    bool fills(HouseAdKind kind) const;

    // Puts an advert on screen; false when one is already there. `watchedToEnd` runs once when a
    // video has run its length; `closed(watched)` when it leaves the screen.
    bool show(HouseAdKind kind, std::string source, std::function<void()> watchedToEnd,
              std::function<void(bool watched)> closed, const void* owner = nullptr);
    const HouseAdvert* showing() const { return showing_ ? &advert_ : nullptr; }
    // The advert's close button: takes it off screen at once.
    void close();

    // The banner strip is up while any source keeps one visible.
    void setBanner(const std::string& source, bool visible);
    bool bannerVisible() const { return !banners_.empty(); }

    void afterUpdate() override;

private:
    struct Timer {
        int ticket;
        double due;
        std::function<void()> f;
        const void* owner;
    };
    Engine* engine_;
    HouseAdSettings settings_;
    HouseAdPresenter* presenter_ = nullptr;
    double now_ = 0;  // real seconds this network has seen
    int nextTicket_ = 1;
    std::vector<Timer> timers_;
    bool showing_ = false;
    bool watchedReported_ = false;
    HouseAdvert advert_;
    std::function<void()> onWatched_;
    std::function<void(bool)> onClosed_;
    const void* showOwner_ = nullptr;
    std::vector<std::string> banners_;
};

}  // namespace gs
