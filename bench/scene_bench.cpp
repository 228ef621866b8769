// Load time of a generated 5,000-object scene file against nlohmann's parse of the same text:
// the ratio is what our reader adds on top of the JSON parse.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"

using namespace gs;

namespace {

// Times SceneLoader on a generated scene file and the bare JSON parse of the same text, then
// prints the ratio. Both benchmarks share one lazily built Fixture, which generates the text once,
// writes it to a temporary folder and removes that folder at exit. RatioReporter stores the time
// of each run by benchmark name, and main looks the two names up after the runs. The object count
// has to stay a multiple of 5, as the generator makes groups of five.
constexpr int kObjects = 5000;

// 1,000 roots of five objects each: a spinner with an event list pointing at its neighbour.
std::string generatedScene() {
    Json roots = Json::array();
    for (int i = 0; i < kObjects / 5; ++i) {
        std::string name = "Group " + std::to_string(i);
        Json children = Json::array();
        for (int k = 0; k < 4; ++k)
            children.push_back({{"name", "Piece " + std::to_string(k)},
                                {"position", {k, 0.5, -k}},
                                {"rotation", {0, 90 * k, 0}},
                                {"layer", k}});
        // The event target is the group's own second child, such as "Group 7/Piece 1".
        Json spinner = {
            {"class", "DemoSpinner"},
            {"fields",
             {{"degreesPerSecond", 30 + i % 60},
              {"marker", "50"},
              {"onReport", {{{"target", name + "/Piece 1"}, {"op", "Announce"}, {"arg", "hi"}}}}}}};
        Json extra = {{"class", "DemoSpinner"}};
        // Gives the targeted child a DemoSpinner as well, so the event has a component there to
        // reach.
        children[1]["components"] = Json::array({extra});
        roots.push_back({{"name", name},
                         {"tag", "Untagged"},
                         {"position", {i, 0, 0}},
                         {"components", Json::array({spinner})},
                         {"children", children}});
    }
    return Json{{"objects", roots}}.dump(1);
}

struct Fixture {
    std::filesystem::path dir;
    std::string text;
    Fixture() {
        registerSceneClasses();
        // The process id keeps two runs at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("gs_scene_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "scenes");
        text = generatedScene();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a loader opens it.
        std::ofstream(dir / "scenes/big.json") << text;
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_LoadScene5000(benchmark::State& state) {
    EngineOptions o;
    o.echoLog = false;
    Engine engine(o);
    SceneLoader loader(engine, fixture().dir);
    for (auto _ : state) {
        auto scene = loader.loadScene("scenes/big.json", "Big", 0);
        benchmark::DoNotOptimize(scene->objectCount());
    }
    state.counters["objects"] = kObjects;
}

void BM_ParseOnly5000(benchmark::State& state) {
    // Parses from memory, so reading the file counts only towards the load side.
    const std::string& text = fixture().text;
    for (auto _ : state) {
        Json doc = Json::parse(text);
        benchmark::DoNotOptimize(doc.size());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

BENCHMARK(BM_LoadScene5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOnly5000)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the ratio of the two.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Times are per iteration in the benchmark's own unit. Both are registered in
        // milliseconds, which the text printed by main relies on.
        for (auto& r : runs)
            if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The lookup needs the exact name. Options such as MinTime or UseRealTime add a suffix to it,
    // and the ratio line would then be left out.
    auto load = reporter.times.find("BM_LoadScene5000");
    auto parse = reporter.times.find("BM_ParseOnly5000");
    if (load != reporter.times.end() && parse != reporter.times.end() && parse->second > 0)
        std::printf("scene load %.2f ms, JSON parse alone %.2f ms, ratio %.2f\n", load->second, parse->second,
                    load->second / parse->second);
    benchmark::Shutdown();
    return 0;
}
