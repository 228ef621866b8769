/*
 * Runs the clock, the timers and the one advert slot that the house advert services share.
 * Services queue work with after and claim the screen with show; afterUpdate then advances time,
 * reports a video watched to its end, closes adverts when no presenter is there to do it, and runs
 * the timers that are due. Callbacks may call back into this class, so state is settled or moved
 * out before they run.
 */
#include "platform/services/ad_house_network.h"

#include <algorithm>

namespace gs {

HouseAdNetwork::HouseAdNetwork(Engine& engine, HouseAdSettings settings)
    : engine_(&engine), settings_(std::move(settings)) {}

void HouseAdNetwork::setPresenter(HouseAdPresenter* presenter) {
    presenter_ = presenter;
    if (presenter_) {
        // A presenter attached late is brought up to date with the banner and any advert already
        // on screen.
        presenter_->bannerVisible(bannerVisible());
        if (showing_) presenter_->advertShown(advert_);
    }
}

int HouseAdNetwork::after(double seconds, std::function<void()> f, const void* owner) {
    int ticket = nextTicket_++;
    // Even a delay of 0 never runs inside this call; it waits for afterUpdate to find it due.
    timers_.push_back({ticket, now_ + seconds, std::move(f), owner});
    return ticket;
}

void HouseAdNetwork::cancel(int ticket) {
    std::erase_if(timers_, [&](const Timer& t) { return t.ticket == ticket; });
}

void HouseAdNetwork::cancelOwner(const void* owner) {
    // Null means "no owner", so it must not sweep away all timers that were added without one.
    if (!owner) return;
    std::erase_if(timers_, [&](const Timer& t) { return t.owner == owner; });
    if (showing_ && showOwner_ == owner) {
        // Its callbacks point at something that is going away; the advert may still be closed.
        onWatched_ = nullptr;
        onClosed_ = nullptr;
    }
}

bool HouseAdNetwork::pending(int ticket) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.ticket == ticket; });
}

bool HouseAdNetwork::fills(HouseAdKind kind) const {
    return kind == HouseAdKind::Banner ? !settings_.failBanners : !settings_.failLoads;
}

bool HouseAdNetwork::show(HouseAdKind kind, std::string source, std::function<void()> watchedToEnd,
                          std::function<void(bool)> closed, const void* owner) {
    // One advert at a time, whatever its source; the caller's callbacks are dropped on refusal.
    if (showing_) return false;
    showing_ = true;
    watchedReported_ = false;
    advert_ = {};
    advert_.kind = kind;
    advert_.source = std::move(source);
    advert_.length = kind == HouseAdKind::Rewarded ? settings_.rewardedSeconds : 0;
    onWatched_ = std::move(watchedToEnd);
    onClosed_ = std::move(closed);
    showOwner_ = owner;
    engine_->log(std::string("House advert shown: ") +
                 (kind == HouseAdKind::Rewarded ? "rewarded video" : "interstitial"));
    if (presenter_) presenter_->advertShown(advert_);
    return true;
}

void HouseAdNetwork::close() {
    if (!showing_) return;
    bool watched = advert_.watched();
    showing_ = false;
    // Taken out and the slot freed before the call, so the callback may show the next advert at
    // once without its callbacks being wiped here.
    auto closed = std::move(onClosed_);
    onWatched_ = nullptr;
    onClosed_ = nullptr;
    showOwner_ = nullptr;
    engine_->log(std::string("House advert closed") + (watched ? "" : " early"));
    if (presenter_) presenter_->advertClosed();
    if (closed) closed(watched);
}

void HouseAdNetwork::setBanner(const std::string& source, bool visible) {
    bool before = bannerVisible();
    auto it = std::find(banners_.begin(), banners_.end(), source);
    // A source is listed at most once, so a single hide undoes repeated shows.
    if (visible && it == banners_.end()) banners_.push_back(source);
    if (!visible && it != banners_.end()) banners_.erase(it);
    if (presenter_ && before != bannerVisible()) presenter_->bannerVisible(bannerVisible());
}

void HouseAdNetwork::afterUpdate() {
    // Real time, so a paused or slowed game neither speeds nor stalls the adverts.
    now_ += engine_->clock().unscaledDeltaTime;

    if (showing_) {
        advert_.shownSeconds += engine_->clock().unscaledDeltaTime;
        if (!watchedReported_ && advert_.watched()) {
            watchedReported_ = true;
            // Runs a copy, because the callback may close the advert or cancel its owner, and both
            // clear onWatched_. For the same reason showing_ is tested again below.
            if (auto watched = onWatched_) watched();
        }
        if (showing_ && presenter_) presenter_->advertTick(advert_);
        if (showing_ && !presenter_) {
            // With nobody to press close, a rewarded video runs its full length: at 5 seconds and
            // 0.5 per frame it closes on the tenth update.
            double limit =
                advert_.kind == HouseAdKind::Rewarded ? advert_.length : settings_.unattendedSeconds;
            if (advert_.shownSeconds >= limit) close();
        }
    }

    // Timers may add timers or cancel others: take the due ones out first, then run those
    // still present one by one.
    std::vector<int> due;
    // Tickets are collected in the order the timers were added, not by due time. A timer added by
    // one of the callbacks below waits for the next update, even with delay 0, so a retrying load
    // cannot loop here.
    for (auto& t : timers_)
        if (t.due <= now_) due.push_back(t.ticket);
    for (int ticket : due) {
        auto it =
            std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.ticket == ticket; });
        if (it == timers_.end()) continue;
        // Moved out and erased before the call: the callback may grow or shrink timers_, and
        // pending must already say no for this ticket.
        auto f = std::move(it->f);
        timers_.erase(it);
        if (f) f();
    }
}

}  // namespace gs
