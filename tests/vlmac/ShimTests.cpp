/*
 * Tests for the compatibility layer: COM task memory and GUID text, releasing storage media, OLE
 * exception texts, drag-and-drop registration, reading file-drop blocks, validating global-memory
 * handles, a clipped stream window and symbol lookup. Each test calls the public functions with
 * concrete values and checks results, error codes and side effects such as reference counts,
 * deleted files and invalidated handles. Handles created in UserObjects or GdiTable are deleted or
 * released inside the test that made them.
 */
#include "vlmac/ActiveX.h"
#include "vlmac/ComObj.h"
#include "vlmac/MacImports.h"
#include "vlmac/ShellAPI.h"
#include "vlmac/VLMacUtils.h"
#include "vlmac/WinInternal.ActiveX.h"
#include "vlmac/WinInternal.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace vlmac;

namespace {

// A reference-counted object that records its releases.
class TCountedTarget : public IDropTarget {
public:
    virtual ~TCountedTarget() = default;
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++FRefs; }
    ULONG Release() override { return --FRefs; }
    HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
    HRESULT DragOver(DWORD, POINTL, DWORD*) override { return S_OK; }
    HRESULT DragLeave() override { return S_OK; }
    HRESULT Drop(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
    // Starts at 1 for the test's own reference, so a registry AddRef shows as 2 and its Release as
    // 1 again; Release never deletes, since the object lives on the stack.
    ULONG FRefs = 1;
};

// A global block holding a file-drop header and the names, each zero-terminated, plus the
// empty name that ends the list (unless `terminate` is false).
HGLOBAL dropBlock(std::initializer_list<rtl::String> names, bool terminate = true, BOOL wide = TRUE)
{
    std::u16string list;
    for (const auto& name : names)
        list += name + u'\0';
    if (terminate)
        list += u'\0';
    // Header plus the list in UTF-16 units; for names "a" and "b", terminated, the list "a\0b\0\0"
    // is 5 units, or 10 bytes after the header.
    size_t size = sizeof(_DROPFILES) + list.size() * sizeof(WCHAR);
    HGLOBAL block = GlobalAlloc(0, size);
    // The list offset is the header's own size, so the names start right after it; the wide flag
    // is set as given, but the names are always written as UTF-16.
    _DROPFILES header { sizeof(_DROPFILES), {}, FALSE, wide };
    auto* data = static_cast<BYTE*>(GlobalLock(block));
    std::memcpy(data, &header, sizeof header);
    std::memcpy(data + sizeof header, list.data(), list.size() * sizeof(WCHAR));
    return block;
}

}

TEST(ActiveX, TaskMemoryAndClassIdText)
{
    // A zero-byte request yields null, and freeing null is accepted.
    EXPECT_EQ(CoTaskMemAlloc(0), nullptr);
    CoTaskMemFree(nullptr);
    LPWSTR text = nullptr;
    EXPECT_EQ(StringFromCLSID(IID_IUnknown, &text), S_OK);
    EXPECT_EQ(rtl::String(text), u"{00000000-0000-0000-C000-000000000046}");
    // Two braces, 32 hex digits and 4 dashes make 38 characters, so index 38 must hold the
    // terminator.
    EXPECT_EQ(text[38], 0);
    CoTaskMemFree(text);
    // Data3 is written with lowercase hex digits; the expected text shows the output is uppercase
    // whatever the input form.
    GUID guid { 0x12AB34CD, 0x5E6F, 0x7a8b, { 0x9c, 0x0d, 0x1e, 0x2f, 0x3a, 0x4b, 0x5c, 0x6d } };
    EXPECT_EQ(GUIDToString(guid), u"{12AB34CD-5E6F-7A8B-9C0D-1E2F3A4B5C6D}");
}

TEST(ActiveX, CoCreateInstanceIsNotImplemented)
{
    // The out-parameter starts non-null (it points at itself) so the check proves the failing call
    // clears it.
    void* object = &object;
    EXPECT_EQ(CoCreateInstance(IID_IUnknown, nullptr, 5, IID_IUnknown, &object), E_NOTIMPL);
    EXPECT_EQ(object, nullptr);
}

TEST(ActiveX, ReleaseStgMediumFreesByKindAndZeroesTheRecord)
{
    STGMEDIUM global;
    global.tymed = TYMED_HGLOBAL;
    global.hGlobal = GlobalAlloc(0, 10);   // a leak here would be reported by the sanitizer
    ReleaseStgMedium(global);
    EXPECT_EQ(global.tymed, TYMED_NULL);
    EXPECT_EQ(global.hGlobal, 0u);

    // The medium's owner is released instead of the block: one Release takes FRefs from 1 to 0.
    TCountedTarget owner;
    STGMEDIUM owned;
    owned.tymed = TYMED_HGLOBAL;
    owned.hGlobal = 0x1234;   // owned by unkForRelease: only that is released
    owned.unkForRelease = &owner;
    ReleaseStgMedium(owned);
    EXPECT_EQ(owner.FRefs, 0u);
    EXPECT_EQ(owned.hGlobal, 0u);
    EXPECT_EQ(owned.unkForRelease, nullptr);

    // mkstemp creates the file and fills in the X's; the descriptor is closed so only the named
    // file remains for ReleaseStgMedium to delete.
    char path[] = "/tmp/lyrimax-medium-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    rtl::String name = rtl::FromUtf8(path);
    STGMEDIUM file;
    file.tymed = TYMED_FILE;
    // Room for the name plus its terminator, (size + 1) UTF-16 units.
    file.lpszFileName = static_cast<LPWSTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(WCHAR)));
    std::memcpy(file.lpszFileName, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
    ReleaseStgMedium(file);
    EXPECT_NE(access(path, F_OK), 0);

    STGMEDIUM gdi;
    gdi.tymed = TYMED_GDI;
    gdi.hBitmap = GdiTable().CreateHandle(otBitmap2, nullptr, nullptr, false);
    HBITMAP bitmap = gdi.hBitmap;
    ReleaseStgMedium(gdi);
    // Releasing a TYMED_GDI medium removes its bitmap from the GDI table.
    EXPECT_FALSE(GdiTable().IsHandleValid(static_cast<DWORD>(bitmap)));

    STGMEDIUM picture;
    picture.tymed = TYMED_MFPICT;
    ReleaseStgMedium(picture);   // no handle: skipped
    picture.tymed = TYMED_MFPICT;
    // With a non-zero handle TYMED_MFPICT throws; FAIL is reached only if nothing is thrown.
    picture.hMetaFilePict = 1;
    try {
        ReleaseStgMedium(picture);
        FAIL();
    } catch (const EVLMACNotImplemented& e) {
        EXPECT_EQ(e.Message(), u"ReleaseStgMedium: TYMED_MFPICT not implemented");
    }
}

TEST(ComObj, OleErrorTexts)
{
    // With no message, the text is "OLE error" and the code in 8 hex digits; code 2 instead yields
    // the C library's text for that error number, and a given message wins over both.
    EXPECT_EQ(EOleSysError(u"", E_NOTIMPL, 0).Message(), u"OLE error 80004001");
    EXPECT_EQ(EOleSysError(u"", 2, 0).Message(), u"No such file or directory");
    EXPECT_EQ(EOleSysError(u"given", E_NOTIMPL, 0).Message(), u"given");
    EOleException e(u"Bad thing. \r\n..", E_NOTIMPL, u"src", u"help", 0);
    // The trailing run of dots, spaces and line breaks is cut from the message.
    EXPECT_EQ(e.Message(), u"Bad thing");
    EXPECT_EQ(e.FErrorCode, E_NOTIMPL);
    EXPECT_EQ(e.FSource, u"src");
    EXPECT_NO_THROW(OleCheck(S_OK));
    // A positive code passes like S_OK; only the negative code throws.
    EXPECT_NO_THROW(OleCheck(1));
    EXPECT_THROW(OleCheck(E_NOINTERFACE), EOleSysError);
}

TEST(ComObj, CreateComObjectAlwaysRaisesWithTheClassId)
{
    try {
        CreateComObject(IID_IUnknown);
        FAIL();
    } catch (const EOleSysError& e) {
        // The message joins the code text and the class id in braces.
        EXPECT_EQ(e.Message(), u"OLE error 80004001, ClassID: {00000000-0000-0000-C000-000000000046}");
        EXPECT_EQ(e.FErrorCode, E_NOTIMPL);
    }
}

TEST(WinDragDrop, RegistrationResults)
{
    TCountedTarget target;
    HWND wnd = UserObjects().CreateHandle(otWindow, nullptr, nullptr, false);
    // A user object that is not a window, used to check that only windows can be registered.
    HWND timer = UserObjects().CreateHandle(otTimerID, nullptr, nullptr, false);
    {
        TWinDragDrop dragDrop;
        EXPECT_EQ(dragDrop.RegisterDragDrop(wnd, &target), S_OK);
        // Registration holds a reference to the target.
        EXPECT_EQ(target.FRefs, 2u);
        EXPECT_EQ(dragDrop.RegisterDragDrop(wnd, &target), DRAGDROP_E_ALREADYREGISTERED);
        EXPECT_EQ(dragDrop.RegisterDragDrop(timer, &target), DRAGDROP_E_INVALIDHWND);
        EXPECT_TRUE(dragDrop.IsRegistered(wnd));
        // A nil target is refused and nothing is registered.
        HWND other = UserObjects().CreateHandle(otWindow, nullptr, nullptr, false);
        EXPECT_EQ(dragDrop.RegisterDragDrop(other, nullptr), E_INVALIDARG);
        EXPECT_FALSE(dragDrop.IsRegistered(other));
        UserObjects().DeleteHandle(static_cast<DWORD>(other));
        // An unregistered handle reports NOTREGISTERED on revoke, not INVALIDHWND.
        EXPECT_EQ(dragDrop.RevokeDragDrop(timer), DRAGDROP_E_NOTREGISTERED);
        EXPECT_EQ(dragDrop.RevokeDragDrop(wnd), S_OK);
        EXPECT_EQ(target.FRefs, 1u);
        EXPECT_EQ(dragDrop.RevokeDragDrop(wnd), DRAGDROP_E_NOTREGISTERED);

        // InitDrag makes the window the current target; FinalizeDrag clears it and resets the drop
        // effect from 1 to 0.
        dragDrop.InitDrag(wnd);
        EXPECT_TRUE(dragDrop.IsCurrentTarget(wnd));
        dragDrop.SetDropEffect(1);
        dragDrop.FinalizeDrag();
        EXPECT_FALSE(dragDrop.IsCurrentTarget(wnd));
        EXPECT_EQ(dragDrop.GetDropEffect(), 0);
        // Left registered so the registry's destructor has a reference to give back.
        EXPECT_EQ(dragDrop.RegisterDragDrop(wnd, &target), S_OK);
    }
    // Freeing the registry releases what it still holds.
    EXPECT_EQ(target.FRefs, 1u);
    UserObjects().DeleteHandle(static_cast<DWORD>(wnd));
    UserObjects().DeleteHandle(static_cast<DWORD>(timer));
}

TEST(DragQueryFile, CountsAndCopiesNames)
{
    HGLOBAL block = dropBlock({ u"/home/a.ppl", u"/tmp/b.xml" });
    // The index 0xFFFFFFFF asks for the number of names, not a name.
    EXPECT_EQ(DragQueryFile(block, 0xFFFFFFFF, nullptr, 0), 2u);
    WCHAR buffer[32];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // "/tmp/b.xml" is 10 characters and needs 11 units with its zero; with room for 10 the length
    // is returned but the buffer is left as it was.
    EXPECT_EQ(DragQueryFile(block, 1, buffer, 10), 10u);   // too small: nothing copied
    EXPECT_EQ(buffer[0], u'#');
    EXPECT_EQ(DragQueryFile(block, 1, buffer, 11), 10u);
    EXPECT_EQ(rtl::String(buffer), u"/tmp/b.xml");
    // A null buffer returns the name's length: "/home/a.ppl" is 11 characters.
    EXPECT_EQ(DragQueryFile(block, 0, nullptr, 100), 11u);
    // Index 2 is past the last of the two names.
    EXPECT_EQ(DragQueryFile(block, 2, buffer, 32), 0u);
    GlobalFree(block);
}

TEST(DragQueryFile, ReadsNothingOutsideTheBlock)
{
    // The list's closing empty name is missing: the last name still ends inside the block.
    HGLOBAL unterminatedList = dropBlock({ u"a", u"b" }, false);
    EXPECT_EQ(DragQueryFile(unterminatedList, 0xFFFFFFFF, nullptr, 0), 2u);
    GlobalFree(unterminatedList);

    // The last name runs to the block's end without its zero: it is not counted.
    HGLOBAL cutName = GlobalAlloc(0, sizeof(_DROPFILES) + 3 * sizeof(WCHAR));
    _DROPFILES header { sizeof(_DROPFILES), {}, FALSE, TRUE };
    auto* data = static_cast<BYTE*>(GlobalLock(cutName));
    std::memcpy(data, &header, sizeof header);
    std::memcpy(data + sizeof header, u"a\0b", 3 * sizeof(WCHAR));
    EXPECT_EQ(DragQueryFile(cutName, 0xFFFFFFFF, nullptr, 0), 1u);
    EXPECT_EQ(DragQueryFile(cutName, 1, nullptr, 0), 0u);

    // An offset past the end of the block.
    header.pFiles = 0x7FFFFFF0;
    std::memcpy(data, &header, sizeof header);
    EXPECT_EQ(DragQueryFile(cutName, 0xFFFFFFFF, nullptr, 0), 0u);
    GlobalFree(cutName);

    // A block smaller than a header, filled with 0xFF bytes, yields no names.
    HGLOBAL tooSmall = GlobalAlloc(0, 8);
    std::memset(GlobalLock(tooSmall), 0xFF, 8);
    EXPECT_EQ(DragQueryFile(tooSmall, 0xFFFFFFFF, nullptr, 0), 0u);
    GlobalFree(tooSmall);

    // A block of 8-bit names, as another program may drop it, failed an assertion; it
    // holds no name this reads.
    HGLOBAL narrow = dropBlock({ u"x" }, true, FALSE);
    EXPECT_EQ(DragQueryFile(narrow, 0xFFFFFFFF, nullptr, 0), 0u);
    // Only the first element is '#', the rest are zero; the check shows nothing is written.
    WCHAR buffer[8] = { u'#' };
    EXPECT_EQ(DragQueryFile(narrow, 0, buffer, 8), 0u);
    EXPECT_EQ(buffer[0], u'#');
    GlobalFree(narrow);
}

TEST(GlobalBlocks, ValuesThatAreNoLiveBlockAreRefused)
{
    HGLOBAL block = GlobalAlloc(0, 10);
    EXPECT_EQ(GlobalSize(block), 10u);
    // The handle value is itself the block's address.
    EXPECT_EQ(GlobalLock(block), reinterpret_cast<void*>(block));
    int onStack = 0;
    // An arbitrary number, a stack address and an address one byte into a live block: none is a
    // block's start.
    const HGLOBAL notBlocks[] = { 0x1234, reinterpret_cast<HGLOBAL>(&onStack), block + 1 };
    for (HGLOBAL value : notBlocks) {
        // The error is preset to a sentinel so the check proves the call itself set
        // ERROR_INVALID_HANDLE.
        SetLastError(0xDEADBEEF);
        EXPECT_EQ(GlobalSize(value), 0u);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        SetLastError(0xDEADBEEF);
        EXPECT_EQ(GlobalLock(value), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        SetLastError(0xDEADBEEF);
        // On failure GlobalFree returns the value it was given; on success it returns 0.
        EXPECT_EQ(GlobalFree(value), value);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DragQueryFile(value, 0xFFFFFFFF, nullptr, 0), 0u);
    }
    EXPECT_EQ(GlobalFree(block), 0u);
    // Freed: a second free is refused instead of freeing twice.
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GlobalSize(block), 0u);
    // Freeing 0 is accepted and returns 0.
    EXPECT_EQ(GlobalFree(0), 0u);
}

TEST(ClippedStream, WindowOntoAnotherStream)
{
    // Each byte equals its offset, so a value read shows where the read happened.
    std::string bytes(100, '\0');
    for (int i = 0; i < 100; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(i);
    rtl::TMemoryStream base(bytes);
    base.SetPosition(55);   // wherever the underlying stream stands, reads start at the range
    // A window over bytes 10 to 19 of the base stream.
    TVLMacClippedStream clipped(base, 10, 10);
    char buffer[50];
    EXPECT_EQ(clipped.Read(buffer, 3), 3);
    EXPECT_EQ(buffer[0], 10);
    EXPECT_EQ(clipped.Seek(0, rtl::TSeekOrigin::soBeginning), 0);
    EXPECT_EQ(clipped.GetSize(), 10);
    EXPECT_EQ(clipped.Read(buffer, 50), 10);
    EXPECT_EQ(buffer[9], 19);
    EXPECT_EQ(clipped.Read(buffer, 50), 0);
    // An offset of 3 from the end of the 10-byte window lands at position 7.
    EXPECT_EQ(clipped.Seek(3, rtl::TSeekOrigin::soEnd), 7);
    // Seeks clamp to the window: from 7, -20 stops at 0, and 500 from the start stops at 10.
    EXPECT_EQ(clipped.Seek(-20, rtl::TSeekOrigin::soCurrent), 0);
    EXPECT_EQ(clipped.Seek(500, rtl::TSeekOrigin::soBeginning), 10);
    // The window is read-only: writes store nothing, and a negative count reads nothing.
    EXPECT_EQ(clipped.Write("x", 1), 0);
    EXPECT_EQ(clipped.Read(buffer, -1), 0);
}

TEST(MacImports, SymbolsOfLoadedLibrariesAndOurConstants)
{
    // A symbol is resolved from a library by name; an unknown symbol or library gives null.
    EXPECT_NE(GetFrameworkSymbol(u"libc.so.6", u"strlen"), nullptr);
    EXPECT_EQ(GetFrameworkSymbol(u"libc.so.6", u"no_such_symbol_here"), nullptr);
    EXPECT_EQ(GetFrameworkSymbol(u"/no/such/library.so", u"strlen"), nullptr);
    // Each of these constant functions returns its own name as its value.
    EXPECT_EQ(NSDeviceRGBColorSpace(), u"NSDeviceRGBColorSpace");
    EXPECT_EQ(kCGImageSourceThumbnailMaxPixelSize(), u"kCGImageSourceThumbnailMaxPixelSize");
    EXPECT_EQ(kCGImageSourceCreateThumbnailFromImageAlways(), u"kCGImageSourceCreateThumbnailFromImageAlways");
    EXPECT_EQ(kCGImageSourceCreateThumbnailFromImageIfAbsent(), u"kCGImageSourceCreateThumbnailFromImageIfAbsent");
    // A constant without a known value gives an empty string.
    EXPECT_EQ(FrameworkStringConstant(u"/System/Library/Frameworks/AppKit.framework/AppKit", u"Other"), u"");
}
