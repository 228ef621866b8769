/*
 * Registers the promotion screen's fields and operations by name with the reflection system, so
 * that the values authored for a scene can be matched to the C++ members.
 */
#include "game/ads/bet_handler.h"

namespace gs {

void BetHandler::reflect(Reflect<BetHandler>& r) {
    // The name strings are independent of the C++ identifiers: renaming a member leaves its string
    // as it is, and changing a string breaks whatever refers to the old one.
    r.field("promotionPictures", &BetHandler::promotionPictures);
    r.field("promotionPictures2", &BetHandler::promotionPictures2);
    r.field("promotionImage", &BetHandler::promotionImage);
    r.field("promotionImage2", &BetHandler::promotionImage2);
    r.field("countryNames", &BetHandler::countryNames);
    r.field("countryCodes", &BetHandler::countryCodes);
    r.field("interstitialPanel", &BetHandler::interstitialPanel);
    r.field("rectanglePanel", &BetHandler::rectanglePanel);
    r.field("countryAddresses", &BetHandler::countryAddresses);
    r.field("countryAddresses2", &BetHandler::countryAddresses2);
    r.field("generalAddress", &BetHandler::generalAddress);
    r.field("generalAddress2", &BetHandler::generalAddress2);
    r.field("levelObjectivePanel", &BetHandler::levelObjectivePanel);
    // The operations have empty bodies but are still registered, so a scene that names one can
    // resolve it.
    r.operation("ShowInterstitial", &BetHandler::ShowInterstitial);
    r.operation("ShowRectangle", &BetHandler::ShowRectangle);
    r.operation("ShowRectangle_Ad", &BetHandler::ShowRectangle_Ad);
    r.operation("OnClickInterstitial", &BetHandler::OnClickInterstitial);
    r.operation("OnClickRectangle", &BetHandler::OnClickRectangle);
    r.operation("CloseInterstitial", &BetHandler::CloseInterstitial);
    r.operation("CloseRectangle", &BetHandler::CloseRectangle);
    r.operation("ShowInterstital_Ad", &BetHandler::ShowInterstital_Ad);
}

}  // namespace gs
