/*
 * Implements a multi-line text editor that keeps its whole text in one string, with LF as the only
 * break, plus a line-list view over that string. TMemoLines reads lines through the memo's cached
 * line starts. It writes by building new text that setLinesText or appendLine installs;
 * linesChanged then drops the caches, resets caret and scroll, and raises OnChange. Editing goes
 * through replace instead, which keeps the caret after the inserted text. Wrapped rows are built
 * lazily in Rows and drive caret placement, hit testing, scrolling and painting. FBlankLine tells
 * zero lines from one blank line, since both have empty text.
 */
#include "platform/fmx/Memo.h"

#include "platform/fmx/Objects.h"

#include "platform/fmx/PlatformServices.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Words.h"
#include "platform/rtl/Writer.h"

#include <algorithm>
#include <cmath>

namespace fmx {

namespace {

constexpr uint16_t kBack = 0x08;
constexpr uint16_t kReturn = 0x0D;
constexpr uint16_t kPrior = 0x21;
constexpr uint16_t kNext = 0x22;
constexpr uint16_t kEnd = 0x23;
constexpr uint16_t kHome = 0x24;
constexpr uint16_t kLeft = 0x25;
constexpr uint16_t kUp = 0x26;
constexpr uint16_t kRight = 0x27;
constexpr uint16_t kDown = 0x28;
constexpr uint16_t kDelete = 0x2E;

constexpr float kInset = 3;   // border and space around the rows
constexpr TAlphaColor kSelectionColor = 0x802A8ADF;

// Line breaks of any kind become LF.
rtl::String normalised(rtl::StringView text)
{
    // A CR LF pair becomes one LF and a lone CR becomes LF: "a\r\nb\rc" gives "a\nb\nc".
    rtl::String out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            out += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

IFMXClipboardService* clipboard()
{
    // Null when the platform has no clipboard service or it lacks this interface; the callers then
    // do nothing.
    return dynamic_cast<IFMXClipboardService*>(PlatformServices().GetPlatformService(kClipboardServiceName));
}

}

// ---- TMemoLines --------------------------------------------------------------------------

void TMemoLines::checkIndex(int index, int limit) const
{
    // The limit is inclusive. Readers and Delete pass Count-1; Insert passes Count, so a line can
    // go after the last one.
    if (index < 0 || index > limit)
        throw rtl::EListError(rtl::Format(u"List index out of bounds (%d)", { index }));
}

std::vector<rtl::String> TMemoLines::split() const
{
    // Copies every line out, so callers can edit the list and rebuild the text with join.
    std::vector<rtl::String> lines;
    lines.reserve(size_t(Count()));
    for (int i = 0; i < Count(); ++i)
        lines.push_back(Get(i));
    return lines;
}

void TMemoLines::join(const std::vector<rtl::String>& lines)
{
    rtl::String text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += u'\n';
        // Each line is normalised on the way in, so a line holding a CR or LF turns into more than
        // one line.
        text += normalised(lines[i]);
    }
    // Empty text is ambiguous: {""} is one blank line while {} is none, so only a single empty
    // line sets the flag. {"", ""} gives "\n", which has two starts and so two lines without the
    // flag.
    const bool blankLine = lines.size() == 1 && text.empty();
    FMemo.setLinesText(std::move(text), blankLine);
}

int TMemoLines::Count() const
{
    if (FMemo.FText.empty())
        return FMemo.FBlankLine ? 1 : 0;
    // One line per start: "a\n" has starts 0 and 2, so it has two lines, the second empty.
    return int(FMemo.lineStarts().size());
}

rtl::String TMemoLines::Get(int index) const
{
    checkIndex(index, Count() - 1);
    const rtl::String& text = FMemo.FText;
    if (text.empty())
        return {};
    const std::vector<int>& starts = FMemo.lineStarts();
    const size_t start = size_t(starts[size_t(index)]);
    const size_t end = size_t(index) + 1 < starts.size() ? size_t(starts[size_t(index) + 1]) - 1 : text.size();
    return text.substr(start, end - start);
}

void TMemoLines::Put(int index, rtl::StringView value)
{
    checkIndex(index, Count() - 1);
    const rtl::String line = normalised(value);
    rtl::String& text = FMemo.FText;
    // The text can only be empty here when it holds one blank line and the index is 0, so the new
    // value simply becomes the whole text.
    if (text.empty()) {
        FMemo.setLinesText(line, line.empty());
        return;
    }
    const std::vector<int>& starts = FMemo.lineStarts();
    const size_t start = size_t(starts[size_t(index)]);
    const size_t end = size_t(index) + 1 < starts.size() ? size_t(starts[size_t(index) + 1]) - 1 : text.size();
    // An unchanged line returns before linesChanged, so no OnChange is raised and the caret stays.
    if (rtl::StringView(text).substr(start, end - start) == line)
        return;
    // A value holding a break splits the line in two; the line-start cache is rebuilt on the next
    // read.
    text.replace(start, end - start, line);
    // The only line, now blank, stays a line.
    FMemo.FBlankLine = text.empty();
    FMemo.linesChanged();
}

int TMemoLines::Add(rtl::StringView value)
{
    // The new line's index is the count before adding, even when the value splits into several
    // lines.
    const int index = Count();
    // With no lines, the value becomes the whole text. With one blank line Count is 1, so
    // appendLine gives "\n" plus the value: two lines.
    if (index == 0) {
        rtl::String line = normalised(value);
        const bool blankLine = line.empty();
        FMemo.setLinesText(std::move(line), blankLine);
    } else {
        FMemo.appendLine(normalised(value));
    }
    return index;
}

void TMemoLines::Insert(int index, rtl::StringView value)
{
    checkIndex(index, Count());
    // Insert and Delete rebuild the whole text from the line list, so each costs a pass over all
    // lines and resets the caret.
    auto lines = split();
    lines.insert(lines.begin() + index, rtl::String(value));
    join(lines);
}

void TMemoLines::Delete(int index)
{
    checkIndex(index, Count() - 1);
    auto lines = split();
    lines.erase(lines.begin() + index);
    join(lines);
}

// Empty and not blank: zero lines.
void TMemoLines::Clear() { FMemo.setLinesText(u"", false); }

rtl::String TMemoLines::GetText() const
{
    rtl::String text;
    // Every line, the last one too, gets an LF: "a", "b" gives "a\nb\n", one blank line gives
    // "\n", and no lines give "".
    for (const rtl::String& line : split())
        text += line + u"\n";
    return text;
}

void TMemoLines::SetText(rtl::StringView text)
{
    // Inverse of GetText: one trailing LF is dropped. So "a\nb\n" and "a\nb" both give two lines,
    // and "a\n\n" gives "a" and a blank line.
    rtl::String value = normalised(text);
    // "\n" alone is one blank line.
    const bool blankLine = value == u"\n";
    if (!value.empty() && value.back() == u'\n')
        value.pop_back();
    FMemo.setLinesText(std::move(value), blankLine);
}

void TMemoLines::Assign(rtl::TPersistent* source)
{
    if (auto* list = dynamic_cast<rtl::TStringList*>(source)) {
        std::vector<rtl::String> lines;
        for (int i = 0; i < list->Count(); ++i)
            lines.push_back(list->Get(i));
        join(lines);
        return;
    }
    if (auto* other = dynamic_cast<TMemoLines*>(source)) {
        // split copies first, so assigning a memo's lines to themselves rebuilds the same text.
        join(other->split());
        return;
    }
    TPersistent::Assign(source);
}

void TMemoLines::AssignTo(rtl::TPersistent* dest)
{
    if (auto* list = dynamic_cast<rtl::TStringList*>(dest)) {
        list->Clear();
        for (const rtl::String& line : split())
            list->Add(line);
        return;
    }
    TPersistent::AssignTo(dest);
}

void TMemoLines::DefineProperties(rtl::TFiler& filer)
{
    // Lines read are joined once at the end, which raises one OnChange. The list is written only
    // when there is at least one line.
    filer.DefineProperty(
        u"Strings",
        [this](rtl::TReader& reader) {
            reader.ReadListBegin();
            std::vector<rtl::String> lines;
            while (!reader.EndOfList())
                lines.push_back(reader.ReadString());
            reader.ReadListEnd();
            join(lines);
        },
        [this](rtl::TWriter& writer) {
            writer.WriteListBegin();
            for (const rtl::String& line : split())
                writer.WriteString(line);
            writer.WriteListEnd();
        },
        Count() > 0);
}

// ---- TMemo -------------------------------------------------------------------------------

TMemo::TMemo(rtl::TComponent* owner) : TStyledControl(owner), FLines(new TMemoLines(*this))
{
    SetCanFocus(true);
    SetAutoCapture(true);
    SetCursor(crIBeam);
    PlatformSetBounds(0, 0, 120, 100);
}

TMemo::~TMemo() { delete FLines; }

void TMemo::DoChange()
{
    if (FOnChange)
        FOnChange(this);
}

// Replaces all text. blankLine is false, so setting an empty text leaves no lines.
void TMemo::SetText(rtl::StringView text) { setLinesText(normalised(text), false); }

void TMemo::setLinesText(rtl::String text, bool blankLine)
{
    // Same text and same flag: nothing happens, and no OnChange.
    if (text == FText && blankLine == FBlankLine)
        return;
    FText = std::move(text);
    FBlankLine = blankLine;
    linesChanged();
}

void TMemo::appendLine(const rtl::String& line)
{
    // Whether the line-start cache was valid is read before linesChanged clears it, so a valid
    // cache can be extended instead of rebuilt.
    const bool startsValid = FLineStartsValid;
    // Start of the added line, just after the new LF: appending "cd" to "ab" gives "ab\ncd" and a
    // new start at 3.
    const size_t from = FText.size() + 1;
    FText += u'\n';
    FText += line;
    FBlankLine = false;
    linesChanged();
    if (startsValid) {
        // The lines before stay where they were; only the added part is read.
        FLineStarts.push_back(int(from));
        // The appended part may itself contain LFs, and each adds a start.
        for (size_t i = from; i < FText.size(); ++i)
            if (FText[i] == u'\n')
                FLineStarts.push_back(int(i) + 1);
        FLineStartsValid = true;
    }
}

const std::vector<int>& TMemo::lineStarts() const
{
    // Built lazily and kept until linesChanged or replace marks it stale. The first start is
    // always 0, so even empty text has one start.
    if (!FLineStartsValid) {
        FLineStarts.clear();
        FLineStarts.push_back(0);
        for (size_t i = 0; i < FText.size(); ++i)
            if (FText[i] == u'\n')
                FLineStarts.push_back(int(i) + 1);
        FLineStartsValid = true;
    }
    return FLineStarts;
}

void TMemo::linesChanged()
{
    // Any whole-text change resets caret, anchor and scroll to the top and drops a waiting high
    // surrogate.
    FLineStartsValid = false;
    FCaret = FAnchor = 0;
    FTopRow = 0;
    FPendingHigh.clear();
    invalidateRows();
    DoChange();
}

void TMemo::SetWordWrap(bool value)
{
    if (FWordWrap == value)
        return;
    FWordWrap = value;
    invalidateRows();
}

void TMemo::SetFont(const TFont& font)
{
    if (FFont == font)
        return;
    FFont = font;
    invalidateRows();
}

void TMemo::SetFontColor(TAlphaColor color)
{
    // Colour does not change row breaks, so the rows cache is kept.
    FFontColor = color;
    Repaint();
}

void TMemo::invalidateRows()
{
    // Rows are rebuilt on next use; wrap, font and size all affect the breaks.
    FRowsValid = false;
    Repaint();
}

// ---- Positions

int TMemo::CaretToPos(const TCaretPosition& caret) const
{
    int line = 0;
    size_t start = 0;
    // A line number past the last stops at the last line, and the column is clamped to that line's
    // length: in "ab\ncde", {X 9, Y 1} gives 3 + 3 = 6.
    while (line < caret.Y) {
        const size_t end = FText.find(u'\n', start);
        if (end == rtl::String::npos)
            break;
        start = end + 1;
        ++line;
    }
    size_t end = FText.find(u'\n', start);
    if (end == rtl::String::npos)
        end = FText.size();
    const int column = std::clamp(caret.X, 0, int(end - start));
    return int(start) + column;
}

TCaretPosition TMemo::PosToCaret(int pos) const
{
    pos = std::clamp(pos, 0, int(FText.size()));
    TCaretPosition caret;
    size_t lineStart = 0;
    // Counts the LFs before the clamped position: in "ab\ncde", 4 gives Y 1, X 1.
    for (int i = 0; i < pos; ++i) {
        if (FText[size_t(i)] == u'\n') {
            ++caret.Y;
            lineStart = size_t(i) + 1;
        }
    }
    caret.X = pos - int(lineStart);
    return caret;
}

void TMemo::SetCaretPosition(const TCaretPosition& position)
{
    moveCaret(CaretToPos(position), false);
}

void TMemo::SetSelStart(int value)
{
    value = std::clamp(value, 0, int(FText.size()));
    // Collapses any selection to the clamped position and scrolls to it.
    FCaret = FAnchor = value;
    scrollToCaret();
    Repaint();
}

void TMemo::SetSelLength(int value)
{
    const int start = GetSelStart();
    // The selection runs forward from its start: the anchor goes there and the caret value
    // characters on, clamped to the text. A negative length gives an empty selection.
    FAnchor = start;
    FCaret = std::clamp(start + std::max(value, 0), 0, int(FText.size()));
    Repaint();
}

rtl::String TMemo::GetSelText() const
{
    return FText.substr(size_t(GetSelStart()), size_t(GetSelLength()));
}

void TMemo::SetSelText(rtl::StringView value)
{
    replace(GetSelStart(), GetSelStart() + GetSelLength(), normalised(value));
}

void TMemo::DeleteSelection()
{
    // Read-only or nothing selected: no change and no OnChange.
    if (FReadOnly || GetSelLength() == 0)
        return;
    replace(GetSelStart(), GetSelStart() + GetSelLength(), u"");
}

void TMemo::SelectAll()
{
    // Does not scroll; the caret ends after the last character.
    FAnchor = 0;
    FCaret = int(FText.size());
    Repaint();
}

void TMemo::CopyToClipboard()
{
    if (GetSelLength() == 0)
        return;
    if (IFMXClipboardService* service = clipboard())
        service->SetClipboard(GetSelText());
}

void TMemo::CutToClipboard()
{
    if (FReadOnly || GetSelLength() == 0)
        return;
    CopyToClipboard();
    DeleteSelection();
}

void TMemo::PasteFromClipboard()
{
    IFMXClipboardService* service = clipboard();
    rtl::String text;
    // No paste when read-only, without a clipboard service, or when it yields no text. What
    // arrives goes through typeText, so MaxLength applies.
    if (FReadOnly || !service || !service->GetClipboard(text))
        return;
    typeText(normalised(text));
}

// ---- Editing

void TMemo::replace(int from, int to, rtl::StringView text, bool notify)
{
    // Unlike linesChanged, an edit keeps the view: caret and anchor go just past the inserted text
    // and the scroll follows them. FBlankLine is cleared, so deleting every character leaves zero
    // lines.
    FText.replace(size_t(from), size_t(to - from), text);
    FBlankLine = false;
    FLineStartsValid = false;
    FCaret = FAnchor = from + int(text.size());
    invalidateRows();
    scrollToCaret();
    if (notify)
        DoChange();
}

// Typed or pasted text: it replaces the selection and is cut to what MaxLength leaves,
// never inside a surrogate pair.
void TMemo::typeText(rtl::StringView text)
{
    if (FReadOnly)
        return;
    const int selLength = GetSelLength();
    size_t room = text.size();
    if (FMaxLength > 0) {
        // Room is MaxLength less the text that stays once the selection is gone: MaxLength 10, 9
        // characters and 2 selected give 3.
        const int left = FMaxLength - (int(FText.size()) - selLength);
        room = size_t(std::max(left, 0));
        // If the cut would end on a high surrogate, the whole pair is left out: with room 1 and a
        // two-unit pair, room becomes 0.
        if (room < text.size() && room > 0 && rtl::IsHighSurrogate(text[room - 1]))
            --room;
    }
    // With no room and no selection nothing changes. With a selection, room 0 still deletes it.
    if (room == 0 && selLength == 0)
        return;
    replace(GetSelStart(), GetSelStart() + selLength, text.substr(0, std::min(room, text.size())));
}

void TMemo::moveCaret(int pos, bool extend)
{
    // Without extend the anchor follows, which collapses the selection; with it, the anchor stays
    // where the selection began.
    FCaret = std::clamp(pos, 0, int(FText.size()));
    if (!extend)
        FAnchor = FCaret;
    scrollToCaret();
    Repaint();
}

// ---- Rows

float TMemo::RowHeight() const { return FontLineHeight(FFont); }

TRectF TMemo::TextRect() const
{
    const TRectF r = LocalRect();
    // Inset by 3 on each side, never inverted: a control smaller than 6 pixels gives an empty rect
    // at the inset corner.
    return { r.Left + kInset, r.Top + kInset, std::max(r.Left + kInset, r.Right - kInset),
        std::max(r.Top + kInset, r.Bottom - kInset) };
}

const std::vector<TMemo::TRow>& TMemo::Rows() const
{
    if (FRowsValid)
        return FRows;
    // There is always at least one row, even for empty text ({0, 0}), since the loop pushes a row
    // before checking the end; rowOf and positionAt rely on that.
    FRows.clear();
    const float width = TextRect().Width();
    TTextLayout layout;
    layout.SetFont(FFont);
    size_t start = 0;
    for (;;) {
        size_t end = FText.find(u'\n', start);
        if (end == rtl::String::npos)
            end = FText.size();
        const int lineStart = int(start);
        const int lineLength = int(end - start);
        // Empty lines and unwrapped lines take one row each, however wide they are.
        if (!FWordWrap || lineLength == 0) {
            FRows.push_back({ lineStart, lineLength });
        } else {
            layout.SetText(rtl::StringView(FText).substr(start, end - start));
            int rowStart = 0;
            while (rowStart < lineLength) {
                const float left = layout.CaretX(rowStart);
                int fit = rowStart;
                // Grows the row one character at a time while its measured width still fits
                // TextRect's width.
                while (fit < lineLength && layout.CaretX(fit + 1) - left <= width)
                    ++fit;
                if (fit < lineLength && fit > 0 && rtl::IsLowSurrogate(FText[size_t(lineStart + fit)]))
                    --fit;   // keep a pair on one row
                int rowEnd = fit;
                if (fit < lineLength) {
                    // Break after the last blank of the row; a word longer than the row
                    // breaks where it stops fitting (at least one character per row).
                    int blank = fit;
                    while (blank > rowStart && FText[size_t(lineStart + blank - 1)] != u' ')
                        --blank;
                    // For "hello world" where "hello wor" fits, the search stops after the blank
                    // at 6, so the rows are "hello " and "world"; the blank stays at the end of
                    // the first row.
                    rowEnd = blank > rowStart ? blank : std::max(fit, rowStart + 1);
                    // Forcing one character must not split a pair, so the low half joins it.
                    if (rowEnd < lineLength && rtl::IsLowSurrogate(FText[size_t(lineStart + rowEnd)]))
                        ++rowEnd;
                }
                FRows.push_back({ lineStart + rowStart, rowEnd - rowStart });
                rowStart = rowEnd;
            }
        }
        if (end == FText.size())
            break;
        start = end + 1;
    }
    FRowsValid = true;
    return FRows;
}

// The row that shows the position: at a wrap point the caret stands at the next row's
// start.
int TMemo::rowOf(int pos) const
{
    const auto& rows = Rows();
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        if (pos < rows[i + 1].Start)
            return int(i);
    }
    // At or past the last row's start: the last row.
    return int(rows.size()) - 1;
}

float TMemo::xOf(int pos) const
{
    const TRow row = Rows()[size_t(rowOf(pos))];
    TTextLayout layout;
    layout.SetFont(FFont);
    layout.SetText(rtl::StringView(FText).substr(size_t(row.Start), size_t(row.Length)));
    // Measured on the row's own text, so x restarts at TextRect's left on each wrapped row.
    return TextRect().Left + layout.CaretX(std::clamp(pos - row.Start, 0, row.Length));
}

int TMemo::positionAt(float x, float y) const
{
    const auto& rows = Rows();
    const TRectF area = TextRect();
    // The row comes from y counted from the top shown row and is clamped to the rows that exist:
    // row height 16, TextRect top 3, y 40 and FTopRow 2 give 2 + floor(37/16) = 4.
    int index = FTopRow + int(std::floor((y - area.Top) / RowHeight()));
    index = std::clamp(index, 0, int(rows.size()) - 1);
    const TRow row = rows[size_t(index)];
    TTextLayout layout;
    layout.SetFont(FFont);
    layout.SetText(rtl::StringView(FText).substr(size_t(row.Start), size_t(row.Length)));
    // An empty row has no characters to hit, so the column is 0; otherwise the layout's hit test
    // decides, clamped to the row.
    const int column = row.Length == 0 ? 0 : layout.PositionAtPoint({ x - area.Left, 0 });
    return row.Start + std::clamp(column, 0, row.Length);
}

void TMemo::scrollToCaret()
{
    const int row = rowOf(FCaret);
    // Scrolls as little as needed to show the caret's row: with 5 rows visible, caret row 7 and
    // FTopRow 0, FTopRow becomes 3. A caret above the view makes its row the top one.
    const int visible = std::max(1, int(TextRect().Height() / RowHeight()));
    if (row < FTopRow)
        FTopRow = row;
    else if (row >= FTopRow + visible)
        FTopRow = row - visible + 1;
}

// ---- Input

void TMemo::PlatformKeyDown(uint16_t& key, char16_t& keyChar, TShiftState shift)
{
    TStyledControl::PlatformKeyDown(key, keyChar, shift);
    // The base class consumed the key entirely.
    if (key == 0 && keyChar == 0)
        return;
    const bool extend = shift & ssShift;
    // Ctrl or Command both count, for word moves, text ends and the A, C, X and V shortcuts.
    const bool command = shift & (ssCommand | ssCtrl);
    const auto& rows = Rows();
    const int row = rowOf(FCaret);
    // Keeps the caret's x while changing rows. The target row is clamped first, then hit-tested at
    // the middle of that row, measured from FTopRow.
    auto toRow = [&](int target) {
        target = std::clamp(target, 0, int(rows.size()) - 1);
        const float y = TextRect().Top + (float(target - FTopRow) + 0.5f) * RowHeight();
        moveCaret(positionAt(xOf(FCaret), y), extend);
    };
    bool handled = true;
    switch (key) {
    case kLeft:
        // With a selection and no Shift, Left and Right collapse it to its start or end instead of
        // moving. A caret after a low surrogate steps back two units, over the whole pair.
        if (command)
            moveCaret(std::max(rtl::PrevWordBegin(FText, FCaret), 0), extend);
        else if (!extend && GetSelLength() > 0)
            moveCaret(GetSelStart(), false);
        else if (FCaret > 0)
            moveCaret(FCaret - (FCaret >= 2 && rtl::IsLowSurrogate(FText[size_t(FCaret) - 1]) ? 2 : 1), extend);
        break;
    case kRight:
        if (command)
            moveCaret(std::max(rtl::NextWordBegin(FText, FCaret), 0), extend);
        else if (!extend && GetSelLength() > 0)
            moveCaret(GetSelStart() + GetSelLength(), false);
        else if (FCaret < int(FText.size()))
            moveCaret(
                FCaret + (rtl::IsHighSurrogate(FText[size_t(FCaret)]) && FCaret + 1 < int(FText.size()) ? 2 : 1),
                extend);
        break;
    case kUp:
        toRow(row - 1);
        break;
    case kDown:
        toRow(row + 1);
        break;
    case kPrior:
    case kNext: {
        const int page = std::max(1, int(TextRect().Height() / RowHeight()));
        toRow(key == kPrior ? row - page : row + page);
        break;
    }
    case kHome:
        // Home and End go to the current row's ends, or with Ctrl or Command to the text's ends.
        // At a wrap point, End lands on the next row's start, where rowOf shows the caret.
        moveCaret(command ? 0 : rows[size_t(row)].Start, extend);
        break;
    case kEnd:
        moveCaret(command ? int(FText.size()) : rows[size_t(row)].Start + rows[size_t(row)].Length, extend);
        break;
    case kBack:
        // Read-only blocks the deletion, but the key still counts as handled.
        if (FReadOnly)
            break;
        if (GetSelLength() > 0)
            DeleteSelection();
        else if (FCaret > 0)
            replace(FCaret - (FCaret >= 2 && rtl::IsLowSurrogate(FText[size_t(FCaret) - 1]) ? 2 : 1), FCaret, u"");
        break;
    case kDelete:
        if (FReadOnly)
            break;
        if (GetSelLength() > 0)
            DeleteSelection();
        else if (FCaret < int(FText.size()))
            replace(FCaret,
                FCaret + (rtl::IsHighSurrogate(FText[size_t(FCaret)]) && FCaret + 1 < int(FText.size()) ? 2 : 1), u"");
        break;
    case kReturn:
        // Goes through typeText, so Return respects read-only and MaxLength.
        typeText(u"\n");
        break;
    case 'A':
    case 'C':
    case 'X':
    case 'V':
        // Without Ctrl or Command these letters are not shortcuts and fall through to typing their
        // character.
        handled = command;
        if (!command)
            break;
        if (key == 'A')
            SelectAll();
        else if (key == 'C')
            CopyToClipboard();
        else if (key == 'X')
            CutToClipboard();
        else
            PasteFromClipboard();
        break;
    default:
        handled = false;
        break;
    }
    // Handled keys clear both key and character, so nothing types them again.
    if (handled) {
        key = 0;
        keyChar = 0;
        return;
    }
    // Control characters and command chords are not typed.
    if (keyChar < 32 || command)
        return;
    // Half a pair never reaches the text: a high half waits for its low half.
    if (rtl::IsHighSurrogate(keyChar)) {
        FPendingHigh = rtl::String(1, keyChar);
    } else if (rtl::IsLowSurrogate(keyChar)) {
        if (!FPendingHigh.empty())
            typeText(FPendingHigh + keyChar);
        FPendingHigh.clear();
    } else {
        FPendingHigh.clear();
        typeText(rtl::String(1, keyChar));
    }
    key = 0;
    keyChar = 0;
}

void TMemo::PlatformMouseDown(TMouseButton button, TShiftState shift, float x, float y)
{
    TStyledControl::PlatformMouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft)
        return;
    // Shift extends from the existing anchor. The press then starts a drag selection that moves
    // the caret until release.
    moveCaret(positionAt(x, y), shift & ssShift);
    FSelecting = true;
}

void TMemo::PlatformMouseMove(TShiftState shift, float x, float y)
{
    TStyledControl::PlatformMouseMove(shift, x, y);
    if (FSelecting)
        moveCaret(positionAt(x, y), true);
}

void TMemo::PlatformMouseUp(TMouseButton button, TShiftState shift, float x, float y)
{
    TStyledControl::PlatformMouseUp(button, shift, x, y);
    FSelecting = false;
}

void TMemo::PlatformEnter()
{
    TStyledControl::PlatformEnter();
    Repaint();
}

void TMemo::PlatformExit()
{
    TStyledControl::PlatformExit();
    // Losing focus ends a drag selection.
    FSelecting = false;
    Repaint();
}

void TMemo::PlatformResize()
{
    TStyledControl::PlatformResize();
    // The wrap width depends on the size.
    invalidateRows();
}

// ---- Painting

void TMemo::PlatformPaint()
{
    TCanvas* canvas = Canvas();
    if (!canvas)
        return;
    const bool focused = IsFocused();
    DrawField(*canvas, LocalRect(), focused);

    const TRectF area = TextRect();
    TCanvasStateScope state(*canvas);
    // Rows are clipped to the text area, inside the field's border.
    canvas->IntersectClipRect(area);
    const auto& rows = Rows();
    const float height = RowHeight();
    const int selFrom = GetSelStart();
    const int selTo = selFrom + GetSelLength();
    TTextLayout layout;
    layout.SetFont(FFont);
    layout.SetColor(FFontColor);
    // Only rows from FTopRow down are drawn, stopping once a row starts below the area.
    for (size_t i = size_t(std::max(FTopRow, 0)); i < rows.size(); ++i) {
        const float top = area.Top + float(int(i) - FTopRow) * height;
        if (top > area.Bottom)
            break;
        const TRow row = rows[i];
        layout.SetText(rtl::StringView(FText).substr(size_t(row.Start), size_t(row.Length)));
        layout.SetTopLeft({ area.Left, top });
        // The selected part of the row, and its line break as a blank's width.
        const int from = std::max(selFrom, row.Start);
        const int to = std::min(selTo, row.Start + row.Length);
        // The second test catches a row whose line break is selected though none of its characters
        // is, such as an empty line inside a selection, so it still shows a mark.
        if (from < to || (selFrom <= row.Start + row.Length && selTo > row.Start + row.Length)) {
            const float left = layout.CaretX(std::max(from - row.Start, 0));
            float right = layout.CaretX(std::max(to - row.Start, 0));
            // A third of the row height stands for the selected break.
            if (selTo > row.Start + row.Length)
                right += height / 3;
            canvas->Fill().Color = kSelectionColor;
            canvas->FillRect({ area.Left + left, top, area.Left + right, top + height });
        }
        layout.RenderLayout(*canvas);
    }
    if (focused) {
        // Rounded and shifted by half a pixel so the 1-pixel caret line sits on one pixel column.
        // At a wrap point it shows at the start of the next row.
        const float x = std::round(xOf(FCaret)) + 0.5f;
        const float top = area.Top + float(rowOf(FCaret) - FTopRow) * height;
        canvas->Stroke().Kind = TBrushKind::Solid;
        canvas->Stroke().Color = FFontColor;
        canvas->Stroke().Thickness = 1;
        canvas->DrawLine({ x, top }, { x, top + height });
    }
}

}
