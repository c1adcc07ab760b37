#include "song/ImportPowerPraisePPL.h"

#include "Units/DUtil.h"
#include "Units/KWFileUtils.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SameTextIndex.h"
#include "platform/xml/Xml.h"
#include "song/ImportBaseClass.h"
#include "song/XmlSongFile.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace lyrimax {

using namespace dutil;

namespace {

constexpr StringView kXmlEditor = u"Veslora PowerPraise Import 1.0";
constexpr StringView kIniEditor = u"Veslora PowerPraise Import 1.33";
constexpr StringView kPartSeparator = u"---";
constexpr StringView kSlideSeparator = u"--";
constexpr StringView kFreePartPrefix = u"$$M=";
// In the ini layout a line "@" divides a part's original lines from its translation.
constexpr StringView kTranslationMarker = u"@";

// Adds one part to the song text, "---" before it unless it is the first.
void appendPart(TSimpleSNG& song, const rtl::TStringList& part)
{
    if (song.Text().Count() > 0)
        song.Text().Add(String(kPartSeparator));
    song.Text().AddStrings(part);
}

// Whether the file is meant as XML: its first character other than blanks and control
// characters, after any byte-order mark, is "<". Only such files get the XML reader, so a
// damaged XML file fails instead of passing as an almost empty ini-layout song. Read as
// the text loader reads the file: UTF-16 after its byte-order marks, otherwise bytes
// (UTF-8 and code page 1252 agree on every character up to "<").
bool looksLikeXml(std::string_view bytes)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    size_t unit = 1;
    bool bigEndian = false;
    size_t i = 0;
    if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
        unit = 2, i = 2;
    } else if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
        unit = 2, i = 2, bigEndian = true;
    } else if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
        i = 3;
    }
    for (; i + unit <= bytes.size(); i += unit) {
        unsigned c = unit == 1 ? byte(i) : bigEndian ? (byte(i) << 8 | byte(i + 1)) : (byte(i + 1) << 8 | byte(i));
        if (c > 0x20)
            return c == u'<';
    }
    return false;
}

// ---- XML layout -----------------------------------------------------------------------

std::vector<String> valuesOf(const std::vector<xml::TXmlNode>& nodes)
{
    std::vector<String> values;
    values.reserve(nodes.size());
    for (const xml::TXmlNode& node : nodes)
        values.push_back(node.Value());
    return values;
}

// Lines of the original and of the translation alternate; the longer list goes on alone.
void addInterleaved(rtl::TStringList& part, const std::vector<String>& originals, const std::vector<String>& translations)
{
    for (size_t j = 0; j < std::max(originals.size(), translations.size()); ++j) {
        if (j < originals.size())
            part.Add(originals[j]);
        if (j < translations.size())
            part.Add(translations[j]);
    }
}

void readXmlPart(TSimpleSNG& song, const xml::TXmlNode& partNode)
{
    rtl::TStringList part;
    String caption = partNode.AttributeByName(u"caption");
    for (const xml::TXmlNode& slide : partNode.NodesByName(u"slide")) {
        if (part.Count() > 0)
            part.Add(String(kSlideSeparator));
        std::vector<String> translations = valuesOf(slide.NodesByName(u"translation"));
        addInterleaved(part, valuesOf(slide.NodesByName(u"line")), translations);
        if (!translations.empty())
            song.SetLangCount(2);
    }
    if (!caption.empty())
        part.Insert(0, TSimpleSNG::PartHeadingLine(caption));
    appendPart(song, part);
}

String readVerseOrder(const xml::TXmlNode& order)
{
    // The comma depends on the child's index, not on how many items came before.
    String result;
    for (int i = 0; i < order.NodeCount(); ++i) {
        xml::TXmlNode child = order.Nodes(i);
        if (!rtl::SameText(child.Name(), u"item"))
            continue;
        if (i != 0)
            result += u',';
        result += HeaderValue(child.Value());
    }
    return result;
}

// The "line" children of a text block joined with "<br>", the song file's line break.
String joinLines(const xml::TXmlNode& text)
{
    String result;
    for (const xml::TXmlNode& line : text.NodesByName(u"line")) {
        if (!result.empty())
            result += u"<br>";
        result += HeaderValue(line.Value());
    }
    return result;
}

// A background given as a number is a colour 0x??BBGGRR; the song file names it
// "color://$" followed by 0x00RRGGBB in eight hexadecimal digits. A number too long for
// 64 bits is no colour anyone chose: it stays the text it is, as a file name does.
String backgroundValue(const String& file)
{
    int64_t number = 0;
    if (!IsInteger(file) || !rtl::TryStrToInt64(file, number))
        return file;
    const auto value = static_cast<uint32_t>(number);
    const uint32_t rgb = (value & 0xFF00) | ((value & 0xFF0000) >> 16) | ((value & 0xFF) << 16);
    return u"color://$" + rtl::IntToHex(rgb, 8);
}

// ---- ini layout -----------------------------------------------------------------------

// The part's lines with the translation after "@" woven in. A line without partner keeps
// its language visible through "##1 " or "##2 ".
void weaveTranslation(rtl::TStringList& part)
{
    std::vector<String> originals, translations;
    bool inTranslation = false;
    for (int i = 0; i < part.Count(); ++i) {
        if (!inTranslation && part[i] == kTranslationMarker)
            inTranslation = true;
        else
            (inTranslation ? translations : originals).push_back(part[i]);
    }
    part.Clear();
    for (size_t j = 0; j < std::max(originals.size(), translations.size()); ++j) {
        const bool hasOriginal = j < originals.size();
        const bool hasTranslation = j < translations.size();
        if (hasOriginal && hasTranslation) {
            part.Add(originals[j]);
            part.Add(translations[j]);
        } else if (hasOriginal) {
            part.Add(u"##1 " + originals[j]);
        } else {
            part.Add(u"##2 " + translations[j]);
        }
    }
}

// The captions "Parts" gives to section numbers ("caption=number"), by number; the last
// line naming a number wins. A line without "=" names the empty number.
std::unordered_map<String, String> captionsByNumber(const rtl::TStringList& partsMap)
{
    std::unordered_map<String, String> captions;
    for (int i = 0; i < partsMap.Count(); ++i) {
        const String& line = partsMap[i];
        const size_t eq = line.find(u'=');
        const String value = eq == String::npos ? String() : line.substr(eq + 1);
        captions[value] = line.substr(0, eq);
    }
    return captions;
}

String captionFor(const std::unordered_map<String, String>& captions, const String& sectionName)
{
    const auto found = captions.find(sectionName);
    return found == captions.end() ? String() : found->second;
}

}

// ---- TIniFilePPL ----------------------------------------------------------------------

// The file's lines grouped by section name, names compared as SameText does.
struct TIniFilePPL::TSectionLines {
    std::vector<std::vector<String>> groups; // the lines of each name, in file order
    rtl::TSameTextIndex names;               // the group of each name

    size_t GroupFor(StringView name)
    {
        const size_t group = names.Add(name, groups.size());
        if (group == groups.size())
            groups.emplace_back();
        return group;
    }
};

TIniFilePPL::TIniFilePPL(const String& fileName)
    : TIniFile(fileName, vlmac::kTextFileCodePage)
{
}

TIniFilePPL::~TIniFilePPL() = default;

void TIniFilePPL::ReadEntireSection(StringView section, rtl::TStringList& lines)
{
    if (!FSectionLines) {
        auto sections = std::make_unique<TSectionLines>();
        rtl::TStringList fileLines;
        vlmac::LoadStringsDetectEncoding(fileLines, FileName());
        size_t current = sections->GroupFor(u"");
        for (int i = 0; i < fileLines.Count(); ++i) {
            String line = rtl::Trim(fileLines[i]);
            if (line.size() >= 2 && line.front() == u'[' && line.back() == u']')
                current = sections->GroupFor(rtl::Trim(StringView(line).substr(1, line.size() - 2)));
            else
                sections->groups[current].push_back(std::move(line));
        }
        FSectionLines = std::move(sections);
    }
    const size_t group = FSectionLines->names.Find(section);
    if (group != rtl::TSameTextIndex::npos)
        for (const String& line : FSectionLines->groups[group])
            lines.Add(line);
    lines.SetText(rtl::Trim(lines.Text()));
}

// ---- TImportPowerPraisePPL ------------------------------------------------------------

TImportPowerPraisePPL::~TImportPowerPraisePPL() = default;

TSimpleSNG& TImportPowerPraisePPL::NewSong(StringView editor)
{
    // Not cleared: the new song's "#LangCount=1" stays the first header line.
    FSng.reset();
    FSng = std::make_unique<TSimpleSNG>();
    FSng->SetEditor(editor);
    return *FSng;
}

void TImportPowerPraisePPL::LoadFromFile(const String& fileName)
{
    LoadFromBytes(rtl::ReadFileBytes(fileName), fileName);
}

void TImportPowerPraisePPL::LoadFromBytes(std::string_view bytes, const String& fileName)
{
    TSimpleSNG& song = NewSong(kXmlEditor);
    xml::TXmlDocument document;
    document.LoadFromBytes(bytes, fileName);
    const xml::TXmlNode root = document.Root();
    if (!rtl::SameText(root.Name(), u"ppl"))
        throw EPPLException(fileName + u": XML Root <> ppl");

    const xml::TXmlNode general = root.FindNode(u"general");
    song.SetTitle(ReadHeader(general, u"title"));
    song.SetCategories(ReadHeader(general, u"category"));
    for (const xml::TXmlNode& part : root.FindNode(u"songtext").NodesByName(u"part"))
        readXmlPart(song, part);
    song.SetVerseOrder(readVerseOrder(root.FindNode(u"order")));

    const xml::TXmlNode information = root.FindNode(u"information");
    song.SetAddCopyrightInfo(joinLines(information.FindNode(u"copyright").FindNode(u"text")));
    song.SetSongBook(joinLines(information.FindNode(u"source").FindNode(u"text")));
    song.SetBackgroundImage(backgroundValue(ReadHeader(root.FindNode(u"formatting").FindNode(u"background"), u"file")));
}

void TImportPowerPraisePPL::LoadFromFileINI(const String& fileName)
{
    TSimpleSNG& song = NewSong(kIniEditor);
    TIniFilePPL ini(fileName);

    song.SetTitle(ini.ReadString(u"Main", u"Title", u""));
    String category = ini.ReadString(u"Main", u"Category", u"");
    song.SetCategories(rtl::SameText(category, u"Keine Kategorie") ? String() : category);
    song.SetCopyright(ini.ReadString(u"Information", u"Copyright", u""));
    song.SetSongBook(ini.ReadString(u"Information", u"Source", u""));
    String background = ini.ReadString(u"Format", u"Background", u"");
    song.SetBackgroundImage(rtl::SameText(background, u"none") ? String() : background);

    rtl::TStringList sections;
    ini.ReadSections(sections);
    // Every song of the old layout has sections ("[Main]", "[1]", ...). Text without any
    // is some other file, which would otherwise become an empty song and replace a good one.
    if (sections.Count() == 0)
        throw EPPLException(rtl::Format(u"%s is not a valid PowerPraise file", { fileName }));
    rtl::TStringList partsMap;
    ini.ReadEntireSection(u"Parts", partsMap);
    const std::unordered_map<String, String> captions = captionsByNumber(partsMap);
    for (int i = 0; i < sections.Count(); ++i) {
        const String& name = sections[i];
        if (!IsInteger(name))
            continue;
        rtl::TStringList part;
        ini.ReadEntireSection(name, part);
        if (part.IndexOf(kTranslationMarker) >= 0) {
            song.SetLangCount(2);
            weaveTranslation(part);
        }
        String heading = TSimpleSNG::PartHeadingLine(captionFor(captions, name));
        if (heading != kFreePartPrefix)
            part.Insert(0, heading);
        appendPart(song, part);
    }

    rtl::TStringList order;
    ini.ReadEntireSection(u"Order", order);
    String verseOrder;
    for (int i = 0; i < order.Count(); ++i) {
        if (!verseOrder.empty())
            verseOrder += u',';
        verseOrder += order[i];
    }
    song.SetVerseOrder(verseOrder);
}

void TImportPowerPraisePPL::SaveToFileSNG(const String& fileName)
{
    rtl::Assert(FSng != nullptr, u"No song loaded");
    FSng->SaveToFile(fileName);
}

namespace {

// The reader base's steps around reading (read first, create the folder, name and write
// the song file), run for the PowerPraise reader, which is not one of its descendants.
class TPowerPraiseFileSteps final : public TImportBase {
public:
    explicit TPowerPraiseFileSteps(TImportPowerPraisePPL& reader) : FReader(reader) { }

    void LoadFromFile(const String& fileName) override
    {
        std::string bytes = rtl::ReadFileBytes(fileName);
        if (looksLikeXml(bytes))
            FReader.LoadFromBytes(bytes, fileName);
        else
            FReader.LoadFromFileINI(fileName);
    }
    void SaveToFileSNG(const String& fileName) override { FReader.SaveToFileSNG(fileName); }

private:
    TImportPowerPraisePPL& FReader;
};

}

TImportPowerPraisePPL::TImportPowerPraisePPL() : FFileSteps(std::make_unique<TPowerPraiseFileSteps>(*this)) { }

void TImportPowerPraisePPL::ProcessFile(const String& fileName)
{
    FFileSteps->ProcessFile(fileName);
}

const String& TImportPowerPraisePPL::GetOutputDir() const
{
    return FFileSteps->GetOutputDir();
}

void TImportPowerPraisePPL::SetOutputDir(String value)
{
    FFileSteps->SetOutputDir(std::move(value));
}

}
