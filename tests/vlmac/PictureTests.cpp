// Pictures: the registries of file extensions and clipboard formats, loading by
// extension, the "Data" property in form streams, the error procedures.
#include "platform/fmx/Bitmap.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"
#include "tests/TempFolder.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/MacOS/Graphics.Icon.h"
#include "vlmac/MacOS/Graphics.Metafile.h"
#include "vlmac/MacOS/Graphics.Picture.h"
#include "vlmac/Units.h"
#include "vlmac/Windows.h"
#include "vlmac/pngimage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vlmac;

namespace {

// InitializeUnits in every SetUp rebuilds the registries that TearDown frees, so no test sees
// another's registrations.
class Pictures : public ::testing::Test {
protected:
    void SetUp() override { InitializeUnits(); }
    // Shut-down frees the registries: every test starts from the built-in entries.
    void TearDown() override { FinalizeUnits(); }
};

// A component with a picture, as a form's image control streams it.
class TPictureHolder : public rtl::TComponent {
    // Gives the class the runtime class data that ClassName and the stream reader use.
    RTL_CLASS(TPictureHolder, rtl::TComponent)
public:
    using rtl::TComponent::TComponent;
    TPicture Picture;
    TPicture* GetPicture() { return &Picture; }
    // The factory lets the reader create the class from its streamed name; Object publishes
    // Picture through its getter so the writer streams it.
    static void Publish(rtl::TClassBuilder& b)
    {
        b.Factory(rtl::ComponentFactory<TPictureHolder>);
        b.Object(u"Picture", &TPictureHolder::GetPicture);
    }
};

// Writes source as a root component into a memory stream, rewinds, then reads it into a new
// holder. The holder comes from rtl::New, so the returned pointer frees it with rtl::Free.
std::unique_ptr<TPictureHolder, void (*)(TPictureHolder*)> RoundTrip(TPictureHolder& source)
{
    rtl::TMemoryStream stream;
    {
        // The writer lives in its own block so it is done with before the stream is rewound and
        // read.
        rtl::TWriter writer(stream);
        writer.WriteRootComponent(&source);
    }
    stream.SetPosition(0);
    auto* target = rtl::New<TPictureHolder>(nullptr);
    rtl::TReader reader(stream);
    reader.ReadRootComponent(target);
    return { target, [](TPictureHolder* p) { rtl::Free(p); } };
}

// A separate class derived from TBitmap, used to register a competing graphic class.
class TOtherBitmap : public TBitmap {
    RTL_CLASS(TOtherBitmap, TBitmap)
public:
    using TBitmap::TBitmap;
};

}

TEST_F(Pictures, LoadFromFileChoosesTheClassByExtension)
{
    lyrimax::test::TempFolder folder;
    TBitmap source(3, 2);
    source.Clear(0x00FFFF);
    // The extension is upper case. The load below must still pick TJPEGImage, so extension lookup
    // ignores case.
    source.SaveToFile(folder.Text("photo.JPG"));
    source.SaveToFile(folder.Text("image.xyz"));

    TPicture picture;
    picture.LoadFromFile(folder.Text("photo.JPG"));
    ASSERT_NE(nullptr, picture.GetGraphic());
    EXPECT_EQ(u"TJPEGImage", picture.GetGraphic()->ClassName());
    EXPECT_EQ(3, picture.GetWidth());
    try {
        // .xyz is not registered, so the load raises EInvalidGraphic naming the extension.
        picture.LoadFromFile(folder.Text("image.xyz"));
        FAIL() << "no exception";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(u"Unknown picture file extension (.xyz)", e.Message());
    }
    // A graphic that fails to load leaves the old one.
    TGraphic* before = picture.GetGraphic();
    // A .bmp file holding only a short text line, so reading its contents fails.
    std::ofstream(folder.Path() / "broken.bmp") << "BM but nothing more";
    EXPECT_THROW(picture.LoadFromFile(folder.Text("broken.bmp")), rtl::Exception);
    // After the failed load, the picture still holds the same graphic object, 3 pixels wide.
    EXPECT_EQ(before, picture.GetGraphic());
    EXPECT_EQ(3, picture.GetWidth());
}

TEST_F(Pictures, Registries)
{
    // The lookup accepts an extension with or without the dot, and the upper-case JPEG.
    EXPECT_TRUE(TPicture::SupportsFileFormat(u".bmp"));
    EXPECT_TRUE(TPicture::SupportsFileFormat(u"JPEG"));
    // The PNG module registered at start-up.
    EXPECT_TRUE(TPicture::SupportsFileFormat(u".png"));
    EXPECT_TRUE(TPicture::SupportsFileFormat(u"png"));

    // The latest registration of an extension wins.
    TPicture::RegisterFileFormat(u"bmp", u"Other", GraphicClassOf<TOtherBitmap>());
    EXPECT_EQ(GraphicClassOf<TOtherBitmap>(), GetFileFormats().FindExt(u"BMP"));

    EXPECT_TRUE(TPicture::SupportsClipboardFormat(2));
    EXPECT_TRUE(TPicture::SupportsClipboardFormat(6));
    // Unregistering TBitmap removes more than the exact class: bmp, now mapped to TOtherBitmap,
    // and jpg, jpeg and png all go, as do both clipboard formats.
    TPicture::UnregisterGraphicClass(GraphicClassOf<TBitmap>());
    for (const char16_t* ext : { u"bmp", u"jpg", u"jpeg", u"png" })
        EXPECT_FALSE(TPicture::SupportsFileFormat(ext)) << rtl::ToUtf8(ext);
    EXPECT_FALSE(TPicture::SupportsClipboardFormat(2));
    EXPECT_FALSE(TPicture::SupportsClipboardFormat(6));

    TPicture picture;
    try {
        // With format 2 unregistered, loading from it raises EInvalidGraphic.
        picture.LoadFromClipboardFormat(2, 1, 0);
        FAIL() << "no exception";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(u"Unsupported clipboard format", e.Message());
    }
}

TEST_F(Pictures, BuildFilterStrings)
{
    rtl::String descriptions;
    rtl::String filters;
    // With TGraphic as the class, every registered format is listed. An entry with an empty
    // description still appears, as " (*.jpeg)" with a leading space.
    GetFileFormats().BuildFilterStrings(GraphicClassOf<TGraphic>(), descriptions, filters);
    EXPECT_EQ(u"*.png;*.jpeg;*.jpg;*.bmp", filters);
    EXPECT_EQ(u"All (*.png;*.jpeg;*.jpg;*.bmp)|*.png;*.jpeg;*.jpg;*.bmp|"
              u"Portable Network Graphics (*.png)|*.png| (*.jpeg)|*.jpeg| (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp",
        descriptions);
    // One entry: no all-entry.
    GetFileFormats().BuildFilterStrings(GraphicClassOf<TPngImage>(), descriptions, filters);
    EXPECT_EQ(u"*.png", filters);
    EXPECT_EQ(u"Portable Network Graphics (*.png)|*.png", descriptions);

    // Descriptions registered by resource id come from the string table; an id it does
    // not hold gives none.
    TPicture::RegisterFileFormatRes(u"ico", sidIcons, GraphicClassOf<TIcon>());
    // 12345 is an id the string table lacks, so xyz gets an empty description. It is listed before
    // ico even though it was registered after.
    TPicture::RegisterFileFormatRes(u"xyz", 12345, GraphicClassOf<TIcon>());
    GetFileFormats().BuildFilterStrings(GraphicClassOf<TIcon>(), descriptions, filters);
    EXPECT_EQ(u"*.xyz;*.ico", filters);
    EXPECT_EQ(u"All (*.xyz;*.ico)|*.xyz;*.ico| (*.xyz)|*.xyz|Icons (*.ico)|*.ico", descriptions);
    EXPECT_EQ(LoadGraphicsString(sidPNGImages), u"Portable Network Graphics");
    // Id 0 gives an empty string.
    EXPECT_EQ(LoadGraphicsString(0), u"");
}

TEST_F(Pictures, DataPropertySurvivesAFormStream)
{
    // Registered so the reader can create TPictureHolder from its streamed class name.
    rtl::RegisterClass(TPictureHolder::StaticClassType());
    TPictureHolder source(nullptr);
    TBitmap bitmap(4, 3);
    bitmap.Clear(0x102030);
    source.Picture.SetGraphic(&bitmap);
    auto copy = RoundTrip(source);
    ASSERT_NE(nullptr, copy->Picture.GetGraphic());
    EXPECT_EQ(u"TBitmap", copy->Picture.GetGraphic()->ClassName());
    EXPECT_EQ(4, copy->Picture.GetWidth());
    // The bottom-right pixel (3, 2) of the 4 x 3 bitmap must carry the colour across the stream.
    EXPECT_EQ(0x102030, copy->Picture.GetBitmap()->GetPixels(3, 2));
    copy->Picture.GetBitmap()->ScanLineDone();

    // A PNG image writes PNG data and reads it back.
    TPngImage png(2, 5);
    png.Clear(0x00AA00);
    source.Picture.SetGraphic(&png);
    auto pngCopy = RoundTrip(source);
    ASSERT_NE(nullptr, pngCopy->Picture.GetGraphic());
    EXPECT_EQ(u"TPngImage", pngCopy->Picture.GetGraphic()->ClassName());
    // The 2 x 5 PNG comes back 5 pixels high.
    EXPECT_EQ(5, pngCopy->Picture.GetHeight());

    // No graphic: nothing written, nothing read.
    TPictureHolder empty(nullptr);
    // A holder with no graphic round-trips to no graphic.
    EXPECT_EQ(nullptr, RoundTrip(empty)->Picture.GetGraphic());
}

TEST_F(Pictures, ErrorProcedures)
{
    try {
        InvalidIcon();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(u"Icon image is not valid", e.Message());
    }
    try {
        InvalidBitmap();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(u"Bitmap image is not valid", e.Message());
    }
    // With last error 0, GDICheck(0) raises the generic out-of-resources message. With a nonzero
    // last error, the message is "Error" followed by that code.
    SetLastError(0);
    try {
        GDICheck(0);
        FAIL() << "no exception";
    } catch (const rtl::EOutOfResources& e) {
        EXPECT_EQ(u"Out of system resources", e.Message());
    }
    SetLastError(8);
    try {
        GDICheck(0);
        FAIL() << "no exception";
    } catch (const rtl::EOutOfResources& e) {
        EXPECT_EQ(u"Error 8", e.Message());
    }
    // A nonzero value passes through GDICheck unchanged.
    EXPECT_EQ(5u, GDICheck(5));
    // The 0.5 opacity replaces the colour's own alpha and comes out as 128/255, that is 127.5
    // rounded up to a whole byte step. R and B are read from the 0x33 and 0x99 bytes.
    const TFloatColor color = AlphaColorToFloatColor(0xFF336699, 0.5f);
    EXPECT_FLOAT_EQ(0x33 / 255.0f, color.R);
    EXPECT_FLOAT_EQ(0x99 / 255.0f, color.B);
    EXPECT_FLOAT_EQ(128 / 255.0f, color.A);
}

// A picture takes a copy of a graphic of any class as a graphic of that very class.
TEST_F(Pictures, SetGraphicCopiesAGraphicOfEveryClass)
{
    struct Case {
        const char* Class;
        std::function<TGraphic*()> Make;
    };
    const Case cases[] = {
        { "TBitmap", [] { return rtl::New<TBitmap>(); } },
        { "TJPEGImage", [] { return rtl::New<TJPEGImage>(); } },
        { "TPngImage", [] { return rtl::New<TPngImage>(); } },
        { "TIcon", [] { return rtl::New<TIcon>(); } },
        { "TMetafile", [] { return rtl::New<TMetafile>(); } },
        { "TOtherBitmap", [] { GraphicClassOf<TOtherBitmap>(); return rtl::New<TOtherBitmap>(); } },
    };
    for (const Case& c : cases) {
        // Each graphic is owned by the test and freed with rtl::Free at the end of its pass.
        std::unique_ptr<TGraphic, void (*)(TGraphic*)> graphic(c.Make(), [](TGraphic* g) { rtl::Free(g); });
        TPicture picture;
        picture.SetGraphic(graphic.get());
        ASSERT_NE(picture.GetGraphic(), nullptr) << c.Class;
        // A different pointer with the same class name shows that SetGraphic stored a copy of the
        // graphic.
        EXPECT_NE(picture.GetGraphic(), graphic.get()) << c.Class;
        EXPECT_EQ(picture.GetGraphic()->ClassName(), rtl::String(graphic->ClassName())) << c.Class;
        TPicture copy;
        // Assign copies the copy and still keeps the graphic's class.
        copy.Assign(&picture);
        ASSERT_NE(copy.GetGraphic(), nullptr) << c.Class;
        EXPECT_EQ(copy.GetGraphic()->ClassName(), graphic->ClassName()) << c.Class;
    }
}

namespace {

// A graphic whose drawing raises, as a damaged image's would.
class TRaisingGraphic : public TBitmap {
    RTL_CLASS(TRaisingGraphic, TBitmap)
public:
    using TBitmap::TBitmap;
    // Every draw raises, so the test can check what Draw leaves behind on the canvas.
    void Draw(fmx::TCanvas&, const rtl::TRect&) override { throw rtl::Exception(u"cannot draw"); }
};

}

// Drawing a graphic on a canvas without a scene opens one for the drawing and ends it,
// also when the graphic raises.
TEST_F(Pictures, DrawingARaisingGraphicEndsItsScene)
{
    TBitmap target(10, 10);
    fmx::TCanvas& canvas = target.Canvas();
    std::unique_ptr<TRaisingGraphic, void (*)(TRaisingGraphic*)> graphic(rtl::New<TRaisingGraphic>(),
        [](TRaisingGraphic* g) { rtl::Free(g); });
    EXPECT_THROW(TCanvasCHelper::Draw(canvas, 0, 0, *graphic), rtl::Exception);
    // The scene count is back to 0 even though Draw raised.
    EXPECT_EQ(canvas.BeginSceneCount(), 0);
}

// A new bitmap's scale is 1; what is set is kept on its platform bitmap.
TEST_F(Pictures, ABitmapsRetinaScaleStartsAtOne)
{
    TBitmap bitmap(4, 4);
    EXPECT_EQ(bitmap.GetRetinaScale(), 1.0f);
    bitmap.SetRetinaScale(2.0f);
    EXPECT_EQ(bitmap.GetRetinaScale(), 2.0f);
    // The scale set on the bitmap is also the platform bitmap's scale.
    EXPECT_EQ(bitmap.FMXBitmap().BitmapScale(), 2.0f);
}
