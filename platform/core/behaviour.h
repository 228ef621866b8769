#pragma once
// Behaviours: components with routines (by name) and delayed calls (by operation name).
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/event_list.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace gs {

class Behaviour : public Component {
public:
    ~Behaviour() override;

    // Starts a routine and runs it to its first wait at once. Several instances of one name may
    // run side by side. They stop when the object stops being active or is destroyed; disabling
    // only the behaviour does not stop them.
    void startRoutine(std::string name, Routine routine);
    void startRoutine(Routine routine) { startRoutine({}, std::move(routine)); }
    void stopRoutine(std::string_view name);  // every running instance of that name
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

    // Delayed calls of a registered operation, on game time.
    void invoke(std::string operation, float delay);
    void invokeRepeating(std::string operation, float delay, float rate);
    void cancelInvoke();
    void cancelInvoke(std::string_view operation);
    bool isInvoking() const;
    bool isInvoking(std::string_view operation) const;

    // Conveniences.
    const FrameClock& time() const;
    void log(std::string line) const;
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr) const;
    GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr) const;
    void destroy(GameObject& target, float delay = 0) const;
};

}  // namespace gs
