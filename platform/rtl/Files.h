// Whole-file reads and writes at the file-system edge. Paths are UTF-16 texts and go
// to the system through ToSystemPath, so names that are not UTF-8 still open.
#pragma once

#include "platform/rtl/String.h"

#include <functional>
#include <string>

namespace rtl {

// The whole file as bytes. Raises EFOpenError "Cannot open file "%s". %s" when it cannot
// be opened or is not a regular file, EReadError "Cannot read file "%s". %s" when
// reading fails.
std::string ReadFileBytes(const String& fileName);
// The same into `bytes`, whose earlier content it replaces and whose room it reuses.
void ReadFileBytes(const String& fileName, std::string& bytes);

// Replaces the file's content with `bytes` so that it is either wholly the old or wholly
// the new content. A new target is written as an unnamed file in its folder and linked
// into place; an existing one (and every file system without unnamed files) takes the
// bytes in a new temporary file beside it, which is then renamed over the target. An
// existing regular file this process may write that already holds exactly `bytes` is
// left as it is (its times, owner and links too). A new file's mode follows the umask; an
// existing target keeps its permission bits. When the target is an existing regular file
// and `mayReplace` is given, it is asked first; its No leaves the file as it is and
// returns false. Raises EFCreateError "Cannot create file
// "%s". %s" when the file cannot be created, or is an existing file this process may not
// write (which then stays as it is), EWriteError "Cannot write file "%s". %s" when
// writing fails; the temporary file never outlives a failure.
bool WriteFileReplacing(const String& fileName, std::string_view bytes,
                        const std::function<bool()>& mayReplace = {});

bool FileExists(const String& fileName);      // a regular file (links followed)
bool DirectoryExists(const String& dirName);   // a folder (links followed)

}
