// The processor time the calling thread has used. Tests that compare how long work takes
// measure this instead of the wall clock, which a loaded machine stretches at random.
#pragma once

#include <time.h>

namespace lyrimax::test {

inline double ThreadCpuSeconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}
