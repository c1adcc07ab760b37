// Image lists: the handle functions (capacity, deleting, moving, drawing styles, the
// image-list stream and the streams it refuses) and the component (reading a form
// resource, change links and update brackets). The fixtures in tests/data/imagelists
// are written by tools/imagelist-stream.py from the PNGs beside them.
#include "platform/fmx/Bitmap.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Streams.h"
#include "tests/vlmac/ReadTextForm.h"
#include "tests/fmx/PlatformTest.h"
#include "vlmac/ActiveX.h"
#include "vlmac/Controls.ImageList.h"
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/ImgList.h"
#include "vlmac/MacOS/CommCtrl.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/Units.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

// Reads a whole fixture file from the test data directory into a byte string.
std::string fixture(const char* name)
{
    rtl::TMemoryStream stream;
    stream.LoadFromFile(rtl::FromUtf8(std::string(LYRIMAX_TEST_DATA "/imagelists/") + name));
    return stream.Bytes();
}

// Wraps the bytes in a stream adapter for ImageList_Read and releases the adapter once reading is
// done; the result is 0 when the stream is rejected.
HIMAGELIST readList(const std::string& bytes)
{
    rtl::TMemoryStream stream(bytes);
    auto* adapter = new TStreamAdapter(stream);
    const HIMAGELIST list = ImageList_Read(adapter);
    adapter->Release();
    return list;
}

HDC dcOf(TBitmap& bitmap)
{
    // The reference dynamic_cast throws if the bitmap's canvas is not a TCanvasQuartzEx.
    return dynamic_cast<TCanvasQuartzEx&>(bitmap.Canvas()).Handle();
}

// The colour of a pixel as 0xAARRGGBB.
uint32_t pixelAt(TBitmap& bitmap, int x, int y)
{
    return bitmap.FMXBitmap().GetPixel(x, y);
}

// A bitmap of one colour, opaque.
std::unique_ptr<TBitmap> filled(int width, int height, TColor color)
{
    // TColor is in 0x00BBGGRR order, so Clear(0x0000FF) gives the pixel 0xFFFF0000.
    auto bitmap = std::make_unique<TBitmap>(width, height);
    bitmap->Clear(color);
    return bitmap;
}

class ImageLists : public ::testing::Test {
protected:
    // Units are initialised and finalised around each test, so every test starts with fresh
    // tables.
    void SetUp() override { InitializeUnits(); }
    void TearDown() override { FinalizeUnits(); }

    // Draws image i of the list into a white 40 x 40 bitmap at (4, 4).
    std::unique_ptr<TBitmap> drawn(HIMAGELIST list, int i, UINT style, COLORREF background = CLR_DEFAULT)
    {
        // The white background is what transparent drawing leaves visible as kWhite.
        auto target = filled(40, 40, 0xFFFFFF);
        ImageList_DrawEx(list, i, dcOf(*target), 4, 4, 0, 0, background, CLR_NONE, style);
        return target;
    }
};

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFDC1E1E;     // the disc
constexpr uint32_t kGreen = 0xFF1EAA3C;   // the square
constexpr uint32_t kBlue = 0xFF2846DC;    // the triangle
// The pure red that TColor 0x0000FF becomes, as opposed to the fixture's disc colour.
constexpr uint32_t kRedPixel = 0xFFFF0000;

}

TEST_F(ImageLists, TheWindowsStreamReadsAsFourImagesWithMasks)
{
    const HIMAGELIST list = readList(fixture("four.il"));
    ASSERT_NE(list, 0u);
    EXPECT_EQ(ImageList_GetImageCount(list), 4);
    TImageListImpl& impl = ImageListOf(list);
    // The capacity comes from the stream and exceeds the four images it holds.
    EXPECT_EQ(impl.FCapacity, 8);
    EXPECT_EQ(impl.Fflags, 0x10FFu);
    ASSERT_NE(impl.FMask, nullptr);
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    EXPECT_EQ(cx, 32);
    EXPECT_EQ(cy, 32);
    // Transparent drawing honours the mask: the disc's centre is red, its corner stays
    // white.
    auto target = drawn(list, 0, ILD_TRANSPARENT);
    // Offset 16 is the centre of a 32 x 32 image drawn at (4, 4).
    EXPECT_EQ(pixelAt(*target, 4 + 16, 4 + 16), kRed);
    EXPECT_EQ(pixelAt(*target, 4 + 1, 4 + 1), kWhite);
    // Images 1 and 2 come from the second and third tile of the first row.
    EXPECT_EQ(pixelAt(*drawn(list, 1, ILD_TRANSPARENT), 20, 20), kGreen);
    EXPECT_EQ(pixelAt(*drawn(list, 2, ILD_TRANSPARENT), 20, 24), kBlue);
    ImageList_Destroy(list);
}

TEST_F(ImageLists, MaskBitsComeFromTheFlagsWord)
{
    // Without ILC_MASK no mask is read, whatever the overlay words say.
    const HIMAGELIST plain = readList(fixture("nomask.il"));
    ASSERT_NE(plain, 0u);
    EXPECT_EQ(ImageListOf(plain).FMask, nullptr);
    EXPECT_EQ(pixelAt(*drawn(plain, 0, ILD_TRANSPARENT), 20, 20), kRed);
    ImageList_Destroy(plain);
    // Transparent drawing without a mask keeps the image's own alpha.
    TBitmap spot(16, 16);
    // Everything is transparent except one red pixel at (8, 8).
    spot.ClearMakeTransparent();
    spot.SetPixels(8, 8, 0x0000FF);
    // ScanLineDone comes after SetPixels and before the bitmap's handle is used.
    spot.ScanLineDone();
    // ILC_COLOR32 without ILC_MASK, so the list has no mask.
    const HIMAGELIST unmasked = ImageList_Create(16, 16, ILC_COLOR32, 1, 4);
    ImageList_Add(unmasked, spot.Handle(), 0);
    auto target = drawn(unmasked, 0, ILD_TRANSPARENT);
    EXPECT_EQ(pixelAt(*target, 4 + 8, 4 + 8), kRedPixel);
    // The transparent pixel leaves the white target showing.
    EXPECT_EQ(pixelAt(*target, 4 + 2, 4 + 2), kWhite);
    ImageList_Destroy(unmasked);
    // With ILC_MASK and overlay 0 the mask is read.
    const HIMAGELIST masked = readList(fixture("overlay0.il"));
    ASSERT_NE(masked, 0u);
    EXPECT_NE(ImageListOf(masked).FMask, nullptr);
    ImageList_Destroy(masked);
}

TEST_F(ImageLists, AStripOneImageWideIsTakenWhole)
{
    const HIMAGELIST list = readList(fixture("strip.il"));
    ASSERT_NE(list, 0u);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    EXPECT_EQ(pixelAt(*drawn(list, 2, ILD_TRANSPARENT), 20, 24), kBlue);
    ImageList_Destroy(list);
}

TEST_F(ImageLists, CapacityGrowsByTheStepPastTheCount)
{
    struct TCase {
        int Initial;
        int Added;
        int Capacity;
    };
    // The initial capacity fits one more image than the initial count, rounded up to the step of 4
    // (3 gives 4, 4 gives 8, 0 gives 4); a fuller list grows by the step, so nine images in a list
    // of 4 grow it to 8 and then 12.
    const TCase cases[] = { { 3, 0, 4 }, { 4, 0, 8 }, { 4, 5, 8 }, { 0, 0, 4 }, { 0, 8, 8 }, { 0, 9, 12 } };
    auto image = filled(16, 16, 0x0000FF);
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Initial << " + " << c.Added);
        const HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK, c.Initial, 4);
        for (int i = 0; i < c.Added; ++i)
            ImageList_Add(list, image->Handle(), 0);
        EXPECT_EQ(ImageListOf(list).FCapacity, c.Capacity);
        EXPECT_EQ(ImageList_GetImageCount(list), c.Added);
        ImageList_Destroy(list);
    }
    // Strips larger than an image can be are refused.
    EXPECT_EQ(ImageList_Create(0, 16, 0, 4, 4), 0u);
    // A width of 100000 and an initial count of 5000 both make the strip too large.
    EXPECT_EQ(ImageList_Create(100000, 16, 0, 4, 4), 0u);
    EXPECT_EQ(ImageList_Create(16, 16, 0, 5000, 4), 0u);
}

TEST_F(ImageLists, DeletingShiftsTheImagesBelow)
{
    const HIMAGELIST list = ImageList_Create(16, 16, 0, 4, 4);
    // TColor values for red, green and blue, in that order.
    for (TColor color : { 0x0000FF, 0x00FF00, 0xFF0000 })
        ImageList_Add(list, filled(16, 16, color)->Handle(), 0);
    EXPECT_EQ(ImageList_Remove(list, 0), TRUE);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    // Removing image 0 moves green into index 0; point (8, 8) of the target is the image's point
    // (4, 4).
    EXPECT_EQ(pixelAt(*drawn(list, 0, ILD_NORMAL), 8, 8), 0xFF00FF00u);
    EXPECT_EQ(pixelAt(*drawn(list, 1, ILD_NORMAL), 8, 8), 0xFF0000FFu);
    // Index 2 is past the end once two images remain, while -1 deletes every image.
    EXPECT_FALSE(ImageListOf(list).Delete(2));   // outside -1 .. Count-1
    EXPECT_TRUE(ImageListOf(list).Delete(-1));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    ImageList_Destroy(list);
}

// A value that is no live list was read as one: a destroyed list's memory, or whatever
// a made-up address held.
TEST_F(ImageLists, AStaleOrMadeUpListIsRefused)
{
    // The list is destroyed first, so its value is stale.
    const HIMAGELIST destroyed = ImageList_Create(16, 16, 0, 4, 4);
    ImageList_Destroy(destroyed);
    for (HIMAGELIST himl : { destroyed, HIMAGELIST(0x12345678), HIMAGELIST(0) }) {
        SCOPED_TRACE(himl);
        // A stale value, a made-up value and zero all raise EInvalidCast.
        EXPECT_THROW(ImageList_GetImageCount(himl), rtl::EInvalidCast);
        EXPECT_THROW(ImageList_SetImageCount(himl, 2), rtl::EInvalidCast);
    }
}

TEST_F(ImageLists, DrawingStyles)
{
    // An image that is red where its mask is black and blue where the mask is white.
    auto image = filled(16, 16, 0x0000FF);
    // The image is red with blue in columns 0-3, and the mask is black with white in the same
    // columns, so the blue edge is masked out.
    auto mask = filled(16, 16, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 4; ++x) {
            image->SetPixels(x, y, 0xFF0000);
            mask->SetPixels(x, y, 0xFFFFFF);
        }
    }
    image->ScanLineDone();
    mask->ScanLineDone();
    const HIMAGELIST masked = ImageList_Create(16, 16, ILC_MASK, 1, 4);
    ImageList_Add(masked, image->Handle(), mask->Handle());
    const HIMAGELIST unmasked = ImageList_Create(16, 16, 0, 1, 4);
    ImageList_Add(unmasked, image->Handle(), 0);
    struct TCase {
        const char* Name;
        HIMAGELIST List;
        UINT Style;
        COLORREF Background;
        uint32_t Inside;   // at (10, 8) of the image
        uint32_t Edge;     // at (1, 8): masked out when transparent
    };
    // CLR_NONE as the background makes even ILD_NORMAL honour the mask; ILD_MASK draws the mask
    // itself, so it is black inside and white at the edge, and all white when there is no mask.
    const TCase cases[] = {
        { "0 opaque", masked, ILD_NORMAL, CLR_DEFAULT, 0xFFFF0000, 0xFF0000FF },
        { "0 with CLR_NONE", masked, ILD_NORMAL, CLR_NONE, 0xFFFF0000, kWhite },
        { "1 with mask", masked, ILD_TRANSPARENT, CLR_DEFAULT, 0xFFFF0000, kWhite },
        { "1 without mask", unmasked, ILD_TRANSPARENT, CLR_DEFAULT, 0xFFFF0000, 0xFF0000FF },
        { "0x10 the mask", masked, ILD_MASK, CLR_DEFAULT, 0xFF000000, kWhite },
        { "0x10 without mask", unmasked, ILD_MASK, CLR_DEFAULT, kWhite, kWhite },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto target = drawn(c.List, 0, c.Style, c.Background);
        EXPECT_EQ(pixelAt(*target, 4 + 10, 4 + 8), c.Inside);
        EXPECT_EQ(pixelAt(*target, 4 + 1, 4 + 8), c.Edge);
    }
    // ILD_FOCUS and the unknown style bit 0x100 both raise.
    EXPECT_THROW(drawn(masked, 0, ILD_FOCUS), EVLMACNotImplemented);
    EXPECT_THROW(drawn(masked, 0, ILD_NORMAL | 0x100), EVLMACNotImplemented);
    ImageList_Destroy(masked);
    ImageList_Destroy(unmasked);
}

TEST_F(ImageLists, BadStreamsGiveNoList)
{
    const std::string good = fixture("four.il");
    // Returns a copy of the good stream with bytes overwritten from offset at onward.
    auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        std::string copy = good;
        size_t i = at;
        for (uint8_t b : bytes)
            copy[i++] = char(b);
        return copy;
    };
    // A 28-byte list header followed by the 14-byte BMP file header, so the info header starts at
    // 42, with its width at +4 and its height at +8.
    const size_t info = 28 + 14;   // the image bitmap's info header
    struct TCase {
        const char* Name;
        std::string Bytes;
    };
    // Each case breaks one part of the good stream; for example, "huge height" writes 0x80000000
    // little-endian into the height.
    const TCase cases[] = {
        { "short header", good.substr(0, 27) },
        { "wrong magic", patched(0, { 'I', 'M' }) },
        { "wrong version", patched(2, { 0x02, 0x01 }) },
        { "no BM", patched(28, { 'X', 'X' }) },
        { "truncated bitmap", good.substr(0, 28 + 2000) },
        { "huge height", patched(info + 8, { 0x00, 0x00, 0x00, 0x80 }) },
        { "huge width and height", patched(info + 4, { 0xFF, 0xFF, 0xFF, 0x7F, 0xF0, 0xFF, 0xFF, 0x7F }) },
        { "tall bitmap", patched(info + 8, { 0x00, 0x00, 0x00, 0x40 }) },
        { "cx 0", patched(10, { 0x00, 0x00 }) },
        { "narrow bitmap", patched(info + 4, { 0x10, 0x00, 0x00, 0x00 }) },
        { "oversized strip", patched(4, { 0xFF, 0x7F }) },
        { "truncated mask", good.substr(0, good.size() - 10) },
        { "empty", std::string() },
        // The older layout begins with the image bitmap's byte size.
        { "older layout claiming 2 GB", std::string("\xF0\xFF\xFF\x7F", 4) + fixture("old.il").substr(4) },
        { "a PNG file", fixture("square.png") },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The handle function answers each bad stream with 0.
        EXPECT_EQ(readList(c.Bytes), 0u);
        // The component turns it into EReadError.
        auto list = Make<TImageList>(nullptr);
        list->SetSize(32, 32);
        rtl::TMemoryStream stream(c.Bytes);
        EXPECT_THROW(list->ReadData(stream), rtl::Exception);
    }
}

TEST_F(ImageLists, InsertAndMoveEndWithTheImageAtItsPlace)
{
    auto list = Make<TImageList>(nullptr);
    const TColor colors[] = { 0x0000FF, 0x00FF00, 0xFF0000 };
    for (TColor color : colors)
        list->Add(filled(16, 16, color).get(), nullptr);
    auto black = filled(16, 16, 0);
    // Inserting at index 1 pushes green and blue down by one.
    list->Insert(1, black.get(), nullptr);
    ASSERT_EQ(list->Count(), 4);
    auto colorOf = [&](int i) {
        TBitmap bitmap;
        EXPECT_TRUE(list->GetBitmap(i, &bitmap));
        return pixelAt(bitmap, 8, 8);
    };
    EXPECT_EQ(colorOf(0), 0xFFFF0000u);
    EXPECT_EQ(colorOf(1), 0xFF000000u);
    EXPECT_EQ(colorOf(2), 0xFF00FF00u);
    EXPECT_EQ(colorOf(3), 0xFF0000FFu);
    // Starting from [red, black, green, blue], moving 0 to 3 gives [black, green, blue, red].
    list->Move(0, 3);
    EXPECT_EQ(colorOf(3), 0xFFFF0000u);
    EXPECT_EQ(colorOf(0), 0xFF000000u);
    // Moving 3 to 1 then gives [black, red, green, blue].
    list->Move(3, 1);
    EXPECT_EQ(colorOf(1), 0xFFFF0000u);
    EXPECT_EQ(colorOf(2), 0xFF00FF00u);
    // Index 9 lies beyond the count, and Delete(4) lies past the last image.
    EXPECT_THROW(list->Insert(9, black.get(), nullptr), rtl::EInvalidOperation);
    EXPECT_THROW(list->Delete(4), rtl::EInvalidOperation);
}

namespace {

// A minimal component so the form reader can create the root object by its class name.
class TImageForm : public rtl::TComponent {
    RTL_CLASS(TImageForm, rtl::TComponent)
public:
    using TComponent::TComponent;

protected:
    static void Publish(rtl::TClassBuilder& builder) { builder.Factory(rtl::ComponentFactory<TImageForm>); }
};

// The form resource text of an image list whose "Bitmap" holds the bytes.
std::string imageListForm(const std::string& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    // The list is declared 32 x 32, with its Bitmap property as a hex block.
    std::string text = "object Form1: TImageForm\n  object Images24: TImageList\n    Height = 32\n    Width = 32\n    Bitmap = {\n      ";
    for (size_t i = 0; i < bytes.size(); ++i) {
        text += hex[uint8_t(bytes[i]) >> 4];
        text += hex[uint8_t(bytes[i]) & 15];
        // Breaks the hex block into lines of 32 bytes.
        if (i % 32 == 31)
            text += "\n      ";
    }
    text += "}\n  end\nend\n";
    return text;
}

TOwned<rtl::TComponent> readForm(const std::string& text)
{
    // Registered before reading so that the name TImageForm resolves; this happens on every call.
    rtl::RegisterClass(TImageForm::StaticClassType());
    return testsupport::ReadTextForm(text);
}

struct TChangeCounter : rtl::TObject {
    int Changes = 0;
    void Changed(rtl::TObject*) { ++Changes; }
};

}

TEST_F(ImageLists, AFormImageListReadsItsBitmap)
{
    for (const char* name : { "four.il", "old.il" }) {
        SCOPED_TRACE(name);
        auto form = readForm(imageListForm(fixture(name)));
        auto* list = dynamic_cast<TImageList*>(form->FindComponent(u"Images24"));
        ASSERT_NE(list, nullptr);
        // four.il holds four images and old.il holds three.
        const int expected = std::string(name) == "four.il" ? 4 : 3;
        EXPECT_EQ(list->Count(), expected);
        // Capacity equals the count after reading.
        EXPECT_EQ(ImageListOf(list->GetHandle()).FCapacity, expected);
        // The 3 x 3 bitmap is resized by GetBitmap to the list's 32 x 32.
        TBitmap bitmap(3, 3);
        EXPECT_TRUE(list->GetBitmap(2, &bitmap));
        EXPECT_EQ(bitmap.GetWidth(), 32);
        EXPECT_EQ(bitmap.GetHeight(), 32);
        EXPECT_EQ(pixelAt(bitmap, 16, 20), kBlue);
        TBitmap untouched(3, 3);
        // Index Count is out of range, so GetBitmap returns false and leaves the bitmap as it was.
        EXPECT_FALSE(list->GetBitmap(expected, &untouched));
        EXPECT_EQ(untouched.GetWidth(), 3);
    }
}

TEST_F(ImageLists, SizesAtCreation)
{
    // A height of 0 or 32769 is refused at creation, while a width of 100000 is accepted until the
    // handle is needed.
    EXPECT_THROW(TImageList::CreateSize<TImageList>(16, 0), rtl::EInvalidOperation);
    EXPECT_THROW(TImageList::CreateSize<TImageList>(16, 32769), rtl::EInvalidOperation);
    TOwned<TImageList> wide(TImageList::CreateSize<TImageList>(100000, 16));
    EXPECT_EQ(wide->GetWidth(), 100000);
    EXPECT_THROW(wide->GetHandle(), rtl::EInvalidOperation);   // "Invalid ImageList"
    auto list = Make<TImageList>(nullptr);
    EXPECT_EQ(list->GetDragCursor(), fmx::crNone);
    // Assigning one image list to another goes through a stream nothing writes.
    auto other = Make<TImageList>(nullptr);
    // Assign raises EWriteError.
    EXPECT_THROW(other->Assign(list.get()), rtl::EWriteError);
}

TEST_F(ImageLists, ChangeLinksAndUpdates)
{
    auto list = Make<TImageList>(nullptr);
    TChangeCounter counter;
    auto link = std::make_unique<TChangeLink>();
    link->OnChange = rtl::TNotifyEvent(&counter, &TChangeCounter::Changed);
    list->RegisterChanges(link.get());
    // Registering sets the link's sender to the list.
    EXPECT_EQ(link->Sender(), list.get());

    // Changes made inside BeginUpdate and EndUpdate are held back, and EndUpdate sends one
    // notification for both.
    list->BeginUpdate();
    list->SetDrawingStyle(TDrawingStyle::dsTransparent);
    list->SetBlendColor(0x123456);
    EXPECT_EQ(counter.Changes, 0);
    list->EndUpdate();
    EXPECT_EQ(counter.Changes, 1);

    // The width stays 16, so no notification is sent.
    list->SetWidth(16);   // the same width: nothing
    EXPECT_EQ(counter.Changes, 1);
    list->SetWidth(24);
    // At least one more notification, since resizing may notify more than once.
    EXPECT_GE(counter.Changes, 2);

    // A link freed first leaves the list.
    link.reset();
    // A change after the link is freed must not reach it.
    list->SetDrawingStyle(TDrawingStyle::dsNormal);

    // A list freed first leaves the link without sender.
    auto second = std::make_unique<TChangeLink>();
    list->RegisterChanges(second.get());
    // Freeing the list clears the sender of each link still registered.
    list.reset();
    EXPECT_EQ(second->Sender(), nullptr);
}
