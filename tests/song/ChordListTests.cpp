// The chord list: items, line shifts, sorting and the "#Chords=" block in both layouts.
#include "song/ChordListClasses.h"

#include "platform/rtl/Encoding.h"
#include "platform/xml/Xml.h"

#include <gtest/gtest.h>

namespace {

using lyrimax::TChordItem;
using lyrimax::TChordList;
using rtl::String;

// Mirrors TChordItem's fields with a defaulted ==. Whole lists then compare with EXPECT_EQ and
// print through operator<< below.
struct Item {
    int32_t Char;
    int32_t Line;
    bool HalfStep;
    String Chord;
    bool operator==(const Item&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Item& item)
{
    // Prints a half step as ".5" after the column, the same way the record text writes "6.5,1,G".
    return out << "(" << item.Char << (item.HalfStep ? ".5" : "") << "," << item.Line << "," << rtl::ToUtf8(item.Chord) << ")";
}

// Copies the items in index order, so the tests also check the order.
std::vector<Item> items(const TChordList& list)
{
    std::vector<Item> out;
    for (int i = 0; i < list.Count(); ++i) {
        const TChordItem& item = list.Items(i);
        out.push_back({ item.Char, item.Line, item.HalfStep, item.Chord });
    }
    return out;
}

void fill(TChordList& list, const std::vector<Item>& values)
{
    for (const Item& v : values)
        list.Add(std::make_unique<TChordItem>(v.Char, v.Line, v.HalfStep, v.Chord));
}

// The record text inside a chord block.
std::string records(const String& mime)
{
    // Decodes the base64 block to raw bytes so the record text can be compared directly.
    return xml::DecodeBase64(mime);
}

}

TEST(ChordList, AddSkipsBlankChordsOnly)
{
    TChordList list;
    // Blank-only chord text returns -1 and adds nothing. " C" below has a non-blank character, so
    // it is kept with its leading space.
    EXPECT_EQ(list.Add(0, 1, false, u"  "), -1);
    EXPECT_EQ(list.Add(0, 1, false, u"\t\r"), -1);
    EXPECT_EQ(list.Add(0, 1, false, u""), -1);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.SaveToMime(), u"");
    EXPECT_EQ(list.Add(0, 1, false, u" C"), 0);
    EXPECT_EQ(list.Add(std::make_unique<TChordItem>(2, 1, true, u"D")), 1);
    EXPECT_EQ(items(list), (std::vector<Item> { { 0, 1, false, u" C" }, { 2, 1, true, u"D" } }));
    EXPECT_EQ(list.Last().Chord, u"D");
    // An index equal to Count() is out of range and raises rtl::EListError.
    EXPECT_THROW(list.Items(2), rtl::EListError);
}

TEST(ChordList, SaveToMimeWritesRecordsInCodePage)
{
    TChordList one;
    one.Add(4, 3, false, u"G");
    EXPECT_EQ(one.SaveToMime(), u"NCwzLEcN");

    TChordList two;
    two.Add(0, 1, false, u"C");
    two.Add(6, 1, true, u"G");
    two.Add(-2, -1, false, u"A");
    // Records end with CR, including the last one. A half step is written as ".5", and negative
    // numbers are written as they are.
    EXPECT_EQ(records(two.SaveToMime()), "0,1,C\r6.5,1,G\r-2,-1,A\r");

    if (rtl::DefaultSystemCodePage() != 1252)
        GTEST_SKIP() << "the 8-bit part needs code page 1252";
    TChordList eight;
    eight.Add(0, 1, false, u"F\u00E4");    // one byte in code page 1252
    eight.Add(3, 2, false, u"C\u0416");    // not in the page: substituted
    EXPECT_EQ(eight.SaveToMime(), u"MCwxLEbkDTMsMixDPw0=");
}

TEST(ChordList, LoadFromMimeReadsBackSorted)
{
    TChordList written;
    fill(written, { { 5, 2, false, u"D" }, { 0, 1, true, u"E" }, { 0, 1, false, u"C" }, { 12, 1, false, u"G7" } });
    TChordList read;
    read.Add(1, 1, false, u"stale");
    // Loading replaces the stale item, then sorts by line and then column. At equal positions the
    // whole step (C) comes before the half step (E).
    read.LoadFromMime(written.SaveToMime());
    EXPECT_EQ(items(read), (std::vector<Item> {
                               { 0, 1, false, u"C" }, { 0, 1, true, u"E" }, { 12, 1, false, u"G7" }, { 5, 2, false, u"D" } }));
}

TEST(ChordList, SortPutsNegativeValuesFirst)
{
    TChordList list;
    fill(list, { { 3, 0, false, u"a" }, { -1, 0, false, u"b" }, { 100000, 0, false, u"c" }, { 2, -3, false, u"d" } });
    list.Sort();
    EXPECT_EQ(items(list), (std::vector<Item> {
                               { 2, -3, false, u"d" }, { -1, 0, false, u"b" }, { 3, 0, false, u"a" }, { 100000, 0, false, u"c" } }));
}

TEST(ChordList, OldPackedLayout)
{
    // 3075 = line 3, column 3 - 1; 2100227 adds the half-step bit 21.
    TChordList list;
    list.LoadFromMime(u"MzA3NSVEJjIxMDAyMjclRSY=");
    EXPECT_EQ(items(list), (std::vector<Item> { { 2, 3, false, u"D" }, { 2, 3, true, u"E" } }));

    TChordList direct;
    direct.LoadFromMimeOld(xml::EncodeBase64("%C&1026%D&"));
    EXPECT_EQ(items(direct), (std::vector<Item> { { -1, 0, false, u"C" }, { 1, 1, false, u"D" } }));
}

TEST(ChordList, NewLayoutToleratesBlanksAndBreaks)
{
    TChordList list;
    list.LoadFromMimeNew(xml::EncodeBase64(" 7.5, 2, Am \r\n3,1,C"));
    // A leading blank before the number is skipped. The chord keeps its trailing blank ("Am "). A
    // final record with no break is still read.
    EXPECT_EQ(items(list), (std::vector<Item> { { 7, 2, true, u"Am " }, { 3, 1, false, u"C" } }));

    // Trailing breaks after the last record make no empty chord.
    list.LoadFromMimeNew(u"MCwxLEMNIA0K");
    EXPECT_EQ(items(list), (std::vector<Item> { { 0, 1, false, u"C" } }));

    // Empty number fields read as 0.
    list.LoadFromMimeNew(xml::EncodeBase64(",,X\r"));
    EXPECT_EQ(items(list), (std::vector<Item> { { 0, 0, false, u"X" } }));
}

TEST(ChordList, BadBlocksRaise)
{
    TChordList list;
    try {
        list.LoadFromMime(u"MCwxLEMNMSx4LEQNMiwxLEUN"); // "0,1,C" CR "1,x,D" CR "2,1,E" CR
        FAIL() << "no exception";
    } catch (const rtl::EConvertError& e) {
        // The second record fails on its line field. The third record is never reached.
        EXPECT_EQ(e.Message(), u"'x' is not a valid integer value");
    }
    EXPECT_EQ(items(list), (std::vector<Item> { { 0, 1, false, u"C" } })); // read so far
    // Text that is not base64 fails while decoding, with xml::EXmlError.
    EXPECT_THROW(list.LoadFromMime(u"not base64!"), xml::EXmlError);
}

TEST(ChordList, LineEdits)
{
    const std::vector<Item> three { { 0, 1, false, u"A" }, { 0, 2, false, u"B" }, { 4, 3, false, u"C" } };

    TChordList deleted;
    fill(deleted, three);
    deleted.DeleteLine(2);
    EXPECT_EQ(items(deleted), (std::vector<Item> { { 0, 1, false, u"A" }, { 4, 2, false, u"C" } }));

    TChordList inserted;
    fill(inserted, three);
    inserted.InsertLine(2);
    EXPECT_EQ(items(inserted), (std::vector<Item> { { 0, 1, false, u"A" }, { 0, 3, false, u"B" }, { 4, 4, false, u"C" } }));

    TChordList removed;
    fill(removed, { { 0, 1, false, u"A" }, { 0, 1, true, u"B" }, { 0, 2, false, u"C" }, { 1, 1, false, u"D" } });
    removed.Delete(0, 1);
    EXPECT_EQ(items(removed), (std::vector<Item> { { 0, 2, false, u"C" }, { 1, 1, false, u"D" } }));
}
