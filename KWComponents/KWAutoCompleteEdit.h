// KWAutoCompleteEdit: the VCL edit with the shell's auto-complete attached when the
// window is made, its own list of completion strings, and the two string enumerators.
// No COM object can be made here, so no auto-complete object is ever bound; the edit
// keeps its list in list mode all the same.
#pragma once

#include "platform/rtl/Classes.h"
#include "vlmac/ActiveX.h"
#include "vlmac/StdCtrls.h"

#include <atomic>
#include <memory>

namespace native {
class TCompletionPopup;
}

namespace kwcomponents {

using vlmac::GUID;
using vlmac::HRESULT;
using vlmac::IEnumString;
using vlmac::IUnknown;
using vlmac::LPWSTR;
using vlmac::REFIID;
using vlmac::ULONG;

// ---- The shell's auto-complete interfaces -------------------------------------------------

// {00BB2762-6A77-11D0-A535-00C04FD7D062}
constexpr GUID IID_IAutoComplete = { 0x00BB2762, 0x6A77, 0x11D0, { 0xA5, 0x35, 0x00, 0xC0, 0x4F, 0xD7, 0xD0, 0x62 } };
// {EAC04BC0-3791-11D2-BB95-0060977B464C}
constexpr GUID IID_IAutoComplete2 = { 0xEAC04BC0, 0x3791, 0x11D2, { 0xBB, 0x95, 0x00, 0x60, 0x97, 0x7B, 0x46, 0x4C } };
// {3CD141F4-3C6A-11D2-BCAA-00C04FD929DB}
constexpr GUID IID_IAutoCompleteDropDown = { 0x3CD141F4, 0x3C6A, 0x11D2,
    { 0xBC, 0xAA, 0x00, 0xC0, 0x4F, 0xD9, 0x29, 0xDB } };
// {77A130B0-94FD-11D0-A544-00C04FD7D062}
constexpr GUID IID_IACList = { 0x77A130B0, 0x94FD, 0x11D0, { 0xA5, 0x44, 0x00, 0xC0, 0x4F, 0xD7, 0xD0, 0x62 } };
// {470141A0-5186-11D2-BBB6-0060977B464C}
constexpr GUID IID_IACList2 = { 0x470141A0, 0x5186, 0x11D2, { 0xBB, 0xB6, 0x00, 0x60, 0x97, 0x7B, 0x46, 0x4C } };
// The auto-complete object {00BB2763-6A77-11D0-A535-00C04FD7D062}.
constexpr GUID CLSID_AutoComplete = { 0x00BB2763, 0x6A77, 0x11D0, { 0xA5, 0x35, 0x00, 0xC0, 0x4F, 0xD7, 0xD0, 0x62 } };
// The history list {00BB2764-6A77-11D0-A535-00C04FD7D062}.
constexpr GUID CLSID_ACLHistory = { 0x00BB2764, 0x6A77, 0x11D0, { 0xA5, 0x35, 0x00, 0xC0, 0x4F, 0xD7, 0xD0, 0x62 } };
// The recently-used list {6756A641-DE71-11D0-831B-00AA005B4383}.
constexpr GUID CLSID_ACLMRU = { 0x6756A641, 0xDE71, 0x11D0, { 0x83, 0x1B, 0x00, 0xAA, 0x00, 0x5B, 0x43, 0x83 } };
// The shell folder list {03C036F1-A186-11D0-824A-00AA005B4383}.
constexpr GUID CLSID_ACListISF = { 0x03C036F1, 0xA186, 0x11D0, { 0x82, 0x4A, 0x00, 0xAA, 0x00, 0x5B, 0x43, 0x83 } };

struct IAutoComplete : IUnknown {
    virtual HRESULT Init(vlmac::HWND hwndEdit, IUnknown* punkACL, const char16_t* pwszRegKeyPath,
        const char16_t* pwszQuickComplete) = 0;
    virtual HRESULT Enable(vlmac::BOOL fEnable) = 0;

protected:
    ~IAutoComplete() = default;
};

struct IAutoComplete2 : IAutoComplete {
    virtual HRESULT SetOptions(vlmac::DWORD dwFlag) = 0;
    virtual HRESULT GetOptions(vlmac::DWORD* pdwFlag) = 0;

protected:
    ~IAutoComplete2() = default;
};

struct IAutoCompleteDropDown : IUnknown {
    virtual HRESULT GetDropDownStatus(vlmac::DWORD* pdwFlags, LPWSTR* ppwszString) = 0;
    virtual HRESULT ResetEnumerator() = 0;

protected:
    ~IAutoCompleteDropDown() = default;
};

struct IACList : IUnknown {
    virtual HRESULT Expand(const char16_t* pszExpand) = 0;

protected:
    ~IACList() = default;
};

struct IACList2 : IACList {
    virtual HRESULT SetOptions(vlmac::DWORD dwFlag) = 0;
    virtual HRESULT GetOptions(vlmac::DWORD* pdwFlag) = 0;

protected:
    ~IACList2() = default;
};

// ---- Enumerators -------------------------------------------------------------------------

// An interfaced object: made without reference, it goes with its last Release.
class TEnumStringBase : public rtl::TObject, public IEnumString {
    RTL_CLASS(TEnumStringBase)
public:
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override { return ++FRefCount; }
    ULONG Release() override;

private:
    std::atomic<ULONG> FRefCount { 0 };
};

// The strings of a list (not owned), each in a new task-memory block.
class TEnumString final : public TEnumStringBase {
    RTL_CLASS(TEnumString)
public:
    explicit TEnumString(rtl::TStringList* Strings) : FStrings(Strings) { }
    // At most celt strings from the current one on; S_OK when celt were handed out.
    HRESULT Next(ULONG celt, LPWSTR* rgelt, ULONG* pceltFetched) override;
    // Reaching or passing the end starts again at the first string and answers S_FALSE.
    HRESULT Skip(ULONG celt) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumString** ppenum) override;
    int CurrentIndex() const { return FCurrentIndex; }

private:
    rtl::TStringList* FStrings;
    int FCurrentIndex = 0;
};

// No strings at all.
class TEnumBlank final : public TEnumStringBase {
    RTL_CLASS(TEnumBlank)
public:
    HRESULT Next(ULONG celt, LPWSTR* rgelt, ULONG* pceltFetched) override;
    HRESULT Skip(ULONG) override { return vlmac::S_FALSE; }
    HRESULT Reset() override { return vlmac::S_OK; }
    HRESULT Clone(IEnumString** ppenum) override;
};

// ---- The edit ----------------------------------------------------------------------------

class TACCompletion;

enum class TACSource : uint8_t { acsList, acsHistory, acsMRU, acsShell, acsShellFolders, acsNone };
enum TACOption : uint8_t { acAutoAppend = 1 << 0, acAutoSuggest = 1 << 1, acUseArrowKey = 1 << 2, acWordFilter = 1 << 3 };
using TACOptions = uint8_t;
// The auto-complete flags of a set of options.
vlmac::DWORD AutoCompleteFlags(TACOptions Options);

class TACEdit : public vlmac::TEdit {
    RTL_CLASS(TACEdit, vlmac::TEdit)
public:
    explicit TACEdit(rtl::TComponent* AOwner);
    ~TACEdit() override;

    void DoExit() override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void KeyDown(vlmac::WORD& Key, vlmac::TShiftState Shift) override;

    rtl::TStringList* GetACList() const { return FACList; }
    // Copies the list.
    void SetACList(rtl::TStringList* Value) { FACList->Assign(Value); }
    bool GetACEnabled() const { return FACEnabled; }
    void SetACEnabled(bool Value);
    TACOptions GetACOptions() const { return FACOptions; }
    void SetACOptions(TACOptions Value);
    TACSource GetACSource() const { return FACSource; }
    // Another source recreates the window, which builds the new source.
    void SetACSource(TACSource Value);
    bool GetAutoAdd() const { return FAutoAdd; }
    void SetAutoAdd(bool Value) { FAutoAdd = Value; }
    // The auto-complete object, or nil (always here).
    IAutoComplete* AutoComplete() const { return FAutoComplete; }
    // The edit's own completion, attached when the window is made and no auto-complete
    // object can be: for acsList, acsShell and acsShellFolders (nil for the others and
    // without a window). acAutoSuggest shows the matches in a drop-down under the edit,
    // acAutoAppend appends the rest of the first match, selected; acUseArrowKey moves
    // through the drop-down with Up and Down.
    TACCompletion* Completion() const { return FCompletion.get(); }
    // The drop-down while it exists (made on the first matches).
    native::TCompletionPopup* DropDown() const { return FDropDown.get(); }
    bool DroppedDown() const;
    // Closes the drop-down; the text stays.
    void CloseDropDown();

protected:
    static void Publish(rtl::TClassBuilder& builder);
    void DoTyping() override;

private:
    void attachCompletion();
    void matchesArrived(const rtl::String& Text, const std::vector<rtl::String>& Matches);
    // Puts the text in the edit as typing does (OnChange pending), the caret at its end
    // or, with a selected rest, the rest selected after the caret.
    void putText(const rtl::String& Text, int SelectedRest);
    void takeEntry(int Index);
    // The keys that belong to an open drop-down; true when the key was one of them.
    bool dropDownKey(vlmac::WORD Key);
    void releaseAutoComplete();
    // Removes the drop-down's current string from the list (needs an auto-complete
    // object that offers its drop-down).
    void removeDropDownString();

    IEnumString* FEnum = nullptr;
    IAutoComplete* FAutoComplete = nullptr;
    rtl::TStringList* FACList = nullptr;
    bool FACEnabled = true;
    TACOptions FACOptions = acAutoSuggest | acUseArrowKey;
    TACSource FACSource = TACSource::acsList;
    bool FAutoAdd = true;
    std::unique_ptr<TACCompletion> FCompletion;
    std::unique_ptr<native::TCompletionPopup> FDropDown;
    // The text as typed, before Up and Down showed entries in the edit.
    rtl::String FTypedText;
    // The last key removed text: no rest is appended then.
    bool FNoAppend = false;
};

// Registers TACEdit for form resources; the unregistering undoes it.
void RegisterKWAutoCompleteEdit();
void UnregisterKWAutoCompleteEdit();

}
