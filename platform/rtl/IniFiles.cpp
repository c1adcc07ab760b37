/*
 * Implements the typed reads and writes of TCustomIniFile on top of ReadString and WriteString,
 * and TMemIniFile, which keeps the file as a vector of sections, each a name and its lines. The
 * constructor reads the bytes, lets a byte-order mark choose the code page, decodes them and
 * parses the lines through SetStrings. Later reads and edits touch only FSections. UpdateFile
 * turns the sections back into lines with GetStrings, encodes them as they were read and replaces
 * the file in one step. Sections and idents are found by a case-insensitive linear search, except
 * in SetStrings, which uses TSameTextIndex.
 */
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/SameTextIndex.h"

#include <algorithm>
#include <optional>

namespace rtl {

// ---- TCustomIniFile -------------------------------------------------------------------

int TCustomIniFile::ReadInteger(StringView section, StringView ident, int fallback)
{
    // A missing value comes back as an empty string, which is not an integer literal, so
    // StrToIntDef gives `fallback`.
    return StrToIntDef(ReadString(section, ident, {}), fallback);
}

void TCustomIniFile::WriteInteger(StringView section, StringView ident, int value)
{
    WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(StringView section, StringView ident, bool fallback)
{
    // The fallback goes in as 1 or 0, so a missing value maps back to the same bool; "2" gives 2
    // and so true.
    return ReadInteger(section, ident, fallback ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(StringView section, StringView ident, bool value)
{
    WriteString(section, ident, value ? u"1" : u"0");
}

bool TCustomIniFile::SectionExists(StringView section)
{
    // A section that holds only lines without "=" counts as absent here, because ReadSection lists
    // idents only.
    TStringList idents;
    ReadSection(section, idents);
    return idents.Count() > 0;
}

bool TCustomIniFile::ValueExists(StringView section, StringView ident)
{
    TStringList idents;
    ReadSection(section, idents);
    return idents.IndexOf(ident) >= 0;
}

// ---- TMemIniFile ----------------------------------------------------------------------

namespace {

// The ident of an "ident=value" line; nothing for a line without "=".
std::optional<StringView> identOf(StringView line)
{
    // Only the first "=" splits, so "a=b=c" has ident "a".
    size_t eq = line.find(u'=');
    if (eq == StringView::npos)
        return std::nullopt;
    return line.substr(0, eq);
}

int findIdent(const std::vector<String>& lines, StringView ident)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        auto name = identOf(lines[i]);
        if (name && SameText(*name, ident))
            return static_cast<int>(i);
    }
    return -1;
}

}

TMemIniFile::TMemIniFile(String fileName, unsigned fallbackCodePage)
    : TCustomIniFile(std::move(fileName))
    , FCodePage(fallbackCodePage)
{
    // With no file, the ini starts empty, keeps the fallback code page and later writes no
    // byte-order mark.
    if (!FileExists(FileName()))
        return;
    std::string bytes = ReadFileBytes(FileName());
    // The mark is dropped before decoding so it does not become part of the first line, and
    // FWritePreamble makes UpdateFile write it back.
    if (const TEncoding* marked = TEncoding::GetBufferEncoding(bytes)) {
        FCodePage = marked->CodePage();
        FWritePreamble = true;
        bytes.erase(0, marked->GetPreamble().size());
    }
    TStringList lines;
    lines.SetText(TEncoding(FCodePage).GetString(bytes));
    SetStrings(lines);
}

TMemIniFile::Section* TMemIniFile::FindSection(StringView name)
{
    auto it = std::find_if(FSections.begin(), FSections.end(), [&](const Section& s) { return SameText(s.name, name); });
    return it == FSections.end() ? nullptr : &*it;
}

TMemIniFile::Section& TMemIniFile::SectionForWrite(StringView name)
{
    if (Section* existing = FindSection(name))
        return *existing;
    // A new section goes at the end, which keeps file order; the push may move earlier sections,
    // so no Section pointer may be held across it.
    FSections.push_back(Section { String(name), {} });
    return FSections.back();
}

void TMemIniFile::SetStrings(const TStringList& lines)
{
    FSections.clear();
    // Sections by name, so that a file of many sections is read in time in proportion
    // to it; a name met again continues its section, as SectionForWrite has it.
    TSameTextIndex index;
    Section* current = nullptr;
    for (int i = 0; i < lines.Count(); ++i) {
        String line = Trim(lines[i]);
        if (line.empty() || line.front() == u';')
            continue;
        if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
            const String name = Trim(StringView(line).substr(1, line.size() - 2));
            // Add gives the index already recorded for a name met before, else records the given
            // one; only a new name gets FSections.size(), so the push below happens once per name.
            const size_t section = index.Add(name, FSections.size());
            if (section == FSections.size())
                FSections.push_back(Section { name, {} });
            // The pointer is taken after any push, so a move of the vector cannot leave `current`
            // dangling.
            current = &FSections[section];
            continue;
        }
        if (!current)
            continue;
        // Blanks around the first "=" go, so " a = b " is stored as "a=b".
        if (auto ident = identOf(line))
            current->lines.push_back(Trim(*ident) + u"=" + Trim(StringView(line).substr(ident->size() + 1)));
        else
            current->lines.push_back(line);
    }
}

void TMemIniFile::GetStrings(TStringList& lines) const
{
    lines.Clear();
    for (const Section& section : FSections) {
        lines.Add(u"[" + section.name + u"]");
        for (const String& line : section.lines)
            lines.Add(line);
        // Each section ends with an empty line; a section with no lines is written as its header
        // alone.
        lines.Add(String());
    }
}

String TMemIniFile::ReadString(StringView section, StringView ident, StringView fallback)
{
    if (Section* s = FindSection(section)) {
        int index = findIdent(s->lines, ident);
        if (index >= 0)
            return s->lines[index].substr(s->lines[index].find(u'=') + 1);
    }
    return String(fallback);
}

void TMemIniFile::WriteString(StringView section, StringView ident, StringView value)
{
    Section& s = SectionForWrite(section);
    String line = String(ident) + u"=" + String(value);
    int index = findIdent(s.lines, ident);
    // An existing ident is replaced where it stands, so its position is kept.
    if (index >= 0)
        s.lines[index] = std::move(line);
    else
        s.lines.push_back(std::move(line));
}

void TCustomIniFile::ReadSections(StringView section, TStringList& strings)
{
    TStringList all;
    ReadSections(all);
    strings.Clear();
    // For section "A" the prefix is "A\"; names "A\B\C" and "a\D" give "B" and "D".
    const String prefix = section.empty() ? String() : String(section) + u"\\";
    for (int i = 0; i < all.Count(); ++i) {
        const String& name = all[i];
        // A name no longer than the prefix, such as "A" or "A\", adds nothing.
        if (name.size() <= prefix.size() || !SameText(StringView(name).substr(0, prefix.size()), prefix))
            continue;
        String part = name.substr(prefix.size());
        part = part.substr(0, part.find(u'\\'));
        if (!part.empty() && strings.IndexOf(part) < 0)
            strings.Add(part);
    }
}

void TMemIniFile::ReadSections(TStringList& strings)
{
    strings.Clear();
    for (const Section& section : FSections)
        strings.Add(section.name);
}

void TMemIniFile::ReadSection(StringView section, TStringList& strings)
{
    strings.Clear();
    if (Section* s = FindSection(section))
        for (const String& line : s->lines)
            if (auto ident = identOf(line))
                strings.Add(String(*ident));
}

void TMemIniFile::EraseSection(StringView section)
{
    // Every section whose name matches without regard to case goes.
    std::erase_if(FSections, [&](const Section& s) { return SameText(s.name, section); });
}

void TMemIniFile::DeleteKey(StringView section, StringView ident)
{
    if (Section* s = FindSection(section)) {
        int index = findIdent(s->lines, ident);
        if (index >= 0)
            s->lines.erase(s->lines.begin() + index);
    }
}

void TMemIniFile::UpdateFile()
{
    TStringList lines;
    GetStrings(lines);
    TEncoding encoding(FCodePage);
    std::string bytes(FWritePreamble ? encoding.GetPreamble() : std::string_view());
    bytes += encoding.GetBytes(lines.Text());
    // No mayReplace is passed, so an existing file is replaced without a question.
    WriteFileReplacing(FileName(), bytes);
}

}
