#include "song/Import_OpenLP.h"

#include "Units/DUtil.h"
#include "platform/xml/Xml.h"
#include "song/XmlSongFile.h"

namespace lyrimax {

namespace {

constexpr StringView kLineBreak = u"\r\n";

// A verse tag as a heading line: a part word when the tag names one, otherwise a free
// part name ("$$M=" + whatever the tag gave, possibly nothing).
String partHeading(StringView tag)
{
    return TSimpleSNG::PartHeadingLine(VerseTagToPartName(tag));
}

// "verseOrder" lists verse tags separated by blanks.
String translateVerseOrder(String order)
{
    while (order.find(u"  ") != String::npos)
        order = rtl::StringReplace(order, u"  ", u" ", rtl::rfReplaceAll);
    TRecStringDynArray tags = SplitString(order, u' ');
    String result;
    for (int i = 0; i < tags.Count; ++i) {
        if (i > 0)
            result += u',';
        result += partHeading(tags.Items[i]);
    }
    return result;
}

bool hasLineBreak(StringView text)
{
    return text.find_first_of(u"\r\n") != StringView::npos;
}

bool isInlineElement(const xml::TXmlNode& node)
{
    return node.IsElement() && !rtl::SameText(node.Name(), u"br");
}

// The lyric text below a "lines" element: text as it stands, "br" as a line break, and
// the text inside inline elements (the chord and formatting elements of newer OpenLyrics
// versions wrap syllables). Comment elements carry notes, not lyrics.
// White space alone is a word boundary between two inline elements (one blank when it
// spans lines, as the file's indentation); anywhere else, white space spanning lines is
// indentation and goes, as it does everywhere else in the document.
void appendLines(const xml::TXmlNode& node, String& text)
{
    std::vector<xml::TXmlNode> content = node.MixedContent();
    for (size_t i = 0; i < content.size(); ++i) {
        const xml::TXmlNode& child = content[i];
        if (child.IsText()) {
            String piece = child.Value();
            if (!rtl::Trim(piece).empty() || !hasLineBreak(piece))
                text += piece;
            else if (i > 0 && i + 1 < content.size() && isInlineElement(content[i - 1]) && isInlineElement(content[i + 1]))
                text += u' ';
        } else if (rtl::SameText(child.Name(), u"br")) {
            text += kLineBreak;
        } else if (!rtl::SameText(child.Name(), u"comment")) {
            appendLines(child, text);
        }
    }
}

void readProperties(const xml::TXmlNode& properties, TSimpleSNG& song)
{
    xml::TXmlNode titles = properties.FindNode(u"titles");
    if (titles.NodeCount() > 0)
        song.SetTitle(titles.Nodes(0).Value());
    if (titles.NodeCount() > 1)
        song.SetOTitle(titles.Nodes(1).Value());
    song.SetCopyright(properties.ReadString(u"copyright"));
    song.SetVerseOrder(translateVerseOrder(properties.ReadString(u"VerseOrder")));
    song.SetCCLI(properties.ReadString(u"ccliNo"));

    String authors;
    for (const xml::TXmlNode& author : properties.FindNode(u"authors").NodesByName(u"author")) {
        if (!authors.empty())
            authors += u", ";
        authors += author.Value();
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
