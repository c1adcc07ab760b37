// The platform memo: a multi-line text editor with its lines, caret and selection, word
// wrap, key and mouse editing, a change event, a length limit, read-only mode and the
// clipboard commands through the clipboard service. It draws itself (white field, a
// one-pixel border, the rows, the selection and, while focused, the caret).
#pragma once

#include "platform/fmx/Canvas.h"
#include "platform/fmx/Controls.h"
#include "platform/fmx/TextLayout.h"

#include <vector>

namespace rtl {
class TStringList;
}

namespace fmx {

class TMemo;

// The lines of a memo: a view of its text, which holds them joined by LF. Every change
// goes through the memo and raises its change event once. An empty text has no line
// unless the lines made it one blank line.
class TMemoLines : public rtl::TPersistent {
    RTL_CLASS(TMemoLines, rtl::TPersistent)
public:
    explicit TMemoLines(TMemo& memo) : FMemo(memo) { }
    // 0 for an empty text, 1 for a single blank line.
    int Count() const;
    // rtl::EListError "List index out of bounds (%d)" for an index outside 0 .. Count - 1
    // (Insert: 0 .. Count).
    rtl::String Get(int index) const;
    void Put(int index, rtl::StringView value);
    int Add(rtl::StringView value);
    // An index of Count appends.
    void Insert(int index, rtl::StringView value);
    void Delete(int index);
    void Clear();
    // Every line followed by LF.
    rtl::String GetText() const;
    // Splits at CR LF, CR and LF; a final break adds no line.
    void SetText(rtl::StringView text);
    // From a string list or another memo's lines.
    void Assign(rtl::TPersistent* source) override;
    // Streams as "Strings", as a string list does.
    void DefineProperties(rtl::TFiler& filer) override;

protected:
    void AssignTo(rtl::TPersistent* dest) override;

private:
    std::vector<rtl::String> split() const;
    void join(const std::vector<rtl::String>& lines);
    void checkIndex(int index, int limit) const;

    TMemo& FMemo;
};

class TMemo : public TStyledControl {
    RTL_CLASS(TMemo, TStyledControl)
public:
    explicit TMemo(rtl::TComponent* owner);
    ~TMemo() override;

    // The text: lines joined by LF. Setting a different text puts the caret at its start
    // and raises OnChange once.
    const rtl::String& GetText() const { return FText; }
    void SetText(rtl::StringView text);
    TMemoLines* Lines() const { return FLines; }
    void SetLines(rtl::TPersistent* value) { FLines->Assign(value); }

    // The caret: X the column (UTF-16 units), Y the line. Positions past the end are
    // clamped; the selection is dropped.
    TCaretPosition GetCaretPosition() const { return PosToCaret(FCaret); }
    void SetCaretPosition(const TCaretPosition& position);
    // Selection in units of the text (a line break counts one).
    int GetSelStart() const { return std::min(FCaret, FAnchor); }
    void SetSelStart(int value);
    int GetSelLength() const { return std::abs(FCaret - FAnchor); }
    void SetSelLength(int value);
    rtl::String GetSelText() const;
    // Replaces the selection (or inserts at the caret), ignoring MaxLength and ReadOnly.
    void SetSelText(rtl::StringView value);
    void DeleteSelection();
    void SelectAll();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    // A caret position and a text unit index, each way.
    int CaretToPos(const TCaretPosition& caret) const;
    TCaretPosition PosToCaret(int pos) const;

    // 0: no limit. Typing and pasting stop at the limit; setting the text does not.
    int GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(int value) { FMaxLength = value < 0 ? 0 : value; }
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    const TFont& GetFont() const { return FFont; }
    void SetFont(const TFont& font);
    TAlphaColor GetFontColor() const { return FFontColor; }
    void SetFontColor(TAlphaColor color);

    // Raised after every change of the text, typed or set.
    const rtl::TNotifyEvent& GetOnChange() const { return FOnChange; }
    void SetOnChange(const rtl::TNotifyEvent& e) { FOnChange = e; }

    // The visual rows: each a range of the text (word wrap breaks after blanks, else
    // inside a word too long for the width).
    struct TRow {
        int Start = 0;
        int Length = 0;
    };
    const std::vector<TRow>& Rows() const;
    // The first row shown at the top.
    int TopRow() const { return FTopRow; }
    float RowHeight() const;
    // The text area inside the border.
    TRectF TextRect() const;

protected:
    bool UsesStyleObject() const override { return false; }
    void PlatformPaint() override;
    void PlatformKeyDown(uint16_t& key, char16_t& keyChar, TShiftState shift) override;
    void PlatformMouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void PlatformMouseMove(TShiftState shift, float x, float y) override;
    void PlatformMouseUp(TMouseButton button, TShiftState shift, float x, float y) override;
    void PlatformEnter() override;
    void PlatformExit() override;
    void PlatformResize() override;
    virtual void DoChange();

private:
    friend class TMemoLines;
    // The text as the lines set it: a different one puts the caret at its start and
    // raises OnChange once. `blankLine`: an empty text that holds one blank line.
    void setLinesText(rtl::String text, bool blankLine);
    // Appends a line (its breaks already LF) without going over the text again.
    void appendLine(const rtl::String& line);
    // The start of every line in the text, kept until the text changes.
    const std::vector<int>& lineStarts() const;
    // After the lines changed the text.
    void linesChanged();
    // Replaces the units [from, to) by the text; the caret goes after it.
    void replace(int from, int to, rtl::StringView text, bool notify = true);
    void typeText(rtl::StringView text);
    void moveCaret(int pos, bool extend);
    int rowOf(int pos) const;
    int positionAt(float x, float y) const;
    float xOf(int pos) const;
    void scrollToCaret();
    void invalidateRows();

    rtl::String FText;
    // The empty text holds one blank line: set only through the lines.
    bool FBlankLine = false;
    mutable bool FLineStartsValid = false;
    mutable std::vector<int> FLineStarts;
    TMemoLines* FLines;   // owned
    int FCaret = 0;
    int FAnchor = 0;
    int FMaxLength = 0;
    bool FReadOnly = false;
    bool FWordWrap = false;
    bool FSelecting = false;
    rtl::String FPendingHigh;   // a typed high surrogate waiting for its low half
    TFont FFont;
    TAlphaColor FFontColor = TAlphaColors::Black;
    int FTopRow = 0;
    mutable bool FRowsValid = false;
    mutable std::vector<TRow> FRows;
    rtl::TNotifyEvent FOnChange;
};

}
