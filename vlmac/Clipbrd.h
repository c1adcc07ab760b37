// VLMac.Clipbrd: the VCL-style clipboard object over the clipboard functions.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Component.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <cstdint>

namespace vlmac {

// The clipboard's own exception ("Cannot open clipboard: %s", "Invalid clipboard format").
RTL_EXCEPTION_CLASS(EClipboardException, rtl::Exception);

// Nests opens and closes, clears the clipboard once before the first write of an open
// period, and moves text, raw blocks and components in and out. (Pictures are not moved
// yet: Assign and AssignTo are the persistent base's.) Every operation that
// touches the clipboard opens and closes it around its work, also when the work raises.
// Main thread only.
class TClipboard : public rtl::TPersistent {
    RTL_CLASS(TClipboard, rtl::TPersistent)
public:
    // Clears the singleton reference when this is the singleton.
    ~TClipboard() override;

    // Does nothing; a hook for descendants.
    virtual void EmptyHook() { }
    // Empties the clipboard (inside an Open and Close).
    virtual void Clear();
    // Closes one nesting level; the outermost Close closes the clipboard.
    virtual void Close();
    // Opens the clipboard (nested); raises EClipboardException "Cannot open clipboard: %s"
    // when it cannot be opened.
    virtual void Open();

    // The format is on the clipboard.
    bool HasFormat(uint16_t format);
    // The clipboard's block of the format (the clipboard frees it); 0 when none.
    HANDLE GetAsHandle(uint16_t format);
    // Puts the block on the clipboard, which takes it.
    void SetAsHandle(uint16_t format, HANDLE value);
    // Copies at most size - 1 characters of the clipboard's text and a zero into the
    // buffer; the characters copied. Size 0 or less copies nothing and gives 0.
    int GetTextBuf(char16_t* buffer, int size);
    // Puts the zero-terminated text on the clipboard.
    void SetTextBuf(const char16_t* buffer);
    // The clipboard's Unicode text; empty when it has none.
    rtl::String ReadText();
    // Puts the text on the clipboard as CF_UNICODETEXT.
    void PutText(rtl::StringView text);
    // The number of types on offer.
    int CountFormats();
    // The format of the type at the position (0 = first); 0xFFFF for a type not
    // registered here, 0 past the end.
    uint16_t GetFormats(int index);
    // A component read from the clipboard's component format, inserted into owner
    // (when given) and read with parent as the reader's parent; nil when the clipboard has
    // none. Only classes registered for streaming are created, and the root must be a
    // component; a damaged stream or a name the owner already holds raises, leaving
    // nothing behind.
    rtl::TComponent* GetComponent(rtl::TComponent* owner, rtl::TComponent* parent);
    // Puts the component's stream on the clipboard under the component format.
    void SetComponent(rtl::TComponent* component);
    // Puts a copy of the bytes on the clipboard under the format; EOutOfResources "Out of
    // system resources" when no block can be had or the clipboard refuses it. (Public:
    // the file clipboard puts its private format through it.)
    void PutBuffer(uint16_t format, const void* buffer, size_t size);

protected:
    // Clears the clipboard once per open period, before its first write.
    void PrepareWrite();

private:
    int32_t FOpenRefCount = 0;
    HWND FClipboardWindow = 0;
    bool FEmptied = false;
};

// The singleton, made on the first call.
TClipboard* Clipboard();

// The formats "Vantrel Picture" and "Vantrel Component", registered at start-up.
uint16_t PictureFormat();
uint16_t ComponentFormat();

// The unit's start-up (the two formats) and shut-down (the singleton goes).
void InitializeClipbrd();
void FinalizeClipbrd();

}
