// What the XML song readers share: telling formats apart by their root element, and
// header values as pretty-printed files hold them.
#pragma once

#include "platform/rtl/String.h"

namespace xml {
class TXmlNode;
}

namespace lyrimax {

// XML's white space: blank, tab, carriage return, line feed.
bool IsXmlSpace(rtl::Char c);

// Whether the file is XML whose root element has that name (without regard to case).
// A file that is not XML at all answers false; a file that cannot be read raises.
bool FileHasXmlRoot(const rtl::String& fileName, rtl::StringView rootName);

// A header value as an element holds it. White space at either end that spans a line
// break is the file's indentation ("\n    Amazing Grace\n  " gives "Amazing Grace");
// white space on the text's own line, and line breaks inside the text, stay.
rtl::String HeaderValue(rtl::StringView text);
// HeaderValue of the text of the first child element `name`; "" when there is none.
rtl::String ReadHeader(const xml::TXmlNode& parent, rtl::StringView name);

}
