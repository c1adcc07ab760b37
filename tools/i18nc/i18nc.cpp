// i18nc: turns a readable translation table into the stored form that the localisation
// component reads from its form resource.
//
//     i18nc <table.txt> <output>
//
// The readable table is UTF-8, one line each:
//     # a comment
//     [stCaptions_Unicode]                   opens a section (also an empty one)
//     Label1<TAB>Songs to import:<TAB>Songs, die importiert werden sollen:
// An entry is its key and one text per language, separated by tabs; an empty text is
// nothing between two tabs. In a text, \n is a line break, \t a tab and \\ a backslash.
// The output file is replaced only when the whole table was read.
#include "platform/i18n/TranslationTable.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <cstdio>

using namespace rtl;

namespace {

[[noreturn]] void fail(int line, const char* what)
{
    throw Exception(Format(u"line %d: %s", { line, FromUtf8(what) }));
}

String unescape(StringView text, int line)
{
    String out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            fail(line, "a backslash ends the line");
        switch (text[i]) {
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u'\\': out += u'\\'; break;
        default: fail(line, "unknown escape after a backslash");
        }
    }
    return out;
}

i18n::TTranslationTable readTable(const String& fileName)
{
    i18n::TTranslationTable table;
    const String text = FromUtf8(ReadFileBytes(fileName));
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == String::npos)
            end = text.size();
        StringView line = StringView(text).substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == u'#')
            continue;
        if (line.front() == u'[') {
            if (line.back() != u']' || line.size() < 3)
                fail(lineNumber, "a section line is \"[name]\"");
            table.Sections.push_back({ String(line.substr(1, line.size() - 2)), {} });
            continue;
        }
        if (table.Sections.empty())
            fail(lineNumber, "an entry comes before any section");
        const size_t tab = line.find(u'\t');
        if (tab == StringView::npos)
            fail(lineNumber, "an entry needs a key and its texts, separated by tabs");
        i18n::TTranslationEntry entry { String(line.substr(0, tab)), {} };
        size_t field = tab + 1;
        while (true) {
            const size_t next = line.find(u'\t', field);
            entry.Texts.push_back(unescape(line.substr(field, next == StringView::npos ? StringView::npos : next - field), lineNumber));
            if (next == StringView::npos)
                break;
            field = next + 1;
        }
        table.Sections.back().Entries.push_back(std::move(entry));
    }
    return table;
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: i18nc <table.txt> <output>\n");
        return 2;
    }
    try {
        WriteFileReplacing(FromUtf8(argv[2]), readTable(FromUtf8(argv[1])).ToStored());
    } catch (const Exception& e) {
        std::fprintf(stderr, "i18nc: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
