// VLMac.Clipbrd: the VCL-style clipboard object over the clipboard functions.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Component.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <cstdint>

namespace vlmac {

class TBitmap;
class TGraphic;
class TMetafile;
class TPicture;

// The clipboard's own exception ("Cannot open clipboard: %s", "Invalid clipboard format").
RTL_EXCEPTION_CLASS(EClipboardException, rtl::Exception);

// Nests opens and closes, clears the clipboard once before the first write of an open
// period, and moves text, raw blocks, components and pictures in and out. Every
// operation that touches the clipboard opens and closes it around its work, also when
// the work raises. Main thread only.
//
// The formats on the clipboard are walked by position (0 to CountFormats - 1), as
// EnumClipboardFormats here takes a position; types no format number is registered for
// are passed over.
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

    // The format is on the clipboard; PictureFormat also when a format a picture class
    // reads is there.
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
    // A picture (its graphic) or a graphic goes onto the clipboard in the format its
    // SaveToClipboardFormat chooses; anything else: the persistent base's error.
    void Assign(rtl::TPersistent* Source) override;

protected:
    // Into a picture: from the first format on the clipboard that a picture class reads
    // (EClipboardException "Invalid clipboard format" when there is none); into a
    // bitmap: from CF_BITMAP; into a metafile: from CF_METAFILEPICT. Anything else: the
    // persistent base's error.
    void AssignTo(rtl::TPersistent* Dest) override;
    // Clears the clipboard once per open period, before its first write.
    void PrepareWrite();

private:
    void ReadPicture(TPicture& Picture);
    void ReadBitmap(TBitmap& Bitmap);
    void ReadMetafile(TMetafile& Metafile);
    void WritePicture(TPicture& Picture);
    void WriteGraphic(TGraphic& Graphic);
    // Puts what the picture's or graphic's SaveToClipboardFormat gives on the clipboard
    // (nothing when it gives no block); a block the clipboard refuses is freed and
    // raises "Out of system resources".
    template <class Source>
    void writeSaved(Source& source);
    bool HasPictureFormat();
    // The first format on the clipboard that a picture class reads, 0 when none.
    uint16_t firstPictureFormat();

    int32_t FOpenRefCount = 0;
    HWND FClipboardWindow = 0;
    bool FEmptied = false;
};

// The singleton, made on the first call.
TClipboard* Clipboard();

// Open and Close around a piece of work; the Close runs also when the work raises.
class TClipboardOpenScope {
public:
    explicit TClipboardOpenScope(TClipboard& clipboard) : FClipboard(clipboard) { FClipboard.Open(); }
    ~TClipboardOpenScope() { FClipboard.Close(); }
    TClipboardOpenScope(const TClipboardOpenScope&) = delete;
    TClipboardOpenScope& operator=(const TClipboardOpenScope&) = delete;

private:
    TClipboard& FClipboard;
};

// The formats "Vantrel Picture" and "Vantrel Component", registered at start-up.
uint16_t PictureFormat();
uint16_t ComponentFormat();

// The unit's start-up (the two formats) and shut-down (the singleton goes).
void InitializeClipbrd();
void FinalizeClipbrd();

}
