#pragma once
// What the browser build's page may ask the running game, for its tests: an object by path (shown
// or not, its text, its place on screen and in the world) and the settings store. A person sees
// the same on screen; the tests read it instead of guessing from pixels.
namespace gs {
class Engine;
void exposeToPage(Engine& engine);
}  // namespace gs
