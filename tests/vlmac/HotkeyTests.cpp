#include "platform/rtl/Encoding.h"
#include "vlmac/Hotkeys.h"

#include <gtest/gtest.h>

using namespace vlmac;

namespace {

struct StripCase {
    const char16_t* caption;
    const char16_t* western;
    const char16_t* farEast;
};

// One row per reading of a caption, in both kinds of system locale.
const StripCase kStripCases[] = {
    { u"", u"", u"" },
    { u"Open", u"Open", u"Open" },
    { u"&Open", u"Open", u"Open" },
    { u"Save &As...", u"Save As...", u"Save As..." },
    { u"Fish && &Chips", u"Fish & Chips", u"Fish & Chips" },
    { u"&&&&", u"&&", u"&&" },
    { u"&&&x", u"&x", u"&x" },
    { u"trailing&", u"trailing", u"trailing" },
    { u"&", u"", u"" },
    { u"&&", u"&", u"&" },
    // The far-east form of an access key: the whole "(&F)" goes.
    { u"\u30d5\u30a1\u30a4\u30eb(&F)", u"\u30d5\u30a1\u30a4\u30eb(F)", u"\u30d5\u30a1\u30a4\u30eb" },
    { u"(&F)...", u"(F)...", u"..." },
    // Not that form: no closing parenthesis two units on, or none before.
    { u"(&Fx)", u"(Fx)", u"(Fx)" },
    { u"x&F)", u"xF)", u"xF)" },
    { u"(&F", u"(F", u"(F" },
    // An ampersand as the far-east key: "(&&)" goes whole there.
    { u"a(&&)", u"a(&)", u"a" },
    // A pair after a marker is kept whole, and the unit after it is read again.
    { u"&\U0001F600&x", u"\U0001F600x", u"\U0001F600x" },
    { u"\U0001F600&&", u"\U0001F600&", u"\U0001F600&" },
};

TEST(Hotkey, StripHotkeyTable)
{
    for (const StripCase& c : kStripCases) {
        EXPECT_EQ(StripHotkey(c.caption, false), rtl::String(c.western)) << rtl::ToUtf8(c.caption);
        EXPECT_EQ(StripHotkey(c.caption, true), rtl::String(c.farEast)) << rtl::ToUtf8(c.caption);
    }
    // Without the flag, the system locale decides (the tests run in a western one).
    EXPECT_EQ(StripHotkey(u"A(&B)"), StripHotkey(u"A(&B)", rtl::SysLocaleFarEast()));
}

TEST(Hotkey, StripHotkeyNeverSplitsAPair)
{
    // A lone low surrogate after a marker stays, and a pair's halves stay together.
    rtl::String lone = u"&";
    lone += char16_t(0xDC00);
    EXPECT_EQ(StripHotkey(lone, false), rtl::String(1, char16_t(0xDC00)));
    EXPECT_EQ(StripHotkey(u"a&\U00020000b", true), rtl::String(u"a\U00020000b"));
}

TEST(Hotkey, GetHotkeyTable)
{
    struct Case {
        const char16_t* caption;
        const char16_t* hotkey;
    };
    const Case cases[] = {
        { u"", u"" },
        { u"Open", u"" },
        { u"&Open", u"O" },
        { u"Save &as", u"a" },
        { u"&One &Two", u"T" },            // the last single marker wins
        { u"Fish && Chips", u"" },
        { u"&&&x", u"x" },
        { u"&&x", u"" },
        { u"x&", u"" },
        { u"&\U0001F600", u"" },           // a surrogate is never a hotkey
        { u"&a&\U0001F600", u"a" },
        { u"\u00dcber &\u00e4ndern", u"\u00e4" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetHotkey(c.caption), rtl::String(c.hotkey)) << rtl::ToUtf8(c.caption);
}

TEST(Hotkey, FarEastIsAFunctionOfTheCodePage)
{
    for (unsigned cp : { 932u, 936u, 949u, 950u })
        EXPECT_TRUE(rtl::IsFarEastCodePage(cp)) << cp;
    for (unsigned cp : { 874u, 1250u, 1251u, 1252u, 1253u, 1255u, 1256u, 65001u })
        EXPECT_FALSE(rtl::IsFarEastCodePage(cp)) << cp;
    EXPECT_TRUE(rtl::IsFarEastCodePage(rtl::CodePageForLocale("ja_JP.UTF-8")));
    EXPECT_TRUE(rtl::IsFarEastCodePage(rtl::CodePageForLocale("zh_TW")));
    EXPECT_FALSE(rtl::IsFarEastCodePage(rtl::CodePageForLocale("de_DE.UTF-8")));
}

}
