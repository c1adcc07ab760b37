// Exceptions, formatting and the text and number helpers of the run-time library.
// Positions in the Delphi-style helpers (Pos, Copy, Delete, Insert) are 1-based.
#pragma once

#include "platform/rtl/String.h"

#include <exception>
#include <initializer_list>
#include <string>
#include <variant>

namespace rtl {

// Adds the class-name plumbing to an exception class.
#define RTL_EXCEPTION_CLASS(Name, Base)                                      \
    class Name : public Base {                                               \
        using Inherited = Base;                                              \
                                                                             \
    public:                                                                  \
        using Inherited::Inherited;                                          \
        ::rtl::String ClassName() const override { return u## #Name; }       \
    }

// Base of every exception the system raises. The constructor is the one place every
// raise passes: break on rtl::Exception::Exception to stop at any of them.
class Exception : public std::exception {
public:
    explicit Exception(String message);
    ~Exception() override = default;

    const String& Message() const { return FMessage; }
    void SetMessage(String message);
    virtual String ClassName() const { return u"Exception"; }
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    String FMessage;
    std::string FUtf8;
};

RTL_EXCEPTION_CLASS(EConvertError, Exception);
RTL_EXCEPTION_CLASS(EArgumentException, Exception);
RTL_EXCEPTION_CLASS(EListError, Exception);
RTL_EXCEPTION_CLASS(EInvalidCast, Exception);
RTL_EXCEPTION_CLASS(ENotImplemented, Exception);
RTL_EXCEPTION_CLASS(EOutOfMemory, Exception);
// A system resource (a handle, a memory block) could not be had.
RTL_EXCEPTION_CLASS(EOutOfResources, EOutOfMemory);
RTL_EXCEPTION_CLASS(EDivByZero, Exception);
// An argument a conversion or mathematical routine has no result for.
RTL_EXCEPTION_CLASS(EInvalidArgument, Exception);
RTL_EXCEPTION_CLASS(EAssertionFailed, Exception);
RTL_EXCEPTION_CLASS(EStreamError, Exception);
RTL_EXCEPTION_CLASS(EFCreateError, EStreamError);
RTL_EXCEPTION_CLASS(EFOpenError, EStreamError);
RTL_EXCEPTION_CLASS(EReadError, EStreamError);
RTL_EXCEPTION_CLASS(EWriteError, EStreamError);
// An operation the object's present state does not allow.
RTL_EXCEPTION_CLASS(EInvalidOperation, Exception);
// The silent exception: it ends an operation, and exception handlers never show it.
RTL_EXCEPTION_CLASS(EAbort, Exception);
// A call of a method that a class leaves abstract.
RTL_EXCEPTION_CLASS(EAbstractError, Exception);
// The one place EAbstractError ("Abstract Error") is raised.
[[noreturn]] void AbstractError();

// An input/output error with its numeric code, as the run-time library raises them.
class EInOutError : public Exception {
public:
    EInOutError(String message, int errorCode) : Exception(std::move(message)), ErrorCode(errorCode) { }
    String ClassName() const override { return u"EInOutError"; }
    int ErrorCode;
};

// An operating-system error with its code (errno or a Win32-style number).
class EOSError : public Exception {
public:
    EOSError(String message, unsigned errorCode) : Exception(std::move(message)), ErrorCode(errorCode) { }
    String ClassName() const override { return u"EOSError"; }
    unsigned ErrorCode;
};

// Raises EOSError for an operating-system error code: "System Error.  Code: %d.\n%s"
// with the error's text, or "A call to an OS function failed" for code 0. The one-argument
// form takes the text from SysErrorMessage (an errno value); the Windows-style layer
// passes its last-error code and text.
[[noreturn]] void RaiseLastOSError(int lastError, StringView text);
[[noreturn]] void RaiseLastOSError(int lastError);
// The errno of the failed call.
[[noreturn]] void RaiseLastOSError();

// A broken internal assumption: raises EAssertionFailed with the text, or
// "Assertion failure" when there is none.
[[noreturn]] void AssertionFailed(StringView text = {});
inline void Assert(bool condition, StringView text = {})
{
    if (!condition)
        AssertionFailed(text);
}

// ---- Formatting ---------------------------------------------------------------------

// One argument of Format: an integer, a float or a text.
struct FormatArg {
    FormatArg(int v) : value(int64_t(v)) { }
    FormatArg(unsigned v) : value(uint64_t(v)) { }
    FormatArg(long v) : value(int64_t(v)) { }
    FormatArg(unsigned long v) : value(uint64_t(v)) { }
    FormatArg(long long v) : value(int64_t(v)) { }
    FormatArg(unsigned long long v) : value(uint64_t(v)) { }
    FormatArg(double v) : value(v) { }
    FormatArg(const String& v) : value(v) { }
    FormatArg(StringView v) : value(String(v)) { }
    FormatArg(const Char* v) : value(String(v)) { }
    std::variant<int64_t, uint64_t, double, String> value;
};

// The run-time library's Format: "%" [index ":"] ["-"] [width] ["." precision] type,
// types d u x s f e g n; "%%" is a percent sign. A mismatch raises EConvertError.
String Format(StringView format, std::initializer_list<FormatArg> args);

// The text of an errno value, as SysErrorMessage gives it.
String SysErrorMessage(int error);

// ---- Numbers ------------------------------------------------------------------------

// Text to integer as the run-time library converts it: optional blanks and sign, then
// decimal digits or "$" / "x" / "0x" followed by hexadecimal ones. Raises EConvertError
// "'%s' is not a valid integer value" for anything else or a value out of range.
int32_t StrToInt(StringView text);
int64_t StrToInt64(StringView text);
bool TryStrToInt(StringView text, int32_t& value);
bool TryStrToInt64(StringView text, int64_t& value);
int32_t StrToIntDef(StringView text, int32_t fallback);

// Text to float with "." as decimal separator (the default format settings of this system).
bool TryStrToFloat(StringView text, double& value);
String FloatToStr(double value);

// Rounds half to even, as the run-time library's Round does. A value beyond the 64-bit
// range gives the range's nearest end; NaN gives 0.
int64_t Round(double value);

// ---- Text helpers ---------------------------------------------------------------------

// Removes characters up to U+0020 (blanks and control characters) from the ends.
String Trim(StringView text);
String TrimLeft(StringView text);
String TrimRight(StringView text);

// ASCII-only case mapping, as UpperCase/LowerCase do.
String UpperCase(StringView text);
String LowerCase(StringView text);
// Full Unicode case mapping.
String AnsiUpperCase(StringView text);
String AnsiLowerCase(StringView text);

// Locale-aware comparison. The *Text forms ignore case. Results <0, 0, >0.
int CompareText(StringView a, StringView b);
int CompareStr(StringView a, StringView b);
// The key of CompareText: two keys compare (as bytes) the way CompareText compares
// their texts, for sorting and searching many texts without collating each pair.
std::string CompareTextKey(StringView text);
// Case-insensitive equality (Unicode case folding): the comparison behind name lookups.
bool SameText(StringView a, StringView b);

// 1-based position of `sub` in `text` at or after `offset`; 0 when absent.
size_t Pos(StringView sub, StringView text, size_t offset = 1);
// `count` characters from 1-based `index`, clamped to the text.
String Copy(StringView text, size_t index, size_t count = String::npos);
// Deletes `count` characters from 1-based `index`, clamped to the text.
void Delete(String& text, size_t index, size_t count);
// Inserts `what` before 1-based `index` (appends when past the end).
void Insert(StringView what, String& text, size_t index);

enum ReplaceFlags : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
String StringReplace(StringView text, StringView oldPattern, StringView newPattern, unsigned flags);

bool StartsStr(StringView prefix, StringView text);
bool EndsStr(StringView suffix, StringView text);

}
