#include "song/Import_FoilPresenter.h"

#include "Units/DUtil.h"
#include "platform/xml/Xml.h"
#include "song/XmlSongFile.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Windows.h"

#include <algorithm>
#include <limits>

namespace lyrimax {

using namespace dutil;

namespace {

// Lines wider than this many pixels of the lyrics font are broken.
constexpr int32_t kMaxLineWidth = 400;

constexpr StringView kBreakMarks = u"!,.:;?";

// More units than a line of the lyrics font's width holds.
constexpr size_t kFirstMeasuredUnits = 256;

} // namespace

// The lyrics font on a bitmap canvas: "Arial" at 15 points, 20 pixels at the fixed 96
// pixels per inch, measured through the canvas's device context.
class TLyricsCanvas {
public:
    TLyricsCanvas()
    {
        vlmac::TFont& font = vlmac::TCanvasCHelper::Font(FBitmap.Canvas());
        font.SetName(u"Arial");
        font.SetSize(15);
    }

    // How many leading UTF-16 units of the line fit the width: those whose rounded
    // running sum of advances stays within it (0 when the first alone is wider, all
    // when the whole line fits).
    int32_t FitCount(StringView line)
    {
        // The handle, with the canvas's font selected, before every measurement.
        const vlmac::HDC dc = vlmac::TCanvasCHelper::Handle(FBitmap.Canvas());
        // Advances add up unit by unit and are never negative, so the fit of a start of
        // the line is the fit of the whole line unless all of that start fits. Measuring
        // a start twice as long each time keeps a long line from being measured to its
        // end for every piece broken off it.
        size_t length = std::min<size_t>(line.size(), kFirstMeasuredUnits);
        while (true) {
            const auto count = int(std::min<size_t>(length, std::numeric_limits<int>::max()));
            int fit = 0;
            vlmac::SIZE size {};
            vlmac::GetTextExtentExPointW(dc, line.data(), count, kMaxLineWidth, &fit, nullptr, &size);
            if (size_t(fit) < length || length == line.size())
                return fit;
            length = std::min(line.size(), length * 2);
        }
    }

private:
    vlmac::TBitmap FBitmap;
};

namespace {

// Title and copyright: a header value stays on one line.
String LineBreaksToBr(StringView text)
{
    const String withoutCR = rtl::StringReplace(text, u"\r", u"", rtl::rfReplaceAll);
    return rtl::StringReplace(withoutCR, u"\n", u"<br>", rtl::rfReplaceAll);
}

// FoilPresenter writes keys in German: "f-Moll", "Fis", "d". The mode word stays in the
// text for the key rules, which read "moll" wherever it stands: cut down to "m" it would
// follow the accidental ("cism"), where the rules no longer see it, and "cis-moll" would
// come out as C# instead of C#m.
String KeyText(StringView tonart)
{
    String key(tonart);
    if (key.size() >= 2 && key[0] >= u'a' && key[0] <= u'z')
        key[0] = Char(key[0] - u'a' + u'A');
    return key;
}

String PartName(String key)
{
    if (MatchText(key, { u"Ref", u"R", u"C", u"Ref." }))
        key = u"Refrain";
    else if (IsInteger(key))
        key = u"Vers " + key;
    String part = VerseTagToPartName(key);
    return part.empty() ? key : part;
}

bool isHighSurrogate(Char c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(Char c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A break between the two halves of a surrogate pair would leave each line half a
// character: it moves back before the pair, or past it when the pair begins the line.
size_t KeepSurrogatePair(StringView line, size_t position)
{
    if (position == 0 || position >= line.size() || !isHighSurrogate(line[position - 1]) || !isLowSurrogate(line[position]))
        return position;
    return position > 1 ? position - 1 : position + 1;
}

// 1-based position after which the line breaks: after the last blank within the fitting
// part or right after it, but after an earlier punctuation mark ending a word that is
// not the first; inside the word when there is no blank; never less than one character,
// and never inside a surrogate pair.
size_t BreakPosition(StringView line, TLyricsCanvas& measure)
{
    const auto fit = size_t(measure.FitCount(line));
    if (fit == line.size())
        return fit;
    size_t blank = 0;
    for (size_t p = fit + 1; p >= 2; --p) {
        if (line[p - 1] == u' ') {
            blank = p;
            break;
        }
    }
    for (size_t p = blank; p >= 2; --p) {
        if (kBreakMarks.find(line[p - 1]) != StringView::npos && line.substr(0, p).find(u' ') != StringView::npos)
            return p;
    }
    if (blank != 0)
        return blank;
    return KeepSurrogatePair(line, fit > 0 ? fit : 1);
}

String SongBookOf(const xml::TXmlNode& entry)
{
    const String name = rtl::Trim(entry.ReadString(u"name"));
    const String number = rtl::Trim(entry.ReadString(u"nummer"));
    return !name.empty() && !number.empty() ? name + u" / " + number : name;
}

} // namespace

TFoilPresenterImport::TFoilPresenterImport()
    : FMarkers(std::make_unique<rtl::TStringList>())
{
}

TFoilPresenterImport::~TFoilPresenterImport() = default;

void TFoilPresenterImport::LoadFromFile(const String& fileName)
{
    TSimpleSNG& song = NewSong(fileName);
    FMarkers->Clear();

    xml::TXmlDocument document;
    document.LoadFromFile(fileName);
    const xml::TXmlNode root = document.Root();
    if (!root || !rtl::SameText(root.Name(), u"foilpresenterfolie"))
        throw EFoilPresenterImport(rtl::Format(u"%s is not a valid FoilPresenter file", { fileName }));

    song.SetTitle(LineBreaksToBr(ReadHeader(root.FindNode(u"titel"), u"titelstring")));
    song.SetCopyright(LineBreaksToBr(ReadHeader(root.FindNode(u"copyright"), u"text")));
    song.SetCCLI(ReadHeader(root, u"ccliid"));
    song.SetKey(KeyText(ReadHeader(root, u"tonart")));

    for (const xml::TXmlNode& strophe : root.FindNode(u"strophen").NodesByName(u"strophe"))
        ReadStrophe(strophe);

    String order;
    for (const xml::TXmlNode& child : root.FindNode(u"reihenfolge").Children()) {
        if (!rtl::SameText(child.Name(), u"strophennummer"))
            continue;
        if (!order.empty())
            order += u',';
        const String number = HeaderValue(child.Value());
        // Anything but an integer literal stands for the first strophe, which a song
        // without strophes lacks too.
        int32_t index = 0;
        if (IsInteger(number) && !rtl::TryStrToInt(number, index))
            index = -1;
        // A number that names no strophe (or no 32-bit number at all) is a damaged file:
        // say which, instead of a bare list-index or conversion error.
        if (index < 0 || index >= FMarkers->Count())
            throw EFoilPresenterImport(rtl::Format(u"%s is not a valid FoilPresenter file: the verse order names strophe %s, which does not exist",
                                                   { fileName, number }));
        order += FMarkers->Get(index);
    }
    song.SetVerseOrder(order);

    song.SetSongBook(SongBookOf(root.FindNode(u"buch").FindNode(u"bucheintrag")));

    String categories;
    const xml::TXmlNode kategorien = root.FindNode(u"kategorien");
    for (int i = 0; i < kategorien.NodeCount(); ++i) {
        const xml::TXmlNode child = kategorien.Nodes(i);
        if (!rtl::SameText(child.Name(), u"name"))
            continue;
        // The separator goes by the child's index, not by the names before it.
        if (i != 0)
            categories += u", ";
        categories += HeaderValue(child.Value());
    }
    song.SetCategories(categories);

    song.SetEditor(u"FoilPresenter Import 1.0");
}

void TFoilPresenterImport::ReadStrophe(const xml::TXmlNode& strophe)
{
    rtl::TStringList& text = FSNG->Text();
    if (text.Count() > 0)
        text.Add(u"---");

    const xml::TXmlNode key = strophe.FindNode(u"key");
    const String part = PartName(key ? HeaderValue(key.Value()) : String(u"unbekannt"));
    // A strophe without a part name keeps an empty heading line.
    text.Add(part.empty() ? part : TSimpleSNG::PartHeadingLine(part));
    FMarkers->Add(part);

    AddLinesBrokenToWidth(rtl::StringReplace(strophe.ReadString(u"text"), u"\r", u"", rtl::rfReplaceAll));
}

void TFoilPresenterImport::AddLinesBrokenToWidth(StringView lyrics)
{
    if (!FMeasure)
        FMeasure = std::make_unique<TLyricsCanvas>();
    TLyricsCanvas& measure = *FMeasure;
    rtl::TStringList& text = FSNG->Text();
    size_t start = 0;
    while (start <= lyrics.size()) {
        const size_t end = std::min(lyrics.find(u'\n', start), lyrics.size());
        StringView line = lyrics.substr(start, end - start);
        while (!line.empty()) {
            const size_t n = BreakPosition(line, measure);
            text.Add(rtl::Trim(line.substr(0, n)));
            line.remove_prefix(n);
        }
        start = end + 1;
    }
}

}
