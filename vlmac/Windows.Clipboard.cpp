// The clipboard functions over the general pasteboard (the X CLIPBOARD selection).
#include "vlmac/Windows.h"

#include "platform/native/Display.h"
#include "platform/native/Pasteboard.h"
#include "platform/rtl/Encoding.h"
#include "vlmac/WinInternal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vlmac {

namespace {

struct TClipboardState {
    // The pasteboard is held from the outermost open to the matching close.
    bool Held = false;
    int32_t OpenCount = 0;
    // The pasteboard has been cleared since it was taken.
    bool Cleared = false;
    // Blocks handed out by GetClipboardData, freed at the close that ends the open period
    // or at the next empty.
    std::vector<HGLOBAL> Blocks;
};

TClipboardState& clip()
{
    static TClipboardState s;
    return s;
}

void freeBlocks()
{
    std::vector<HGLOBAL> blocks = std::move(clip().Blocks);
    clip().Blocks.clear();
    for (HGLOBAL block : blocks)
        GlobalFree(block);
}

native::TPasteboard& pasteboard()
{
    return native::GeneralPasteboard();
}

bool isRegisteredFormat(UINT format)
{
    return format >= 0xC000 && format <= 0xFFFF;
}

// The pasteboard type of a format number; empty when the atom table has no name for it.
std::string typeOf(UINT format)
{
    return rtl::ToUtf8(AtomTable().GetName(int32_t(format)));
}

// The characters of a text block up to its first zero, never past the block's end: the
// block may hold anything a caller put there.
template <class C>
std::basic_string_view<C> textInBlock(HGLOBAL hMem)
{
    const auto* chars = static_cast<const C*>(GlobalLock(hMem));
    const size_t count = GlobalSize(hMem) / sizeof(C);
    return { chars, size_t(std::find(chars, chars + count, C(0)) - chars) };
}

// A block holding the bytes, kept for freeing at the next close or empty.
HANDLE handOut(const void* data, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (!block)
        return 0;
    if (size)
        std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    clip().Blocks.push_back(block);
    return block;
}

}

BOOL OpenClipboard(HWND)
{
    TClipboardState& s = clip();
    if (!s.Held) {
        // The clipboard belongs to the display: without one there is none to open.
        if (!native::Initialize())
            return failWith(ERROR_ACCESS_DENIED);
        pasteboard().Refresh();
        s.Held = true;
        s.Cleared = false;
    }
    ++s.OpenCount;
    return TRUE;
}

BOOL CloseClipboard()
{
    TClipboardState& s = clip();
    BOOL result = FALSE;
    if (s.Held) {
        if (--s.OpenCount <= 0) {
            s.OpenCount = 0;
            s.Held = false;
        }
        result = TRUE;
    }
    // A nested close (IsClipboardFormatAvailable's own, say) leaves the outer open period's
    // blocks to its caller.
    if (!s.Held)
        freeBlocks();
    return result;
}

BOOL EmptyClipboard()
{
    if (!clip().Held)
        return failWith(ERROR_CLIPBOARD_NOT_OPEN);
    pasteboard().Clear();
    // The open period's first write finds the pasteboard cleared already.
    clip().Cleared = true;
    freeBlocks();
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    TClipboardState& s = clip();
    if (!s.Held)
        return failWith(ERROR_CLIPBOARD_NOT_OPEN);
    if (!GlobalLock(hMem))
        return failWith(ERROR_INVALID_HANDLE);
    if (!s.Cleared) {
        pasteboard().Clear();
        s.Cleared = true;
    }
    if (uFormat == CF_TEXT) {
        std::string_view bytes = textInBlock<char>(hMem);
        pasteboard().WriteString(rtl::CodePageToUnicode(bytes, rtl::DefaultSystemCodePage()));
    } else if (uFormat == CF_UNICODETEXT) {
        pasteboard().WriteString(textInBlock<char16_t>(hMem));
    } else if (uFormat == CF_BITMAP || isRegisteredFormat(uFormat)) {
        std::string type = typeOf(uFormat);
        if (type.empty())
            return 0;
        const auto* data = static_cast<const char*>(GlobalLock(hMem));
        pasteboard().WriteData(type, std::string(data, GlobalSize(hMem)));
    } else {
        return 0;
    }
    GlobalUnlock(hMem);
    GlobalFree(hMem);
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat)
{
    if (!clip().Held)
        return failWith(ERROR_CLIPBOARD_NOT_OPEN);
    if (uFormat == CF_TEXT || uFormat == CF_UNICODETEXT) {
        rtl::String text;
        if (!pasteboard().HasType(native::kPasteboardTypeString) || !pasteboard().ReadString(text))
            return 0;
        if (uFormat == CF_UNICODETEXT)
            return handOut(text.c_str(), (text.size() + 1) * sizeof(char16_t));
        std::string bytes = rtl::UnicodeToCodePage(text, rtl::DefaultSystemCodePage());
        return handOut(bytes.c_str(), bytes.size() + 1);
    }
    if (uFormat == CF_BITMAP || isRegisteredFormat(uFormat)) {
        std::string type = typeOf(uFormat);
        std::string bytes;
        if (type.empty() || !pasteboard().HasType(type) || !pasteboard().ReadData(type, bytes))
            return 0;
        return handOut(bytes.data(), bytes.size());
    }
    return 0;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    if (!OpenClipboard(0))
        return FALSE;
    if (format == CF_TEXT)
        format = CF_UNICODETEXT;
    std::string type = typeOf(format);
    rtl::Assert(clip().Held);
    bool available = !type.empty() && pasteboard().HasType(type);
    CloseClipboard();
    return available ? TRUE : FALSE;
}

int CountClipboardFormats()
{
    if (clip().Held)
        return int(pasteboard().Types().size());
    if (!OpenClipboard(0))
        return 0;
    int count = int(pasteboard().Types().size());
    CloseClipboard();
    return count;
}

UINT EnumClipboardFormats(UINT format)
{
    if (!clip().Held)
        return failWith(ERROR_CLIPBOARD_NOT_OPEN);
    const std::vector<std::string>& types = pasteboard().Types();
    if (format >= types.size())
        return 0;
    return UINT(AtomTable().GetValue(rtl::FromUtf8(types[format])));
}

UINT RegisterClipboardFormatW(LPCWSTR lpszFormat)
{
    rtl::String name(lpszFormat ? lpszFormat : u"");
    std::replace(name.begin(), name.end(), u' ', u'.');
    return UINT(AtomTable().Register(name, true));
}

void InitializeClipboard()
{
    TAtomTable& atoms = AtomTable();
    atoms.RegisterSystemAtom(rtl::FromUtf8(native::kPasteboardTypeString), CF_UNICODETEXT);
    atoms.RegisterSystemAtom(rtl::FromUtf8(native::kPasteboardTypePNG), CF_BITMAP);
    atoms.RegisterSystemAtom(rtl::FromUtf8(native::kPasteboardTypeFileNames), CF_HDROP);
    atoms.RegisterSystemAtom(u"Dummy", 0);
}

void FinalizeClipboard()
{
    TClipboardState& s = clip();
    freeBlocks();
    s.Held = false;
    s.OpenCount = 0;
    s.Cleared = false;
    if (native::IsInitialized())
        pasteboard().Store();
}

}
