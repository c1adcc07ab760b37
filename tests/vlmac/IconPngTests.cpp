// Icons as stores of icon-file bytes, and PNG images.
#include "platform/rtl/Resources.h"
#include "platform/rtl/Streams.h"
#include "vlmac/MacOS/Graphics.Icon.h"
#include "vlmac/MacOS/Graphics.Picture.h"
#include "vlmac/Units.h"
#include "vlmac/Windows.h"
#include "vlmac/WinInternal.h"
#include "vlmac/pngimage.h"

#include <gtest/gtest.h>

#include <string>

using namespace vlmac;

namespace {

class IconsAndPng : public ::testing::Test {
protected:
    void SetUp() override { InitializeUnits(); }
    void TearDown() override { FinalizeUnits(); }
};

void put16(std::string& out, uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}
void put32(std::string& out, uint32_t v)
{
    for (int s = 0; s < 32; s += 8)
        out.push_back(char(v >> s & 0xFF));
}

// An icon file of one 2 x 2 image, 32 bits per pixel, drawn here: a header, one
// directory entry, the bitmap header of twice the height, colour rows and mask rows.
std::string MakeIcon(uint16_t type = 1, uint32_t offset = 22, uint32_t sizeDelta = 0)
{
    std::string image;
    put32(image, 40);
    put32(image, 2);
    put32(image, 4);
    put16(image, 1);
    put16(image, 32);
    image.append(24, '\0');
    for (uint32_t pixel : { 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu })
        put32(image, pixel);
    image.append(8, '\0');   // mask rows, 4 bytes each
    std::string file;
    put16(file, 0);
    put16(file, type);
    put16(file, 1);
    file.push_back(2);
    file.push_back(2);
    put16(file, 0);
    put16(file, 1);
    put16(file, 32);
    put32(file, uint32_t(image.size()) + sizeDelta);
    put32(file, offset);
    return file + image;
}

}

TEST_F(IconsAndPng, IconKeepsItsBytes)
{
    TIcon fresh;
    EXPECT_TRUE(fresh.Empty());
    EXPECT_EQ(32, fresh.Width());
    EXPECT_EQ(32, fresh.Height());

    const std::string bytes = MakeIcon();
    TIcon icon;
    rtl::TMemoryStream in(bytes);
    icon.LoadFromStream(in);
    EXPECT_FALSE(icon.Empty());
    rtl::TMemoryStream out;
    icon.SaveToStream(out);
    EXPECT_EQ(bytes, out.Bytes());

    icon.SetSize(16, 16);
    EXPECT_EQ((rtl::TPoint { 16, 16 }), icon.RequestedSize());

    // Making the handle is what this library cannot do; the screen context it asks is
    // given back (the first call may make the screen's shared bitmap, which stays).
    EXPECT_THROW(icon.Width(), EVLMACNotImplemented);
    const int handles = GdiTable().HandleCount();
    EXPECT_THROW(icon.Width(), EVLMACNotImplemented);
    EXPECT_EQ(handles, GdiTable().HandleCount());

    // A type-2 header raises and leaves the icon.
    rtl::TMemoryStream cursor(MakeIcon(2));
    try {
        icon.LoadFromStream(cursor);
        FAIL() << "no exception";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(u"Icon image is not valid", e.Message());
    }
    rtl::TMemoryStream again;
    icon.SaveToStream(again);
    EXPECT_EQ(bytes, again.Bytes());

    // Assign shares the bytes; freeing one icon leaves the other.
    auto copy = std::make_unique<TIcon>();
    copy->Assign(&icon);
    EXPECT_EQ(icon.Image(), copy->Image());
    copy.reset();
    rtl::TMemoryStream third;
    icon.SaveToStream(third);
    EXPECT_EQ(bytes, third.Bytes());

    EXPECT_THROW(icon.LoadFromClipboardFormat(2, 0, 0), EInvalidGraphicOperation);
}

// An image whose handle cannot be given back, as an icon's cannot: it says when it goes.
class TRefusingImage : public TSharedImage {
public:
    explicit TRefusingImage(bool& deleted) : FDeleted(deleted) { }
    ~TRefusingImage() override { FDeleted = true; }

protected:
    void FreeHandle() override { throw EVLMACNotImplemented(u"DestroyIcon"); }

private:
    bool& FDeleted;
};

TEST_F(IconsAndPng, TheLastReleaseDeletesTheImageWhateverItsHandleDoes)
{
    bool deleted = false;
    auto* image = new TRefusingImage(deleted);
    image->Reference();
    image->Reference();
    TSharedImage::Release(image);
    EXPECT_FALSE(deleted);
    EXPECT_THROW(TSharedImage::Release(image), EVLMACNotImplemented);
    EXPECT_TRUE(deleted);

    // An icon given a handle: the handle cannot be destroyed here, yet the icon's image
    // goes with the icon (the leak check of the per-test run sees it otherwise).
    auto icon = std::make_unique<TIcon>();
    EXPECT_THROW(icon->SetHandle(HICON(0x5151)), EVLMACNotImplemented);
    icon.reset();
}

TEST_F(IconsAndPng, DirectoryOutsideTheBytesIsInvalid)
{
    struct Case {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        { "offset past the end", MakeIcon(1, 0x7FFFFFF0) },
        { "offset into the directory", MakeIcon(1, 4) },
        { "size past the end", MakeIcon(1, 22, 1) },
        { "huge size", MakeIcon(1, 22, 0xFFFFFF00) },
        { "count beyond the bytes", [] {
             std::string b = MakeIcon();
             b[4] = char(0xFF);
             b[5] = char(0xFF);
             return b;
         }() },
        { "header only", MakeIcon().substr(0, 6) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TIcon icon;
        rtl::TMemoryStream in(c.Bytes);
        icon.LoadFromStream(in);
        const int handles = GdiTable().HandleCount();
        try {
            (void)icon.Width();
            FAIL() << "no exception";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(u"Icon image is not valid", e.Message());
        }
        EXPECT_EQ(handles, GdiTable().HandleCount());
    }
}

TEST_F(IconsAndPng, PngImage)
{
    TPngImage png;
    rtl::TMemoryStream jpeg(std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11));
    try {
        png.LoadFromStream(jpeg);
        FAIL() << "no exception";
    } catch (const EPNGInvalidFileHeader& e) {
        EXPECT_EQ(EPNGInvalidFileHeaderText, e.Message());
    }
    rtl::TMemoryStream empty;
    png.LoadFromStream(empty);
    EXPECT_EQ(1, png.Width());
    EXPECT_TRUE(png.Empty());

    TBitmap source(3, 4);
    source.Clear(0x0000FF);
    rtl::TMemoryStream bytes;
    source.SaveToStreamPng(bytes);
    bytes.SetPosition(0);
    png.LoadFromStream(bytes);
    EXPECT_EQ(4, png.Height());

    // SaveToStream writes BMP data.
    rtl::TMemoryStream saved;
    png.SaveToStream(saved);
    EXPECT_EQ("BM", saved.Bytes().substr(0, 2));

    try {
        png.LoadFromResourceName(0, u"NoSuchPng");
        FAIL() << "no exception";
    } catch (const EPNGCouldNotLoadResource& e) {
        EXPECT_EQ(EPNGCouldNotLoadResourceText, e.Message());
    }
    EXPECT_TRUE(TPicture::SupportsFileFormat(u"png"));
}
