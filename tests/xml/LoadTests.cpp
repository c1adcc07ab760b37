// Loading: encoding detection, malformed and hostile input, files.
#include "platform/xml/Xml.h"

#include "platform/rtl/Files.h"

#include "tests/CpuTime.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace xml;
using rtl::String;

namespace {

using lyrimax::test::TempFolder;

// Writes each UTF-16 code unit as two bytes, the high byte first when bigEndian; a character
// beyond the BMP would have to be in the text as surrogates already.
std::string Utf16(std::u16string_view text, bool bigEndian)
{
    std::string bytes;
    for (char16_t c : text) {
        char hi = char(c >> 8), lo = char(c & 0xFF);
        bytes += bigEndian ? std::string { hi, lo } : std::string { lo, hi };
    }
    return bytes;
}

// The message of the EXmlError the bytes raise; "" when they load.
String LoadError(std::string_view bytes, const String& name = u"bad.xml")
{
    TXmlDocument doc;
    try {
        doc.LoadFromBytes(bytes, name);
    } catch (const EXmlError& e) {
        // A failed load must leave the document without a root, so callers never see a partly
        // built tree.
        EXPECT_TRUE(doc.Root().IsNull());
        return e.Message();
    }
    return {};
}


}

// The same element text and attribute must come out identical from every encoding; the ISO-8859-1
// case writes the characters that encoding lacks as character references.
TEST(XmlLoad, DetectsEncoding)
{
    const std::u16string body = u"<a t='\u00C4\u20AC'>Gr\u00FC\u00DF \u201Cx\u201D</a>";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "UTF-8 default", "<a t='\xC3\x84\xE2\x82\xAC'>Gr\xC3\xBC\xC3\x9F \xE2\x80\x9Cx\xE2\x80\x9D</a>" },
        { "UTF-8 BOM", "\xEF\xBB\xBF<a t='\xC3\x84\xE2\x82\xAC'>Gr\xC3\xBC\xC3\x9F \xE2\x80\x9Cx\xE2\x80\x9D</a>" },
        { "UTF-16LE BOM", "\xFF\xFE" + Utf16(body, false) },
        { "UTF-16BE BOM", "\xFE\xFF" + Utf16(body, true) },
        { "UTF-16LE declared, no BOM", Utf16(u"<?xml version='1.0' encoding='UTF-16'?>" + body, false) },
        { "UTF-16BE declared, no BOM", Utf16(u"<?xml version='1.0' encoding='UTF-16'?>" + body, true) },
        { "windows-1252", "<?xml version='1.0' encoding='windows-1252'?><a t='\xC4\x80'>Gr\xFC\xDF \x93x\x94</a>" },
        { "Windows-1252 upper case", "<?xml version=\"1.0\" encoding=\"WINDOWS-1252\"?><a t='\xC4\x80'>Gr\xFC\xDF \x93x\x94</a>" },
        { "ISO-8859-1", "<?xml version='1.0' encoding='ISO-8859-1'?><a t='\xC4&#x20AC;'>Gr\xFC\xDF &#x201C;x&#x201D;</a>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TXmlDocument doc;
        // ASSERT ends the whole test at the first encoding that fails, since the checks below
        // would only read a null root.
        ASSERT_NO_THROW(doc.LoadFromBytes(c.bytes, u"enc.xml"));
        EXPECT_EQ(doc.Root().Value(), u"Gr\u00FC\u00DF \u201Cx\u201D");
        EXPECT_EQ(doc.Root().AttributeByName(u"t"), u"\u00C4\u20AC");
    }
}

TEST(XmlLoad, Windows1252HasEveryByteAsWindowsMapsIt)
{
    // glibc's iconv leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D undefined and would refuse the
    // whole file ("input conversion failed"); Windows maps them to the C1 controls.
    for (const char* declared : { "windows-1252", "Windows-1252", "cp1252" }) {
        // Lower case, mixed case and the cp1252 alias must all select the same table.
        SCOPED_TRACE(declared);
        TXmlDocument doc;
        const std::string bytes = std::string("<?xml version=\"1.0\" encoding=\"") + declared
            + "\"?>\n<song>\n  <title>\xC1\x81\x8D\x8F\x90\x9D \x80\x9F\xFF</title>\n</song>\n";
        ASSERT_NO_THROW(doc.LoadFromBytes(bytes, u"cp1252.xml"));
        EXPECT_EQ(doc.Root().ReadString(u"title"), u"\u00C1\u0081\u008D\u008F\u0090\u009D \u20AC\u0178\u00FF");
    }
    // Far more text than one decoding round takes, each byte three bytes of UTF-8.
    TXmlDocument doc;
    ASSERT_NO_THROW(doc.LoadFromBytes("<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>" + std::string(100000, '\x80')
                                      + "</a>", u"long.xml"));
    // Each of the 100000 bytes must become exactly one char16_t, with nothing lost or doubled
    // where one decoding round hands over to the next.
    EXPECT_EQ(doc.Root().Value(), String(100000, u'\u20AC'));
}

// EncodingName reports the encoding actually decoded: UTF-8 with no declaration or with a UTF-8
// BOM, "UTF-16" for a UTF-16 BOM, otherwise the declared name.
TEST(XmlLoad, EncodingNameIsTheOneTheTextWasDecodedFrom)
{
    struct Case {
        std::string bytes;
        const char16_t* name;
    } cases[] = {
        { "<?xml version='1.0' encoding='windows-1252'?><a/>", u"windows-1252" },
        { "<?xml version='1.0' encoding='ISO-8859-1'?><a/>", u"ISO-8859-1" },
        { "<?xml version='1.0'?><a/>", u"UTF-8" },
        { "\xEF\xBB\xBF<a/>", u"UTF-8" },
        { "\xFF\xFE" + Utf16(u"<a/>", false), u"UTF-16" },
    };
    for (const Case& c : cases) {
        TXmlDocument doc;
        ASSERT_NO_THROW(doc.LoadFromBytes(c.bytes, u"enc.xml"));
        // Compared without case, so only the name is checked and not its spelling.
        EXPECT_TRUE(rtl::SameText(doc.EncodingName(), c.name)) << rtl::ToUtf8(doc.EncodingName());
    }
    // A document that was never loaded reports an empty name.
    EXPECT_EQ(TXmlDocument().EncodingName(), u"");
}

TEST(XmlLoad, MalformedInputNamesFileReasonAndLine)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char16_t* message;   // whole message, or nullptr to check only its shape
    } cases[] = {
        { "wrong nesting", "<a>\n<b></a>", u"bad.xml: Opening and ending tag mismatch: b line 2 and a (line 2)" },
        { "empty", "", u"bad.xml: Document is empty (line 1)" },
        { "truncated", "<song><title>Amaz", u"bad.xml: Premature end of data in tag title line 1 (line 1)" },
        { "only a declaration", "<?xml version='1.0'?>\n", nullptr },
        { "binary garbage", std::string("\x00\x01\xFE\x89PNG\r\n\x1A\n\xFF\x00", 12), nullptr },
        { "two roots", "<a/><b/>", nullptr },
        { "undeclared entity", "<a>&nbsp;</a>", nullptr },
        { "bad character reference", "<a>&#0;</a>", nullptr },
        { "invalid UTF-8", "<a>\xC3\x28</a>",
          u"bad.xml: Input is not proper UTF-8, indicate encoding ! Bytes: 0xC3 0x28 0x3C 0x2F (line 1)" },
        { "unknown encoding", "<?xml version='1.0' encoding='x-no-such-code-page'?><a/>",
          u"bad.xml: Unsupported encoding x-no-such-code-page (line 1)" },
        { "attribute without quotes", "<a b=1/>", nullptr },
        { "duplicate attribute", "<a b='1' B='2' b='3'/>", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        String message = LoadError(c.bytes);
        if (c.message) {
            EXPECT_EQ(message, c.message);
        }
        EXPECT_TRUE(message.starts_with(u"bad.xml: ")) << rtl::ToUtf8(message);
        // The prefix "bad.xml: " is 9 characters, so a size above 12 demands at least 4 characters
        // of reason.
        EXPECT_GT(message.size(), 12u) << rtl::ToUtf8(message);   // a reason follows
    }
}

TEST(XmlLoad, ExternalResourcesAreNeverRead)
{
    // Both files hold LEAKED, so that word showing up in any text or message means a file was
    // read.
    TempFolder dir;
    String secret = dir.Write("secret.txt", "LEAKED");
    String dtd = dir.Write("ext.dtd", "<!ENTITY fromDtd 'LEAKED'>");
    std::string secretUrl = "file://" + rtl::ToUtf8(secret);
    std::string dtdUrl = "file://" + rtl::ToUtf8(dtd);
    // Each document tries to reach a file by a different route: an entity by URL, an entity by
    // path, an external DTD subset, a parameter entity, and XInclude.
    std::string documents[] = {
        // An external general entity in content and in an attribute.
        "<!DOCTYPE a [<!ENTITY ext SYSTEM '" + secretUrl + "'>]><a x='&ext;'>&ext;<b>&ext;</b></a>",
        // The same by plain path.
        "<!DOCTYPE a [<!ENTITY ext SYSTEM '" + rtl::ToUtf8(secret) + "'>]><a>&ext;</a>",
        // An external DTD subset that would declare the entity used.
        "<!DOCTYPE a SYSTEM '" + dtdUrl + "'><a>&fromDtd;</a>",
        // An external parameter entity pulled into the internal subset.
        "<!DOCTYPE a [<!ENTITY % p SYSTEM '" + dtdUrl + "'> %p;]><a>&fromDtd;</a>",
        // XInclude is not processed either.
        "<a xmlns:xi='http://www.w3.org/2001/XInclude'><xi:include href='" + secretUrl + "' parse='text'/></a>",
    };
    for (const std::string& text : documents) {
        SCOPED_TRACE(text);
        TXmlDocument doc;
        try {
            doc.LoadFromBytes(text, u"ext.xml");
        } catch (const EXmlError& e) {
            EXPECT_TRUE(e.Message().starts_with(u"ext.xml: "));
            EXPECT_EQ(e.Message().find(u"LEAKED"), String::npos);
            continue;
        }
        // Only the XInclude document loads: its include is an ordinary element.
        TXmlNode root = doc.Root();
        // TextContent covers the whole tree, so content pulled in at any depth would show here.
        EXPECT_EQ(root.TextContent().find(u"LEAKED"), String::npos);
        // The XInclude document has no x attribute, so an empty value is expected.
        EXPECT_EQ(root.AttributeByName(u"x"), u"");
    }
}

// Each lolN is ten references to lol(N-1), so lol10 stands for 10^10 copies of "lol", 3×10^10
// characters; quadratic references a 100000-character entity 20000 times, 2×10^9 characters. Each
// must fail within 2 seconds of CPU.
TEST(XmlLoad, EntityBombsStayCheap)
{
    std::string laughs = "<!DOCTYPE lolz [<!ENTITY lol0 'lol'>";
    for (int i = 1; i <= 10; ++i)
        laughs += "<!ENTITY lol" + std::to_string(i) + " '" + [&] {
            std::string refs;
            for (int k = 0; k < 10; ++k)
                refs += "&lol" + std::to_string(i - 1) + ";";
            return refs;
        }() + "'>";
    laughs += "]>";
    std::string quadratic = "<!DOCTYPE q [<!ENTITY big '" + std::string(100000, 'x') + "'>]><q>";
    for (int i = 0; i < 20000; ++i)
        quadratic += "&big;";
    quadratic += "</q>";
    std::string documents[] = {
        laughs + "<lolz>&lol10;</lolz>",
        laughs + "<lolz a='&lol10;'/>",
        quadratic,
    };
    for (const std::string& text : documents) {
        SCOPED_TRACE(text.substr(0, 60));
        // Thread CPU time rather than wall time, so time spent waiting on other processes does not
        // count against the limit.
        double start = lyrimax::test::ThreadCpuSeconds();
        TXmlDocument doc;
        try {
            doc.LoadFromBytes(text, u"bomb.xml");
            // Loading at all counts as a failure, however fast it was.
            ADD_FAILURE() << "an entity bomb loaded";
        } catch (const EXmlError& e) {
            EXPECT_TRUE(e.Message().starts_with(u"bomb.xml: "));
        }
        EXPECT_LT(lyrimax::test::ThreadCpuSeconds() - start, 2.0);
    }
}

TEST(XmlLoad, DeepNestingFailsCleanly)
{
    // 100000 levels is well past the parser's nesting limit; only the message's file name prefix
    // is checked, not its wording.
    const int depth = 100000;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<d>";
    for (int i = 0; i < depth; ++i)
        text += "</d>";
    // LoadError also checks that the failed load left no root.
    String message = LoadError(text, u"deep.xml");
    EXPECT_TRUE(message.starts_with(u"deep.xml: ")) << rtl::ToUtf8(message);

    // Within the parser's limit nesting loads and reads.
    std::string shallow;
    // 200 levels must load, and TextContent must reach the innermost text.
    for (int i = 0; i < 200; ++i)
        shallow += "<d>";
    shallow += "leaf";
    for (int i = 0; i < 200; ++i)
        shallow += "</d>";
    TXmlDocument doc;
    doc.LoadFromBytes(shallow, u"deep.xml");
    EXPECT_EQ(doc.Root().TextContent(), u"leaf");
}

TEST(XmlLoad, OversizedTextIsAnErrorNotATruncation)
{
    // Past 10,000,000 bytes in one text node built from several pieces (here split by
    // references), libxml2 stops reading and hands back the document up to there, still
    // marked well-formed.
    auto lyrics = [](size_t bytes) {
        std::string text = "<song><lyrics>";
        // Grows in whole 26-byte chunks until the text is at least `bytes` long; each chunk ends
        // in one newline.
        while (text.size() < bytes)
            text += "Amazing grace &amp; sweet\n";
        return text + "</lyrics><author>A</author></song>";
    };
    // Past the limit the load must raise, not hand back the truncated document.
    String message = LoadError(lyrics(12'000'000), u"big.xml");
    EXPECT_EQ(message, u"big.xml: xmlSAX2Characters: huge text node (line 454546)");

    TXmlDocument doc;
    // 9,000,000 bytes stays under the limit; reading author, which follows lyrics, shows the whole
    // document was kept.
    doc.LoadFromBytes(lyrics(9'000'000), u"large.xml");
    EXPECT_EQ(doc.Root().ReadString(u"author"), u"A");
}

TEST(XmlLoad, FromFile)
{
    TempFolder dir;
    TXmlDocument doc;
    // The BOM is honoured through LoadFromFile as it is through LoadFromBytes.
    String good = dir.Write("good.xml", "\xEF\xBB\xBF<song><title>Amazing</title></song>");
    doc.LoadFromFile(good);
    EXPECT_EQ(doc.Root().ReadString(u"title"), u"Amazing");

    // The name contains a space; the error message must carry it unchanged.
    String bad = dir.Write("bad song.xml", "<song><title></song>");
    try {
        doc.LoadFromFile(bad);
        FAIL();
    } catch (const EXmlError& e) {
        // File loads prefix their errors with the full path as passed in.
        EXPECT_TRUE(e.Message().starts_with(bad + u": ")) << rtl::ToUtf8(e.Message());
    }
    // The failed load also dropped the root of the good file loaded before it.
    EXPECT_TRUE(doc.Root().IsNull());

    // Files that cannot be read raise the file layer's error, which names the file.
    String folder = rtl::FromUtf8(dir.Path().string());
    String missing = folder + u"/missing.xml";
    // A folder and a missing file both fail in the file layer, so EFOpenError rather than
    // EXmlError reaches the caller.
    for (const String& name : { folder, missing }) {
        SCOPED_TRACE(rtl::ToUtf8(name));
        try {
            doc.LoadFromFile(name);
            FAIL();
        } catch (const rtl::EFOpenError& e) {
            EXPECT_TRUE(e.Message().starts_with(u"Cannot open file \"" + name + u"\". "));
        }
    }
    if (::geteuid() != 0) {   // root reads any file
        String locked = dir.Write("locked.xml", "<a/>");
        std::filesystem::permissions(dir.Path() / "locked.xml", std::filesystem::perms::none);
        // With every permission removed the open fails in the file layer as well.
        EXPECT_THROW(doc.LoadFromFile(locked), rtl::EFOpenError);
    }
}
