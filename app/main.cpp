// Grimshot's executable. There is no window yet, so every run is the headless runner: it starts
// a scene of the build list and steps it at a fixed 1/60 s, printing the engine log to stderr.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "game/register_game.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/core/assets.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "platform/store/store.h"

namespace {

const char* const kUsage =
    "usage: grimshot [--headless] [--scene NAME] [--frames N | --seconds S] [--assets DIR]\n"
    "                [--store PATH] [--set KEY=VALUE]... [--dump-store]\n"
    "       grimshot --check-scenes [--assets DIR]\n"
    "  --headless       run without a window or sound (the only mode for now)\n"
    "  --scene NAME     start at this scene of the build list (default: build index 0)\n"
    "  --frames N       run N frames of 1/60 s (default 600)\n"
    "  --seconds S      run until S game seconds have passed\n"
    "  --assets DIR     read scenes, prefabs and resources from DIR\n"
    "  --check-scenes   load every scene, prefab and resource; print each problem; exit 1 if any\n"
    "  --store PATH     keep the settings in the file PATH\n"
    "  --set KEY=VALUE  write a setting before the run (VALUE: 5, 0.5 or \"text\")\n"
    "  --dump-store     print every setting and exit\n";

struct Options {
    bool headless = false;
    bool checkScenes = false;
    bool dumpStore = false;
    std::optional<std::string> scene;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string assets = GS_ASSETS_DIR;
    std::optional<std::string> store;
    std::vector<std::string> sets;
};

bool parseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(out);
}

// False (with `error` set) on an unknown flag or a bad value.
bool parseArgs(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--check-scenes") {
            o.checkScenes = true;
        } else if (a == "--dump-store") {
            o.dumpStore = true;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            o.scene = v;
        } else if (a == "--frames") {
            double n;
            if (!value(v)) return false;
            if (!parseNumber(v, n) || n < 0 || n != std::floor(n) || n > 1e9) {
                error = "--frames needs a whole number of frames, not \"" + v + "\"";
                return false;
            }
            o.frames = static_cast<long>(n);
        } else if (a == "--seconds") {
            double s;
            if (!value(v)) return false;
            if (!parseNumber(v, s) || s < 0 || s > 1e7) {
                error = "--seconds needs a number of seconds, not \"" + v + "\"";
                return false;
            }
            o.seconds = s;
        } else if (a == "--assets") {
            if (!value(v)) return false;
            o.assets = v;
        } else if (a == "--store") {
            if (!value(v)) return false;
            o.store = v;
        } else if (a == "--set") {
            if (!value(v)) return false;
            o.sets.push_back(v);
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    if (o.frames && o.seconds) {
        error = "--frames and --seconds exclude each other";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!parseArgs(argc, argv, opt, error)) {
        std::fprintf(stderr, "grimshot: %s\n%s", error.c_str(), kUsage);
        return 2;
    }

    // Every module reads its assets from the same folder.
    gs::setAssetsFolder(opt.assets);

    gs::Engine engine;
    gs::registerPlatformClasses();
    gs::registerSceneClasses();
    gs::registerGameClasses(gs::Registry::global());
    gs::installPlatform(engine, gs::PlatformOptions{true});
    gs::installScene(engine, opt.assets, true);

    if (opt.checkScenes) {
        auto problems = gs::checkAssets(engine, opt.assets);
        for (auto& p : problems) std::printf("%s\n", p.c_str());
        std::printf("check-scenes: %zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
                    opt.assets.c_str());
        return problems.empty() ? 0 : 1;
    }

    if (!opt.headless) engine.log("grimshot: no window yet, running headless");

    // A run that names the store, or changes or prints it, works on the file; others on memory.
    std::unique_ptr<gs::SettingsStore> store;
    if (opt.store || opt.dumpStore || !opt.sets.empty())
        store = gs::openFileStore(opt.store ? *opt.store : gs::defaultStorePath(), engine.logger());
    else
        store = gs::openMemoryStore();
    gs::SettingsStore& settings = *store;
    gs::installStore(engine, std::move(store));
    for (auto& s : opt.sets) {
        if (!gs::applyStoreAssignment(settings, s, error)) {
            std::fprintf(stderr, "grimshot: --set %s: %s\n", s.c_str(), error.c_str());
            return 2;
        }
    }
    if (opt.dumpStore) {
        std::fputs(gs::formatStoreDump(settings).c_str(), stdout);
        return 0;
    }

    auto* scenes = engine.service<gs::SceneManager>();
    bool started = opt.scene ? scenes->loadSceneNow(*opt.scene) : scenes->loadSceneNow(0);
    if (!started) {
        std::fprintf(stderr, "grimshot: could not start the first scene\n");
        return 1;
    }

    const float frameTime = 1.0f / 60.0f;
    long frames = 0;
    if (opt.seconds) {
        // Game seconds: a slowed clock needs more frames; the cap keeps a stopped clock finite.
        const long cap = static_cast<long>(std::ceil(*opt.seconds / frameTime)) * 100 + 1;
        while (engine.clock().time + 1e-6 < *opt.seconds && frames < cap && !engine.quitRequested()) {
            engine.step(frameTime);
            ++frames;
        }
    } else {
        const long n = opt.frames.value_or(600);
        while (frames < n && !engine.quitRequested()) {
            engine.step(frameTime);
            ++frames;
        }
    }
    char summary[128];
    std::snprintf(summary, sizeof summary, "grimshot: ran %ld frames, %.2f game seconds", frames,
                  engine.clock().time);
    engine.log(summary);
    return 0;
}
