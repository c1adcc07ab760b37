// KWFileUtils: the maker's file helpers.
//
// Sections:
//   [text files]   byte-order-mark detection, text files read into string lists   KWFileUtils.cpp
//   [replacing]    the Win32-style file replacement and safe saving              KWFileUtils.cpp
//   [lists]        the string list sorted with the locale-aware comparison       KWFileUtils.cpp
// The unit's other topics have their own headers: the stream classes
// (KWFileUtils.Streams.h), the settings classes (KWFileUtils.Settings.h), persistent
// objects (KWFileUtils.Persistent.h), structured storage (KWFileUtils.Storage.h), the
// file and object clipboard (KWFileUtils.Clipboard.h) and data objects
// (KWFileUtils.DataObject.h).
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Streams.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <functional>

namespace vlmac {

using rtl::String;
using rtl::StringView;

// ---- [text files] ---------------------------------------------------------------------

// The code page of text files without a byte-order mark: West-European, whatever the
// system's own page is.
constexpr unsigned kTextFileCodePage = 1252;

// The encoding named by a byte-order mark at the stream's position (UTF-8, then UTF-16
// little-endian, then big-endian), else TEncoding::ANSI(). The position is unchanged
// afterwards. The result is shared; compare it by address.
const rtl::TEncoding& GetStreamEncoding(rtl::TStream& stream);
// GetStreamEncoding of the file's start; EFOpenError when it cannot be opened.
const rtl::TEncoding& GetFileEncoding(const String& fileName);
// Replaces the list's lines with the file's: decoded by its byte-order mark (which is not
// kept), or in kTextFileCodePage without one.
// Lines end at CR LF, LF or CR; a break at the very end adds no empty line. When the file
// cannot be read, EFOpenError is raised and the list keeps its lines.
void LoadStringsDetectEncoding(rtl::TStringList& strings, const String& fileName);

// ---- [replacing] ----------------------------------------------------------------------

// Puts the replacement file in the place of the replaced one; flags, exclude and reserved
// are ignored. Without a backup name this is one rename, so the replaced file stays whole
// until the new one has its name. With a backup name the replaced file is first renamed
// to it (an old backup is deleted) and renamed back when the replacement cannot be moved.
// Failures return FALSE with the last error: ERROR_FILE_NOT_FOUND (nothing to replace),
// ERROR_ACCESS_DENIED (backup not possible), ERROR_UNABLE_TO_REMOVE_REPLACED (the replaced
// name is held by a folder), ERROR_UNABLE_TO_MOVE_REPLACEMENT (any other rename failure).
BOOL ReplaceFile(LPCWSTR lpReplacedFileName, LPCWSTR lpReplacementFileName, LPCWSTR lpBackupFileName,
                 DWORD dwReplaceFlags, void* lpExclude, void* lpReserved);
// ReplaceFile when the target exists (an empty backup name means none), else a rename of
// the new file to the target's name; true when the new file took the target's name.
bool ReplaceOrRenameFile(const String& targetName, const String& newFileName, const String& backupName);

// The name a safe save writes first: the extension of the file-name part replaced by
// ".$$$", or ".$$$" appended when it has none.
String SafeSaveTempName(StringView fileName);
// Saves through the temporary name (with ".$$$" appended once more when that name is
// the target's own): creates it exclusively beside the target (a stale
// one is removed first, never followed), hands it to `write`, flushes it to the disk,
// gives it the permission bits of an existing target and puts it in the target's place
// with ReplaceOrRenameFile. Returns that result; on false the last error says why and the
// complete new file stays under the temporary name. When `write` or the flush fails, the
// temporary file is removed, the target is untouched and the exception passes on.
// EFCreateError when the temporary file cannot be created.
bool SaveFileSafely(const String& fileName, const std::function<void(rtl::TStream&)>& write);

// ---- [lists] --------------------------------------------------------------------------

// A string list whose comparison (and so its sort) is the locale-aware one that ignores
// case, whatever its own CaseSensitive setting says.
class TLogicalSortWideStringList : public rtl::TStringList {
    RTL_CLASS(TLogicalSortWideStringList)
protected:
    int CompareStrings(StringView a, StringView b) const override;
};

}

// The unit's classes by topic.
#include "Units/KWFileUtils.Settings.h"
#include "Units/KWFileUtils.Storage.h"
#include "Units/KWFileUtils.Streams.h"
#include "Units/KWFileUtils.Persistent.h"
