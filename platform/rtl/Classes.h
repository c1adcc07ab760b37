// The base object, the persistent base with Assign/AssignTo, and the string list.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <vector>

namespace rtl {

// Adds the class-name plumbing to a class derived from TObject.
#define RTL_CLASS(Name)                                                      \
public:                                                                      \
    static ::rtl::String StaticClassName() { return u## #Name; }             \
    ::rtl::String ClassName() const override { return u## #Name; }           \
                                                                             \
private:

class TObject {
public:
    virtual ~TObject() = default;
    static String StaticClassName() { return u"TObject"; }
    virtual String ClassName() const { return u"TObject"; }
};

// Copies state between objects of related classes. Assign asks the source to copy
// itself into this object; a pair neither side knows raises EConvertError.
class TPersistent : public TObject {
    RTL_CLASS(TPersistent)
public:
    virtual void Assign(TPersistent* source);

protected:
    virtual void AssignTo(TPersistent* dest);
    // Raises "Cannot assign a <source> to a <this>" (source "nil" when there is none).
    [[noreturn]] void AssignError(const TPersistent* source) const;
};

// The run-time library's string list with its default settings: not sorted,
// duplicates kept, names compared without regard to case, "=" between name and value,
// LF as line break on output, a byte-order mark written, a break after the last line.
class TStringList : public TPersistent {
    RTL_CLASS(TStringList)
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const String& operator[](int index) const { return Get(index); }
    const String& Get(int index) const;
    void Put(int index, String value);
    TObject* Objects(int index) const;
    void SetObject(int index, TObject* object);

    int Add(String value);
    int AddObject(String value, TObject* object);
    void Insert(int index, String value);
    void Delete(int index);
    void Clear() { FItems.clear(); }
    void AddStrings(const TStringList& other);
    void Exchange(int a, int b);

    // Index of the first entry equal to `value`, compared like names; -1 when none.
    int IndexOf(StringView value) const;
    // Index of the first entry whose part before the first separator equals `name`.
    int IndexOfName(StringView name) const;
    String Names(int index) const;
    String ValueFromIndex(int index) const;
    String Values(StringView name) const;
    // Replaces the value of `name`, appends a new entry, or deletes it when `value` is empty.
    void SetValue(StringView name, StringView value);

    // Every entry followed by LineBreak().
    String Text() const;
    // Splits at CR LF, CR and LF; a final break adds no empty entry.
    void SetText(StringView text);

    // Case-sensitive comparison is off by default, as in the run-time library.
    bool CaseSensitive = false;
    Char NameValueSeparator = u'=';
    String LineBreak = u"\n";

    // Sorts with the locale-aware comparison (case-insensitive unless CaseSensitive).
    void Sort();
    void CustomSort(int (*compare)(const TStringList& list, int a, int b));

    // Writes UTF-8 with byte-order mark: EFCreateError when the file cannot be created.
    void SaveToFile(const String& fileName) const;

    void Assign(TPersistent* source) override;

protected:
    virtual int CompareStrings(StringView a, StringView b) const;
    void CheckIndex(int index) const;

private:
    struct Item {
        String text;
        TObject* object = nullptr;
    };
    std::vector<Item> FItems;
};

}
