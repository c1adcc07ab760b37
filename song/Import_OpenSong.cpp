#include "song/Import_OpenSong.h"

#include "Units/DUtil.h"
#include "platform/xml/Xml.h"
#include "song/XmlSongFile.h"

#include <vector>

namespace lyrimax {

using namespace dutil;

namespace {

// OpenSong writes a part marker such as "[V1]" on its own line; longer bracketed lines
// are lyrics that happen to be in brackets.
constexpr size_t kMaxMarkerLength = 7;

bool isAsciiDigit(Char c) { return c >= u'0' && c <= u'9'; }

// OpenSong's one-letter part names with an optional number ("V1", "C", "B2") as part
// words; "" for any other name. Only the bare letter or the letter followed by a number
// is such a name: "Coda" and "Verse" are names of their own, not "C" + "oda".
String partWordForMarker(StringView marker)
{
    if (marker.empty())
        return {};
    StringView word;
    switch (marker[0]) {
    case u'B': word = u"Bridge"; break;
    case u'C': word = u"Chorus"; break;
    case u'V': word = u"Verse"; break;
    default: return {};
    }
    StringView rest = marker.substr(1);
    if (!rest.empty() && !isAsciiDigit(rest[0]))
        return {};
    String result(word);
    if (!rest.empty()) {
        result += u' ';
        result += rest;
    }
    return result;
}

// "presentation" lists the parts by marker name. OpenSong writes them separated by blanks,
// but hand-edited files separate them with commas too ("V1, C, V2") or wrap the list over
// several lines: any run of commas and white space separates two items, and no item is
// empty.
String translateVerseOrder(StringView presentation)
{
    auto isSeparator = [](Char c) { return c == u',' || IsXmlSpace(c); };
    String order;
    size_t start = 0;
    while (start < presentation.size()) {
        if (isSeparator(presentation[start])) {
            ++start;
            continue;
        }
        size_t end = start;
        while (end < presentation.size() && !isSeparator(presentation[end]))
            ++end;
        StringView item = presentation.substr(start, end - start);
        if (!order.empty())
            order += u',';
        String word = partWordForMarker(item);
        order += word.empty() ? String(item) : word;
        start = end;
    }
    return order;
}

// A chord line has "." in its first column. A chord line indented by mistake still counts
// when its text starts with a single "."; "..." after the indent is lyric text that
// carries on from the line before (" ...und dann").
bool isChordLine(StringView line, StringView stripped)
{
    if (!line.empty() && line.front() == u'.')
        return true;
    return !stripped.empty() && stripped.front() == u'.' && (stripped.size() == 1 || stripped[1] != u'.');
}

bool isPartMarker(StringView line)
{
    return !line.empty() && line.size() <= kMaxMarkerLength && line.front() == u'['
        && line.back() == u']';
}

String markerHeading(StringView marker)
{
    String word = partWordForMarker(RemoveChars(marker, u" ,[]"));
    if (!word.empty())
        return word;
    return u"$$M=" + RemoveChars(marker, u",[]");
}

// Turns OpenSong's chord lines (".") into the song's chord lines and part markers into
// headings, each new part after a "---" (but the first line's). The lines go into a new
// list, so that adding separators costs no moving of the lines after them.
void translateLyricLines(rtl::TStringList& text)
{
    std::vector<String> lines;
    lines.reserve(size_t(text.Count()));
    for (int i = 0; i < text.Count(); ++i) {
        const String& original = text[i];
        StringView line = original;
        while (!line.empty() && line.front() <= u' ')
            line.remove_prefix(1);
        while (!line.empty() && line.back() <= u' ')
            line.remove_suffix(1);
        if (isChordLine(original, line)) {
            lines.push_back(u"$$CHORDS=" + String(line.substr(1)));
        } else if (isPartMarker(line)) {
            if (i != 0)
                lines.push_back(u"---");
            lines.push_back(markerHeading(line));
        } else {
            lines.push_back(String(line)); // trimmed as Trim does
        }
    }
    text.Clear();
    for (String& line : lines)
        text.Add(std::move(line));
}

}

TOpenSongImport::TOpenSongImport() = default;

TOpenSongImport::~TOpenSongImport() = default;

void TOpenSongImport::LoadFromFile(const String& fileName)
{
    TSimpleSNG& song = NewSong(fileName);

    xml::TXmlDocument document;
    document.LoadFromFile(fileName);
    xml::TXmlNode root = document.Root();
    if (!root || !rtl::SameText(root.Name(), u"song"))
        throw EOpenSongException(rtl::Format(u"%s is not a valid OpenSong file", { fileName }));

    song.SetTitle(ReadHeader(root, u"title"));
    song.SetAuthor(ReadHeader(root, u"author"));
    song.SetCopyright(ReadHeader(root, u"copyright"));
    song.SetCCLI(ReadHeader(root, u"ccli"));
    song.Text().SetText(root.ReadString(u"lyrics"));
    song.SetVerseOrder(translateVerseOrder(ReadHeader(root, u"presentation")));
    song.SetEditor(u"OpenSong Import 1.1");

    song.FormatText();
    translateLyricLines(song.Text());
    // Once more: a marker after a blank line now has two "---" before it.
    song.FormatText();
    song.FormatChords();
}

}
