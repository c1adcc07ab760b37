#include "song/Import_OpenLP.h"

#include "Units/DUtil.h"
#include "platform/xml/Xml.h"
#include "song/XmlSongFile.h"

namespace lyrimax {

using namespace dutil;

namespace {

constexpr StringView kLineBreak = u"\r\n";

// A verse tag as a heading line: a part word when the tag names one, otherwise a free
// part name ("$$M=" + whatever the tag gave, possibly nothing).
String partHeading(StringView tag)
{
    return TSimpleSNG::PartHeadingLine(VerseTagToPartName(tag));
}

bool isLineBreak(Char c)
{
    return c == u'\r' || c == u'\n';
}

// "verseOrder" lists verse tags separated by white space; written over several indented
// lines it is still one list. A blank at either end gives an empty item.
String translateVerseOrder(StringView order)
{
    if (order.empty())
        return {};
    String result;
    size_t start = 0;
    for (;;) {
        size_t end = start;
        while (end < order.size() && !IsXmlSpace(order[end]))
            ++end;
        if (start > 0)
            result += u',';
        result += partHeading(order.substr(start, end - start));
        if (end == order.size())
            break;
        start = end;
        while (start < order.size() && IsXmlSpace(order[start]))
            ++start;
    }
    return result;
}

// One lyric line as the file means it: white space that spans a line break is the
// file's layout and stands for one blank; blanks at either end of the line go.
String lyricLine(StringView raw)
{
    String line;
    line.reserve(raw.size());
    for (size_t i = 0; i < raw.size();) {
        if (!IsXmlSpace(raw[i])) {
            line.push_back(raw[i++]);
            continue;
        }
        size_t end = i;
        bool breaksLine = false;
        while (end < raw.size() && IsXmlSpace(raw[end]))
            breaksLine |= isLineBreak(raw[end++]);
        if (breaksLine)
            line.push_back(u' ');
        else
            line.append(raw.substr(i, end - i));
        i = end;
    }
    const size_t first = line.find_first_not_of(u" \t");
    if (first == String::npos)
        return {};
    return line.substr(first, line.find_last_not_of(u" \t") - first + 1);
}

// The raw lyric lines below a "lines" element: text as it stands, joined across inline
// elements (the chord and formatting elements of newer OpenLyrics versions wrap
// syllables); a new line after each "br" and after each "line" element (OpenLyrics 0.6
// and 0.7). Comment elements carry notes, not lyrics. `lineElementEnded` tells whether
// the last line was begun by the end of a "line" element rather than by a "br".
void collectLines(const xml::TXmlNode& node, std::vector<String>& lines, bool& lineElementEnded)
{
    for (const xml::TXmlNode& child : node.MixedContent()) {
        if (child.IsText()) {
            lines.back() += child.Value();
        } else if (rtl::SameText(child.Name(), u"br")) {
            lines.emplace_back();
            lineElementEnded = false;
        } else if (!rtl::SameText(child.Name(), u"comment")) {
            collectLines(child, lines, lineElementEnded);
            if (rtl::SameText(child.Name(), u"line")) {
                lines.emplace_back();
                lineElementEnded = true;
            }
        }
    }
}

// The lyric text of a "lines" element, its lines separated by CR LF.
void appendLines(const xml::TXmlNode& node, String& text)
{
    std::vector<String> lines(1);
    bool lineElementEnded = false;
    collectLines(node, lines, lineElementEnded);
    // The end of the last "line" element ends its line; it does not begin another.
    if (lineElementEnded && lyricLine(lines.back()).empty())
        lines.pop_back();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += kLineBreak;
        text += lyricLine(lines[i]);
    }
}

void readProperties(const xml::TXmlNode& properties, TSimpleSNG& song)
{
    xml::TXmlNode titles = properties.FindNode(u"titles");
    if (titles.NodeCount() > 0)
        song.SetTitle(HeaderValue(titles.Nodes(0).Value()));
    if (titles.NodeCount() > 1)
        song.SetOTitle(HeaderValue(titles.Nodes(1).Value()));
    song.SetCopyright(ReadHeader(properties, u"copyright"));
    song.SetVerseOrder(translateVerseOrder(ReadHeader(properties, u"VerseOrder")));
    song.SetCCLI(ReadHeader(properties, u"ccliNo"));

    String authors;
    for (const xml::TXmlNode& author : properties.FindNode(u"authors").NodesByName(u"author")) {
        if (!authors.empty())
            authors += u", ";
        authors += HeaderValue(author.Value());
    }
    song.SetAuthor(authors);

    String books;
    for (const xml::TXmlNode& book : properties.FindNode(u"songbooks").NodesByName(u"songbook")) {
        if (!books.empty())
            books += u", ";
        books += book.AttributeByName(u"name");
        String entry = book.AttributeByName(u"entry");
        if (!rtl::Trim(entry).empty())
            books += u' ' + entry;
    }
    song.SetSongBook(books);
}

void readVerses(const xml::TXmlNode& lyrics, TSimpleSNG& song)
{
    rtl::TStringList& text = song.Text();
    for (const xml::TXmlNode& verse : lyrics.NodesByName(u"verse")) {
        if (text.Count() > 0)
            text.Add(u"---");
        text.Add(partHeading(verse.AttributeByName(u"name")));
        // A verse may hold several "lines" elements (one per slide or language block);
        // they follow one another like lines after a "br".
        String lines;
        bool first = true;
        for (const xml::TXmlNode& block : verse.NodesByName(u"lines")) {
            if (!first)
                lines += kLineBreak;
            appendLines(block, lines);
            first = false;
        }
        text.Add(std::move(lines));
    }
}

}

TXMLOpenLyricImport::TXMLOpenLyricImport() = default;

TXMLOpenLyricImport::~TXMLOpenLyricImport() = default;

void TXMLOpenLyricImport::LoadFromFile(const String& fileName)
{
    TSimpleSNG& song = NewSong(fileName);

    xml::TXmlDocument document;
    document.LoadFromFile(fileName);
    xml::TXmlNode root = document.Root();
    if (!root || !rtl::SameText(root.Name(), u"song"))
        throw openlp::EDreamBeamSongException(rtl::Format(u"%s is not a valid openlyric file", { fileName }));

    readProperties(root.FindNode(u"properties"), song);
    readVerses(root.FindNode(u"lyrics"), song);
    song.SetEditor(u"OpenLP XML Import");
    song.FormatText();
}

bool TXMLOpenLyricImport::IsValidFormat(const String& fileName)
{
    return FileHasXmlRoot(fileName, u"song");
}

}
