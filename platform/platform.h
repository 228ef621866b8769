#pragma once
// One call that registers every engine class and installs every module into an engine.
namespace gs {
class Engine;

struct PlatformOptions {
    bool headless = true;  // silent audio, no window, no network for adverts
};

void registerPlatformClasses();
void installPlatform(Engine& engine, const PlatformOptions& options = {});
}  // namespace gs
