#include "platform/native/Callbacks.h"

#include "platform/rtl/SysUtils.h"

#include <cstdio>
#include <exception>

namespace native {

namespace {

TExceptionHandler installedHandler = nullptr;

// The last resort: there is no application to show the exception, so it is written
// down instead of being lost or unwinding into C code.
void reportOnStderr() noexcept
{
    try {
        throw;
    } catch (const rtl::Exception& e) {
        std::fprintf(stderr, "Unhandled %s in a callback: %s\n", rtl::ToUtf8(e.ClassName()).c_str(), e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Unhandled exception in a callback: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Unhandled exception in a callback\n");
    }
}

}

void SetExceptionHandler(TExceptionHandler handler)
{
    installedHandler = handler;
}

void HandleCallbackException() noexcept
{
    if (!installedHandler) {
        reportOnStderr();
        return;
    }
    try {
        installedHandler();
    } catch (...) {
        reportOnStderr();
    }
}

}
