#include "song/Import_DreamBeam.h"

#include "Units/DUtil.h"
#include "platform/rtl/Encoding.h"
#include "platform/xml/Xml.h"
#include "song/XmlSongFile.h"

namespace lyrimax {

namespace {

// The "Text" of a "Text0"/"Text1"/"Text2" block, repaired where it arrived as UTF-8 bytes.
String blockText(const xml::TXmlNode& block)
{
    return RepairMisdeclaredUtf8(block.ReadString(u"Text"), rtl::DefaultSystemCodePage());
}

// A title or copyright spans one header line. DreamBeam writes Windows line ends; the
// XML parser reports them as LF (as XML requires), so each LF is such a line break and
// becomes "<br>", and a CR that a character reference kept does too.
String headerText(const xml::TXmlNode& block)
{
    String text = blockText(block);
    text = rtl::StringReplace(text, u"\r\n", u"\n", rtl::rfReplaceAll);
    text = rtl::StringReplace(text, u"\r", u"\n", rtl::rfReplaceAll);
    return rtl::StringReplace(text, u"\n", u"<br>", rtl::rfReplaceAll);
}

bool isDreamBeamRoot(const xml::TXmlNode& root)
{
    return root && rtl::SameText(root.Name(), u"dreamsong");
}

}

String RepairMisdeclaredUtf8(StringView text, unsigned codePage)
{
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

    song.SetBackgroundImage(root.ReadString(u"image"));
    song.SetTitle(ExtractFileNameWithoutExt(fileName));
    if (rtl::SameText(root.ReadString(u"MultiLang"), u"true"))
        song.SetLangCount(2);
    if (xml::TXmlNode title = root.FindNode(u"Text0"))
        song.SetTitle(headerText(title));
    if (xml::TXmlNode lyrics = root.FindNode(u"Text1"))
        song.Text().SetText(blockText(lyrics));
    if (xml::TXmlNode copyright = root.FindNode(u"Text2"))
        song.SetCopyright(headerText(copyright));
    song.SetEditor(u"XML Import 1.0");
    song.FormatText();
}

bool TXMLDreamBeamSongImport::IsValidFormat(const String& fileName)
{
    return FileHasXmlRoot(fileName, u"dreamsong");
}

}
