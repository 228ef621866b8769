// Read-modify-write of "Cash" (as a kill reward does) through the file store, against a bare
// pair of prepared statements on the same settings, so the store's own cost shows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"

using namespace gs;

namespace {

// Compares adding 1 to a stored number through the settings store with the same work on bare
// SQLite statements. Each benchmark call gets its own new folder, works on a database file inside
// it and deletes the folder once the database is closed. RatioReporter turns the time per
// iteration into a rate and prints both with their ratio at the end.
std::string freshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "grimshot-store-bench-XXXXXX").string();
    // mkdtemp writes the final name into the buffer it is given, hence the non-const data().
    return mkdtemp(pattern.data());
}

void BM_StoreAddCash(benchmark::State& state) {
    std::string folder = freshFolder();
    Log log;
    log.echo = false;
    {
        auto store = openFileStore(folder + "/settings.db", log);
        for (auto _ : state) store->setInt("Cash", store->getInt("Cash") + 1);
        // The folder was new, so Cash counts from 0 and must equal the iterations: 1000 passes
        // leave 1000.
        if (store->getInt("Cash") != static_cast<int>(state.iterations()))
            state.SkipWithError("lost a write");
    }
    std::filesystem::remove_all(folder);
    state.SetItemsProcessed(state.iterations());
}

void BM_BareSqliteAddCash(benchmark::State& state) {
    std::string folder = freshFolder();
    sqlite3* db = nullptr;
    sqlite3_open((folder + "/settings.db").c_str(), &db);
    // The row is inserted here because the UPDATE below changes nothing if the key is missing.
    // With no explicit transaction, each UPDATE commits by itself, and FULL makes each commit sync
    // the log.
    sqlite3_exec(
        db,
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
        "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO settings VALUES ('Cash', 'int', 0);",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &read, nullptr);
    sqlite3_prepare_v2(db, "UPDATE settings SET value = ?2 WHERE key = ?1", -1, &write, nullptr);
    // Bindings survive sqlite3_reset, so the key is bound once and only the value changes in the
    // loop.
    sqlite3_bind_text(read, 1, "Cash", -1, SQLITE_STATIC);
    sqlite3_bind_text(write, 1, "Cash", -1, SQLITE_STATIC);
    for (auto _ : state) {
        sqlite3_step(read);
        // The column has to be read before the reset, which leaves the row and ends the read.
        int cash = sqlite3_column_int(read, 0);
        sqlite3_reset(read);
        sqlite3_bind_int(write, 2, cash + 1);
        sqlite3_step(write);
        sqlite3_reset(write);
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_close(db);
    std::filesystem::remove_all(folder);
    state.SetItemsProcessed(state.iterations());
}

// Waiting for the disk uses little CPU time, so the rates are based on the wall clock.
BENCHMARK(BM_StoreAddCash)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_BareSqliteAddCash)->MinTime(2.0)->UseRealTime();

// Prints both rates and their ratio after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour codes are used only on a terminal, which keeps them out of redirected output.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            double perSecond = 1e9 / r.GetAdjustedRealTime();  // nanoseconds per iteration
            // Compares the start of the name, because MinTime and UseRealTime add suffixes to it.
            if (r.benchmark_name().find("BM_StoreAddCash") == 0) store_ = perSecond;
            if (r.benchmark_name().find("BM_BareSqliteAddCash") == 0) bare_ = perSecond;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (store_ > 0 && bare_ > 0)
            std::printf("Cash read-modify-write per second: store %.0f, bare sqlite %.0f, store/bare %.2f\n",
                        store_, bare_, store_ / bare_);
    }

private:
    double store_ = 0, bare_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
