/*
 * Binds the edit to a source of completions when its window is made: CreateWnd tries the shell
 * auto-complete object with an enumerator built for ACSource, and when that object cannot be made
 * it attaches a TACCompletion instead. With the edit's own completion, DoTyping passes the text to
 * Request, matchesArrived appends the first match and shows a TCompletionPopup, and KeyDown offers
 * each key to the open drop-down first. FACList is shared: the string enumerator and the
 * completion read it without owning it, so the destructor drops them before freeing the list.
 * FTypedText and FNoAppend carry the typing state between the key, typing and match handlers.
 */
#include "KWComponents/KWAutoCompleteEdit.h"

#include "KWComponents/ACCompletion.h"
#include "platform/fmx/Forms.h"
#include "platform/native/CompletionPopup.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/SysUtils.h"
#include "vlmac/ComObj.h"

#include <cstring>

namespace kwcomponents {

using vlmac::S_FALSE;
using vlmac::S_OK;

// ---- Enumerators -------------------------------------------------------------------------

HRESULT TEnumStringBase::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return vlmac::E_INVALIDARG;
    // Both interfaces get the same IEnumString pointer, and each successful query adds one
    // reference the caller must release.
    if (riid == vlmac::IID_IUnknown || riid == vlmac::IID_IEnumString) {
        *ppvObject = static_cast<IEnumString*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return vlmac::E_NOINTERFACE;
}

ULONG TEnumStringBase::Release()
{
    // The count starts at 0, so whoever makes one of these must AddRef it once; the object deletes
    // itself when the count drops back to 0.
    const ULONG count = --FRefCount;
    if (count == 0)
        delete this;
    return count;
}

HRESULT TEnumString::Next(ULONG celt, LPWSTR* rgelt, ULONG* pceltFetched)
{
    ULONG fetched = 0;
    while (fetched < celt && FCurrentIndex < FStrings->Count()) {
        const rtl::String& s = FStrings->Get(FCurrentIndex);
        // Two bytes per UTF-16 unit plus two for the terminator: "abc" takes 8 bytes, and the
        // memset leaves the last two zero. The caller frees each block with CoTaskMemFree.
        const size_t bytes = s.size() * 2 + 2;
        auto* block = static_cast<char16_t*>(vlmac::CoTaskMemAlloc(bytes));
        std::memset(block, 0, bytes);
        std::memcpy(block, s.data(), s.size() * 2);
        rgelt[fetched] = reinterpret_cast<LPWSTR>(block);
        ++fetched;
        ++FCurrentIndex;
    }
    if (pceltFetched)
        *pceltFetched = fetched;
    // Fewer than celt strings, including none at the list's end, answers S_FALSE; slots of rgelt
    // past the fetched count are left as they were.
    return fetched == celt ? S_OK : S_FALSE;
}

HRESULT TEnumString::Skip(ULONG celt)
{
    // With 5 strings, index 3 and Skip(2), the index reaches 5, so it wraps to 0 and S_FALSE comes
    // back.
    FCurrentIndex += int(celt);
    if (FCurrentIndex >= FStrings->Count()) {
        FCurrentIndex = 0;
        return S_FALSE;
    }
    return S_OK;
}

HRESULT TEnumString::Reset()
{
    FCurrentIndex = 0;
    return S_OK;
}

HRESULT TEnumString::Clone(IEnumString** ppenum)
{
    // The clone reads the same list from the same position, then moves on its own; its one AddRef
    // is the reference handed to the caller.
    auto* clone = new TEnumString(FStrings);
    clone->FCurrentIndex = FCurrentIndex;
    clone->AddRef();
    *ppenum = clone;
    return S_OK;
}

HRESULT TEnumBlank::Next(ULONG, LPWSTR* rgelt, ULONG* pceltFetched)
{
    // Only the first slot is cleared, and only when the array is given; zero strings are fetched
    // for any celt.
    if (rgelt)
        rgelt[0] = nullptr;
    if (pceltFetched)
        *pceltFetched = 0;
    return S_FALSE;
}

HRESULT TEnumBlank::Clone(IEnumString** ppenum)
{
    auto* clone = new TEnumBlank();
    clone->AddRef();
    *ppenum = clone;
    return S_OK;
}

// ---- The edit ----------------------------------------------------------------------------

vlmac::DWORD AutoCompleteFlags(TACOptions Options)
{
    // Each option sets its own bit: the default acAutoSuggest | acUseArrowKey gives 1 | 0x20 =
    // 0x21.
    vlmac::DWORD flags = 0;
    if (Options & acAutoAppend)
        flags |= 2;
    if (Options & acAutoSuggest)
        flags |= 1;
    if (Options & acUseArrowKey)
        flags |= 0x20;
    if (Options & acWordFilter)
        flags |= 0x80;
    return flags;
}

namespace {

const rtl::TTypeInfo& TypeInfoACSource()
{
    // The names follow the order of TACSource's values, so an ordinal maps to its name; the static
    // is built on the first call.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TACSource",
        { u"acsList", u"acsHistory", u"acsMRU", u"acsShell", u"acsShellFolders", u"acsNone" });
    return type;
}

const rtl::TTypeInfo& TypeInfoACOptions()
{
    static const rtl::TTypeInfo element = rtl::TTypeInfo::Enumeration(u"TACOption",
        { u"acAutoAppend", u"acAutoSuggest", u"acUseArrowKey", u"acWordFilter" });
    static const rtl::TTypeInfo type = rtl::TTypeInfo::SetOf(u"TACOptions", element);
    return type;
}

}

void TACEdit::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TACEdit>);
    builder.Object(u"ACList", &TACEdit::GetACList, &TACEdit::SetACList);
    builder.Boolean(u"ACEnabled", &TACEdit::GetACEnabled, &TACEdit::SetACEnabled).Default(1);
    // 6 is acAutoSuggest | acUseArrowKey (2 | 4), the options the constructor sets; the other
    // defaults also match the constructor.
    builder.Set(u"ACOptions", TypeInfoACOptions(), &TACEdit::GetACOptions, &TACEdit::SetACOptions).Default(6);
    builder.Enumeration(u"ACSource", TypeInfoACSource(), &TACEdit::GetACSource, &TACEdit::SetACSource).Default(0);
    builder.Boolean(u"AutoAdd", &TACEdit::GetAutoAdd, &TACEdit::SetAutoAdd).Default(1);
}

void RegisterKWAutoCompleteEdit()
{
    rtl::RegisterClass(TACEdit::StaticClassType());
}

void UnregisterKWAutoCompleteEdit()
{
    rtl::UnRegisterClass(TACEdit::StaticClassType());
}

TACEdit::TACEdit(rtl::TComponent* AOwner) : TEdit(AOwner)
{
    // Sorted with dupIgnore, the list keeps one copy of each string; it is owned by the edit and
    // freed in the destructor.
    FACList = rtl::New<rtl::TStringList>();
    FACList->SetSorted(true);
    FACList->Duplicates = rtl::TDuplicates::dupIgnore;
    FACEnabled = true;
    FACOptions = acAutoSuggest | acUseArrowKey;
    FAutoAdd = true;
}

TACEdit::~TACEdit()
{
    // The completion goes first, so a folder read still running loses its owner before the edit
    // does; the list is freed last because the enumerator and the completion both point at it.
    FCompletion.reset();
    FDropDown.reset();
    releaseAutoComplete();
    rtl::Free(std::exchange(FACList, nullptr));
}

void TACEdit::releaseAutoComplete()
{
    // Each member is set to null before its Release, so neither can be released twice.
    if (FAutoComplete)
        std::exchange(FAutoComplete, nullptr)->Release();
    if (FEnum)
        std::exchange(FEnum, nullptr)->Release();
}

void TACEdit::CreateWnd()
{
    // Only the auto-complete object is dropped here; an enumerator still held is reused, and
    // DestroyWnd releases both together.
    if (FAutoComplete)
        std::exchange(FAutoComplete, nullptr)->Release();
    TEdit::CreateWnd();
    if (!HandleAllocated())
        return;
    void* object = nullptr;
    if (vlmac::CoCreateInstance(CLSID_AutoComplete, nullptr, 1, IID_IAutoComplete, &object) != S_OK || !object) {
        // Always so here: no shell auto-complete, silently; the edit's own instead.
        attachCompletion();
        return;
    }
    FAutoComplete = static_cast<IAutoComplete*>(object);
    // The enumerator is built only when none is held; FEnum then owns the one reference
    // QueryInterface added (a new TEnumString or TEnumBlank starts at 0).
    if (!FEnum) {
        IUnknown* source = nullptr;
        switch (FACSource) {
        case TACSource::acsList:
            source = new TEnumString(FACList);
            break;
        case TACSource::acsHistory:
            source = vlmac::CreateComObject(CLSID_ACLHistory);
            break;
        case TACSource::acsMRU:
            source = vlmac::CreateComObject(CLSID_ACLMRU);
            break;
        case TACSource::acsShell:
        case TACSource::acsShellFolders:
            source = vlmac::CreateComObject(CLSID_ACListISF);
            if (FACSource == TACSource::acsShellFolders) {
                void* list2 = nullptr;
                if (source->QueryInterface(IID_IACList2, &list2) == S_OK && list2) {
                    static_cast<IACList2*>(list2)->SetOptions(32);
                    static_cast<IACList2*>(list2)->Release();
                }
            }
            break;
        case TACSource::acsNone:
            source = new TEnumBlank();
            break;
        }
        void* enumerator = nullptr;
        // A source that offers no IEnumString leaves FEnum null, and Init is still called with it.
        if (source && source->QueryInterface(vlmac::IID_IEnumString, &enumerator) == S_OK)
            FEnum = static_cast<IEnumString*>(enumerator);
    }
    if (FAutoComplete->Init(GetHandle(), FEnum, nullptr, nullptr) != S_OK) {
        std::exchange(FAutoComplete, nullptr)->Release();
        throw rtl::Exception(u"Could not initialize AutoComplete");
    }
    // Applies the stored enabled state and options to the new object, as the setters otherwise
    // only store them.
    SetACEnabled(FACEnabled);
    SetACOptions(FACOptions);
}

void TACEdit::DestroyWnd()
{
    // Closing the drop-down and dropping the completion cancel a pending folder read, so no
    // matches arrive for a window that is gone.
    CloseDropDown();
    FCompletion.reset();
    if (FAutoComplete)
        releaseAutoComplete();
    TEdit::DestroyWnd();
}

void TACEdit::SetACEnabled(bool Value)
{
    FACEnabled = Value;
    if (!Value)
        CloseDropDown();
    if (FAutoComplete)
        FAutoComplete->Enable(Value ? vlmac::TRUE : vlmac::FALSE);
}

void TACEdit::SetACOptions(TACOptions Value)
{
    FACOptions = Value;
    // The drop-down stays open only while suggestions are wanted; the options reach the shell
    // object only through IAutoComplete2.
    if (!(Value & acAutoSuggest))
        CloseDropDown();
    if (!FAutoComplete)
        return;
    void* second = nullptr;
    if (FAutoComplete->QueryInterface(IID_IAutoComplete2, &second) == S_OK && second) {
        static_cast<IAutoComplete2*>(second)->SetOptions(AutoCompleteFlags(Value));
        static_cast<IAutoComplete2*>(second)->Release();
    }
}

void TACEdit::SetACSource(TACSource Value)
{
    // An unchanged source returns early so the window is not recreated for nothing.
    if (Value == FACSource)
        return;
    FACSource = Value;
    RecreateWnd();
}

void TACEdit::DoExit()
{
    CloseDropDown();
    // In list mode with AutoAdd, a non-empty text not yet in the list joins it when the edit loses
    // the focus.
    if (FACSource == TACSource::acsList && FAutoAdd) {
        const rtl::String text = GetText();
        if (!text.empty() && FACList->IndexOf(text) < 0)
            FACList->Add(text);
    }
    TEdit::DoExit();
}

void TACEdit::KeyDown(vlmac::WORD& Key, vlmac::TShiftState Shift)
{
    // A key used by the open drop-down is set to 0 so the edit does not handle it too.
    if (DroppedDown() && dropDownKey(Key)) {
        Key = 0;
        return;
    }
    // Set on every key, so it stays true only after one of these two codes, the keys the header
    // calls removing text.
    FNoAppend = Key == 8 || Key == 46;
    // In list mode, key 46 with the caret at the end of the text removes the current drop-down
    // string and is swallowed instead of reaching the edit.
    if (FACSource == TACSource::acsList && Key == 46 && GetSelStart() == int(GetText().size())) {
        removeDropDownString();
        Key = 0;
    }
    TEdit::KeyDown(Key, Shift);
}

void TACEdit::removeDropDownString()
{
    if (DroppedDown()) {
        // The drop-down's current entry leaves the list.
        const int current = FDropDown->Current();
        // After the removal the current text is requested again, so the drop-down shows the list
        // without that string.
        if (current >= 0) {
            const int index = FACList->IndexOf(FDropDown->Entry(current));
            if (index >= 0)
                FACList->Delete(index);
            FCompletion->Request(GetText());
        }
        return;
    }
    if (!FAutoComplete)
        return;
    void* object = nullptr;
    if (FAutoComplete->QueryInterface(IID_IAutoCompleteDropDown, &object) != S_OK || !object)
        return;
    auto* dropDown = static_cast<IAutoCompleteDropDown*>(object);
    vlmac::DWORD flags = 0;
    LPWSTR current = nullptr;
    // The string comes back only with status flag 1; the enumerator is reset so the removed string
    // is not offered again.
    if (dropDown->GetDropDownStatus(&flags, &current) == S_OK && flags == 1 && current) {
        const int index = FACList->IndexOf(rtl::StringView(reinterpret_cast<const char16_t*>(current)));
        if (index >= 0) {
            FACList->Delete(index);
            dropDown->ResetEnumerator();
        }
    }
    // Runs on both paths, so the string returned by GetDropDownStatus is freed whether or not it
    // matched the list.
    vlmac::CoTaskMemFree(current);
    dropDown->Release();
}

// ---- The edit's own completion -------------------------------------------------------------

void TACEdit::attachCompletion()
{
    CloseDropDown();
    // The history, recently-used and none sources have no completion of their own, so the edit
    // then offers nothing.
    if (FACSource != TACSource::acsList && FACSource != TACSource::acsShell
        && FACSource != TACSource::acsShellFolders) {
        FCompletion.reset();
        return;
    }
    if (!FCompletion)
        FCompletion = std::make_unique<TACCompletion>();
    FCompletion->SetSource(FACSource, FACList);
    // The handler captures this; FCompletion is reset in DestroyWnd and in the destructor, before
    // the edit goes.
    FCompletion->OnMatches = [this](const rtl::String& Text, const std::vector<rtl::String>& Matches) {
        matchesArrived(Text, Matches);
    };
}

bool TACEdit::DroppedDown() const
{
    return FDropDown && FDropDown->IsVisible();
}

void TACEdit::CloseDropDown()
{
    // Cancelling the pending read keeps late matches from reopening the drop-down just closed.
    if (FCompletion)
        FCompletion->Cancel();
    if (FDropDown)
        FDropDown->Hide();
}

void TACEdit::DoTyping()
{
    TEdit::DoTyping();
    if (!FCompletion || !FACEnabled || !(FACOptions & (acAutoSuggest | acAutoAppend)))
        return;
    // Kept so Up, Down and the key 27 path can put the typed text back after showing entries.
    FTypedText = GetText();
    FCompletion->Request(FTypedText);
}

void TACEdit::matchesArrived(const rtl::String& Text, const std::vector<rtl::String>& Matches)
{
    // Matches of an older text, or for an edit that lost the focus meanwhile, are stale.
    if (Text != GetText() || !Focused())
        return;
    if (Matches.empty()) {
        CloseDropDown();
        return;
    }
    // Appends only with the caret at the end, nothing selected, no removing key last, and a longer
    // first match: typed "/us" with first match "/usr/" calls putText("/usr/", 2).
    if ((FACOptions & acAutoAppend) && !FNoAppend && GetSelLength() == 0 && GetSelStart() == int(Text.size())
        && Matches.front().size() > Text.size())
        putText(Matches.front(), int(Matches.front().size() - Text.size()));
    if (!(FACOptions & acAutoSuggest))
        return;
    // The popup needs the native window of the top-level form; without one no drop-down is shown.
    auto* form = dynamic_cast<fmx::TCommonCustomForm*>(TopParent());
    if (!form || !form->GetHandle())
        return;
    if (!FDropDown) {
        FDropDown = std::make_unique<native::TCompletionPopup>();
        FDropDown->OnPicked = [this](int Index) { takeEntry(Index); };
    }
    const fmx::TPointF topLeft = LocalToScreen({ 0, 0 });
    const fmx::TPointF bottomRight = LocalToScreen({ float(GetWidth()), float(GetHeight()) });
    // The edit's own rectangle in screen coordinates, from its top-left and bottom-right corners,
    // places the popup under the edit.
    const rtl::TRect anchor { int(topLeft.X), int(topLeft.Y), int(bottomRight.X), int(bottomRight.Y) };
    FDropDown->Show(form->GetHandle()->Wnd(), anchor, Matches);
}

void TACEdit::putText(const rtl::String& Text, int SelectedRest)
{
    // Replacing the whole selection sets the full text; then for "/usr/" with SelectedRest 2 the
    // caret goes to 3 and "r/" is selected.
    SelectAll();
    SetSelText(Text);
    SetSelStart(int(Text.size()) - SelectedRest);
    SetSelLength(SelectedRest);
}

void TACEdit::takeEntry(int Index)
{
    // An index outside the popup's entries is ignored.
    if (!FDropDown || Index < 0 || Index >= FDropDown->Count())
        return;
    const rtl::String entry = FDropDown->Entry(Index);
    CloseDropDown();
    putText(entry, 0);
    // As typing: OnChange comes at once for this edit, the pending change on leaving.
    EditTyping(this);
}

bool TACEdit::dropDownKey(vlmac::WORD Key)
{
    switch (Key) {
    case 38:   // Up
    case 40: { // Down
        // Without acUseArrowKey the arrows return false and reach the edit as usual.
        if (!(FACOptions & acUseArrowKey))
            return false;
        const int count = FDropDown->Count();
        int current = FDropDown->Current();
        // Index -1 stands for the typed text: with 3 entries, Down goes 0, 1, 2, -1, 0 and Up goes
        // -1, 2, 1, 0, -1.
        if (Key == 40)
            current = current + 1 < count ? current + 1 : -1;
        else
            current = current < 0 ? count - 1 : current - 1;
        FDropDown->SetCurrent(current);
        // The edit shows the highlighted entry, or the typed text again off the list.
        putText(current >= 0 ? FDropDown->Entry(current) : FTypedText, 0);
        return true;
    }
    // With an entry highlighted it is taken into the edit; otherwise the drop-down just closes and
    // the typed text stays.
    case 13: {
        const int current = FDropDown->Current();
        if (current >= 0)
            takeEntry(current);
        else
            CloseDropDown();
        return true;
    }
    // Puts the typed text back if an entry was highlighted, then closes the drop-down.
    case 27:
        if (FDropDown->Current() >= 0)
            putText(FTypedText, 0);
        CloseDropDown();
        return true;
    default: return false;
    }
}

}
