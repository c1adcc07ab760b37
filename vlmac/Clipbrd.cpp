/*
 * Wraps the system clipboard in a singleton made by the first call to Clipboard(). Open and Close
 * keep a reference count, so nested TClipboardOpenScope uses open the system clipboard once;
 * PrepareWrite empties it at the first write of each session. A write made outside any outer Open
 * therefore replaces the clipboard, while writes inside one Open add formats side by side. Text
 * goes as zero-terminated CF_UNICODETEXT, pictures and graphics through their
 * SaveToClipboardFormat, and components are streamed by TWriter into a registered format and read
 * back by TReader.
 */
#include "vlmac/Clipbrd.h"

#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"
#include "vlmac/MacOS/Graphics.Metafile.h"
#include "vlmac/MacOS/Graphics.Picture.h"
#include "vlmac/Windows.h"

#include <algorithm>
#include <cstring>

namespace vlmac {

namespace {

TClipboard* singleton = nullptr;
uint16_t pictureFormat = 0;
uint16_t componentFormat = 0;

rtl::String lastErrorText()
{
    char16_t text[64] = {};
    // The buffer starts zeroed and at most 63 characters are written, so longer system text is cut
    // short but still ends in a zero.
    FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, GetLastError(), 0, text, 63, nullptr);   // and a zero
    return text;
}

// The text of a block from GetClipboardData: up to its zero, within the block.
rtl::String textOf(HANDLE block)
{
    const auto* chars = static_cast<const char16_t*>(GlobalLock(block));
    if (!chars)
        return {};
    // The scan stops at the first zero or at the end of the block, so text without a terminator
    // stays within the block: a 10-byte block holding "ab", a zero and junk gives count 5 and
    // "ab".
    const size_t count = GlobalSize(block) / sizeof(char16_t);
    rtl::String text(chars, size_t(std::find(chars, chars + count, u'\0') - chars));
    GlobalUnlock(block);
    return text;
}

}

TClipboard::~TClipboard()
{
    // Clears the global only when this object is the singleton.
    if (singleton == this)
        singleton = nullptr;
}

void TClipboard::Open()
{
    // Only the outermost Open opens the system clipboard and starts a new session; if it fails it
    // throws before the count changes.
    if (FOpenRefCount == 0) {
        if (!OpenClipboard(FClipboardWindow))
            throw EClipboardException(rtl::Format(u"Cannot open clipboard: %s", { lastErrorText() }));
        FEmptied = false;
    }
    ++FOpenRefCount;
}

void TClipboard::Close()
{
    // An unbalanced Close is ignored.
    if (FOpenRefCount == 0)
        return;
    if (--FOpenRefCount == 0) {
        CloseClipboard();
        FClipboardWindow = 0;
    }
}

void TClipboard::Clear()
{
    TClipboardOpenScope open(*this);
    EmptyClipboard();
}

void TClipboard::PrepareWrite()
{
    // Empties once per session. Clear opens only a nested scope, so it only raises the count.
    if (FOpenRefCount != 0 && !FEmptied) {
        Clear();
        FEmptied = true;
    }
}

void TClipboard::PutBuffer(uint16_t format, const void* buffer, size_t size)
{
    TClipboardOpenScope open(*this);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (!block)
        throw rtl::EOutOfResources(u"Out of system resources");
    // A zero size still allocates a block but copies nothing.
    if (size)
        std::memcpy(GlobalLock(block), buffer, size);
    // Emptying comes before SetClipboardData so the new block is not wiped with the old contents.
    PrepareWrite();
    if (!SetClipboardData(format, block)) {
        // The clipboard did not take the block: it is still ours to free.
        GlobalFree(block);
        throw rtl::EOutOfResources(u"Out of system resources");
    }
    GlobalUnlock(block);
}

bool TClipboard::HasFormat(uint16_t format)
{
    if (IsClipboardFormatAvailable(format))
        return true;
    // Reports the registered picture format whenever any format TPicture supports is present, even
    // if that registered format itself is absent.
    return format == PictureFormat() && HasPictureFormat();
}

uint16_t TClipboard::firstPictureFormat()
{
    // Answers the first format met that TPicture supports; 0 when none does.
    TClipboardOpenScope open(*this);
    const int count = CountClipboardFormats();
    for (int position = 0; position < count; ++position) {
        const UINT format = EnumClipboardFormats(UINT(position));
        // A type that no format number is registered for (0xFFFFFFFF) is passed over.
        if (format == 0 || format > 0xFFFF)
            continue;
        if (TPicture::SupportsClipboardFormat(uint16_t(format)))
            return uint16_t(format);
    }
    return 0;
}

bool TClipboard::HasPictureFormat()
{
    return firstPictureFormat() != 0;
}

void TClipboard::ReadPicture(TPicture& Picture)
{
    TClipboardOpenScope open(*this);
    const uint16_t format = firstPictureFormat();
    if (format == 0)
        throw EClipboardException(u"Invalid clipboard format");
    // The CF_PALETTE data is passed along with the picture data.
    Picture.LoadFromClipboardFormat(format, GetClipboardData(format), HPALETTE(GetClipboardData(CF_PALETTE)));
}

void TClipboard::ReadBitmap(TBitmap& Bitmap)
{
    TClipboardOpenScope open(*this);
    Bitmap.LoadFromClipboardFormat(CF_BITMAP, GetClipboardData(CF_BITMAP), HPALETTE(GetClipboardData(CF_PALETTE)));
}

void TClipboard::ReadMetafile(TMetafile& Metafile)
{
    // A metafile reads no clipboard format: its LoadFromClipboardFormat raises the
    // abstract-call error.
    TClipboardOpenScope open(*this);
    Metafile.LoadFromClipboardFormat(
        CF_METAFILEPICT, GetClipboardData(CF_METAFILEPICT), HPALETTE(GetClipboardData(CF_PALETTE)));
}

template <class Source>
void TClipboard::writeSaved(Source& source)
{
    TClipboardOpenScope open(*this);
    PrepareWrite();
    uint16_t format = 0;
    HANDLE data = 0;
    HPALETTE palette = 0;
    // The source fills in the format, the data handle and an optional palette.
    source.SaveToClipboardFormat(format, data, palette);
    // An empty picture saves nothing.
    if (!data)
        return;
    if (!SetClipboardData(format, data)) {
        // The clipboard did not take the block: it is still ours to free.
        GlobalFree(HGLOBAL(data));
        throw rtl::EOutOfResources(u"Out of system resources");
    }
    // A palette is added only when the source produced one.
    if (palette != 0)
        SetClipboardData(CF_PALETTE, HANDLE(palette));
}

void TClipboard::WritePicture(TPicture& Picture)
{
    writeSaved(Picture);
}

void TClipboard::WriteGraphic(TGraphic& Graphic)
{
    writeSaved(Graphic);
}

void TClipboard::Assign(rtl::TPersistent* Source)
{
    // A TPicture is tested before TGraphic, so a picture goes through WritePicture and any other
    // graphic, such as a bitmap, through WriteGraphic.
    if (auto* picture = dynamic_cast<TPicture*>(Source))
        WritePicture(*picture);
    else if (auto* graphic = dynamic_cast<TGraphic*>(Source))
        WriteGraphic(*graphic);
    else
        rtl::TPersistent::Assign(Source);
}

void TClipboard::AssignTo(rtl::TPersistent* Dest)
{
    if (auto* picture = dynamic_cast<TPicture*>(Dest))
        ReadPicture(*picture);
    else if (auto* bitmap = dynamic_cast<TBitmap*>(Dest))
        ReadBitmap(*bitmap);
    else if (auto* metafile = dynamic_cast<TMetafile*>(Dest))
        ReadMetafile(*metafile);
    else
        rtl::TPersistent::AssignTo(Dest);
}

HANDLE TClipboard::GetAsHandle(uint16_t format)
{
    TClipboardOpenScope open(*this);
    return GetClipboardData(format);
}

void TClipboard::SetAsHandle(uint16_t format, HANDLE value)
{
    TClipboardOpenScope open(*this);
    // The caller's handle is passed to the system as it stands, after the usual first-write
    // emptying.
    PrepareWrite();
    SetClipboardData(format, value);
}

int TClipboard::GetTextBuf(char16_t* buffer, int size)
{
    // Size counts the terminating zero: with size 4 and "hello" on the clipboard the buffer gets
    // "hel" and a zero, and 3 is answered.
    if (size <= 0)
        return 0;
    TClipboardOpenScope open(*this);
    HANDLE block = GetClipboardData(CF_UNICODETEXT);
    if (!block)
        return 0;
    const rtl::String text = textOf(block);
    const size_t count = std::min(text.size(), size_t(size - 1));
    std::copy_n(text.data(), count, buffer);
    buffer[count] = 0;
    return int(count);
}

void TClipboard::SetTextBuf(const char16_t* buffer)
{
    const size_t length = std::char_traits<char16_t>::length(buffer);
    // Length plus one so that the terminating zero goes into the block.
    PutBuffer(CF_UNICODETEXT, buffer, (length + 1) * sizeof(char16_t));
}

rtl::String TClipboard::ReadText()
{
    TClipboardOpenScope open(*this);
    HANDLE block = GetClipboardData(CF_UNICODETEXT);
    return block ? textOf(block) : rtl::String();
}

void TClipboard::PutText(rtl::StringView text)
{
    // A string view need not end in a zero, so the text is copied into a String before c_str() is
    // used.
    rtl::String withZero(text);
    PutBuffer(CF_UNICODETEXT, withZero.c_str(), (withZero.size() + 1) * sizeof(char16_t));
}

int TClipboard::CountFormats()
{
    return CountClipboardFormats();
}

uint16_t TClipboard::GetFormats(int index)
{
    // EnumClipboardFormats takes a position, so the index is passed as it stands.
    TClipboardOpenScope open(*this);
    return uint16_t(EnumClipboardFormats(UINT(index)));
}

rtl::TComponent* TClipboard::GetComponent(rtl::TComponent* owner, rtl::TComponent* parent)
{
    TClipboardOpenScope open(*this);
    HANDLE block = GetClipboardData(ComponentFormat());
    if (!block)
        return nullptr;
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    // The bytes are copied into the stream before unlocking, so the reader never touches the
    // locked block.
    rtl::TMemoryStream stream(std::string(bytes, GlobalSize(block)));
    GlobalUnlock(block);
    rtl::TReader reader(stream, 256);
    reader.SetParent(parent);
    // The reader creates only classes registered for streaming, and only components.
    rtl::TComponent* component = reader.ReadRootComponent(nullptr);
    // Without an owner the caller owns the component; if the owner rejects it, it is freed and the
    // exception goes on.
    if (owner) {
        try {
            owner->InsertComponent(component);
        } catch (...) {
            rtl::Free(component);
            throw;
        }
    }
    return component;
}

void TClipboard::SetComponent(rtl::TComponent* component)
{
    rtl::TMemoryStream stream;
    {
        // The writer lives in an inner scope, after flushing its buffer, so the stream is complete
        // before its size is read.
        rtl::TWriter writer(stream);
        writer.WriteRootComponent(component);
        writer.FlushBuffer();
    }
    PutBuffer(ComponentFormat(), stream.Memory(), size_t(stream.GetSize()));
}

TClipboard* Clipboard()
{
    if (!singleton)
        singleton = rtl::New<TClipboard>();
    return singleton;
}

uint16_t PictureFormat()
{
    return pictureFormat;
}

uint16_t ComponentFormat()
{
    return componentFormat;
}

void InitializeClipbrd()
{
    // Registering by name gives the same format number to every process that registers the same
    // name.
    pictureFormat = uint16_t(RegisterClipboardFormatW(u"Vantrel Picture"));
    componentFormat = uint16_t(RegisterClipboardFormatW(u"Vantrel Component"));
    singleton = nullptr;
}

void FinalizeClipbrd()
{
    TClipboard* clipboard = singleton;
    // The global is cleared first, so the destructor's check finds nothing left to reset.
    singleton = nullptr;
    rtl::Free(clipboard);
}

}
