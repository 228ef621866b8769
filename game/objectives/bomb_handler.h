#pragma once
// Planting or defusing the level's bomb: a few seconds during which the panel's bar fills, then
// the matching scene event.
#include "platform/core/behaviour.h"
#include "platform/ui/image.h"

namespace gs {

class BombHandler : public Behaviour {
public:
    EventList onPlantComplete;
    EventList onDiffuseComplete;
    Ref<GameObject> bombPanel;  // the bar and the action button
    Ref<Image> bombSlider;      // fill 0 to 1
    float bombPlantingTime = 5;
    Ref<GameObject> plantingText;
    Ref<GameObject> diffusingText;
    float bombDiffuseTime = 5;
    float bumbtimeCounter = 0;  // seconds of the running action; not reset between actions
    bool bombPlantimg = true;
    bool bombDiffusing = false;
    bool bombPlanted = false;
    bool bombDiffused = false;

    static void reflect(Reflect<BombHandler>& r);

    void update() override;
    void BombButtonCall(bool isPlanting);
    void ShowBombPlanting(bool planting);

private:
    // Advances the running action; true once it has just completed.
    bool advance(float duration);
};

}  // namespace gs
