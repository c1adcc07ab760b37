// Runs part of a test while a file-system call fails as a failing disk or a network share
// that drops away makes it fail: one read of a folder's entries part-way through, or every
// status read of one entry. The part runs in a forked child (tests/ChildProcess.h). There
// a seccomp filter hands every call of the watched kind to a watching thread, which lets
// each through unless it is the chosen one, and answers that one with the error. No
// privilege is needed and root is bound as well, so the test runs the same in CI.
#pragma once

#include "tests/ChildProcess.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iterator>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lyrimax::test {

// The folder a descriptor of the calling process reads, by its link in /proc.
inline std::string FolderOfDescriptor(const seccomp_notif& call, unsigned long long descriptor)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/%u/fd/%llu", call.pid, descriptor);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link, target, sizeof target);
    return length > 0 ? std::string(target, size_t(length)) : std::string();
}

class SystemCallFault {
public:
    // Decides for one call of the watched kind whether it fails.
    using Chooser = std::function<bool(const seccomp_notif& call)>;

    // From now on, in this process, every call of system call `number` for which `fails`
    // answers true fails with `error`; every other call goes through.
    SystemCallFault(long number, Chooser fails, int error) : FFails(std::move(fails)), FError(error)
    {
#if defined(__x86_64__)
        constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
        constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
#error "the system-call fault needs this machine's audit architecture"
#endif
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(number), 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program { static_cast<unsigned short>(std::size(filter)), filter };
        if (::pipe2(FStop, O_CLOEXEC) != 0 || ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
            return;
        FListener = static_cast<int>(
            ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
        if (FListener < 0)
            return;
        // The watcher only polls, reads links and answers: none of that is filtered.
        FWatcher = std::thread([this] { Watch(); });
    }
    ~SystemCallFault() { Stop(); }
    SystemCallFault(const SystemCallFault&) = delete;
    SystemCallFault& operator=(const SystemCallFault&) = delete;

    bool Active() const { return FWatcher.joinable(); }
    // True once a chosen call has been answered with the error.
    bool Failed() const { return FFailed; }

    // Ends the watch. Calls of the watched kind made after it fail with ENOSYS, so it
    // comes only when the part is done.
    void Stop()
    {
        if (FWatcher.joinable()) {
            const char byte = 0;
            while (::write(FStop[1], &byte, 1) < 0 && errno == EINTR) {
            }
            FWatcher.join();
        }
        for (int* fd : { &FListener, &FStop[0], &FStop[1] })
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    }

private:
    void Watch()
    {
        seccomp_notif_sizes sizes {};
        if (::syscall(SYS_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &sizes) != 0)
            return;
        std::vector<char> request(std::max<size_t>(sizes.seccomp_notif, sizeof(seccomp_notif)));
        std::vector<char> response(std::max<size_t>(sizes.seccomp_notif_resp, sizeof(seccomp_notif_resp)));
        while (true) {
            pollfd waits[2] = { { FListener, POLLIN, 0 }, { FStop[0], POLLIN, 0 } };
            if (::poll(waits, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (waits[1].revents != 0 || (waits[0].revents & POLLIN) == 0)
                return;
            std::memset(request.data(), 0, request.size());
            auto* call = reinterpret_cast<seccomp_notif*>(request.data());
            if (::ioctl(FListener, SECCOMP_IOCTL_NOTIF_RECV, call) != 0)
                continue; // interrupted, or the caller went away meanwhile
            const bool fail = FFails(*call);
            std::memset(response.data(), 0, response.size());
            auto* answer = reinterpret_cast<seccomp_notif_resp*>(response.data());
            answer->id = call->id;
            if (fail) {
                answer->error = -FError;
            } else {
                answer->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
            }
            if (::ioctl(FListener, SECCOMP_IOCTL_NOTIF_SEND, answer) == 0 && fail)
                FFailed = true;
        }
    }

    Chooser FFails;
    int FError;
    int FListener = -1;
    int FStop[2] = { -1, -1 };
    std::atomic<bool> FFailed { false };
    std::thread FWatcher;
};

// Runs `body` in a forked child under the fault that `makeFault` builds there. The test
// fails when the fault could not be set up or the body never made a chosen call.
template <typename MakeFault, typename Body>
void RunWithSystemCallFault(const char* what, MakeFault&& makeFault, Body&& body)
{
    RunInChildProcess(what, [&] {
        SystemCallFault fault = makeFault();
        if (!fault.Active()) {
            std::fprintf(stderr, "cannot filter system calls: %s\n", std::strerror(errno));
            return 2;
        }
        body();
        fault.Stop();
        if (!fault.Failed()) {
            std::fprintf(stderr, "%s: the chosen call never came\n", what);
            return 4;
        }
        return 0;
    });
}

// Runs `body` in a forked child while read `failingRead` (counted from 1) of the entries
// of `folder` fails with `error`.
template <typename Body>
void RunWithFolderReadFailing(const std::filesystem::path& folder, int failingRead, int error, Body&& body)
{
    const std::string watched = std::filesystem::canonical(folder).string();
    RunWithSystemCallFault(
        "the part with a failing folder read",
        [&] {
            return SystemCallFault(
                __NR_getdents64,
                [watched, failingRead, reads = 0](const seccomp_notif& call) mutable {
                    return FolderOfDescriptor(call, call.data.args[0]) == watched && ++reads == failingRead;
                },
                error);
        },
        body);
}

// Runs `body` in a forked child while every status read (statx) of the entry `name` in
// `folder`, made relative to a descriptor of that folder as a folder walk makes it, fails
// with `error`.
template <typename Body>
void RunWithStatusReadFailing(const std::filesystem::path& folder, const std::string& name, int error, Body&& body)
{
    const std::string watched = std::filesystem::canonical(folder).string();
    RunWithSystemCallFault(
        "the part with a failing status read",
        [&] {
            return SystemCallFault(
                __NR_statx,
                [watched, name](const seccomp_notif& call) {
                    // The caller is a thread of this process: its path argument is
                    // readable here as it is.
                    const auto* path = reinterpret_cast<const char*>(call.data.args[1]);
                    const int descriptor = int(call.data.args[0]);
                    return descriptor >= 0 && path && name == path
                        && FolderOfDescriptor(call, call.data.args[0]) == watched;
                },
                error);
        },
        body);
}

}
