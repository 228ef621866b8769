#pragma once
// A promotion screen kept for the scenes that hold it: its fields are authored and its
// operations do nothing.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/ui/image.h"

namespace gs {

class BetHandler : public Behaviour {
public:
    std::vector<std::string> promotionPictures, promotionPictures2;
    Ref<Image> promotionImage, promotionImage2;
    std::vector<std::string> countryNames, countryCodes;
    Ref<GameObject> interstitialPanel, rectanglePanel;
    // Promotion addresses for five countries, in the two formats the panels use.
    std::vector<std::string> countryAddresses, countryAddresses2;
    std::string generalAddress, generalAddress2;
    Ref<GameObject> levelObjectivePanel;

    static void reflect(Reflect<BetHandler>& r);

    void ShowInterstitial() {}
    void ShowRectangle() {}
    void ShowRectangle_Ad() {}
    void OnClickInterstitial() {}
    void OnClickRectangle() {}
    void CloseInterstitial() {}
    void CloseRectangle() {}
    void ShowInterstital_Ad() {}
};

}  // namespace gs
