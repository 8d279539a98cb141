// The random seed: copies of the program started in the same second draw
// different figures, because each process seeds from a fine clock and its ID.
#include <gtest/gtest.h>
#include "platform/random_seed.h"
#include <bitset>
#include <cstdlib>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Processes started together, each seeding as the program does and telling
// its seed and its first draw through a pipe.
TEST(RandomSeed, ProcessesStartedTogetherDrawDifferently) {
    constexpr int kProcesses = 8;
    std::set<unsigned> seeds, draws;
    std::vector<pid_t> children;
    int pipes[kProcesses][2];
    for (int i = 0; i < kProcesses; ++i) {
        ASSERT_EQ(pipe(pipes[i]), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const unsigned seed = NewRandomSeed();
            srand(seed);
            const unsigned told[2] = {seed, static_cast<unsigned>(rand())};
            _exit(write(pipes[i][1], told, sizeof told) == static_cast<ssize_t>(sizeof told) ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (int i = 0; i < kProcesses; ++i) {
        unsigned told[2] = {};
        EXPECT_EQ(read(pipes[i][0], told, sizeof told), static_cast<ssize_t>(sizeof told));
        seeds.insert(told[0]);
        draws.insert(told[1]);
        close(pipes[i][0]);
        close(pipes[i][1]);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(seeds.size(), static_cast<size_t>(kProcesses));
    EXPECT_EQ(draws.size(), static_cast<size_t>(kProcesses));
}

// Neighbouring inputs (the next process ID, the next nanosecond) give seeds
// that differ in about half their bits, not in a low bit or two.
TEST(RandomSeed, NeighbouringInputsGiveUnrelatedSeeds) {
    const uint64_t now = 1700000000123456789ull;
    const struct {
        const char* what;
        uint64_t clockA, pidA, clockB, pidB;
    } cases[] = {
        {"the next process ID", now, 4242, now, 4243},
        {"the next nanosecond", now, 4242, now + 1, 4242},
        {"a second later", now, 4242, now + 1000000000ull, 4242},
        {"clock and ID swapped", 4242, now, now, 4242},
    };
    for (const auto& c : cases) {
        const unsigned a = MixRandomSeed(c.clockA, c.pidA), b = MixRandomSeed(c.clockB, c.pidB);
        const size_t differing = std::bitset<32>(a ^ b).count();
        EXPECT_GE(differing, 6u) << c.what;
        EXPECT_LE(differing, 26u) << c.what;
    }
    EXPECT_EQ(MixRandomSeed(now, 4242), MixRandomSeed(now, 4242)) << "the same inputs, the same seed";
}

}  // namespace
