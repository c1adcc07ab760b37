/*
 * Checks the Base64 codec against RFC 4648 vectors, round trips, skipped white space and rejected
 * malformed input.
 */
#include "platform/xml/Xml.h"

#include <gtest/gtest.h>

using namespace xml;

TEST(Base64, StandardVectorsRoundTrip)
{
    // RFC 4648, section 10.
    const std::pair<const char*, const char16_t*> vectors[] = {
        { "", u"" }, { "f", u"Zg==" }, { "fo", u"Zm8=" }, { "foo", u"Zm9v" },
        { "foob", u"Zm9vYg==" }, { "fooba", u"Zm9vYmE=" }, { "foobar", u"Zm9vYmFy" },
    };
    for (auto [bytes, text] : vectors) {
        EXPECT_EQ(EncodeBase64(bytes), text);
        EXPECT_EQ(DecodeBase64(text), bytes);
    }
    std::string all;
    for (int i = 0; i < 256; ++i)
        all.push_back(char(i));
    // Lengths 250 to 256 cover remainders 1, 2 and 0 modulo 3, so every padding form meets high
    // byte values.
    for (size_t n = 250; n <= 256; ++n)
        EXPECT_EQ(DecodeBase64(EncodeBase64(all.substr(0, n))), all.substr(0, n));
    // These bytes give digits 62 and 63, which must encode as '+' and '/'.
    EXPECT_EQ(EncodeBase64("\xFB\xFF\xBF"), u"+/+/");
}

TEST(Base64, SkipsWhiteSpace)
{
    EXPECT_EQ(DecodeBase64(u" Zm9v\r\nYmE=\n\t"), "fooba");
    // White space may even sit between the padding characters.
    EXPECT_EQ(DecodeBase64(u"Zg =\n="), "f");
}

TEST(Base64, RejectsBadInput)
{
    for (const char16_t* bad : {
             u"Zg", u"Zg=", u"Zm9vY", u"Z===", u"=Zg=", u"Zg===", u"Zm9v=",
             u"Zg==Zg==", u"Zm9v!A==", u"Zm-v", u"Zm_v", u"Zm9\u00E4" }) {
        EXPECT_THROW(DecodeBase64(bad), EXmlError) << rtl::ToUtf8(bad);
    }
}
