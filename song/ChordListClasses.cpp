#include "song/ChordListClasses.h"

#include "Units/DUtil.h"
#include "platform/rtl/Encoding.h"
#include "platform/xml/Xml.h"

#include <algorithm>
#include <charconv>

namespace lyrimax {

using namespace dutil;

TChordItem& TChordList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw rtl::EListError(rtl::Format(u"List index out of bounds (%d)", { index }));
    return FItems[static_cast<size_t>(index)];
}

int TChordList::Add(std::unique_ptr<TChordItem> item)
{
    FItems.push_back(std::move(*item));
    return Count() - 1;
}

int TChordList::Add(int32_t aChar, int32_t aLine, bool halfStep, StringView chord)
{
    // A chord of blanks only (up to U+0020, as Trim has it) is no chord.
    if (std::all_of(chord.begin(), chord.end(), [](Char c) { return c <= u' '; }))
        return -1;
    FItems.emplace_back(aChar, aLine, halfStep, String(chord));
    return Count() - 1;
}

void TChordList::Delete(int32_t aChar, int32_t aLine)
{
    std::erase_if(FItems, [&](const TChordItem& item) { return item.Char == aChar && item.Line == aLine; });
}

void TChordList::DeleteLine(int32_t aLine)
{
    std::erase_if(FItems, [&](const TChordItem& item) { return item.Line == aLine; });
    for (TChordItem& item : FItems)
        if (item.Line > aLine)
            --item.Line;
}

void TChordList::InsertLine(int32_t aLine)
{
    for (TChordItem& item : FItems)
        if (item.Line >= aLine)
            ++item.Line;
}

TChordItem& TChordList::Last() const
{
    return Items(Count() - 1);
}

namespace {

// A number as a sort key: at least five digits, and "@" for the minus sign, which a
// locale-aware comparison may ignore (word sort) but never "@".
String sortNumber(int32_t n)
{
    String digits = rtl::IntToStr(n < 0 ? -int64_t(n) : int64_t(n));
    if (digits.size() < 5)
        digits.insert(0, 5 - digits.size(), u'0');
    return n < 0 ? u"@" + digits : digits;
}

String sortKey(const TChordItem& item)
{
    return sortNumber(item.Line) + sortNumber(item.Char) + (item.HalfStep ? u"True" : u"False");
}

// The records of a chord block are text in the system's 8-bit code page.
String decodeBlockText(StringView mime)
{
    return rtl::CodePageToUnicode(xml::DecodeBase64(mime), rtl::DefaultSystemCodePage());
}

// The part before the first `delimiter`, removed with it; without one the part is ""
// and nothing is removed, as the packed layout's reader has always done.
String takeBefore(String& text, Char delimiter)
{
    size_t p = text.find(delimiter);
    if (p == String::npos)
        return String();
    String part = text.substr(0, p);
    text.erase(0, p + 1);
    return part;
}

}

void TChordList::Sort()
{
    std::vector<std::pair<String, TChordItem>> keyed;
    keyed.reserve(FItems.size());
    for (TChordItem& item : FItems)
        keyed.emplace_back(sortKey(item), std::move(item));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return rtl::CompareStr(a.first, b.first) < 0; });
    FItems.clear();
    for (auto& [key, item] : keyed)
        FItems.push_back(std::move(item));
}

namespace {

// The records of a chord block in the system's 8-bit code page. Numbers and ASCII chords
// are the same bytes in every page and go in as they are; only another chord goes
// through the page, character by character as the whole block would.
std::string blockBytes(const std::vector<TChordItem>& items)
{
    // Sized for the longest records up front and written in place, cut to length at the
    // end; a chord outside ASCII makes room for its bytes as it comes.
    constexpr size_t kNumberRoom = 11; // "-2147483648"
    size_t room = 0;
    for (const TChordItem& item : items)
        room += 2 * kNumberRoom + 5 + item.Chord.size();
    std::string bytes(room, '\0');
    size_t at = 0;
    auto addNumber = [&bytes, &at](int32_t n) {
        char* to = bytes.data() + at;
        at = size_t(std::to_chars(to, to + kNumberRoom, n).ptr - bytes.data());
    };
    for (const TChordItem& item : items) {
        addNumber(item.Char);
        if (item.HalfStep) {
            bytes[at++] = '.';
            bytes[at++] = '5';
        }
        bytes[at++] = ',';
        addNumber(item.Line);
        bytes[at++] = ',';
        const String& chord = item.Chord;
        if (std::all_of(chord.begin(), chord.end(), [](Char c) { return c < 0x80; })) {
            for (Char c : chord)
                bytes[at++] = char(c);
        } else {
            const std::string encoded = rtl::UnicodeToCodePage(chord, rtl::DefaultSystemCodePage());
            if (encoded.size() > chord.size())
                bytes.resize(bytes.size() + encoded.size() - chord.size());
            encoded.copy(bytes.data() + at, encoded.size());
            at += encoded.size();
        }
        bytes[at++] = '\r';
    }
    bytes.resize(at);
    return bytes;
}

}

String TChordList::SaveToMime() const
{
    if (FItems.empty())
        return String();
    return xml::EncodeBase64(blockBytes(FItems));
}

void TChordList::AppendMime(std::string& out) const
{
    if (!FItems.empty())
        xml::AppendBase64(out, blockBytes(FItems));
}

void TChordList::LoadFromMime(StringView mime)
{
    Clear();
    String text = decodeBlockText(mime);
    if (text.find(u'&') != String::npos && text.find(u'%') != String::npos)
        LoadFromMimeOld(mime);
    else
        LoadFromMimeNew(mime);
    Sort();
}

void TChordList::LoadFromMimeOld(StringView mime)
{
    Clear();
    String text = decodeBlockText(mime);
    while (text.find(u'&') != String::npos) {
        int32_t packed = StrToInt32Ex(takeBefore(text, u'%'));
        String chord = takeBefore(text, u'&');
        // Bits 0-9: column + 1, bits 10-19: line, bit 21: half step.
        Add(std::make_unique<TChordItem>((packed & 1023) - 1, (packed >> 10) & 1023, (packed >> 21) == 1, chord));
    }
}

void TChordList::LoadFromMimeNew(StringView mime)
{
    Clear();
    String text = decodeBlockText(mime);
    while (!text.empty()) {
        text = rtl::Trim(text);
        if (text.empty())
            break; // trailing blanks or breaks are no record

        String column = FetchToken(text, u',');
        text = rtl::TrimLeft(text);
        String whole = FetchToken(column, u'.');
        int32_t aChar = StrToInt32Ex(whole);
        bool halfStep = column == u"5";
        int32_t aLine = StrToInt32Ex(FetchToken(text, u','));
        text = rtl::TrimLeft(text);
        String chord = FetchToken(text, u'\r');
        Add(std::make_unique<TChordItem>(aChar, aLine, halfStep, chord));
    }
}

}
