// Peak memory of the headless game playing the heaviest shipped level: the runner of this build
// (../grimshot) in a process of its own, firing through a minute of play, measured by the
// kernel's high-water mark of its resident set.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/gameplay_levels.h"

extern char** environ;

using namespace gs;
using namespace gs::bench;

namespace {

void BM_HeaviestLevelPeakMemory(benchmark::State& state) {
    const Heaviest& h = heaviest();
    namespace fs = std::filesystem;
    const fs::path runner = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "grimshot";
    std::string pattern = (fs::temp_directory_path() / "grimshot-memory-bench-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    // The briefing plays out, then the player pulls the trigger every eight frames for 40
    // seconds (a semi-automatic gun fires too); the shots wake every zombie.
    {
        std::ofstream play(dir / "play.txt");
        play << "wait 20\n";
        for (int i = 0; i < 300; ++i) play << "press \"Fire\"\nframes 4\nrelease \"Fire\"\nframes 4\n";
        play << "quit\n";
    }
    std::vector<std::string> args = {
        runner.string(), "--headless",
        "--scene",       h.choice.scene,
        "--store",       (dir / "settings.db").string(),
        "--set",         std::string(h.choice.levelKey) + "=" + std::to_string(h.level),
        "--script",      (dir / "play.txt").string(),
        "--frames",      "4000"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
            posix_spawn_file_actions_destroy(&quiet);
            state.SkipWithError(("cannot run " + runner.string()).c_str());
            break;
        }
        posix_spawn_file_actions_destroy(&quiet);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the headless run failed");
            break;
        }
        state.counters["peak_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes
    }
    state.SetLabel(std::string(h.choice.scene) + " level " + std::to_string(h.level));
    fs::remove_all(dir);
}
BENCHMARK(BM_HeaviestLevelPeakMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
