// The window objects behind window handles: THWNDImpl (window procedure, owning
// object, extra bytes), the registered window classes, and the hidden component that
// carries the window handle of a plain component.
#pragma once

#include "platform/rtl/Component.h"
#include "vlmac/Windows.h"

#include <memory>
#include <vector>

namespace vlmac {

// A registered window class, with the meaning of the Win32 class record.
class TWindowClass : public rtl::TObject {
    RTL_CLASS(TWindowClass)
public:
    UINT style = 0;
    WNDPROC wndproc = nullptr;
    int32_t cbClsExtra = 0;
    int32_t cbWndExtra = 0;   // extra bytes of each window of the class
    HINSTANCE hInstance = 0;
    HICON hIcon = 0;
    HCURSOR hCursor = 0;
    HBRUSH hbrBackground = 0;
    rtl::String menuName;
    HICON hIconSm = 0;
    ATOM atomName = 0;        // the class name's atom
};

// The registered window classes, in registration order. Main thread only.
class TWindowClassList : public rtl::TObject {
    RTL_CLASS(TWindowClassList)
public:
    void Add(std::unique_ptr<TWindowClass> windowClass);
    // ClassNameOrAtom is a zero-terminated class name, or an atom in its low 16 bits
    // (a value up to 0xFFFF). The first class with that atom; nil when none, and for
    // a name that is no atom.
    TWindowClass* Find(LPCWSTR ClassNameOrAtom) const;
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    std::vector<std::unique_ptr<TWindowClass>> FItems;
};

// The singleton list, made on first use; FinalizeWinInternal frees it.
TWindowClassList& WindowClassList();
void FinalizeWindowClassList();

// The object behind a window handle; the USER table owns it.
class THWNDImpl : public rtl::TObject {
    RTL_CLASS(THWNDImpl)
public:
    // Takes the window procedure and the extra-byte count of the class, if any.
    THWNDImpl(rtl::TObject* AObject, const TWindowClass* AWindowClass);
    ~THWNDImpl() override;

    // 8 bytes at byte offset Index of the extra bytes. An index below 0 or past the
    // last 8 bytes sets last error 1413: the setter stores nothing, the getter gives 0.
    void SetWindowExtra(int32_t Index, int64_t Data);
    int64_t GetWindowExtra(int32_t Index) const;

    WNDPROC FWndProc = nullptr;          // nil when the window has none
    rtl::TObject* FObjectPtr = nullptr;  // the owning object; not owned
    std::unique_ptr<BYTE[]> FWndExtra;   // zero-filled at creation
    int32_t FWndExtraSize = 0;
    bool FAcceptDropFiles = false;       // neither set nor read by the layer

private:
    bool indexValid(int32_t Index) const;
};

// A hidden child component that gives a plain component its window handle; the
// handle is deleted with it, so the component keeps one handle for its whole life.
class TComponentWinPropertyStorage : public rtl::TComponent {
    RTL_CLASS(TComponentWinPropertyStorage, rtl::TComponent)
public:
    using TComponent::TComponent;
    // Deletes FHandle from the USER table (freeing its THWNDImpl).
    void BeforeDestruction() override;
    // The storage among AComponent's owned components (searched from the last),
    // created with AComponent as owner when there is none.
    static TComponentWinPropertyStorage* GetProperties(rtl::TComponent* AComponent);

    HWND FHandle = 0;
};

}
