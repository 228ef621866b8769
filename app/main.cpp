// Grimshot's executable: the game in a window, or the headless runner that starts a scene of the
// build list and steps it at a fixed 1/60 s, printing the engine log to stderr. Input scripts,
// recordings and --until let a machine play it and tell how the run ended.
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <functional>

#include "app/page_hooks.h"
#endif

#include "game/bot/bot.h"
#include "game/register_game.h"
#include "game/state/graphics_quality.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/core/assets.h"
#include "platform/core/value_query.h"
#include "platform/core/safe_text.h"
#include "platform/input/replay_recorder.h"
#include "platform/input/script_player.h"
#include "platform/input/script_reader.h"
#include "platform/nav/nav_mesh.h"
#include "platform/platform.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/services/device_services.h"
#include "platform/store/store.h"

namespace {

// Command-line options are parsed into one record, from which main sets up an engine, steps it in
// one of four loops and turns the outcome into an exit status. Services go into the engine first,
// then the settings store, then the first scene, because each stage may use what came before. The
// loops share one stop test that watches for a quit request, a matched log line and a failed
// script. In the browser build the page's animation frames drive the steps instead, and main does
// not come back from that loop. Output files and printed values come after the last step, while
// the engine is still alive.
const char* const kUsage =
    "usage: grimshot [--headless] [--scene NAME] [--frames N | --seconds S] [--assets DIR]\n"
    "                [--store PATH] [--set KEY=VALUE]... [--dump-store]\n"
    "                [--windowed WxH] [--fullscreen] [--no-vsync] [--screenshot FILE]\n"
    "                [--script FILE | --replay FILE] [--record FILE] [--until TEXT]\n"
    "                [--bot [--bot-campaign day|night] [--bot-level N]]\n"
    "                [--inspect PATH:Component.field]... [--log-sounds]\n"
    "       grimshot --check-scenes [--assets DIR]\n"
    "  --headless       run without a window or sound\n"
    "  --windowed WxH   open a window of that size (default 1280x720)\n"
    "  --fullscreen     fill the screen\n"
    "  --no-vsync       do not wait for the display between frames\n"
    "  --screenshot F   after the last frame (--frames N or --seconds S), write it to the PNG\n"
    "                   file F\n"
    "  --scene NAME     start at this scene of the build list (default: build index 0)\n"
    "  --frames N       run N frames of 1/60 s (default 600)\n"
    "  --seconds S      run until S game seconds have passed\n"
    "  --assets DIR     read scenes, prefabs and resources from DIR\n"
    "  --check-scenes   load every scene, prefab and resource; print each problem; exit 1 if any\n"
    "  --store PATH     keep the settings in the file PATH\n"
    "  --set KEY=VALUE  write a setting before the run (VALUE: 5, 0.5 or \"text\")\n"
    "  --dump-store     print every setting, sorted, when the run ends\n"
    "  --script FILE    play the input script FILE (docs/input_scripts.md)\n"
    "  --record FILE    write the run's inputs to FILE, frame by frame\n"
    "  --replay FILE    play a recording made with --record (to its end unless --frames or\n"
    "                   --seconds say otherwise)\n"
    "  --until TEXT     stop the run once a log line contains TEXT\n"
    "  --inspect WHAT   when the run ends, print a value of a live object as\n"
    "                   PATH:Component.field = VALUE (JSON), e.g. --inspect\n"
    "                   \"Player:FirstPersonPlayer.hitPoints\"; repeatable\n"
    "  --log-sounds     log each sound as it starts: sound \"CLIP\" from OBJECT/PATH\n"
    "  --bot            let the bot play from the consent screen on (docs/bot.md): the day, then the\n"
    "                   night campaign, each from its highest open level; it runs until the bot is\n"
    "                   done unless --frames or --seconds say otherwise\n"
    "  --bot-campaign C play only campaign C (day or night); implies --bot\n"
    "  --bot-level N    play only level N (of the day campaign unless --bot-campaign night), then\n"
    "                   stop; implies --bot\n"
    "exit status: 0 the run ended normally (a script finished, --until was seen), 1 the game\n"
    "  could not start or write its output, 2 a bad option or script (nothing ran), 3 the script\n"
    "  failed (a wait timed out, a click found nothing), 4 the frame or second limit came (or the\n"
    "  game quit) before --until was seen or the script or the bot finished, 5 the bot lost a\n"
    "  level for good, 6 the bot found no way on (a locked level, a screen it cannot leave)\n";

// Optional fields tell an option that was not given from one given a plain value: --frames 0 is a
// real limit that runs no frame, whereas no --frames picks a default further on. The values are
// filled in by parseArgs, which also rejects combinations that contradict each other.
struct Options {
    bool headless = false;
    bool checkScenes = false;
    bool dumpStore = false;
    std::optional<std::string> scene;
    std::optional<long> frames;
    std::optional<double> seconds;
    // Set at build time by a macro, so without --assets the program reads the folder it was built
    // with, whatever the working directory.
    std::string assets = GS_ASSETS_DIR;
    std::optional<std::string> store;
    std::vector<std::string> sets;
    std::optional<std::string> screenshot;
    std::optional<std::string> script;
    std::optional<std::string> record;
    std::optional<std::string> replay;
    std::optional<std::string> until;
    bool bot = false;
    std::optional<std::string> botCampaign;
    std::optional<int> botLevel;
    std::vector<gs::InspectQuery> inspects;
    bool logSounds = false;
    gs::RenderOptions render;
};

// Accepts text that strtod consumes whole, so "1e3" is 1000 while "12abc" fails because `end`
// stops at the "a". The empty text needs its own test, since there `end` already points at the
// terminator. "inf", "nan" and overflowing values fail isfinite. `out` is overwritten even on
// failure, so callers must test the result before they use it.
bool parseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(out);
}

// False (with `error` set) on an unknown flag or a bad value.
bool parseArgs(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the value and moves i past it, so the outer loop does not
        // read it as an option. The argument is taken as it is: in "--scene --headless" the
        // scene's name becomes "--headless".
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
            // The parse must come first in this chain, because n has no value before it. The
            // whole-number test refuses 2.5, and the limit of 1e9 keeps the cast below within a
            // 32-bit long.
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
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            o.screenshot = v;
        } else if (a == "--windowed") {
            int w = 0, h = 0;
            char tail = 0;
            if (!value(v)) return false;
            // The extra %c detects trailing text: "1280x720" converts two items and passes,
            // "1280x720p" converts three and "1280x" only one, so both of those fail. The bounds
            // admit sides from 64 to 16384.
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 16384 ||
                h > 16384) {
                error = "--windowed needs a size like 1280x720, not \"" + v + "\"";
                return false;
            }
            o.render.width = w;
            o.render.height = h;
        } else if (a == "--script") {
            if (!value(v)) return false;
            o.script = v;
        } else if (a == "--record") {
            if (!value(v)) return false;
            o.record = v;
        } else if (a == "--replay") {
            if (!value(v)) return false;
            o.replay = v;
        } else if (a == "--until") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--until needs a text that is not empty";
                return false;
            }
            o.until = v;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--bot-campaign") {
            if (!value(v)) return false;
            if (v != "day" && v != "night") {
                error = "--bot-campaign needs day or night, not \"" + v + "\"";
                return false;
            }
            // Naming a campaign or a level switches the bot on, so the exclusion test after the
            // loop also covers these options when --bot itself was not given.
            o.bot = true;
            o.botCampaign = v;
        } else if (a == "--bot-level") {
            double n;
            if (!value(v)) return false;
            if (!parseNumber(v, n) || n < 0 || n != std::floor(n) || n > 99) {
                error = "--bot-level needs a level number from 0, not \"" + v + "\"";
                return false;
            }
            o.bot = true;
            o.botLevel = static_cast<int>(n);
        } else if (a == "--inspect") {
            if (!value(v)) return false;
            auto query = gs::parseInspectQuery(v, error);
            if (!query) {
                error = "--inspect " + error;
                return false;
            }
            // Like --set, this option collects its values in the order given; for the other
            // options with a value, a repeat replaces the earlier one.
            o.inspects.push_back(std::move(*query));
        } else if (a == "--log-sounds") {
            o.logSounds = true;
        } else if (a == "--fullscreen") {
            o.render.fullscreen = true;
        } else if (a == "--no-vsync") {
            o.render.vsync = false;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // Combinations are checked once every argument has been read, so the order of the options on
    // the command line makes no difference.
    if (o.frames && o.seconds) {
        error = "--frames and --seconds exclude each other";
        return false;
    }
    if (o.script && o.replay) {
        error = "--script and --replay exclude each other";
        return false;
    }
    if (o.bot && (o.script || o.replay)) {
        error = "--bot excludes --script and --replay";
        return false;
    }
    // A screenshot is taken after the last frame, so the run must have a stated end.
    if (o.screenshot && !o.frames && !o.seconds) {
        error = "--screenshot needs --frames N or --seconds S";
        return false;
    }
    return true;
}

#ifdef __EMSCRIPTEN__
// The browser calls back once per animation frame. main's locals outlive its return: the loop
// below leaves main by unwinding without running their destructors, and the runtime stays up.
void runBrowserLoop(gs::Engine& engine, std::function<bool()> goOn, std::function<void()> ended) {
    // The browser's callback gets a single pointer, so everything it needs between frames is
    // bundled here. The bundle lives on the heap because runBrowserLoop's own frame is gone when
    // the first callback arrives.
    struct Loop {
        gs::Engine* engine;
        std::function<bool()> goOn;
        std::function<void()> ended;
        double last;
    };
    // The page gets its engine pointer before gameStarted is set, so a page that waits for the
    // flag can query the game at once. The first scene has been loaded by then.
    gs::exposeToPage(engine);
    EM_ASM({ Module.gameStarted = true; });
    auto* loop = new Loop{&engine, std::move(goOn), std::move(ended), emscripten_get_now()};
    // A rate of 0 ties the callback to the browser's animation frames. The final true makes
    // Emscripten unwind out of the caller here, so nothing after this call runs in main.
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* l = static_cast<Loop*>(arg);
            double now = emscripten_get_now();
            // The browser's clock counts milliseconds and step takes seconds: a gap of 16 ms
            // becomes 0.016.
            float dt = static_cast<float>((now - l->last) / 1000.0);
            l->last = now;
            // The stop test comes before the step, so the engine is not stepped again once the run
            // is over. The loop is cancelled first, then the outcome is logged, and the page is
            // told last.
            if (!l->goOn()) {
                emscripten_cancel_main_loop();
                l->ended();
                // The page says so instead of leaving the last frame standing.
                EM_ASM({
                    if (Module.onGameEnded) Module.onGameEnded();
                });
                return;
            }
            l->engine->step(dt);
        },
        loop, 0, true);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails (and says so) instead of the signal killing the game
    // half way through a save.
    std::signal(SIGXFSZ, SIG_IGN);
    Options opt;
    std::string error;
    // Help is recognised only as the sole argument. Beside other arguments parseArgs sees it as an
    // unknown option, and the run ends with status 2.
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!parseArgs(argc, argv, opt, error)) {
        std::fprintf(stderr, "grimshot: %s\n%s", gs::safeExcerpt(error, 300).c_str(), kUsage);
        return 2;
    }

    // A bad script stops the run before anything starts.
    std::optional<gs::InputScript> script;
    // A recording is read by the same loader as a script and played by the same ScriptPlayer.
    // parseArgs has already refused both at once, so the choice below is clear.
    if (opt.script || opt.replay) {
        script = gs::loadInputScript(opt.script ? *opt.script : *opt.replay, error);
        if (!script) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }

    // Every module reads its assets from the same folder.
    gs::setAssetsFolder(opt.assets);

    gs::Engine engine;
    // Both sets of classes are registered before any scene is loaded or checked further down.
    gs::registerPlatformClasses();
    gs::registerGameClasses(gs::Registry::global());
    // The scene checker needs no window.
    const bool headless = opt.headless || opt.checkScenes;
    // The script begins its frames before the input service latches them (install order).
    gs::ReplayRecorder recorder;
    // The engine takes ownership of the player, and this pointer only observes it. It stays null
    // without a script and when checking scenes, so later uses test it first. The script is moved
    // out on installation; from then on its state is asked of the player.
    gs::ScriptPlayer* player = nullptr;
    if (script && !opt.checkScenes)
        player = &engine.install(
            std::make_unique<gs::ScriptPlayer>(engine, std::move(*script), opt.record ? &recorder : nullptr));
    gs::Bot* bot = nullptr;
    if (opt.bot && !opt.checkScenes) {
        gs::BotOptions b;
        // The two options combine: --bot-level 3 alone gives the day campaign at level 3,
        // --bot-campaign night gives night with no fixed level, and both together give that night
        // level. Plain --bot leaves the defaults of BotOptions.
        if (opt.botCampaign)
            b.campaigns = {*opt.botCampaign == "night" ? gs::BotCampaign::Night : gs::BotCampaign::Day};
        if (opt.botLevel) {
            b.level = *opt.botLevel;
            if (!opt.botCampaign) b.campaigns = {gs::BotCampaign::Day};
        }
        bot = &engine.install(std::make_unique<gs::Bot>(engine, b, opt.record ? &recorder : nullptr));
    }
    // The listener below sets this through a reference and keeps its own copy of the text. It is
    // added before the platform and the scene are installed, so lines logged during start-up count
    // too. If the text appears while the first scene loads, the loop ends before its first frame.
    bool untilSeen = false;
    if (opt.until)
        engine.logger().listeners.push_back([&untilSeen, text = *opt.until](const std::string& line) {
            if (line.find(text) != std::string::npos) untilSeen = true;
        });
    gs::PlatformOptions platform;
    platform.headless = headless;
    platform.render = opt.render;
    gs::installPlatform(engine, platform);
    gs::installScene(engine, opt.assets, headless);
    if (opt.logSounds)
        if (auto* audio = engine.service<gs::AudioSystem>()) audio->setLogSounds(true);
    // Nav mesh bakes are kept beside the game, so a level seen once loads without a new bake.
    if (auto* nav = engine.service<gs::NavMesh>()) {
        std::error_code ec;
        // The cache folder is found from the executable's own path, not from the working
        // directory. Where /proc/self/exe cannot be read, the error code is set instead of an
        // exception thrown, and the cache folder is left as it was.
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) nav->setCacheDir((exe.parent_path() / "navcache").string());
    }
    // The sky follows the local hour; a recording and its replay must not depend on when they ran.
    if (opt.record || opt.replay)
        if (auto* device = engine.service<gs::DeviceServices>())
            device->setLocalTime(gs::ClockTime{12, 0, 0});

    if (opt.checkScenes) {
        // Checking returns before a settings store is opened, so it leaves the player's settings
        // alone. The problems go to stdout, with the count last.
        auto problems = gs::checkAssets(engine, opt.assets);
        for (auto& p : problems) std::printf("%s\n", p.c_str());
        std::printf("check-scenes: %zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
                    opt.assets.c_str());
        return problems.empty() ? 0 : 1;
    }

    // A player's run keeps progress in the user's data folder; a headless run works on memory
    // unless it names the store, changes it or prints it.
    std::unique_ptr<gs::SettingsStore> store;
    // Without --store the default path is used even when headless: "--headless --dump-store" opens
    // and prints the player's own settings, while plain "--headless" starts from an empty memory
    // store.
    if (!headless || opt.store || opt.dumpStore || !opt.sets.empty())
        store = gs::openFileStore(opt.store ? *opt.store : gs::defaultStorePath(), engine.logger());
    else
        store = gs::openMemoryStore();
    // Taken before the pointer is moved away on the next line, which leaves `store` null. The
    // reference still reaches the same object for the --set values and the final dump.
    gs::SettingsStore& settings = *store;
    gs::installStore(engine, std::move(store));
    // Settings are applied in command-line order, before the graphics quality and the first scene,
    // so both start with the values given here.
    for (auto& s : opt.sets) {
        if (!gs::applyStoreAssignment(settings, s, error)) {
            std::fprintf(stderr, "grimshot: --set %s: %s\n", gs::safeExcerpt(s, 80).c_str(), error.c_str());
            return 2;
        }
    }

    gs::applyGraphicsQuality(engine);

    auto* scenes = engine.service<gs::SceneManager>();
    // A name and a build index go to different overloads; without --scene the run starts at index
    // 0.
    bool started = opt.scene ? scenes->loadSceneNow(*opt.scene) : scenes->loadSceneNow(0);
    if (!started) {
        std::fprintf(stderr, "grimshot: could not start the first scene\n");
        return 1;
    }

    const float frameTime = 1.0f / 60.0f;
    long frames = 0;
    // The run ends early once --until is seen or the script fails.
    auto goOn = [&] {
        // Tested before each step in all the loops. A script that merely finished does not stop
        // the run here, and the bot's status is not looked at either: a bot that is done must have
        // the engine quit, or its loop goes on to the frame cap.
        return !engine.quitRequested() && !untilSeen &&
               !(player && player->status() == gs::ScriptPlayer::Status::Failed);
    };
    if ((bot || opt.replay) && !opt.frames && !opt.seconds) {
        // The bot plays until it is done, a replay until its recording quits; six game hours
        // stop one that never does.
        const long cap = 6L * 3600 * 60;
        // Started right before the loop, so the time spent loading the scene does not count
        // towards the first frame. The cap above is 6 * 3600 * 60 = 1,296,000 frames, six hours at
        // 60 frames a second.
        auto last = std::chrono::steady_clock::now();
        while (frames < cap && goOn()) {
            // In a window the bot plays in real time, as a person would; headless it steps fast.
            auto now = std::chrono::steady_clock::now();
            engine.step(headless ? frameTime : std::chrono::duration<float>(now - last).count());
            last = now;
            ++frames;
        }
    } else if (!headless && !opt.frames && !opt.seconds) {
#ifdef __EMSCRIPTEN__
        // The page owns the loop: one step per animation frame, from now on and for good.
        runBrowserLoop(engine, goOn, [&] {
            // In the browser main does not return an exit status, so the outcome is written to the
            // log instead.
            if (player && player->status() == gs::ScriptPlayer::Status::Failed)
                engine.log("grimshot: script failed: " + player->failure());
            else if (player)
                engine.log("grimshot: script finished");
            else
                engine.log("grimshot: the game quit");
        });
#endif
        // The player's game: real frame times, until the window closes or the game quits.
        auto last = std::chrono::steady_clock::now();
        while (goOn()) {
            auto now = std::chrono::steady_clock::now();
            // The step is the measured time since the previous one, so game time keeps up with
            // real time at any frame rate.
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            engine.step(dt);
            ++frames;
        }
    } else if (opt.seconds) {
        // Game seconds: a slowed clock needs more frames; the cap keeps a stopped clock finite.
        const long cap = static_cast<long>(std::ceil(*opt.seconds / frameTime)) * 100 + 1;
        // The tolerance absorbs rounding in the summed steps: if 60 steps of 1/60 s add up to
        // slightly under 1, --seconds 1 still stops without a 61st. For --seconds 2 the cap is 120
        // * 100 + 1 = 12001 frames, which leaves room for a clock running at a hundredth of its
        // speed.
        while (engine.clock().time + 1e-6 < *opt.seconds && frames < cap && goOn()) {
            engine.step(frameTime);
            ++frames;
        }
    } else {
        // With no limit given, a headless run lasts 600 frames, ten seconds at 1/60 s each. This
        // branch also serves a window run with --frames, which then takes fixed steps too.
        const long n = opt.frames.value_or(600);
        while (frames < n && goOn()) {
            engine.step(frameTime);
            ++frames;
        }
    }
    char summary[128];
    std::snprintf(summary, sizeof summary, "grimshot: ran %ld frames, %.2f game seconds", frames,
                  engine.clock().time);
    engine.log(summary);
    // The inspected values as the run left them; one that is not there says why.
    for (auto& query : opt.inspects) {
        // Read while the scene is still loaded. A value that cannot be found prints its reason
        // after a colon instead of an equals sign, and does not change the exit status.
        auto value = gs::inspectValue(engine, query, error);
        if (value)
            std::printf("%s = %s\n", query.text.c_str(), value->c_str());
        else
            std::printf("%s: %s\n", query.text.c_str(), error.c_str());
    }
    if (opt.screenshot) {
        auto* renderer = engine.service<gs::Renderer>();
        // Preset for the case without a renderer, where the short circuit below skips the call
        // that would fill it in. A failure here returns before the recording is saved or the store
        // printed.
        std::string why = "no renderer";
        if (!renderer || !renderer->screenshot(*opt.screenshot, &why)) {
            std::fprintf(stderr, "grimshot: could not write the screenshot %s (%s)\n",
                         gs::safeExcerpt(*opt.screenshot, 160).c_str(), why.c_str());
            return 1;
        }
        engine.log("grimshot: screenshot written to " + *opt.screenshot);
    }
    // Saved before the script's and the bot's results are judged, so a failed run still leaves its
    // recording to be replayed.
    if (opt.record && !recorder.save(*opt.record, frames, error)) {
        std::fprintf(stderr, "grimshot: %s\n", error.c_str());
        return 1;
    }
    // The store as the run left it.
    if (opt.dumpStore) std::fputs(gs::formatStoreDump(settings).c_str(), stdout);
    // A failed script outranks --until: the status is 3 even when the text was seen.
    if (player && player->status() == gs::ScriptPlayer::Status::Failed) {
        std::fprintf(stderr, "%s\n", player->failure().c_str());
        return 3;
    }
    if (bot) {
        // A lost level gives 5, and any other failure of the bot gives 6.
        if (bot->status() == gs::Bot::Status::Failed)
            return bot->failure() == gs::Bot::Failure::LevelLost ? 5 : 6;
        // An unfinished bot was stopped from outside: that counts as success if --until stopped
        // it, otherwise as a limit or a quit. A finished bot falls through, so with --until the
        // text must have been seen as well.
        if (bot->status() != gs::Bot::Status::Finished) return opt.until && untilSeen ? 0 : 4;
    }
    // With --until the text alone decides: a script cut short by the match still gives 0, and one
    // that finished without it gives 4.
    if (opt.until) return untilSeen ? 0 : 4;
    if (player && player->status() != gs::ScriptPlayer::Status::Finished) return 4;
    return 0;
}
