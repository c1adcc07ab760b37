// The clipboard object. It owns and reads the display's clipboard: "OnScreen" tests.
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/TypInfo.h"
#include "platform/fmx/Bitmap.h"
#include "platform/rtl/Streams.h"
#include "tests/native/TestDisplay.h"
#include "tests/vlmac/ForeignClipboard.h"
#include "vlmac/Clipbrd.h"
#include "vlmac/MacOS/Graphics.Metafile.h"
#include "vlmac/MacOS/Graphics.Picture.h"
#include "vlmac/Units.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace vlmac;

namespace {

// A component with a text property and an integer property, both published with a factory so that
// the streaming reader can create it by class name and fill it in.
class TClipWidget : public rtl::TComponent {
    RTL_CLASS(TClipWidget, rtl::TComponent)
public:
    using TComponent::TComponent;
    rtl::String Caption;
    int32_t Count = 0;
    static void Publish(rtl::TClassBuilder& b)
    {
        b.Factory(rtl::ComponentFactory<TClipWidget>);
        b.Text(u"Caption", &TClipWidget::Caption, &TClipWidget::Caption);
        // With a default of 0, a Count of 0 is treated as the default value.
        b.Integer(u"Count", &TClipWidget::Count, &TClipWidget::Count).Default(0);
    }
};

// Streams like a component, but nothing registers it.
class TUnregisteredWidget : public TClipWidget {
    RTL_CLASS(TUnregisteredWidget, TClipWidget)
public:
    using TClipWidget::TClipWidget;
};

using rtl::TOwned;

class ClipboardObjectOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::OpenTestDisplay()) << "no X display: run under xvfb-run";
        InitializeUnits();
        // Registered for each test so that GetComponent can find the class by name; TearDown
        // removes it again.
        rtl::RegisterClass(TClipWidget::StaticClassType());
    }
    void TearDown() override
    {
        rtl::UnRegisterClass(TClipWidget::StaticClassType());
        FinalizeUnits();
    }

    static HGLOBAL Block(const void* data, size_t size)
    {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        std::memcpy(GlobalLock(block), data, size);
        return block;
    }
};

TEST_F(ClipboardObjectOnScreen, TheFirstWriteOfAnOpenPeriodClearsOnce)
{
    const uint16_t custom = uint16_t(RegisterClipboardFormatW(u"Lyrimax Clip Test"));
    // Written in a period of its own, so the first write of the next period clears it.
    Clipboard()->PutText(u"old");
    TClipboard& clipboard = *Clipboard();
    clipboard.Open();
    clipboard.Open();
    // Two opens and one close leave the clipboard still open.
    clipboard.Close();
    clipboard.SetAsHandle(custom, Block("x", 1));
    // Only the first of these two writes clears the clipboard, so both formats stay, in the order
    // written.
    clipboard.PutText(u"new");
    EXPECT_EQ(clipboard.CountFormats(), 2);
    EXPECT_EQ(clipboard.GetFormats(0), custom);
    EXPECT_EQ(clipboard.GetFormats(1), CF_UNICODETEXT);
    EXPECT_EQ(clipboard.GetFormats(2), 0);
    EXPECT_EQ(clipboard.ReadText(), u"new");
    clipboard.Close();
    // Closed now: a second Close changes nothing.
    clipboard.Close();
    // The formats outlive the close and stay on offer.
    EXPECT_TRUE(clipboard.HasFormat(custom));
    // The object's Close left the clipboard fully closed.
    EXPECT_EQ(CloseClipboard(), FALSE);
}

TEST_F(ClipboardObjectOnScreen, TextGoesOutAndComesBack)
{
    TClipboard& clipboard = *Clipboard();
    // Clipboard() hands back the same object each time.
    EXPECT_EQ(&clipboard, Clipboard());
    clipboard.PutText(u"abc");
    EXPECT_EQ(clipboard.ReadText(), u"abc");
    clipboard.Open();
    HANDLE block = clipboard.GetAsHandle(CF_UNICODETEXT);
    // 8 bytes: "abc" plus its zero, as UTF-16.
    EXPECT_EQ(GlobalSize(block), 8u);
    clipboard.Close();

    char16_t buffer[4] = { u'?', u'?', u'?', u'?' };
    // A buffer of size 3 takes 2 characters and the terminator, and the call returns the 2
    // characters copied.
    EXPECT_EQ(clipboard.GetTextBuf(buffer, 3), 2);
    EXPECT_EQ(std::u16string(buffer), u"ab");
    buffer[0] = u'?';
    EXPECT_EQ(clipboard.GetTextBuf(buffer, 0), 0);
    EXPECT_EQ(clipboard.GetTextBuf(buffer, -1), 0);
    // Sizes of 0 and -1 copy nothing, not even a terminator, and return 0.
    EXPECT_EQ(buffer[0], u'?');

    clipboard.SetTextBuf(u"zero-terminated");
    EXPECT_EQ(clipboard.ReadText(), u"zero-terminated");
    clipboard.Clear();
    EXPECT_EQ(clipboard.ReadText(), u"");
    // After Clear there is no text, so a read gives 0 characters.
    EXPECT_EQ(clipboard.GetTextBuf(buffer, 4), 0);
}

TEST_F(ClipboardObjectOnScreen, TheFormatsAreRegisteredAtStartUp)
{
    // Both formats already exist after InitializeUnits, so registering the same names again
    // returns their ids.
    EXPECT_EQ(PictureFormat(), RegisterClipboardFormatW(u"Vantrel Picture"));
    EXPECT_EQ(ComponentFormat(), RegisterClipboardFormatW(u"Vantrel Component"));
    EXPECT_GE(PictureFormat(), 0xC000);
    EXPECT_NE(PictureFormat(), ComponentFormat());
}

TEST_F(ClipboardObjectOnScreen, AComponentGoesOutAndComesBackIntoTheOwner)
{
    auto source = TOwned<TClipWidget>(rtl::New<TClipWidget>(nullptr));
    source->SetName(u"Widget1");
    source->Caption = u"Grüße";
    source->Count = 7;
    Clipboard()->SetComponent(source.get());
    EXPECT_TRUE(Clipboard()->HasFormat(ComponentFormat()));

    auto owner = TOwned<rtl::TComponent>(rtl::New<rtl::TComponent>(nullptr));
    // The class is created through its registered factory, the properties are restored, and the
    // new component is placed in the given owner under its streamed name.
    rtl::TComponent* read = Clipboard()->GetComponent(owner.get(), nullptr);
    ASSERT_NE(read, nullptr);
    auto* widget = dynamic_cast<TClipWidget*>(read);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->Caption, u"Grüße");
    EXPECT_EQ(widget->Count, 7);
    EXPECT_EQ(widget->Owner(), owner.get());
    EXPECT_EQ(owner->FindComponent(u"Widget1"), widget);

    // Without an owner the caller gets the component to free.
    auto loose = TOwned<rtl::TComponent>(Clipboard()->GetComponent(nullptr, nullptr));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->Owner(), nullptr);
}

TEST_F(ClipboardObjectOnScreen, NoComponentOnTheClipboardGivesNil)
{
    Clipboard()->PutText(u"only text");
    // With no component format on offer the result is nullptr, and no error is raised.
    EXPECT_EQ(Clipboard()->GetComponent(nullptr, nullptr), nullptr);
}

// Bytes any program can put on the clipboard under the component format: each is refused
// with a clear error, and the owner is left as it was.
TEST_F(ClipboardObjectOnScreen, BadComponentDataLeavesNothingBehind)
{
    auto owner = TOwned<rtl::TComponent>(rtl::New<rtl::TComponent>(nullptr));
    // The owner already holds a child named "Taken", which the last case tries to add again.
    auto taken = rtl::New<TClipWidget>(owner.get());
    taken->SetName(u"Taken");

    struct Case {
        const char* Name;
        std::function<void()> Put;
        const char16_t* ErrorClass;
    };
    const Case cases[] = {
        { "an unregistered class",
          [] {
              auto widget = TOwned<TUnregisteredWidget>(rtl::New<TUnregisteredWidget>(nullptr));
              Clipboard()->SetComponent(widget.get());
          },
          u"EClassNotFound" },
        { "a damaged stream",
          [] {
              auto widget = TOwned<TClipWidget>(rtl::New<TClipWidget>(nullptr));
              widget->Caption = u"some caption";
              Clipboard()->SetComponent(widget.get());
              Clipboard()->Open();
              HANDLE block = Clipboard()->GetAsHandle(ComponentFormat());
              // Copies the whole block so it can be written back shortened.
              std::string bytes(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
              Clipboard()->Close();
              bytes.resize(bytes.size() - 6);   // cut inside the properties
              Clipboard()->SetAsHandle(ComponentFormat(), Block(bytes.data(), bytes.size()));
          },
          u"EReadError" },
        { "not a component stream",
          [] { Clipboard()->SetAsHandle(ComponentFormat(), Block("TPF1 nothing", 12)); },
          u"EReadError" },
        { "a name the owner holds",
          [] {
              auto widget = TOwned<TClipWidget>(rtl::New<TClipWidget>(nullptr));
              widget->SetName(u"Taken");
              Clipboard()->SetComponent(widget.get());
          },
          u"EComponentError" },
    };
    for (const Case& c : cases) {
        // Each case replaces the clipboard content before the read.
        c.Put();
        try {
            Clipboard()->GetComponent(owner.get(), nullptr);
            // ADD_FAILURE records the failure and lets the remaining cases still run.
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.ClassName(), c.ErrorClass) << c.Name << ": " << e.what();
            EXPECT_FALSE(e.Message().empty()) << c.Name;
        }
        // Only "Taken" is left: no case adds a partly read component to the owner.
        EXPECT_EQ(owner->ComponentCount(), 1) << c.Name;
        // The clipboard was closed on the way out.
        EXPECT_EQ(CloseClipboard(), FALSE) << c.Name;
    }
}

TEST_F(ClipboardObjectOnScreen, AFormatTheClipboardRefusesRaisesOutOfResources)
{
    // The derived type exists only to call PutBuffer from a member function.
    struct TProbe : TClipboard {
        void Put(uint16_t format) { PutBuffer(format, "x", 1); }
    };
    TProbe probe;
    // 0x100 is refused as a format, and the refusal surfaces as EOutOfResources.
    EXPECT_THROW(probe.Put(0x100), rtl::EOutOfResources);
    // The clipboard was closed on the way out, and the refused block freed (ASan).
    EXPECT_EQ(CloseClipboard(), FALSE);
}

// A bitmap of distinct opaque colours.
std::unique_ptr<TBitmap> ColourBitmap()
{
    auto bitmap = std::make_unique<TBitmap>(3, 2);
    const TColor colours[] = { 0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0xFFFFFF, 0x000000 };
    for (int i = 0; i < 6; ++i)
        bitmap->SetPixels(i % 3, i / 3, colours[i]);
    // Called after the pixel writes and before the bitmap is handed out.
    bitmap->ScanLineDone();
    return bitmap;
}

std::vector<TAlphaColor> PixelsOf(TBitmap& bitmap)
{
    // Collected in row-major order, so two bitmaps with the same pixels give equal vectors.
    std::vector<TAlphaColor> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            pixels.push_back(bitmap.FMXBitmap().GetPixel(x, y));
    return pixels;
}

TEST_F(ClipboardObjectOnScreen, APictureGoesOutAndComesBackWithItsPixels)
{
    auto bitmap = ColourBitmap();
    TPicture source;
    source.SetBitmap(bitmap.get());
    Clipboard()->PutText(u"replaced by the picture");
    Clipboard()->Assign(&source);
    // Assigning the picture replaced the earlier text rather than adding to it.
    EXPECT_FALSE(Clipboard()->HasFormat(CF_UNICODETEXT));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));

    TPicture target;
    target.Assign(Clipboard());
    // The graphic read back is a TBitmap.
    ASSERT_NE(nullptr, dynamic_cast<TBitmap*>(target.GetGraphic()));
    EXPECT_EQ(PixelsOf(*bitmap), PixelsOf(*target.GetBitmap()));

    // A bitmap reads CF_BITMAP itself; a graphic goes out as its own format.
    TBitmap copy;
    copy.Assign(Clipboard());
    EXPECT_EQ(PixelsOf(*bitmap), PixelsOf(copy));
    Clipboard()->Clear();
    Clipboard()->Assign(bitmap.get());
    TBitmap again;
    again.Assign(Clipboard());
    EXPECT_EQ(PixelsOf(*bitmap), PixelsOf(again));
    // The reads and writes above left the clipboard closed.
    EXPECT_EQ(CloseClipboard(), FALSE);
}

TEST_F(ClipboardObjectOnScreen, ThePictureFormatStandsForEveryPictureFormat)
{
    // Nothing is ever written under "Vantrel Picture"; a picture class's format counts.
    Clipboard()->PutText(u"text only");
    EXPECT_FALSE(Clipboard()->HasFormat(PictureFormat()));
    Clipboard()->Assign(ColourBitmap().get());
    EXPECT_TRUE(Clipboard()->HasFormat(PictureFormat()));
    // Nothing is written under the id itself, so the plain availability check still says FALSE.
    EXPECT_FALSE(IsClipboardFormatAvailable(PictureFormat()));

    // Another program's PNG behind a type no format is registered for: the walk passes
    // over the unknown type and finds the picture.
    rtl::TMemoryStream png;
    ColourBitmap()->SaveToStreamPng(png);
    testsupport::TForeignClipboard foreign;
    ASSERT_TRUE(foreign.Valid());
    // The unknown type comes before image/png, so the search has to pass over it to reach the PNG.
    ASSERT_TRUE(foreign.Own("", { { "application/x-unknown-to-us", "?" }, { "image/png", png.Bytes() } }));
    EXPECT_TRUE(Clipboard()->HasFormat(PictureFormat()));
    TPicture picture;
    picture.Assign(Clipboard());
    ASSERT_NE(nullptr, picture.GetGraphic());
    EXPECT_EQ(PixelsOf(*ColourBitmap()), PixelsOf(*picture.GetBitmap()));
}

TEST_F(ClipboardObjectOnScreen, NoPictureFormatIsAnInvalidClipboardFormat)
{
    Clipboard()->PutText(u"no picture here");
    TPicture picture;
    // The picture's current graphic is recorded so the test can check that the failed assign keeps
    // it.
    TBitmap* kept = picture.GetBitmap();
    try {
        picture.Assign(Clipboard());
        FAIL() << "nothing raised";
    } catch (const EClipboardException& e) {
        EXPECT_EQ(e.Message(), u"Invalid clipboard format");
    }
    // The failed assign leaves the picture's graphic as it was.
    EXPECT_EQ(picture.GetGraphic(), kept);
    EXPECT_EQ(CloseClipboard(), FALSE);
    // The failed read neither left the clipboard open nor changed its text.
    EXPECT_EQ(Clipboard()->ReadText(), u"no picture here");
}

TEST_F(ClipboardObjectOnScreen, MetafilesReadAndWriteNoClipboardFormat)
{
    // The metafile leaves its clipboard slots abstract: both directions raise the
    // abstract-call error, and the clipboard is closed on the way out.
    TMetafile metafile;
    // The metafile is given a size, and a canvas is created on it and freed at once, before the
    // clipboard calls.
    metafile.SetSize(20, 10);
    rtl::Free(rtl::New<TMetafileCanvas>(metafile, 0));
    EXPECT_THROW(metafile.Assign(Clipboard()), rtl::EAbstractError);
    EXPECT_EQ(CloseClipboard(), FALSE);
    EXPECT_THROW(Clipboard()->Assign(&metafile), rtl::EAbstractError);
    EXPECT_EQ(CloseClipboard(), FALSE);
    TPicture picture;
    picture.SetGraphic(&metafile);
    EXPECT_THROW(Clipboard()->Assign(&picture), rtl::EAbstractError);
    EXPECT_EQ(CloseClipboard(), FALSE);

    // Neither a picture nor a graphic.
    rtl::TStringList list;
    // A string list fails in both directions with EConvertError.
    EXPECT_THROW(Clipboard()->Assign(&list), rtl::EConvertError);
    EXPECT_THROW(list.Assign(Clipboard()), rtl::EConvertError);
    EXPECT_EQ(CloseClipboard(), FALSE);
}

}
