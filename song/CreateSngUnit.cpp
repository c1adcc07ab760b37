// TSimpleSNG: tags, properties and the song file.
#include "song/CreateSngUnit.h"

#include "Units/DUtil.h"
#include "platform/rtl/Files.h"

#include <random>

namespace lyrimax {

using namespace dutil;

namespace {

// Header keys whose property name says something else.
constexpr const char16_t* kTitleKey = u"#Title";
constexpr const char16_t* kOldTitleKey = u"#Titel";
constexpr const char16_t* kLangCountKey = u"#LangCount";

// A header line ends at its LF, so a break inside a value would split it.
String withoutLineBreaks(StringView value)
{
    String out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == u'\r' || value[i] == u'\n') {
            if (value[i] == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n')
                ++i;
            out += u"<br>";
        } else {
            out.push_back(value[i]);
        }
    }
    return out;
}

// The characters a file name made from a title may keep.
bool isFileNameChar(Char c)
{
    switch (c) {
    case u' ':
    case u'\u00C4': // Ä
    case u'\u00D6': // Ö
    case u'\u00DC': // Ü
    case u'\u00DF': // ß
    case u'\u00E4': // ä
    case u'\u00F6': // ö
    case u'\u00FC': // ü
        return true;
    }
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// A number from 0 to 999998 for names of untitled songs.
int untitledNumber()
{
    static std::mt19937 random { std::random_device {}() };
    return std::uniform_int_distribution<int>(0, 999998)(random);
}

}

TSimpleSNG::TSimpleSNG()
    : FTags(std::make_unique<rtl::TStringList>())
    , FText(std::make_unique<rtl::TStringList>())
    , FChords(std::make_unique<TChordList>())
{
    SetLangCount(1);
}

TSimpleSNG::~TSimpleSNG()
{
    FChords.reset();
    FTags.reset();
    FText.reset();
}

void TSimpleSNG::Clear()
{
    FText->Clear();
    FTags->Clear();
    FChords->Clear();
}

// ---- Tags -------------------------------------------------------------------------------

String TSimpleSNG::GetTag(StringView key) const
{
    return FTags->Values(key);
}

void TSimpleSNG::SetTag(StringView key, StringView value)
{
    // Most values are one line and go in as they are.
    if (value.find_first_of(u"\r\n") == StringView::npos)
        FTags->SetValue(key, value);
    else
        FTags->SetValue(key, withoutLineBreaks(value));
}

String TSimpleSNG::GetTitle()
{
    String title = GetTag(kTitleKey);
    if (title.empty()) {
        // Old songs spell the key in German; reading the title renames the line.
        title = GetTag(kOldTitleKey);
        SetTag(kOldTitleKey, u"");
        SetTag(kTitleKey, title);
    }
    return title;
}

void TSimpleSNG::SetTitle(StringView value) { SetTag(kTitleKey, value); }

int TSimpleSNG::GetLangCount() const
{
    String value = GetTag(kLangCountKey);
    return IsInteger(value) ? StrToInt32Ex(value) : 1;
}

void TSimpleSNG::SetLangCount(int value) { SetTag(kLangCountKey, rtl::IntToStr(value)); }

String TSimpleSNG::GetKey() const { return GetTag(u"#Key"); }
void TSimpleSNG::SetKey(StringView value) { SetTag(u"#Key", NormaliseKey(value)); }

// The other properties read and write their key unchanged.
#define SNG_TEXT_PROPERTY(Name, Key)                                             \
    String TSimpleSNG::Get##Name() const { return GetTag(Key); }                \
    void TSimpleSNG::Set##Name(StringView value) { SetTag(Key, value); }

SNG_TEXT_PROPERTY(Editor, u"#Editor")
SNG_TEXT_PROPERTY(OTitle, u"#OTitle")
SNG_TEXT_PROPERTY(Author, u"#Author")
SNG_TEXT_PROPERTY(Musik, u"#Melody")
SNG_TEXT_PROPERTY(Translation, u"#Translation")
SNG_TEXT_PROPERTY(Rights, u"#Rights")
SNG_TEXT_PROPERTY(Copyright, u"#(c)")
SNG_TEXT_PROPERTY(NatCopyRight, u"#NatCopyright")
SNG_TEXT_PROPERTY(Keywords, u"#Keywords")
SNG_TEXT_PROPERTY(Bible, u"#Bible")
SNG_TEXT_PROPERTY(SongBook, u"#SongBook")
SNG_TEXT_PROPERTY(CCLI, u"#CCLI")
SNG_TEXT_PROPERTY(QuickFind, u"#QuickFind")
SNG_TEXT_PROPERTY(ID, u"#ID")
SNG_TEXT_PROPERTY(ChurchSongID, u"#ChurchSongID")
SNG_TEXT_PROPERTY(VerseOrder, u"#VerseOrder")
SNG_TEXT_PROPERTY(Categories, u"#Categories")
SNG_TEXT_PROPERTY(AddCopyrightInfo, u"#AddCopyrightInfo")
SNG_TEXT_PROPERTY(BackgroundImage, u"#BackgroundImage")

#undef SNG_TEXT_PROPERTY

// ---- Song file --------------------------------------------------------------------------

std::string TSimpleSNG::SongFileBytes() const
{
    std::string bytes;
    SongFileBytes(bytes);
    return bytes;
}

void TSimpleSNG::SongFileBytes(std::string& bytes) const
{
    // Each line goes straight into the bytes, without a joined copy of the song first.
    size_t units = 0;
    for (int i = 0; i < FTags->Count(); ++i)
        units += (*FTags)[i].size() + 1;
    for (int i = 0; i < FText->Count(); ++i)
        units += (*FText)[i].size() + 1;
    // Room for the most a unit can take (three bytes), so that no line moves the bytes;
    // the chord block takes about 22 digits a chord.
    bytes.clear();
    bytes.reserve(3 + 3 * units + 24 * size_t(FChords->Count()) + 16);
    bytes = "\xEF\xBB\xBF";
    auto addLine = [&bytes](StringView line) {
        rtl::AppendUtf8(bytes, line);
        bytes.push_back('\n');
    };
    for (int i = 0; i < FTags->Count(); ++i)
        addLine((*FTags)[i]);
    if (FChords->Count() > 0) {
        bytes += "#Chords=";
        FChords->AppendMime(bytes);
        bytes.push_back('\n');
    }
    addLine(u"---");
    for (int i = 0; i < FText->Count(); ++i)
        addLine((*FText)[i]);
}

bool TSimpleSNG::OverwriteQuestion(const String& fileName)
{
    return true;
}

void TSimpleSNG::SaveToFile(const String& fileName)
{
    // Written beside the target and renamed over it: a failed write leaves an existing
    // song whole and no partial file behind. The writer's own look at the target decides
    // whether the question is asked, so the target is looked up once.
    SongFileBytes(FFileBytes);
    rtl::WriteFileReplacing(fileName, FFileBytes, [&] { return OverwriteQuestion(fileName); });
    // The room of an unusually large song is given back.
    constexpr size_t kKeptRoom = size_t(1) << 20;
    if (FFileBytes.capacity() > kKeptRoom)
        std::string().swap(FFileBytes);
}

void TSimpleSNG::SaveToDir(const String& path)
{
    String folder = path;
    if (folder.empty() || folder.back() != u'/')
        folder.push_back(u'/');
    ForceDirectories(folder);
    if (FText->Count() == 0)
        return;

    String title = GetTitle();
    if (title.empty())
        title = (*FText)[0];
    String name;
    for (Char c : title)
        if (isFileNameChar(c))
            name.push_back(c);
    if (name.size() > 50)
        name.resize(50);
    if (name.empty())
        name = u"Unbenannt " + rtl::IntToStr(untitledNumber());
    SaveToFile(folder + name + u".sng");
}

void TSimpleSNG::AssignTo(rtl::TPersistent* dest)
{
    if (auto* list = dynamic_cast<rtl::TStringList*>(dest)) {
        list->Clear();
        list->AddStrings(*FTags);
        list->Add(u"---");
        list->AddStrings(*FText);
        return;
    }
    TPersistent::AssignTo(dest);
}

}
