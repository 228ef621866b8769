#pragma once
// Puts the house adverts of the offline advert network on screen: a full-screen Grimshot advert
// with a close button (and, for a video, the seconds left until it pays) above everything else,
// and a banner strip along the top. Sits next to the advert manager and lives as long as it.
#include "platform/core/behaviour.h"
#include "platform/services/ad_house_network.h"
#include "platform/ui/text.h"

namespace gs {

class HouseAdvertOverlay : public Behaviour, public HouseAdPresenter {
public:
    static constexpr int kSortOrder = 1000;  // above every game canvas

    static void reflect(Reflect<HouseAdvertOverlay>& r);

    void awake() override;
    void onDestroy() override;
    // The close button.
    void CloseAdvert();

    void advertShown(const HouseAdvert& advert) override;
    void advertTick(const HouseAdvert& advert) override;
    void advertClosed() override;
    void bannerVisible(bool visible) override;

private:
    void build();
    HouseAdNetwork* network_ = nullptr;
    Ref<GameObject> advert_, banner_;
    Ref<Text> caption_, countdown_;
};

}  // namespace gs
