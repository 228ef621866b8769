#pragma once
// The first screen of the game (build index 0): asks once for consent, then always passes
// straight on to build index 1.
#include <string>

#include "platform/core/behaviour.h"

namespace gs {

class PrivacyPolicy : public Behaviour {
public:
    static constexpr int kNextScene = 1;

    static void reflect(Reflect<PrivacyPolicy>& r);

    void awake() override;
    void PrivacyPolicySite(std::string privacylink);
    void Accept();
};

}  // namespace gs
