/*
 * Passes routine, delayed-call, creation and destruction requests on to the engine, which keeps
 * the state; for routines and delayed calls the behaviour hands over itself as their owner. The
 * engine is reached through the game object, so a behaviour must be attached before it calls
 * these.
 */
#include "platform/core/behaviour.h"

namespace gs {

Behaviour::~Behaviour() = default;

void Behaviour::startRoutine(std::string name, Routine routine) { engine().startRoutine(*this, std::move(name), std::move(routine)); }
void Behaviour::stopRoutine(std::string_view name) { engine().stopRoutines(*this, name, false); }
// The name is ignored when the last argument is true; an empty name with false would match unnamed
// routines.
void Behaviour::stopAllRoutines() { engine().stopRoutines(*this, {}, true); }
bool Behaviour::isRoutineRunning(std::string_view name) const { return engine().isRoutineRunning(*this, name); }

void Behaviour::invoke(std::string operation, float delay) { engine().addInvoke(*this, std::move(operation), delay, 0); }
void Behaviour::invokeRepeating(std::string operation, float delay, float rate) {
    // addInvoke takes a rate of 0 as a single call, so zero and negative rates become 0.0001 s,
    // which amounts to one call per frame.
    engine().addInvoke(*this, std::move(operation), delay, rate > 0 ? rate : 0.0001f);
}
void Behaviour::cancelInvoke() { engine().cancelInvokes(*this, {}, true); }
void Behaviour::cancelInvoke(std::string_view operation) { engine().cancelInvokes(*this, operation, false); }
bool Behaviour::isInvoking() const { return engine().isInvoking(*this, {}, true); }
bool Behaviour::isInvoking(std::string_view operation) const { return engine().isInvoking(*this, operation, false); }

const FrameClock& Behaviour::time() const { return engine().clock(); }
void Behaviour::log(std::string line) const { engine().log(std::move(line)); }

GameObject& Behaviour::instantiate(const GameObject& original, GameObject* parent) const {
    return engine().instantiate(original, parent);
}
GameObject& Behaviour::instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) const {
    return engine().instantiate(original, position, rotation, parent);
}
void Behaviour::destroy(GameObject& target, float delay) const { engine().destroy(target, delay); }

}  // namespace gs
