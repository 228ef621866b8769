// Progress must survive the game being killed mid-write: a writer process streams "Cash" updates
// and is killed at random moments; every time, the file still opens and holds a value it wrote.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "tests/store/temp_folder.h"

using namespace gs;
using gs::test::TempFolder;

namespace {

// Child side: counts Cash up from what the file holds, reporting each value once it is written.
[[noreturn]] void writeCashForever(const std::string& path, int report) {
    Log log;
    log.echo = false;
    auto store = openFileStore(path, log);
    for (int value = store->getInt("Cash") + 1;; ++value) {
        store->setInt("Cash", value);
        if (write(report, &value, sizeof value) != sizeof value) _exit(2);
    }
}

// Everything the child reported before it died; the last value, or `none` when it wrote nothing.
int lastReported(int fd, int none) {
    int last = none;
    int value = 0;
    while (read(fd, &value, sizeof value) == sizeof value) last = value;
    return last;
}

}  // namespace

TEST(CrashCashTest, KillingTheWriterAtRandomMomentsNeverLosesOrGarblesCash) {
    TempFolder folder;
    const std::string path = folder.file("grimshot/settings.db");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 gen(seed);
    // Up to 12 ms covers the open, the first writes and a stream of them.
    std::uniform_int_distribution<int> delayUs(0, 12000);

    int cash = 0;
    int roundsThatWrote = 0;
    for (int round = 0; round < 100; ++round) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            writeCashForever(path, report[1]);
        }
        close(report[1]);
        // Odd rounds count from the first completed write, so half the kills surely land in the
        // stream however slowly the machine opens the file; even rounds may catch the open itself.
        int first = cash;
        if (round % 2 == 1 && read(report[0], &first, sizeof first) != sizeof first) first = cash;
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(gen)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself";
        const int reported = lastReported(report[0], first);
        close(report[0]);
        if (reported != cash) ++roundsThatWrote;

        Log log;
        log.echo = false;
        auto store = openFileStore(path, log);
        EXPECT_TRUE(log.lines().empty()) << "round " << round << ": " << log.lines().front();
        EXPECT_EQ(store->location(), path) << "round " << round << ": the file did not open";
        const int found = store->getInt("Cash");
        // The write in flight when the kill came may or may not have landed; nothing else may differ.
        ASSERT_TRUE(found == reported || found == reported + 1)
            << "round " << round << ": reported " << reported << ", found " << found;
        cash = found;
    }
    EXPECT_GE(roundsThatWrote, 50) << "half the kills should land during the stream of writes";
}
