#include "vlmac/Clipbrd.h"

#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"
#include "vlmac/Windows.h"

#include <algorithm>
#include <cstring>

namespace vlmac {

namespace {

TClipboard* singleton = nullptr;
uint16_t pictureFormat = 0;
uint16_t componentFormat = 0;

// Open and Close around a piece of work; the Close runs also when the work raises.
class TOpenScope {
public:
    explicit TOpenScope(TClipboard& clipboard) : FClipboard(clipboard) { FClipboard.Open(); }
    ~TOpenScope() { FClipboard.Close(); }
    TOpenScope(const TOpenScope&) = delete;
    TOpenScope& operator=(const TOpenScope&) = delete;

private:
    TClipboard& FClipboard;
};

rtl::String lastErrorText()
{
    char16_t text[64] = {};
    FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, GetLastError(), 0, text, 64, nullptr);
    return text;
}

// The text of a block from GetClipboardData: up to its zero, within the block.
rtl::String textOf(HANDLE block)
{
    const auto* chars = static_cast<const char16_t*>(GlobalLock(block));
    if (!chars)
        return {};
    const size_t count = GlobalSize(block) / sizeof(char16_t);
    rtl::String text(chars, size_t(std::find(chars, chars + count, u'\0') - chars));
    GlobalUnlock(block);
    return text;
}

}

TClipboard::~TClipboard()
{
    if (singleton == this)
        singleton = nullptr;
}

void TClipboard::Open()
{
    if (FOpenRefCount == 0) {
        if (!OpenClipboard(FClipboardWindow))
            throw EClipboardException(rtl::Format(u"Cannot open clipboard: %s", { lastErrorText() }));
        FEmptied = false;
    }
    ++FOpenRefCount;
}

void TClipboard::Close()
{
    if (FOpenRefCount == 0)
        return;
    if (--FOpenRefCount == 0) {
        CloseClipboard();
        FClipboardWindow = 0;
    }
}

void TClipboard::Clear()
{
    TOpenScope open(*this);
    EmptyClipboard();
}

void TClipboard::PrepareWrite()
{
    if (FOpenRefCount != 0 && !FEmptied) {
        Clear();
        FEmptied = true;
    }
}

void TClipboard::PutBuffer(uint16_t format, const void* buffer, size_t size)
{
    TOpenScope open(*this);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (!block)
        throw rtl::EOutOfResources(u"Out of system resources");
    if (size)
        std::memcpy(GlobalLock(block), buffer, size);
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
    // Pictures in the formats of the picture classes are not recognised yet: only the
    // format itself counts.
    return IsClipboardFormatAvailable(format) != FALSE;
}

HANDLE TClipboard::GetAsHandle(uint16_t format)
{
    TOpenScope open(*this);
    return GetClipboardData(format);
}

void TClipboard::SetAsHandle(uint16_t format, HANDLE value)
{
    TOpenScope open(*this);
    PrepareWrite();
    SetClipboardData(format, value);
}

int TClipboard::GetTextBuf(char16_t* buffer, int size)
{
    if (size <= 0)
        return 0;
    TOpenScope open(*this);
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
    PutBuffer(CF_UNICODETEXT, buffer, (length + 1) * sizeof(char16_t));
}

rtl::String TClipboard::ReadText()
{
    TOpenScope open(*this);
    HANDLE block = GetClipboardData(CF_UNICODETEXT);
    return block ? textOf(block) : rtl::String();
}

void TClipboard::PutText(rtl::StringView text)
{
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
    TOpenScope open(*this);
    return uint16_t(EnumClipboardFormats(UINT(index)));
}

rtl::TComponent* TClipboard::GetComponent(rtl::TComponent* owner, rtl::TComponent* parent)
{
    TOpenScope open(*this);
    HANDLE block = GetClipboardData(ComponentFormat());
    if (!block)
        return nullptr;
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    rtl::TMemoryStream stream(std::string(bytes, GlobalSize(block)));
    GlobalUnlock(block);
    rtl::TReader reader(stream, 256);
    reader.SetParent(parent);
    // The reader creates only classes registered for streaming, and only components.
    rtl::TComponent* component = reader.ReadRootComponent(nullptr);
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
    pictureFormat = uint16_t(RegisterClipboardFormatW(u"Vantrel Picture"));
    componentFormat = uint16_t(RegisterClipboardFormatW(u"Vantrel Component"));
    singleton = nullptr;
}

void FinalizeClipbrd()
{
    TClipboard* clipboard = singleton;
    singleton = nullptr;
    rtl::Free(clipboard);
}

}
