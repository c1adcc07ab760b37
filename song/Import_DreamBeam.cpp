#include "song/Import_DreamBeam.h"

#include "Units/DUtil.h"
#include "platform/rtl/Encoding.h"
#include "platform/xml/Xml.h"
#include "song/SongFileName.h"
#include "song/XmlSongFile.h"

namespace lyrimax {

using namespace dutil;

namespace {

// The "Text" of a "Text0"/"Text1"/"Text2" block, repaired where it arrived as UTF-8
// bytes: through the code page the file was decoded with, which is what turned each of
// those bytes into one character.
String blockText(const xml::TXmlNode& block, unsigned fileCodePage)
{
    return RepairMisdeclaredUtf8(block.ReadString(u"Text"), fileCodePage);
}

// A title or copyright spans one header line. DreamBeam writes Windows line ends; the
// XML parser reports them as LF (as XML requires), so each LF is such a line break and
// becomes "<br>", and a CR that a character reference kept does too.
String headerText(const xml::TXmlNode& block, unsigned fileCodePage)
{
    String text = HeaderValue(blockText(block, fileCodePage));
    text = rtl::StringReplace(text, u"\r\n", u"\n", rtl::rfReplaceAll);
    text = rtl::StringReplace(text, u"\r", u"\n", rtl::rfReplaceAll);
    return rtl::StringReplace(text, u"\n", u"<br>", rtl::rfReplaceAll);
}

// The song's name as its file name reads. Bytes of the name that are not UTF-8 come as
// the lone surrogates U+DC80..U+DCFF (rtl::FromSystemPath); such names were mostly made
// on Windows, so each of those bytes is read as its code page 1252 character.
String titleFromFileName(const String& fileName)
{
    String title = SongFileNameWithoutExt(fileName);
    for (size_t i = 0; i < title.size(); ++i)
        if (title[i] >= 0xDC80 && title[i] <= 0xDCFF && (i == 0 || !rtl::IsHighSurrogate(title[i - 1])))
            title[i] = rtl::Windows1252ToUnicode(static_cast<unsigned char>(title[i] - 0xDC00));
    return title;
}

bool isDreamBeamRoot(const xml::TXmlNode& root)
{
    return root && rtl::SameText(root.Name(), u"dreamsong");
}

}

String RepairMisdeclaredUtf8(StringView text, unsigned codePage)
{
    // Text decoded from UTF-8 or UTF-16 is what the file says; only an 8-bit page turns
    // UTF-8 bytes into characters one by one.
    if (codePage == 0 || codePage == rtl::CP_UTF8 || codePage == rtl::CP_UTF16LE || codePage == rtl::CP_UTF16BE)
        return String(text);
    bool anyNonAscii = false;
    for (Char c : text)
        anyNonAscii |= c >= 0x80;
    if (!anyNonAscii)
        return String(text);
    std::string bytes = rtl::UnicodeToCodePage(text, codePage);
    // One byte per character, none of them the "?" put for a character the page lacks:
    // the text is exactly these bytes.
    if (bytes.size() != text.size())
        return String(text);
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '?' && text[i] != u'?')
            return String(text);
    if (!rtl::IsValidUtf8(bytes))
        return String(text);
    bool multiByte = false;
    for (unsigned char b : bytes)
        multiByte |= b >= 0x80;
    return multiByte ? rtl::FromUtf8(bytes) : String(text);
}

TXMLDreamBeamSongImport::TXMLDreamBeamSongImport() = default;

TXMLDreamBeamSongImport::~TXMLDreamBeamSongImport() = default;

void TXMLDreamBeamSongImport::LoadFromFile(const String& fileName)
{
    TSimpleSNG& song = NewSong(fileName);

    xml::TXmlDocument document;
    document.LoadFromFile(fileName);
    xml::TXmlNode root = document.Root();
    if (!isDreamBeamRoot(root))
        throw EDreamBeamSongException(rtl::Format(u"%s is not a valid DreamBeam file", { fileName }));

    const xml::TXmlNode title = root.FindNode(u"Text0");
    const xml::TXmlNode lyrics = root.FindNode(u"Text1");
    const xml::TXmlNode copyright = root.FindNode(u"Text2");
    // DreamBeam 0.5 and later keep the song in "Title", "SongLyrics" and "Sequence":
    // read as the older layout it would become a song without lyrics.
    if (!title && !lyrics && !copyright && root.FindNode(u"SongLyrics"))
        throw EDreamBeamSongException(rtl::Format(u"%s uses a DreamBeam layout that is not supported", { fileName }));

    const unsigned fileCodePage = rtl::CodePageForEncodingName(rtl::ToUtf8(document.EncodingName()));
    song.SetBackgroundImage(ReadHeader(root, u"image"));
    song.SetTitle(titleFromFileName(fileName));
    if (rtl::SameText(ReadHeader(root, u"MultiLang"), u"true"))
        song.SetLangCount(2);
    if (title)
        song.SetTitle(headerText(title, fileCodePage));
    if (lyrics)
        song.Text().SetText(blockText(lyrics, fileCodePage));
    if (copyright)
        song.SetCopyright(headerText(copyright, fileCodePage));
    song.SetEditor(u"XML Import 1.0");
    song.FormatText();
}

bool TXMLDreamBeamSongImport::IsValidFormat(const String& fileName)
{
    return FileHasXmlRoot(fileName, u"dreamsong");
}

}
