/*
 * Keeps icons as the raw bytes of an icon file, or an icon handle, or both, in a reference-counted
 * TIconImage that several TIcon objects can share. Loading only copies the bytes and checks their
 * header type. The handle is made later, in HandleNeeded, which uses readIcon to parse the
 * directory and pick the entry that best fits FRequestedSize and the screen's colour depth.
 * Changing the image always goes through NewImage or Assign, which take a reference on the new
 * image before releasing the old one. Once a handle exists, width and height come from the chosen
 * entry.
 */
#include "vlmac/MacOS/Graphics.Icon.h"

#include "platform/rtl/LittleEndian.h"
#include "platform/rtl/Streams.h"
#include "vlmac/MacOS/Graphics.Picture.h"
#include "vlmac/Windows.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace vlmac {

namespace {


// Holds one 16-byte directory record. Width and height are widened to int so that a stored 0 can
// mean 256.
struct TIconEntry {
    int Width = 0;
    int Height = 0;
    int Colors = 0;   // 0: more than 256
    uint32_t Size = 0;
    uint32_t Offset = 0;
};

// The header type of icon-file bytes; "Icon image is not valid" when there is none.
int iconType(const std::string& bytes)
{
    // Six bytes are the least a header needs: the type is read at offset 2 and the entry count at
    // offset 4.
    if (bytes.size() < 6)
        InvalidIcon();
    return rtl::ReadLE16(reinterpret_cast<const uint8_t*>(bytes.data()) + 2);
}

// Colours the screen shows: 1 shl (planes x bits) up to 8 bits, else unlimited (0).
int64_t displayColors()
{
    const HDC dc = GetDC(0);
    if (!dc)
        OutOfResources();
    int64_t bits = 0;
    try {
        // The screen device context is released on both the normal path and the exception path.
        bits = int64_t(GetDeviceCaps(dc, PLANES)) * GetDeviceCaps(dc, BITSPIXEL);
    } catch (...) {
        ReleaseDC(0, dc);
        throw;
    }
    ReleaseDC(0, dc);
    // For example, 1 plane of 8 bits gives 256 colours, while 32 bits gives 0, which means no
    // limit.
    return bits <= 8 ? int64_t(1) << bits : 0;
}

// Chooses the directory entry nearest the wanted size, checks that its data lie inside
// the bytes and makes the icon from it.
HICON readIcon(const std::string& bytes, int count, rtl::TPoint requested, rtl::TPoint& iconSize)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const int64_t total = static_cast<int64_t>(bytes.size());
    // The whole directory must fit: a 6-byte header plus 16 bytes per entry. For example, a count
    // of 3 needs at least 54 bytes.
    if (count <= 0 || 6 + int64_t(count) * 16 > total)
        InvalidIcon();
    std::vector<TIconEntry> entries(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const uint8_t* p = data + 6 + 16 * i;
        TIconEntry& entry = entries[static_cast<size_t>(i)];
        entry.Width = p[0] ? p[0] : 256;
        entry.Height = p[1] ? p[1] : 256;
        entry.Colors = rtl::ReadLE16(p + 2);
        entry.Size = rtl::ReadLE32(p + 8);
        entry.Offset = rtl::ReadLE32(p + 12);
        // Every entry must lie in the bytes, after the directory.
        if (entry.Offset < 6 + uint32_t(count) * 16 || int64_t(entry.Offset) + entry.Size > total)
            InvalidIcon();
    }
    rtl::TPoint wanted = requested;
    // A requested size of (0, 0) means the system icon size.
    if (wanted.X == 0 && wanted.Y == 0)
        wanted = { GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON) };
    const int64_t display = displayColors();
    auto colorsOf = [](const TIconEntry& e) { return e.Colors == 0 ? INT64_MAX : int64_t(e.Colors); };
    const int64_t displayLimit = display == 0 ? INT64_MAX : display;
    // The first entry is the starting choice. A later entry replaces it only if it passes all
    // three tests below, and because those tests use <= and >=, the later entry wins a tie.
    size_t chosen = 0;
    for (size_t n = 1; n < entries.size(); ++n) {
        const TIconEntry& e = entries[n];
        const TIconEntry& c = entries[chosen];
        // The entry's colour count must not exceed what the display shows and must be at least the
        // current choice's count. A count of 0 counts as unlimited on both sides.
        const bool colorsFit = colorsOf(e) <= displayLimit && colorsOf(e) >= colorsOf(c);
        // The entry must be at least as close to the wanted width, and either no wider than wanted
        // or no wider than the current choice. For example, wanting 32 with 48 chosen, an entry of
        // 32 wins (distance 0), while an entry of 64 loses (distance 32 against 16).
        const bool widthFits = std::abs(e.Width - wanted.X) <= std::abs(c.Width - wanted.X)
            && (e.Width <= wanted.X || c.Width >= e.Width);
        const bool heightFits = std::abs(e.Height - wanted.Y) <= std::abs(c.Height - wanted.Y)
            && (e.Height <= wanted.Y || c.Height >= e.Height);
        if (colorsFit && widthFits && heightFits)
            chosen = n;
    }
    const TIconEntry& entry = entries[chosen];
    iconSize = { entry.Width, entry.Height };
    // The image: a device-independent bitmap of twice the icon height, colour rows then
    // the 1-bit mask rows, all inside the entry's data.
    const uint8_t* image = data + entry.Offset;
    // The header's own length, its first 32-bit field, must be at least 40 and must lie inside the
    // entry.
    if (entry.Size < 40 || rtl::ReadLE32(image) < 40 || rtl::ReadLE32(image) > entry.Size)
        InvalidIcon();
    const int64_t width = static_cast<int32_t>(rtl::ReadLE32(image + 4));
    // The stored height counts the colour rows and the mask rows together, so it is halved; a
    // stored 64 gives a 32-pixel icon.
    const int64_t height = static_cast<int32_t>(rtl::ReadLE32(image + 8)) / 2;
    const int bits = rtl::ReadLE16(image + 14);
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || bits == 0 || bits > 32)
        InvalidIcon();
    // At up to 8 bits per pixel, a table of 4 bytes per colour follows the header; wider images
    // have no such table.
    const int64_t colors = bits <= 8 ? int64_t(1) << bits : 0;
    // Rows are padded to 32 bits. For example, width 32 at 4 bits gives 16-byte colour rows and
    // 4-byte mask rows.
    const int64_t colorRow = BytesPerScanline(static_cast<int32_t>(width), bits, 32);
    const int64_t maskRow = BytesPerScanline(static_cast<int32_t>(width), 1, 32);
    const int64_t colorStart = rtl::ReadLE32(image) + colors * 4;
    // Both pixel blocks must fit inside the entry, so CreateIcon never reads past it.
    if (colorStart + (colorRow + maskRow) * height > entry.Size)
        InvalidIcon();
    // The mask rows come after the colour rows, so the AND-mask argument points past the colour
    // block, while the colour bits start at colorStart.
    const HICON icon = CreateIcon(0, static_cast<int>(width), static_cast<int>(height), 1, static_cast<BYTE>(bits),
        image + colorStart + colorRow * height, image + colorStart);
    if (!icon)
        GDIError();
    return icon;
}

}

TIconImage::~TIconImage()
{
    FreeHandle();
}

void TIconImage::FreeHandle()
{
    if (FHandle != 0) {
        // The field is cleared before DestroyIcon, so the image never holds a handle that has been
        // destroyed.
        const HICON handle = FHandle;
        FHandle = 0;
        DestroyIcon(handle);
    }
}

TIcon::TIcon()
{
    FTransparent = true;
    FImage = rtl::New<TIconImage>();
    // The icon holds one reference to its image from construction onward, and every later change
    // replaces it with another image, so FImage is never null for a live icon.
    FImage->Reference();
}

TIcon::~TIcon()
{
    try {
        // Any error from the release is swallowed, because a destructor lets nothing through.
        TSharedImage::Release(FImage);
    } catch (...) {
    }
}

void TIcon::NewImage(HICON NewHandle, std::unique_ptr<rtl::TMemoryStream> NewBytes)
{
    auto* image = rtl::New<TIconImage>();
    image->FHandle = NewHandle;
    image->FMemoryImage = std::move(NewBytes);
    // The new image gets its reference before the old image is released.
    image->Reference();
    TIconImage* previous = FImage;
    FImage = image;
    TSharedImage::Release(previous);
}

void TIcon::Assign(rtl::TPersistent* Source)
{
    if (!Source) {
        NewImage(0, nullptr);
        Changed(this);
        return;
    }
    if (auto* icon = dynamic_cast<TIcon*>(Source)) {
        // The source's image is shared rather than copied, with one more reference. When both
        // icons already share the same image, only Changed runs.
        if (icon->FImage != FImage) {
            icon->FImage->Reference();
            TIconImage* previous = FImage;
            FImage = icon->FImage;
            TSharedImage::Release(previous);
        }
        Changed(this);
        return;
    }
    // Sources that are not icons go to the base class's Assign.
    TGraphic::Assign(Source);
}

void TIcon::Draw(fmx::TCanvas& ACanvas, const rtl::TRect& Rect)
{
    // The canvas handle must be valid. GetHandle may first build the icon from its bytes.
    CanvasRequiredState(ACanvas, csHandleValid);
    const HICON icon = GetHandle();
    const HDC dc = AsCanvasQuartzEx(ACanvas).Handle();
    DrawIconEx(dc, Rect.Left, Rect.Top, icon, 0, 0, 0, 0, 3);
}

bool TIcon::GetEmpty()
{
    // An icon is empty only when it has neither a handle nor bytes.
    return FImage->FHandle == 0 && !FImage->FMemoryImage;
}

int32_t TIcon::GetWidth()
{
    // The lookup order is: a known size first, then the system icon size when there are no bytes,
    // otherwise parsing the bytes to fill FSize. For a type-0 file HandleNeeded makes no handle,
    // so this returns 0.
    if (FImage->FSize.X != 0)
        return FImage->FSize.X;
    if (!FImage->FMemoryImage)
        return GetSystemMetrics(SM_CXICON);
    HandleNeeded();
    return FImage->FSize.X;
}

int32_t TIcon::GetHeight()
{
    if (FImage->FSize.Y != 0)
        return FImage->FSize.Y;
    if (!FImage->FMemoryImage)
        return GetSystemMetrics(SM_CYICON);
    HandleNeeded();
    return FImage->FSize.Y;
}

void TIcon::SetSize(int32_t AWidth, int32_t AHeight)
{
    // The size can be set only before a handle exists, because the requested size steers which
    // directory entry readIcon picks.
    if (FImage->FHandle != 0)
        InvalidOperation(u"Cannot change the size of an icon");
    FRequestedSize = { AWidth, AHeight };
}

void TIcon::SetWidth(int32_t Value)
{
    // Keeps the other requested side as it was.
    SetSize(Value, FRequestedSize.Y);
}

void TIcon::SetHeight(int32_t Value)
{
    SetSize(FRequestedSize.X, Value);
}

void TIcon::LoadFromStream(rtl::TStream& Stream)
{
    auto bytes = std::make_unique<rtl::TMemoryStream>();
    // Copies only what remains after the stream's position; a negative remainder becomes 0.
    bytes->CopyFrom(Stream, std::max<int64_t>(0, Stream.GetSize() - Stream.GetPosition()));
    const int type = iconType(bytes->Bytes());
    if (type != 0 && type != 1)
        InvalidIcon();
    // The image is replaced only after the type check passes, and the handle waits for
    // HandleNeeded.
    NewImage(0, std::move(bytes));
    Changed(this);
}

void TIcon::SaveToStream(rtl::TStream& Stream)
{
    ImageNeeded();
    // The stored file bytes are written back unchanged.
    Stream.WriteBuffer(FImage->FMemoryImage->Memory(), FImage->FMemoryImage->GetSize());
}

void TIcon::LoadFromClipboardFormat(uint16_t, HANDLE, HPALETTE)
{
    InvalidOperation(u"Clipboard does not support Icons");
}

void TIcon::SaveToClipboardFormat(uint16_t&, HANDLE&, HPALETTE&)
{
    InvalidOperation(u"Clipboard does not support Icons");
}

HICON TIcon::GetHandle()
{
    HandleNeeded();
    return FImage->FHandle;
}

void TIcon::SetHandle(HICON Value)
{
    NewImage(Value, nullptr);
    if (Value != 0) {
        std::array<uint8_t, 32> info {};
        GetIconInfo(Value, info.data());
    }
    Changed(this);
}

HICON TIcon::ReleaseHandle()
{
    // An image shared with other icons is left alone. This icon moves to a fresh image holding a
    // copy of the handle, and the caller gets that copy.
    if (FImage->RefCount() > 1)
        NewImage(CopyIcon(FImage->FHandle), nullptr);
    const HICON handle = FImage->FHandle;
    FImage->FHandle = 0;
    // The caller now owns the handle; the image no longer holds it.
    Changed(this);
    return handle;
}

void TIcon::HandleNeeded()
{
    // There is nothing to do when a handle already exists or when there are no bytes.
    if (FImage->FHandle != 0 || !FImage->FMemoryImage)
        return;
    const std::string& bytes = FImage->FMemoryImage->Bytes();
    const int type = iconType(bytes);
    if (type == 0)
        return;
    if (type != 1)
        InvalidIcon();
    // The entry count is the 16-bit value at byte 4. iconType has already checked that the bytes
    // hold at least 6.
    const int count = rtl::ReadLE16(reinterpret_cast<const uint8_t*>(bytes.data()) + 4);
    rtl::TPoint size {};
    const HICON icon = readIcon(bytes, count, FRequestedSize, size);
    // The size comes from the chosen directory entry, not from the image header.
    FImage->FSize = size;
    FImage->FHandle = icon;
}

void TIcon::ImageNeeded()
{
    if (FImage->FMemoryImage)
        return;
    if (FImage->FHandle == 0)
        InvalidIcon();
    // Writing an icon from its handle asks for the icon's bitmaps first.
    std::array<uint8_t, 32> info {};
    GetIconInfo(FImage->FHandle, info.data());
    InvalidIcon();
}

}
