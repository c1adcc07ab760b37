/*
 * Helpers the XML song readers share. FileHasXmlRoot loads a document and compares its root
 * element's name without regard to case, turning an XML parse error into false. HeaderValue and
 * ReadHeader both trim through headerBounds, which removes white space at an end only when it
 * holds a line break.
 */
#include "song/XmlSongFile.h"

#include "platform/xml/Xml.h"

#include <algorithm>
#include <utility>

namespace lyrimax {

namespace {

bool isLineBreak(rtl::Char c)
{
    return c == u'\r' || c == u'\n';
}

}

bool IsXmlSpace(rtl::Char c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool FileHasXmlRoot(const rtl::String& fileName, rtl::StringView rootName)
{
    xml::TXmlDocument document;
    try {
        document.LoadFromFile(fileName);
    } catch (const xml::EXmlError&) {
        return false;
    }
    xml::TXmlNode root = document.Root();
    return root && rtl::SameText(root.Name(), rootName);
}

namespace {

// Where the header value within `text` starts and ends.
std::pair<size_t, size_t> headerBounds(rtl::StringView text)
{
    // For "\n    Amazing Grace\n  " start stops at 5 and end at 18, just after "Grace".
    size_t start = 0;
    while (start < text.size() && IsXmlSpace(text[start]))
        ++start;
    // A leading run without a line break is the text's own, so "  Amazing" keeps both blanks.
    if (std::none_of(text.begin(), text.begin() + start, isLineBreak))
        start = 0;
    size_t end = text.size();
    // The end > start bound stops end at start for an all-white text: "\n  " gives an empty value.
    while (end > start && IsXmlSpace(text[end - 1]))
        --end;
    if (std::none_of(text.begin() + end, text.end(), isLineBreak))
        end = text.size();
    return { start, end };
}

}

rtl::String HeaderValue(rtl::StringView text)
{
    auto [start, end] = headerBounds(text);
    return rtl::String(text.substr(start, end - start));
}

rtl::String ReadHeader(const xml::TXmlNode& parent, rtl::StringView name)
{
    // A value without indentation, as most are, is handed on as read.
    rtl::String text = parent.ReadString(name);
    auto [start, end] = headerBounds(text);
    // When nothing is trimmed, the string that was read is returned as it is rather than copied
    // into a substring.
    if (start == 0 && end == text.size())
        return text;
    return text.substr(start, end - start);
}

}
