// The main of every test program: gtest's own, except that a program in which
// a case was skipped (no display) and none failed ends with kSkippedStatus, so
// ctest's summary shows it as skipped instead of passed; and a program that
// hangs says where before ctest's time limit ends it without a word.
#include <gtest/gtest.h>
#include "support/gl_env.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Below the time limit ctest gives a test program (300 s, 600 s in the
// sanitizer build).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kWatchSeconds = 540;
#else
constexpr int kWatchSeconds = 240;
#endif

// Once the program has run kWatchSeconds, prints the case that runs and every
// thread's stack (through gdb, where the machine has it), and ends it failed.
// GIMBLY_TEST_WATCH_SECONDS sets another time.
void StartWatchdog() {
    const char* env = getenv("GIMBLY_TEST_WATCH_SECONDS");
    const int seconds = env && atoi(env) > 0 ? atoi(env) : kWatchSeconds;
    std::thread([seconds] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        fprintf(stderr, "\nStill running after %d s%s%s%s; its threads:\n", seconds, test ? " in " : "",
                test ? test->test_suite_name() : "", test ? (std::string(".") + test->name()).c_str() : "");
        fflush(stderr);
        const std::string gdb = "command -v gdb >/dev/null && gdb -p " + std::to_string(getpid()) +
                                " -batch -ex 'thread apply all bt 30' 2>/dev/null | grep '^#\\|^Thread' >&2";
        if (system(gdb.c_str()) != 0) fprintf(stderr, "(no gdb to show them)\n");
        _exit(1);
    }).detach();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    StartWatchdog();
    const int failed = RUN_ALL_TESTS();
    return failed != 0 ? 1 : TestProgramStatus();
}
