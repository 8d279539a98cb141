// The main of every test program: gtest's own, except that a program in which
// a case was skipped (no display) and none failed ends with kSkippedStatus, so
// ctest's summary shows it as skipped instead of passed.
#include <gtest/gtest.h>
#include "support/gl_env.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    return failed != 0 ? 1 : TestProgramStatus();
}
