/*
 * Converts a translation table between its stored bytes and sections of keyed entries. FromStored
 * turns the bytes into UTF-16 text, splits it at CR LF, and sorts each line by whether it holds a
 * separator: a section name if not, an entry of the last section if so. readEntry and decodeText
 * take each entry apart. ToStored writes the same layout back through appendEncoded, so reading
 * its output gives an equal table. Lookups compare names and keys without regard to case and
 * return the first match.
 */
#include "platform/i18n/TranslationTable.h"

#include "platform/rtl/SysUtils.h"

namespace i18n {

namespace {

constexpr char16_t Separator = u'\u0001';
// How a line break inside a text is stored, and what it reads as.
constexpr char16_t StoredBreak[] = u"\u0019\u001A";
constexpr char16_t LineBreak = u'\n';

[[noreturn]] void damaged(const char16_t* what)
{
    throw rtl::EReadError(rtl::String(u"The translation table is damaged: ") + what);
}

rtl::String decodeText(rtl::StringView stored)
{
    // Reserving the stored length is enough, since decoding only ever shortens the text.
    rtl::String text;
    text.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        // At the last character substr yields one character, which never equals the two-character
        // pair, so a trailing lone character is copied as it is.
        if (stored.substr(i, 2) == StoredBreak) {
            text += LineBreak;
            // Skips the second character of the pair; the loop's own increment moves past the
            // first.
            ++i;
        } else {
            text += stored[i];
        }
    }
    return text;
}

void appendEncoded(rtl::String& out, rtl::StringView text)
{
    for (char16_t c : text) {
        if (c == LineBreak)
            out += StoredBreak;
        else
            out += c;
    }
}

TTranslationEntry readEntry(rtl::StringView line)
{
    // The caller has already ruled out an empty line, so back() is always valid here.
    if (line.back() != Separator)
        damaged(u"an entry's last text has no separator");
    TTranslationEntry entry;
    size_t start = line.find(Separator);
    entry.Key = rtl::String(line.substr(0, start));
    ++start;
    while (start < line.size()) {
        // The check on the last character guarantees that a separator is found before the end.
        const size_t end = line.find(Separator, start);
        entry.Texts.push_back(decodeText(line.substr(start, end - start)));
        start = end + 1;
    }
    return entry;
}

}

const rtl::String& TTranslationEntry::Text(int language) const
{
    // A function-level static, so the reference returned for a missing language stays valid after
    // the entry is gone.
    static const rtl::String none;
    if (language < 1 || static_cast<size_t>(language) > Texts.size())
        return none;
    return Texts[static_cast<size_t>(language) - 1];
}

const TTranslationEntry* TTranslationSection::Find(rtl::StringView key) const
{
    // The first entry wins when two keys differ only in case.
    for (const TTranslationEntry& entry : Entries)
        if (rtl::SameText(entry.Key, key))
            return &entry;
    return nullptr;
}

const TTranslationSection* TTranslationTable::FindSection(rtl::StringView name) const
{
    for (const TTranslationSection& section : Sections)
        if (rtl::SameText(section.Name, name))
            return &section;
    return nullptr;
}

TTranslationTable TTranslationTable::FromStored(std::string_view bytes)
{
    if (bytes.size() % 2 != 0)
        damaged(u"its byte count is odd");
    rtl::String text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);

    TTranslationTable table;
    const rtl::StringView all(text);
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = all.find(u"\r\n", start);
        if (end == rtl::StringView::npos)
            damaged(u"a line is not ended by CR LF");
        const rtl::StringView line = all.substr(start, end - start);
        // Skips the CR LF pair; text after the last CR LF would have no terminator and raises.
        start = end + 2;
        if (line.empty())
            damaged(u"it holds an empty line");
        if (line.find(Separator) == rtl::StringView::npos) {
            table.Sections.push_back({ rtl::String(line), {} });
            continue;
        }
        // An entry needs a section to belong to, so it cannot come first.
        if (table.Sections.empty())
            damaged(u"an entry comes before any section");
        table.Sections.back().Entries.push_back(readEntry(line));
    }
    return table;
}

std::string TTranslationTable::ToStored() const
{
    rtl::String text;
    for (const TTranslationSection& section : Sections) {
        text += section.Name;
        text += u"\r\n";
        for (const TTranslationEntry& entry : section.Entries) {
            text += entry.Key;
            text += Separator;
            for (const rtl::String& value : entry.Texts) {
                appendEncoded(text, value);
                text += Separator;
            }
            text += u"\r\n";
        }
    }
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        // UTF-16LE again: u'A' is written as 0x41 0x00, which FromStored reads back unchanged.
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

}
