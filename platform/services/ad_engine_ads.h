#pragma once
// The engine's own advert service: placements loaded and shown by name, consent records, and a
// banner. Calls come back on the main thread through the listener passed in.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/reflect.h"

namespace gs {

enum class EngineAdsCompletion { Skipped, Completed, Unknown };

enum class EngineBannerPosition {
    TopCenter,
    TopLeft,
    TopRight,
    BottomCenter,
    BottomLeft,
    BottomRight,
    Center
};
GS_ENUM_NAMES(EngineBannerPosition, "TopCenter", "TopLeft", "TopRight", "BottomCenter", "BottomLeft",
              "BottomRight", "Center");

// A consent record: a category ("gdpr", "privacy") and its key-value pairs.
struct ConsentRecord {
    std::string category;
    std::vector<std::pair<std::string, std::string>> values;
    bool operator==(const ConsentRecord&) const = default;
};

class EngineAdsListener {
public:
    virtual ~EngineAdsListener() = default;

    virtual void onInitializationComplete() {}
    virtual void onInitializationFailed(const std::string& message) {}
    virtual void onAdLoaded(const std::string& placement) {}
    virtual void onAdFailedToLoad(const std::string& placement, const std::string& message) {}
    virtual void onShowFailure(const std::string& placement, const std::string& message) {}
    virtual void onShowStart(const std::string& placement) {}
    virtual void onShowClick(const std::string& placement) {}
    virtual void onShowComplete(const std::string& placement, EngineAdsCompletion state) {}

    virtual void onBannerLoaded() {}
    virtual void onBannerError(const std::string& message) {}
    virtual void onBannerClicked() {}
    virtual void onBannerShown() {}
    virtual void onBannerHidden() {}
};

class EngineAds {
public:
    virtual ~EngineAds() = default;

    virtual void initialize(const std::string& gameId, bool testMode, EngineAdsListener& listener) = 0;
    virtual bool isInitialized() const = 0;
    virtual void load(const std::string& placement, EngineAdsListener& listener) = 0;
    virtual void show(const std::string& placement, EngineAdsListener& listener) = 0;
    virtual void setConsent(const ConsentRecord& record) = 0;

    virtual void setBannerPosition(EngineBannerPosition position) = 0;
    virtual void loadBanner(const std::string& placement, EngineAdsListener& listener) = 0;
    virtual void showBanner(const std::string& placement, EngineAdsListener& listener) = 0;
    // Hides the banner but keeps it loaded, so it can be shown again without a new load.
    virtual void hideBanner() = 0;

    // Drops every call still owed to `listener` (it is going away).
    virtual void forgetListener(EngineAdsListener& listener) = 0;
};

}  // namespace gs
