// The extension of a song file's name, as the conversion tells song files apart and
// names their ".sng" files.
//
// Song libraries are full of names with dots that are no extension ("1. Daj, Boże
// Święty", "Psalm 23.1"), so the name's extension is the part from its last "." only
// when that part looks like one: 1 to 10 characters after the dot, no blank among them,
// and not all digits (".xml", ".foil", ".backup", ".xml~"). Otherwise the name has no
// extension. The general file-name helpers keep the plain last-dot rule.
#pragma once

#include "platform/rtl/String.h"

#include <string_view>

namespace lyrimax {

// The extension of the name after the last "/", the dot included; empty for none.
rtl::StringView SongFileExt(rtl::StringView path);
// The name after the last "/" without its extension.
rtl::String SongFileNameWithoutExt(rtl::StringView path);
// The same for a UTF-8 name (tests and tools that work in bytes).
std::string_view SongFileNameWithoutExt(std::string_view path);

}
