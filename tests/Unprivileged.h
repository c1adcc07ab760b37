// Runs part of a test as an ordinary user, so that permission bits bind it as they bind
// the people who use the program. Under root (as CI runs) the part runs in a forked child
// that has dropped to the user "nobody"; its failures are reported as they happen and
// fail the test. The part must make its own files: those of the parent may be closed to
// that user.
#pragma once

#include "tests/ChildProcess.h"

#include <cstdio>
#include <grp.h>
#include <pwd.h>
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
    RunInChildProcess("the part run as an ordinary user", [&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0 || ::geteuid() == 0) {
            std::fprintf(stderr, "could not become an ordinary user\n");
            return 2;
        }
        body();
        return 0;
    });
}

}
