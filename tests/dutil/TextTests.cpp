/*
 * Tests the text and number helpers: integer literal checks and conversions with digits folded
 * from other scripts, 64-bit and 32-bit range errors, float parsing with either separator, small
 * arithmetic helpers, case-insensitive lookups, and token, piece and character helpers. Each test
 * calls the helpers directly; they share no state.
 */
#include "Units/DUtil.h"

#include <gtest/gtest.h>

using namespace dutil;

TEST(DUtilNumbers, IsIntegerAcceptsOnlyLiterals)
{
    struct Case {
        const char16_t* text;
        bool expected;
    };
    // A literal is an optional sign and decimal digits, or "$" and hex digits with no sign;
    // surrounding spaces are rejected.
    const Case cases[] = {
        { u"123", true }, { u"-5", true }, { u"+7", true }, { u"$1F", true }, { u"$ff", true },
        { u"99999999999", true }, // no range check
        { u"1.5", false }, { u"12a", false }, { u"+$1F", false }, { u"$G", false }, { u"", false },
        { u"-", false }, { u"+", false }, { u"$", false }, { u" 1", false }, { u"1 ", false },
        { u"\u0661", false }, // digits of other scripts are no literal
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInteger(c.text), c.expected) << rtl::ToUtf8(c.text);
}

TEST(DUtilNumbers, StrToIntExConvertsLiteralsAndFoldedDigits)
{
    // An empty text gives 0 rather than raising, unlike "abc" below.
    EXPECT_EQ(StrToIntEx(u""), 0);
    EXPECT_EQ(StrToIntEx(u"$10"), 16);
    EXPECT_EQ(StrToIntEx(u"-42"), -42);
    EXPECT_EQ(StrToIntEx(u"\u0661\u0662"), 12);           // Arabic-Indic
    // The shape controls around the digits are dropped before "30" is converted.
    EXPECT_EQ(StrToIntEx(u"\u206E\u06F3\u06F0\u206F"), 30); // shape controls dropped
    try {
        StrToIntEx(u"abc");
        FAIL() << "no exception";
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), u"'abc' is not a valid integer value");
    }
    // 64 bits: only a literal outside them raises.
    EXPECT_EQ(StrToIntEx(u"9999999999"), 9999999999);
    // The full 64-bit range is accepted, down to INT64_MIN.
    EXPECT_EQ(StrToIntEx(u"-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(StrToIntEx(u"$7FFFFFFFFFFFFFFF"), INT64_MAX);
    // INT64_MAX + 1 is one past the range and raises.
    EXPECT_THROW(StrToIntEx(u"9223372036854775808"), rtl::EConvertError);
    EXPECT_THROW(StrToIntEx(u"99999999999999999999"), rtl::EConvertError);
    EXPECT_EQ(StrToIntDefEx(u"9999999999", 0), 9999999999);
    // The default is only for texts that are no literal; a literal out of range still raises.
    EXPECT_THROW(StrToIntDefEx(u"99999999999999999999", 0), rtl::EConvertError);

    // The song files' numbers stay in 32 bits.
    EXPECT_EQ(StrToInt32Ex(u"-2147483648"), INT32_MIN);
    EXPECT_EQ(StrToInt32Ex(u"\u0661\u0662"), 12);
    try {
        // 99999999999 fits 64 bits but not 32, so only the 32-bit variant raises here.
        StrToInt32Ex(u"99999999999");
        FAIL() << "no exception";
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), u"'99999999999' is not a valid integer value");
    }

    EXPECT_EQ(StrToIntDefEx(u"7", -1), 7);
    EXPECT_EQ(StrToIntDefEx(u"12a", -1), -1);
    // StrToIntDefEx applies its literal check before folding, so a non-ASCII digit counts as no
    // literal here.
    EXPECT_EQ(StrToIntDefEx(u"\u0661", -1), -1); // not a literal, so the default
}

TEST(DUtilNumbers, FoldDigitsCoversFiveScripts)
{
    // Each pair is the first and last digit of one script's block.
    EXPECT_EQ(FoldDigits(u"\u0660\u0669"), u"09");
    EXPECT_EQ(FoldDigits(u"\u06F0\u06F9"), u"09");
    EXPECT_EQ(FoldDigits(u"\u0966\u096F"), u"09");
    EXPECT_EQ(FoldDigits(u"\u0BE6\u0BEF"), u"09");
    EXPECT_EQ(FoldDigits(u"\u0C66\u0C6F"), u"09");
    // Neighbours of the digit blocks and other scripts' digits stay.
    EXPECT_EQ(FoldDigits(u"\u065F\u066A\u0E51x\u206E"), u"\u065F\u066A\u0E51x");
    // FoldScriptDigits folds digits but keeps the shape control that FoldDigits drops.
    EXPECT_EQ(FoldScriptDigits(u"\u206E\u0662"), u"\u206E2");
    EXPECT_EQ(FoldDigits(u""), u"");
}

TEST(DUtilNumbers, TryStrToFloatExToleratesBothSeparators)
{
    struct Case {
        const char16_t* text;
        double expected;
    };
    const Case cases[] = {
        { u"1.234,5", 1234.5 }, { u"1,234.5", 1234.5 }, { u"1.234.567", 1234567 }, { u"3,14", 3.14 },
        { u"1,234,567", 1234567 }, { u"-2.5", -2.5 }, { u"\u0663,\u0665", 3.5 },
    };
    for (const Case& c : cases) {
        double v = 0;
        // Where both separators occur the last one is the decimal point; a separator that repeats
        // is grouping; a single comma alone is decimal, as in "3,14".
        EXPECT_TRUE(TryStrToFloatEx(c.text, v)) << rtl::ToUtf8(c.text);
        EXPECT_DOUBLE_EQ(v, c.expected) << rtl::ToUtf8(c.text);
    }
    double untouched = 7;
    EXPECT_FALSE(TryStrToFloatEx(u"abc", untouched));
    EXPECT_FALSE(TryStrToFloatEx(u"", untouched));
    // A failed parse leaves the output value as it was.
    EXPECT_EQ(untouched, 7);

    float f = 0;
    EXPECT_TRUE(TryStrToSingleEx(u"3,14", f));
    EXPECT_FLOAT_EQ(f, 3.14f);
    // 1e300 parses as a double but is out of float range, so the float variant fails.
    EXPECT_FALSE(TryStrToSingleEx(u"1e300", f)); // beyond a 32-bit float
}

TEST(DUtilNumbers, MakeInt64TakesLowUnsigned)
{
    // The first argument is the low half, taken unsigned: -1 becomes 0xFFFFFFFF.
    EXPECT_EQ(MakeInt64(-1, 0), int64_t(0xFFFFFFFF));
    EXPECT_EQ(MakeInt64(0, 1), int64_t(1) << 32);
    // High half -1 with low half 1 gives -2^32 + 1 = -0xFFFFFFFF.
    EXPECT_EQ(MakeInt64(1, -1), -int64_t(0xFFFFFFFF));
}

TEST(DUtilNumbers, FloorDivMinAndFloatMod)
{
    EXPECT_EQ(FloorDivMin(25, 5, 10, 0), 2);
    EXPECT_EQ(FloorDivMin(3, 5, 10, 0), 0);   // -2 -> -12 -> -1, the minimum wins
    EXPECT_EQ(FloorDivMin(3, 5, 10, -5), -1);
    // The last argument is a lower bound: the computed value wins only when it is not below it.
    EXPECT_EQ(FloorDivMin(-5, 5, 10, -5), -2); // -10 -> -20 -> -2
    // A zero divisor raises EDivByZero rather than returning a value.
    EXPECT_THROW(FloorDivMin(1, 0, 0, 0), rtl::EDivByZero);

    EXPECT_DOUBLE_EQ(double(FloatMod(7.5L, 2.0L)), 1.5);
    // The remainder takes the sign of the dividend: -7.5 mod 2 is -1.5.
    EXPECT_DOUBLE_EQ(double(FloatMod(-7.5L, 2.0L)), -1.5);
    EXPECT_EQ(Int64ToStr(-9000000000), u"-9000000000");
}

TEST(DUtilText, CaseInsensitiveLookups)
{
    // An empty prefix matches any text, the empty one included.
    EXPECT_TRUE(StartsText(u"", u"anything"));
    EXPECT_TRUE(StartsText(u"", u""));
    EXPECT_TRUE(StartsText(u"ver", u"Verse"));
    // Case folding covers letters beyond ASCII, such as Ä and ä.
    EXPECT_TRUE(StartsText(u"ÄB", u"äbc"));
    EXPECT_FALSE(StartsText(u"Versee", u"Verse"));

    std::vector<String> words { u"Refrain", u"Chorus", u"Ändern" };
    EXPECT_EQ(IndexText(u"chorus", words), 1);
    EXPECT_EQ(IndexText(u"ändern", words), 2);
    // Lookup matches whole entries only; a prefix such as "Chor" gives -1.
    EXPECT_EQ(IndexText(u"Chor", words), -1);
    EXPECT_TRUE(MatchText(u"REFRAIN", words));
    // An empty text matches no entry.
    EXPECT_FALSE(MatchText(u"", words));
    EXPECT_TRUE(StartsWithAnyText(u"chorus 2", words));
    EXPECT_FALSE(StartsWithAnyText(u"Verse", words));
    EXPECT_FALSE(StartsWithAnyText(u"Verse", {}));

    EXPECT_EQ(ReplaceTextCF(u"Hallo HALLO hallo!", u"hallo", u"x"), u"x x x!");
    // Folding goes character by character, so "ß" never matches "SS".
    EXPECT_EQ(ReplaceTextCF(u"Grüße GRÜSSE", u"grüße", u"y"), u"y GRÜSSE");
    // An empty pattern leaves the text unchanged instead of matching everywhere.
    EXPECT_EQ(ReplaceTextCF(u"abc", u"", u"y"), u"abc");
}

TEST(DUtilText, TokensAndPieces)
{
    String s = u"a,b";
    // FetchToken returns the text before the separator and leaves the rest in s, separator
    // removed.
    EXPECT_EQ(FetchToken(s, u','), u"a");
    EXPECT_EQ(s, u"b");
    s = u"ab";
    // With no separator the whole text is the token and s becomes empty.
    EXPECT_EQ(FetchToken(s, u','), u"ab");
    EXPECT_EQ(s, u"");
    s = u",x,";
    EXPECT_EQ(FetchToken(s, u','), u"");
    EXPECT_EQ(s, u"x,");

    EXPECT_EQ(CopyUntilChar(u"key=value", u'='), u"key");
    EXPECT_EQ(CopyUntilChar(u"key", u'='), u"key");

    s = u"abcdef";
    // The position is 1-based: from "abcdef", position 2 for 3 characters takes "bcd".
    EXPECT_EQ(CopyAndDelete(s, 2, 3), u"bcd");
    EXPECT_EQ(s, u"aef");
    // A count past the end is cut at the end.
    EXPECT_EQ(CopyAndDelete(s, 3, 10), u"f");
    EXPECT_EQ(s, u"ae");

    // A ", " goes before an item only when the text so far is non-empty, so a leading empty item
    // adds nothing while a trailing one still adds ", ".
    EXPECT_EQ(JoinWithComma({ u"", u"x" }), u"x");
    EXPECT_EQ(JoinWithComma({ u"x", u"" }), u"x, ");
    EXPECT_EQ(JoinWithComma({ u"a", u"b", u"c" }), u"a, b, c");
    EXPECT_EQ(JoinWithComma({}), u"");

    EXPECT_EQ(RemoveChars(u"a-b_c-", u"-_"), u"abc");
    EXPECT_EQ(CountChar(u"a.b.c", u'.'), 2);
}

TEST(DUtilText, SplitStringKeepsEmptyPieces)
{
    struct Case {
        const char16_t* text;
        std::vector<String> items;
    };
    const Case cases[] = {
        { u"", {} },
        { u"a b", { u"a", u"b" } },
        { u"a  b", { u"a", u"", u"b" } },
        { u"a ", { u"a", u"" } },
        { u" ", { u"", u"" } },
        { u"abc", { u"abc" } },
    };
    for (const Case& c : cases) {
        // An empty text gives no items, but each separator starts a new piece, so " " gives two
        // empty pieces.
        TRecStringDynArray r = SplitString(c.text, u' ');
        EXPECT_EQ(r.Items, c.items) << rtl::ToUtf8(c.text);
        EXPECT_EQ(r.Count, static_cast<int32_t>(c.items.size())) << rtl::ToUtf8(c.text);
    }
}

TEST(DUtilText, FirstAndLastCharacters)
{
    // An empty text gives the NUL character rather than raising.
    EXPECT_EQ(FirstChar(u""), u'\0');
    EXPECT_EQ(FirstCharW(u"xy"), u'x');
    EXPECT_EQ(LastChar(u""), u'\0');
    EXPECT_EQ(LastChar(u"xy"), u'y');
    EXPECT_EQ(FirstCharStr(u""), u"");
    EXPECT_EQ(FirstCharStr(u"xy"), u"x");
    int32_t a = 1, b = 2;
    SwapInt(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}
