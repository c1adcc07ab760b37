// Exceptions never unwind through a GLib or GTK callback: each callback body runs inside
// Guarded, which hands anything it raises to the application's exception handling.
#pragma once

namespace native {

// Called inside a catch block, with the exception in flight (std::current_exception).
using TExceptionHandler = void (*)();

// Installs the application's handler; nullptr restores the default (a line on stderr).
void SetExceptionHandler(TExceptionHandler handler);

// Hands the exception in flight to the installed handler. Never throws: a handler that
// raises in turn is reported on stderr and dropped.
void HandleCallbackException() noexcept;

// Runs `body`; an exception leaving it goes to HandleCallbackException.
template <class Body>
void Guarded(Body&& body) noexcept
{
    try {
        body();
    } catch (...) {
        HandleCallbackException();
    }
}

}
