// Reads the JSON every benchmark program wrote into one folder and prints the game's figures in
// one table, each beside its goal, as Markdown; writes the same rows to figures.json and
// figures.md in that folder. Exit status 1 when a goal is missed, 2 when the folder is unreadable.
//
//   figures_table build-release/bench-results
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// One result per benchmark run name: the median where there were repetitions, else the run.
std::map<std::string, Json> readResults(const fs::path& folder) {
    std::map<std::string, Json> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // figures.json is this program's own output from an earlier run in the same folder; it
        // holds rows, not benchmark results.
        if (entry.path().extension() != ".json" || entry.path().stem() == "figures") continue;
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A counter that is the same in every repetition has no spread: its coefficient of
        // variation is written as a bare nan, which JSON does not have.
        text = std::regex_replace(text, std::regex(R"(:\s*-?(nan|NaN|inf|Infinity)\b)"), ": null");
        // With exceptions off, broken text yields a discarded value, which is not an object, so
        // the next line skips the file instead of ending the program.
        Json doc = Json::parse(text, nullptr, false);
        if (!doc.is_object() || !doc.contains("benchmarks")) continue;
        for (const Json& b : doc["benchmarks"]) {
            if (b.value("error_occurred", false)) continue;
            // run_name carries no aggregate suffix such as _median, so the repetitions and the
            // median of one benchmark meet under the same key.
            std::string name = b.value("run_name", b.value("name", ""));
            std::string type = b.value("run_type", "iteration");
            // Of the aggregates only the median is kept; mean, standard deviation and coefficient
            // of variation are dropped.
            if (type == "aggregate" && b.value("aggregate_name", "") != "median") continue;
            // A median already stored outranks any single run, whichever file it comes from, since
            // directory order is not fixed. The count test comes first because out[name] would
            // insert an empty entry.
            if (type == "iteration" && out.count(name) && out[name].value("run_type", "") == "aggregate")
                continue;
            // With three repetitions the first is stored, the second and third stop here, and the
            // median overwrites the first when it comes. If no median follows, the first
            // repetition stands.
            if (type == "iteration" && b.value("repetitions", 1) > 1 && out.count(name)) continue;
            out[name] = b;
        }
    }
    return out;
}

// Lookups over the collected results. A missing run or value comes back as null, nullopt or an
// empty string, so a partial set of results still gives a table.
struct Figures {
    std::map<std::string, Json> runs;

    // By run name, or by its start when the run name carries options ("BM_X/min_time:2.000").
    const Json* run(const std::string& name) const {
        auto it = runs.find(name);
        if (it != runs.end()) return &it->second;
        // lower_bound finds the first key not before "name/", and the prefix test then confirms
        // it. The slash matters: asking for "BM_A/1" must not pick up "BM_A/1000". The pointer
        // returned refers into runs, so it lasts only as long as the map entry does.
        it = runs.lower_bound(name + "/");
        if (it != runs.end() && it->first.rfind(name + "/", 0) == 0) return &it->second;
        return nullptr;
    }
    // CPU time of one iteration in milliseconds.
    std::optional<double> ms(const std::string& name) const {
        const Json* r = run(name);
        if (!r || !r->contains("cpu_time")) return std::nullopt;
        std::string unit = r->value("time_unit", "ns");
        // Factor from the reported unit to milliseconds: 250 us * 1e-3 = 0.25 ms. Any unit not
        // listed here is taken as nanoseconds.
        double scale = unit == "s" ? 1e3 : unit == "ms" ? 1 : unit == "us" ? 1e-3 : 1e-6;
        return (*r)["cpu_time"].get<double>() * scale;
    }
    std::optional<double> counter(const std::string& name, const std::string& key) const {
        const Json* r = run(name);
        // The number test also turns away the nulls that readResults puts in place of nan and
        // infinity.
        if (!r || !r->contains(key) || !(*r)[key].is_number()) return std::nullopt;
        return (*r)[key].get<double>();
    }
    std::string label(const std::string& name) const {
        const Json* r = run(name);
        return r ? r->value("label", "") : "";
    }
};

struct Row {
    std::string figure, value, goal, met;  // met: "yes", "NO" or "" where there is no goal
};

std::string format(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// Divides a by b, so 90 and 120 give "0.75". A missing side or a divisor that is not positive
// gives "not run" rather than a division by zero.
std::string ratio(std::optional<double> a, std::optional<double> b) {
    if (!a || !b || *b <= 0) return "not run";
    return format("%.2f", *a / *b);
}

}  // namespace

// Gathers the rows in the order they are printed, then renders them once as Markdown and once as
// JSON. A failed goal only sets missed, so the whole table is still written before the exit status
// reports it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: figures_table RESULTS_FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code ec;
    // The error_code overload reports a bad path as false instead of throwing, so it ends in the
    // message and status 2.
    if (!fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "figures_table: %s is not a folder\n", folder.c_str());
        return 2;
    }
    Figures f{readResults(folder)};
    std::vector<Row> rows;
    bool missed = false;
    // A figure with a goal: below `limit` (or at least `limit` with `atLeast`).
    auto goal = [&](std::string figure, std::optional<double> v, const char* fmt, double limit,
                    std::string goalText, bool atLeast = false) {
        // A figure that was not measured gets "?" and leaves missed alone, so running only some of
        // the benchmarks does not fail the goals of the others.
        if (!v) {
            rows.push_back({std::move(figure), "not run", std::move(goalText), "?"});
            return;
        }
        // The limit itself fails an upper goal but passes an atLeast one: 1.0 ms against 1.0 is
        // "NO", 60 fps against 60 is "yes".
        bool ok = atLeast ? *v >= limit : *v < limit;
        missed = missed || !ok;
        // The verdict uses the unrounded value, so 0.9996 ms prints as 1.000 and still meets a
        // goal of 1.
        rows.push_back({std::move(figure), format(fmt, *v), std::move(goalText), ok ? "yes" : "NO"});
    };
    auto info = [&](std::string figure, std::optional<double> v, const char* fmt) {
        rows.push_back({std::move(figure), v ? format(fmt, *v) : "not run", "", ""});
    };

    const std::string frame = "BM_HeaviestLevelFrame/";
    std::string level = f.label(frame + "0");
    // The run with argument 0 reports its own zombie count in a counter, while the runs with 50,
    // 200 and 1000 carry the count in their names.
    auto own = f.counter(frame + "0", "zombies");
    goal("Headless frame, heaviest level (" + level + ", " + (own ? format("%.0f", *own) : "?") +
             " zombies hunting, player firing), ms",
         f.ms(frame + "0"), "%.3f", 1.0, "< 1 ms");
    // Total allocations less the renderer's. Both counters must be there, as one alone would give
    // a wrong remainder.
    auto outside = [&](const std::string& run) -> std::optional<double> {
        auto all = f.counter(run, "allocs_per_frame"), render = f.counter(run, "render_allocs_per_frame");
        if (all && render) return *all - *render;
        return std::nullopt;
    };
    info("  of which the headless renderer (draw lists and UI of a no-op backend), ms",
         f.counter(frame + "0", "render_ms"), "%.3f");
    info("Same level, 50 zombies, ms", f.ms(frame + "50"), "%.3f");
    info("Same level, 200 zombies, ms", f.ms(frame + "200"), "%.3f");
    goal("Same level, 1,000 zombies, ms", f.ms(frame + "1000"), "%.3f", 8.0, "< 8 ms");
    info("  of which the headless renderer, ms", f.counter(frame + "1000", "render_ms"), "%.3f");
    std::optional<double> growth;
    // Slope between the two runs, with 950 = 1000 - 50 zombies and 1e3 turning ms into µs: 1.0 ms
    // and 4.8 ms give 3.8 / 950 * 1e3 = 4 µs per zombie.
    if (auto a = f.ms(frame + "50"), b = f.ms(frame + "1000"); a && b) growth = (*b - *a) / 950.0 * 1e3;
    info("Growth per zombie (50 to 1,000), µs", growth, "%.2f");
    // The goal text says 0, but the test is below 0.005: the value is an average over frames, and
    // anything under that prints as 0.00.
    goal("Heap allocations per frame, steady play in the heaviest level",
         f.counter(frame + "0", "allocs_per_frame"), "%.2f", 0.005, "0");
    info("  of which outside the renderer (logic, physics, firing)", outside(frame + "0"), "%.2f");
    goal("Heap allocations per frame, 1,000 zombies", f.counter(frame + "1000", "allocs_per_frame"), "%.2f",
         0.005, "0");
    info("  of which outside the renderer", outside(frame + "1000"), "%.2f");
    info("Routines alive in the heaviest level", f.counter(frame + "0", "routines"), "%.0f");
    info("Delayed calls pending in the heaviest level", f.counter(frame + "0", "delayed_calls"), "%.0f");
    for (auto [arg, name] : {std::pair{"0", "GamePlay"}, std::pair{"1", "GamePlay NightMode"}})
        goal(std::string("Loading the scene \"") + name + "\", ms",
             f.ms(std::string("BM_GameplaySceneLoad/") + arg), "%.1f", 200.0, "< 200 ms");
    goal("Peak memory of the headless game in the heaviest level, MB",
         f.counter("BM_HeaviestLevelPeakMemory", "peak_mb"), "%.1f", 150.0, "< 150 MB");
    // Per-item counters are written as seconds per item.
    auto ns = [&](const std::string& name, const std::string& key) -> std::optional<double> {
        // For example, 4.2e-8 seconds becomes 42 ns; an absent counter stays absent and prints as
        // "not run".
        if (auto v = f.counter(name, key)) return *v * 1e9;
        return std::nullopt;
    };
    info("Routine resumed every frame, ns each (1,000 routines)",
         ns("BM_RoutinesResumedEachFrame/1000", "ns_per_routine"), "%.1f");
    info("Routine waiting, ns each per frame (1,000 routines)",
         ns("BM_WaitingRoutines/1000", "ns_per_routine"), "%.1f");
    info("Delayed call due every frame, ns each (1,000 calls)",
         ns("BM_DelayedCallsEachFrame/1000", "ns_per_call"), "%.1f");
    {
        auto store = f.counter("BM_StoreAddCash", "items_per_second");
        auto bare = f.counter("BM_BareSqliteAddCash", "items_per_second");
        info("Settings store read-modify-write per second", store, "%.0f");
        // Both sides are rates, so a ratio near 1 means the store adds little cost over bare
        // SQLite, and a lower one means it is slower.
        rows.push_back({"Settings store read-modify-write, store / bare SQLite", ratio(store, bare), "", ""});
    }
    {
        auto ours = f.counter("BM_RaycastPhysicsWorld", "rays_per_s");
        auto bullet = f.counter("BM_RaycastBulletDirect", "rays_per_s");
        info("Ray casts per second", ours, "%.0f");
        rows.push_back({"Ray casts, ours / bare Bullet", ratio(ours, bullet), "", ""});
    }
    {
        auto mesh = f.counter("BM_PathQueryYardNavMesh", "paths_per_s");
        auto grid = f.counter("BM_PathQueryYardGrid", "paths_per_s");
        info("Path queries per second, nav mesh (60 x 60 yard, 500 props)", mesh, "%.0f");
        rows.push_back({"Path queries, nav mesh / the old grid", ratio(mesh, grid), "", ""});
        for (const char* n : {"200", "1000"}) {
            auto meshFrame = f.ms(std::string("BM_HuntOnNavMeshCrowd/") + n);
            auto gridFrame = f.ms(std::string("BM_HuntOnGridBaseline/") + n);
            info(std::string("Frame of ") + n + " hunting zombies on the nav mesh crowd, ms", meshFrame,
                 "%.3f");
            // These are frame times, not rates, so here a ratio below 1 means the crowd is faster,
            // the reverse of the path query ratio above.
            rows.push_back({std::string("  the same frame, nav mesh crowd / the old grid"),
                            ratio(meshFrame, gridFrame), "", ""});
        }
        // Zero stands for no bake measured; it becomes nullopt below, so the goal shows "not run"
        // instead of passing with 0.0.
        double slowest = 0;
        for (int i = 0; i <= 18; ++i) {
            std::string run = "BM_NavMeshBakeLevel/" + std::to_string(i);
            auto ms = f.ms(run);
            // Levels without a result are left out, so the slowest is taken from those that ran.
            if (!ms) continue;
            slowest = std::max(slowest, *ms);
            info("Nav mesh bake, " + f.label(run) + ", ms", ms, "%.1f");
        }
        // A bake happens once as a level first loads (then the cache folder keeps it): tens of
        // milliseconds hide behind the loading overlay.
        goal("Nav mesh bake, slowest level, ms", slowest > 0 ? std::optional<double>(slowest) : std::nullopt,
             "%.1f", 100.0, "< 100 ms");
    }
    {
        const std::string shipped = "BM_HeaviestShippedLevel";
        // The one call that passes atLeast: more frames per second is better, so 60 is a floor
        // here.
        goal("Windowed heaviest level, 1280x720, Mesa software renderer, frames per second",
             f.counter(shipped, "fps"), "%.1f", 60.0, ">= 60", true);
        info("Clear-only frame, frames per second", f.counter("BM_ClearOnly", "fps"), "%.1f");
        info("Windowed heaviest level, fps as a share of clear-only", f.counter(shipped, "clear_fps_ratio"),
             "%.3f");
    }
    // Every shipped level windowed on each graphics quality; the goal holds on medium.
    for (int campaign = 0; campaign < 2; ++campaign)
        for (int level = 0; level < (campaign ? 9 : 10); ++level) {
            // Run names are campaign, level and quality in that order: the last one is
            // "BM_ShippedLevel/1/8/2", since campaign 0 has levels 0 to 9 and campaign 1 has 0 to
            // 8.
            std::string base = "BM_ShippedLevel/" + std::to_string(campaign) + "/" + std::to_string(level) + "/";
            std::string value;
            for (int q = 0; q < 3; ++q) {
                auto fps = f.counter(base + std::to_string(q), "fps");
                // A quality without a result shows as "?", giving a cell such as "75 / 62 / ?".
                value += (q ? " / " : "") + (fps ? format("%.0f", *fps) : std::string("?"));
            }
            auto medium = f.counter(base + "1", "fps");
            auto share = f.counter(base + "1", "clear_fps_ratio");
            // Without a medium result there is nothing to judge, so the whole row is dropped, even
            // when low or high ran. The goal helper would list it as "not run".
            if (!medium) continue;
            value += share ? format(" (%.2f of clear-only)", *share) : "";
            bool ok = *medium >= 60;
            // This row holds three figures in one cell and so is built without the goal helper;
            // missed has to be updated here for the exit status to count it.
            missed = missed || !ok;
            rows.push_back({std::string(campaign ? "Night" : "Day") + " level " + std::to_string(level) +
                                " windowed, fps low / medium / high",
                            value, ">= 60 on medium", ok ? "yes" : "NO"});
        }

    std::string md = "| Figure | Value | Goal | Met |\n|---|---:|---|---|\n";
    Json out = Json::array();
    // One pass fills both outputs, so the Markdown and the JSON hold the same rows in the same
    // order, with values as formatted text in both.
    for (const Row& r : rows) {
        md += "| " + r.figure + " | " + r.value + " | " + r.goal + " | " + r.met + " |\n";
        out.push_back({{"figure", r.figure}, {"value", r.value}, {"goal", r.goal}, {"met", r.met}});
    }
    std::fputs(md.c_str(), stdout);
    // Each stream is a temporary that is flushed and closed at the end of its statement, so both
    // files are complete before main returns.
    std::ofstream(folder / "figures.md") << md;
    std::ofstream(folder / "figures.json") << out.dump(2) << "\n";
    return missed ? 1 : 0;
}
