// The run-time library's ini files: the abstract section / ident / value interface and
// the in-memory ini file that stands for every ini file on this platform.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Encoding.h"

#include <vector>

namespace rtl {

// Section / ident / value storage. Names are compared without regard to case.
class TCustomIniFile : public TObject {
    RTL_CLASS(TCustomIniFile)
public:
    explicit TCustomIniFile(String fileName) : FFileName(std::move(fileName)) { }

    const String& FileName() const { return FFileName; }

    // The value, or `fallback` when the section or ident is missing.
    virtual String ReadString(StringView section, StringView ident, StringView fallback) = 0;
    virtual void WriteString(StringView section, StringView ident, StringView value) = 0;
    // The value as an integer literal (decimal, "$" or "0x" hexadecimal), else `fallback`.
    virtual int ReadInteger(StringView section, StringView ident, int fallback);
    virtual void WriteInteger(StringView section, StringView ident, int value);
    // "0" is false, any other integer true; a value that is no integer gives `fallback`.
    virtual bool ReadBool(StringView section, StringView ident, bool fallback);
    // Stored as "1" or "0".
    virtual void WriteBool(StringView section, StringView ident, bool value);
    // Replaces the list with the section names, in file order.
    virtual void ReadSections(TStringList& strings) = 0;
    // Replaces the list with the sub-sections of a section: of the sections whose name
    // begins with section + "\", the next part of the name (up to the next "\"), each
    // once, in file order. An empty section gives the first parts of every name.
    virtual void ReadSections(StringView section, TStringList& strings);
    // Replaces the list with the idents of one section, in file order.
    virtual void ReadSection(StringView section, TStringList& strings) = 0;
    virtual void EraseSection(StringView section) = 0;
    virtual void DeleteKey(StringView section, StringView ident) = 0;
    // Writes pending changes to the file.
    virtual void UpdateFile() = 0;

    bool SectionExists(StringView section);
    bool ValueExists(StringView section, StringView ident);

private:
    String FFileName;
};

// The whole file held in memory. Reading: lines are trimmed; empty lines and lines that
// begin with ";" are skipped; "[name]" starts a section (a repeated name continues the
// earlier section); blanks around the first "=" of a line are dropped; lines before the
// first section are ignored. Nothing reaches the disk before UpdateFile.
class TMemIniFile : public TCustomIniFile {
    RTL_CLASS(TMemIniFile)
public:
    // Loads the file when it exists. A byte-order mark selects UTF-8 or UTF-16; a file
    // without one is decoded with `fallbackCodePage`. Raises EFOpenError when an existing
    // file cannot be read.
    explicit TMemIniFile(String fileName, unsigned fallbackCodePage = CP_UTF8);

    String ReadString(StringView section, StringView ident, StringView fallback) override;
    void WriteString(StringView section, StringView ident, StringView value) override;
    using TCustomIniFile::ReadSections;
    void ReadSections(TStringList& strings) override;
    void ReadSection(StringView section, TStringList& strings) override;
    void EraseSection(StringView section) override;
    void DeleteKey(StringView section, StringView ident) override;
    // Writes every section in the encoding the file was read with (with its byte-order
    // mark when it had one), replacing the file in one step.
    void UpdateFile() override;

    // The content as ini lines ("[section]", then "ident=value" lines) / parsed from lines.
    void GetStrings(TStringList& lines) const;
    void SetStrings(const TStringList& lines);

private:
    struct Section {
        String name;
        std::vector<String> lines;  // "ident=value", or a line without "=" kept as it was
    };
    Section* FindSection(StringView name);
    Section& SectionForWrite(StringView name);

    std::vector<Section> FSections;
    unsigned FCodePage;
    bool FWritePreamble = false;
};

// The ini file of the run-time library; on this platform it is the in-memory one.
class TIniFile : public TMemIniFile {
    RTL_CLASS(TIniFile)
public:
    using TMemIniFile::TMemIniFile;
};

}
