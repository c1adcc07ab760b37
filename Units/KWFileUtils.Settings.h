// KWFileUtils, settings: ini-file objects whose values live in the user's defaults or in
// a property-list file, and the ini file that converts ".ini" files to UTF-16 and keeps
// non-ASCII values of ".url" files in shadow sections.
#pragma once

#include "platform/rtl/IniFiles.h"

#include <memory>
#include <optional>
#include <vector>

namespace vlmac {

struct TPlistEntry;

// One value of a property list (its XML form). Numbers, data and dates keep the text
// they were read with, so a list is written back as it was read.
struct TPlistValue {
    enum TKind { pkString, pkInteger, pkReal, pkBool, pkData, pkDate, pkArray, pkDict };
    TKind Kind = pkString;
    rtl::String Text;                                         // string, or a number's / data's / date's text
    bool Bool = false;
    std::vector<TPlistValue> Items;                           // array
    std::vector<TPlistEntry> Entries;                         // dict, in file order

    // Defined where TPlistEntry is complete: the containers of a recursive value need it.
    TPlistValue();
    explicit TPlistValue(TKind kind);
    TPlistValue(const TPlistValue&);
    TPlistValue(TPlistValue&&) noexcept;
    TPlistValue& operator=(const TPlistValue&);
    TPlistValue& operator=(TPlistValue&&) noexcept;
    ~TPlistValue();

    bool IsNumber() const { return Kind == pkInteger || Kind == pkReal || Kind == pkBool; }
    // A number's value as a 64-bit integer (reals cut toward zero, true is 1).
    int64_t NumberValue() const;
};

struct TPlistEntry {
    rtl::String Key;
    TPlistValue Value;
};

// A property list whose root is a dictionary.
class TPropertyList {
public:
    // The dictionary of a property list in XML form; nothing when the text is no property
    // list or its root is no dictionary.
    static std::optional<TPropertyList> Parse(std::string_view xml);
    // The XML form, keys in their order.
    std::string ToXml() const;

    const TPlistValue* ObjectForKey(rtl::StringView key) const;
    // Sets the key's value to a string, adding the key at the end when it is new.
    void SetString(rtl::StringView key, rtl::StringView value);

private:
    TPlistValue FRoot { TPlistValue::pkDict };
};

// Settings that live the native way. With an empty file name the values go to the user's
// defaults: one store per program, a key file in the XDG config folder, keys "Section.Ident".
// With a file name they go to that property-list file, keyed by the ident alone (the
// section is ignored); a file that is no property list reads as defaults and takes no
// writes. Reading, erasing and deleting sections are not available.
class TVLMacIniFile : public rtl::TCustomIniFile {
    RTL_CLASS(TVLMacIniFile)
public:
    explicit TVLMacIniFile(rtl::String AFileName);
    // Saves when anything was written.
    ~TVLMacIniFile() override;

    rtl::String ReadString(rtl::StringView Section, rtl::StringView Ident, rtl::StringView Default) override;
    void WriteString(rtl::StringView Section, rtl::StringView Ident, rtl::StringView Value) override;
    // User defaults: any stored value gives its leading integer (0 without one). File:
    // only a number does; text, as WriteInteger stores it there, gives Default.
    int ReadInteger(rtl::StringView Section, rtl::StringView Ident, int Default) override;
    void WriteInteger(rtl::StringView Section, rtl::StringView Ident, int Value) override;
    // A number's truth, or a text that starts (after blanks, a sign and zeros) with
    // Y, y, T, t or 1-9; Default when there is no such value.
    bool ReadBool(rtl::StringView Section, rtl::StringView Ident, bool Default) override;
    void UpdateFile() override;

    void ReadSections(rtl::TStringList& Strings) override;
    void ReadSection(rtl::StringView Section, rtl::TStringList& Strings) override;
    void EraseSection(rtl::StringView Section) override;
    void DeleteKey(rtl::StringView Section, rtl::StringView Ident) override;

    // Where the user defaults are kept.
    static rtl::String UserDefaultsFileName();

private:
    bool userDefaultsMode() const { return FileName().empty(); }
    // The stored value of the key as text, if there is one (user defaults).
    std::optional<rtl::String> defaultsValue(rtl::StringView Section, rtl::StringView Ident) const;

    std::optional<TPropertyList> FDictionary;
    bool FModified = false;
};

// The run-time library's ini file with two additions: a ".ini" file not yet in UTF-16 is
// converted to UTF-16 little-endian (with byte-order mark) before it is read, a missing
// one created holding only the mark; in a ".url" file a value with characters above
// ASCII is also kept in the sections "<section>.A" and, UTF-7 encoded, "<section>.W".
class TIniFileEx : public rtl::TIniFile {
    RTL_CLASS(TIniFileEx)
public:
    explicit TIniFileEx(rtl::String FileName);

    rtl::String ReadString(rtl::StringView Section, rtl::StringView Ident, rtl::StringView Default) override;
    void WriteString(rtl::StringView Section, rtl::StringView Ident, rtl::StringView Value) override;
    // The shadow sections of a ".url" file are left out, in both forms.
    void ReadSections(rtl::TStringList& Strings) override;
    void ReadSections(rtl::StringView Section, rtl::TStringList& Strings) override;
    void DeleteKey(rtl::StringView Section, rtl::StringView Ident) override;

private:
    void removeShadowSections(rtl::TStringList& Strings) const;
    bool FUrlFile;
};

// UTF-7 (RFC 2152), the form ".url" files keep wide values in: bytes as characters.
rtl::String EncodeUTF7(rtl::StringView text);
rtl::String DecodeUTF7(rtl::StringView bytes);

}
