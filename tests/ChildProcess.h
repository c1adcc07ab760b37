// Runs part of a test in a forked child, for conditions that must not reach the rest of
// the test program (another user, a filter on system calls). The part's failures are
// reported as they happen and fail the calling test, as does an exception or a non-zero
// answer of the part. The child leaves without exit handlers: they belong to the parent's
// test run.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <sys/wait.h>
#include <unistd.h>

namespace lyrimax::test {

// `part` returns 0 when it could do what it had to; any other value is the child's exit
// status, and the part says on stderr what went wrong.
template <typename Part>
void RunInChildProcess(const char* what, Part&& part)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        int result = 3;
        try {
            result = part();
            if (result == 0 && ::testing::Test::HasFailure())
                result = 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "exception in %s: %s\n", what, e.what());
        } catch (...) {
            std::fprintf(stderr, "exception in %s\n", what);
        }
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(result);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << " failed (status " << status << ")";
}

}
