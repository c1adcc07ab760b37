#include "platform/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

using namespace text;

namespace {

struct StandInCase {
    const char16_t* Name;
    const char16_t* Family;
};

// The names the program asks for, in the letter cases callers use, and the faces that
// must answer them on this system.
const StandInCase kStandIns[] = {
    { u"Arial", u"Liberation Sans" },
    { u"arial", u"Liberation Sans" },
    { u"ArialMT", u"Liberation Sans" },
    { u"Helvetica", u"Liberation Sans" },
    { u"LucidaGrande", u"DejaVu Sans" },
    { u"MS Shell Dlg 2", u"DejaVu Sans" },
    { u"Tahoma", u"Tahoma" }, // Wine's, registered by the font setup
    { u"Liberation Sans", u"Liberation Sans" },
};

// A fontconfig configuration that knows only the DejaVu faces: the situation of a
// machine where the stand-in for Arial was never installed.
class DejaVuOnly : public ::testing::Test {
protected:
    void SetUp() override
    {
        FConfig = FcConfigCreate();
        ASSERT_TRUE(FcConfigAppFontAddDir(FConfig, reinterpret_cast<const FcChar8*>("/usr/share/fonts/truetype/dejavu")));
    }
    void TearDown() override { FcConfigDestroy(FConfig); }
    FcConfig* FConfig = nullptr;
};

}

TEST(StandIns, EachNameOpensItsNamedFace)
{
    FcConfig* config = FontLibrary::Instance().Config();
    for (const StandInCase& c : kStandIns) {
        SCOPED_TRACE(rtl::ToUtf8(c.Name));
        EXPECT_EQ(FindFace(config, c.Name, {}).Family, c.Family);
    }
}

TEST(StandIns, TraitsPickTheFamilysOwnFaces)
{
    FcConfig* config = FontLibrary::Instance().Config();
    const FaceLocation boldItalic = FindFace(config, u"Arial", { true, true });
    EXPECT_EQ(boldItalic.FullName, u"Liberation Sans Bold Italic");
    EXPECT_EQ(boldItalic.Traits, (FontTraits { true, true }));

    // DejaVu calls its slanted faces oblique; they are its italics.
    ASSERT_TRUE(FindFamilyFace(config, u"DejaVu Sans", { false, true }));
    EXPECT_EQ(FindFamilyFace(config, u"DejaVu Sans", { false, true })->Style, u"Oblique");
    // Wine's Tahoma has no italic face: fontconfig's faked oblique does not count.
    EXPECT_FALSE(FindFamilyFace(config, u"Tahoma", { false, true }));
    EXPECT_TRUE(FindFamilyFace(config, u"Tahoma", { true, false }));
}

TEST_F(DejaVuOnly, AMissingStandInIsAnErrorNamingIt)
{
    try {
        FindFace(FConfig, u"Arial", {});
        FAIL() << "fontconfig's substitute was taken for Arial";
    } catch (const EFontNotFound& e) {
        EXPECT_EQ(e.Message(), u"The font \"Arial\" is drawn with \"Liberation Sans\", which is not installed");
    }
}

TEST_F(DejaVuOnly, TahomaFallsBackToDejaVuSans)
{
    EXPECT_EQ(FindFace(FConfig, u"Tahoma", {}).Family, u"DejaVu Sans");
}

TEST_F(DejaVuOnly, AnUnknownNameGetsTheFallbackFace)
{
    // Nobody relies on the widths of a name we do not know: the platform's fallback
    // face answers it, as on the Mac.
    EXPECT_TRUE(FindFace(FConfig, u"No Such Face", {}).Family.starts_with(u"DejaVu"));
}
