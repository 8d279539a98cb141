// How much memory the test process has held at most so far, to show that a
// file was refused without being read.
#pragma once
#include <sys/resource.h>

inline long PeakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
