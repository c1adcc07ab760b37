// Runs part of a test as an ordinary user, so that permission bits bind it as they bind
// the people who use the program. Under root (as CI runs) the part runs in a forked child
// that has dropped to the user "nobody"; its failures are reported as they happen and
// fail the test. The part must make its own files: those of the parent may be closed to
// that user.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lyrimax::test {

template <typename Body>
void RunAsOrdinaryUser(Body&& body)
{
    if (::geteuid() != 0) {
        body();
        return;
    }
    uid_t user = 65534;
    gid_t group = 65534;
    if (const passwd* nobody = ::getpwnam("nobody")) {
        user = nobody->pw_uid;
        group = nobody->pw_gid;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        int result = 2;
        if (::setgroups(0, nullptr) == 0 && ::setgid(group) == 0 && ::setuid(user) == 0 && ::geteuid() != 0) {
            try {
                body();
                result = ::testing::Test::HasFailure() ? 1 : 0;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "exception in the unprivileged part: %s\n", e.what());
                result = 3;
            } catch (...) {
                std::fprintf(stderr, "exception in the unprivileged part\n");
                result = 3;
            }
        } else {
            std::fprintf(stderr, "could not become an ordinary user\n");
        }
        std::fflush(stdout);
        std::fflush(stderr);
        // No exit handlers: they belong to the parent's test run.
        ::_exit(result);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part run as an ordinary user failed (status " << status << ")";
}

}
