// DUtil: the general utility unit of the application and the library: text, number,
// file-name and folder helpers. Free functions; positions are 1-based UTF-16 units.
//
// Sections (each has its own .cpp behind this header):
//   [text]     text and number helpers                        DUtil.cpp
//   [digits]   folding of other scripts' digits                DUtil.Digits.cpp
//   [folders]  special folders, folder creation, file names    DUtil.Folders.cpp
#pragma once

#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <vector>

namespace dutil {

using rtl::Char;
using rtl::String;
using rtl::StringView;

// ---- [text] ---------------------------------------------------------------------------

// The pieces of a split text, empty pieces included.
struct TRecStringDynArray {
    std::vector<String> Items;
    int32_t Count = 0;
};

// Raised when a text cannot be turned into a system string object. Our strings can
// always be made, so nothing raises it today; it stays for callers that catch it.
RTL_EXCEPTION_CLASS(ECFError, rtl::Exception);

// Decimal text, "-" for negative values.
String Int64ToStr(int64_t value);
// True for an integer literal: optional "+"/"-" then decimal digits, or "$" then hex
// digits. No range check: a literal too large for 32 bits is still one.
bool IsInteger(StringView text);
// "" gives 0; an integer literal converts as StrToInt64 does; anything else converts after
// FoldDigits. EConvertError "'%s' is not a valid integer value" for a text that is still
// no number or a number outside 64 bits.
int64_t StrToIntEx(StringView text);
// StrToIntEx of an integer literal, otherwise `fallback`.
int64_t StrToIntDefEx(StringView text, int64_t fallback);
// StrToIntEx for numbers kept in 32 bits (the song files' numbers): a value outside
// raises the same conversion error.
int32_t StrToInt32Ex(StringView text);
// Removes U+206E and U+206F and turns the digits of other scripts into "0"-"9".
String FoldDigits(StringView text);
// The text with every character that occurs in `chars` removed.
String RemoveChars(StringView text, StringView chars);
int32_t CountChar(StringView text, Char c);
// Tolerant float parsing: folds digits, takes the earlier of "." and "," as a thousands
// separator when both occur, and repeated ones as thousands separators too.
bool TryStrToFloatEx(StringView text, double& value);
bool TryStrToSingleEx(StringView text, float& value);
// high * 2^32 + low, with low taken unsigned.
int64_t MakeInt64(int32_t low, int32_t high);
// Case-insensitive (locale-aware) prefix test; an empty prefix starts every text.
bool StartsText(StringView prefix, StringView text);
// Index of the first element equal to `text` without regard to case; -1 when none.
int IndexText(StringView text, const std::vector<String>& values);
bool MatchText(StringView text, const std::vector<String>& values);
bool StartsWithAnyText(StringView text, const std::vector<String>& prefixes);
// The part of `text` before the first `separator` (all of it when there is none);
// that part and the separator are removed from `text`.
String FetchToken(String& text, Char separator);
// The part before the first `c` (all of the text when there is none).
String CopyUntilChar(StringView text, Char c);
// `count` characters from 1-based `position`, removed from `text`.
String CopyAndDelete(String& text, size_t position, size_t count);
// Joins with ", "; while the result is still empty, an element replaces it.
String JoinWithComma(const std::vector<String>& values);
// Pieces between the separators; an empty text gives no pieces.
TRecStringDynArray SplitString(StringView text, Char separator);
void SwapInt(int32_t& a, int32_t& b);
// First / last character, U+0000 for an empty text.
Char FirstChar(StringView text);
Char FirstCharW(StringView text);
Char LastChar(StringView text);
// The first character as a text; "" for an empty text.
String FirstCharStr(StringView text);
// a - b * Trunc(a / b).
long double FloatMod(long double a, long double b);
// d := value - origin; a negative d is first lowered by one more step; then d / step
// truncated, but never below `minimum`. Step 0 raises EDivByZero.
int32_t FloorDivMin(int32_t value, int32_t origin, int32_t step, int32_t minimum);
// Every occurrence of `pattern`, found without regard to case, replaced.
String ReplaceTextCF(StringView text, StringView pattern, StringView replacement);

// ---- [digits] -------------------------------------------------------------------------

// Turns Arabic-Indic, extended Arabic-Indic, Devanagari, Tamil and Telugu digits into
// "0"-"9" and leaves every other character alone; the digit folding of the layer's
// MapToPreComposedString and of FoldDigits.
String FoldScriptDigits(StringView text);

// ---- [folders] ------------------------------------------------------------------------

// Raised when no folder can be found for a special-folder id.
RTL_EXCEPTION_CLASS(ENSFileManagerException, rtl::Exception);

// Windows special-folder ids (CSIDL numbers) that GetSpecialFolder maps.
constexpr int CSIDL_PERSONAL = 5;
constexpr int CSIDL_MYVIDEO = 14;
constexpr int CSIDL_APPDATA = 26;
constexpr int CSIDL_LOCAL_APPDATA = 28;
constexpr int CSIDL_COMMON_APPDATA = 35;
constexpr int CSIDL_PROGRAM_FILES = 38;
constexpr int CSIDL_MYPICTURES = 39;
constexpr int CSIDL_PROFILE = 40;
constexpr int CSIDL_COMMON_DOCUMENTS = 46;

// The folder that stands for a special-folder id, ending with "/"; `create` makes it
// when missing. Any id not listed gives the folder of the running program.
String GetSpecialFolder(int id, bool create);
// The user's Documents folder (created when missing), ending with "/".
String GetMyDocumentsFolder();
// Creates the folder and every missing parent; True when the folder exists afterwards.
// On False, errno is the reason the failing level gave (EEXIST: a file of that name).
// An empty path raises EInOutError "Unable to create directory" (code 3).
bool ForceDirectories(StringView path);
// Creates one folder with mode 0775 less the umask; True when it was created. Changes
// the mode of nothing that already exists.
bool CreateDirectoryPosix(StringView path);
// The name after the last "/" without its extension (from its last "." on).
String ExtractFileNameWithoutExt(StringView path);
// A new random GUID, braced upper-case hexadecimal groups; "" when none could be made.
String CreateGUIDString();

}
