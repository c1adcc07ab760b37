// Telling XML song formats apart by their root element.
#pragma once

#include "platform/rtl/String.h"

namespace lyrimax {

// Whether the file is XML whose root element has that name (without regard to case).
// A file that is not XML at all answers false; a file that cannot be read raises.
bool FileHasXmlRoot(const rtl::String& fileName, rtl::StringView rootName);

}
