// The base object (class information, message dispatch, two-phase life cycle), the
// persistent base with Assign/AssignTo and streaming hooks, and the string list.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace rtl {

class TClassInfo;
class TClassBuilder;
class TFiler;

// A class reference: the class information that streaming and type tests use.
using TClass = const TClassInfo*;

// Publish functions fill a class's information with its factory, published properties,
// methods and fields (see TypInfo.h).
using TPublisher = void (*)(TClassBuilder& builder);

// Makes the information of one class; called once per class by RTL_CLASS(Name, Base).
// `publish` is null when the class publishes nothing of its own.
TClass DescribeClass(const char16_t* name, TClass parent, TPublisher publish);

// Adds the class plumbing to a class derived from TObject.
//
// RTL_CLASS(Name) gives the class its name only: ClassType() stays that of the nearest
// ancestor declared with a base, so such a class takes no part in streaming.
//
// RTL_CLASS(Name, Base) also gives it class information of its own (name, parent,
// published members) and the alias `Inherited` for its base. A class that publishes
// properties, methods or fields declares, in a public or protected section,
//     static void Publish(rtl::TClassBuilder& builder);
// A class without its own Publish publishes nothing beyond what it inherits.
#define RTL_CLASS(...) RTL_CLASS_SELECT_(__VA_ARGS__, RTL_CLASS_DESCRIBED_, RTL_CLASS_NAMED_, )(__VA_ARGS__)
#define RTL_CLASS_SELECT_(a, b, chosen, ...) chosen

#define RTL_CLASS_NAMED_(Name)                                                       \
public:                                                                              \
    static ::rtl::String StaticClassName() { return u## #Name; }                     \
    ::rtl::String ClassName() const override { return u## #Name; }                   \
                                                                                     \
private:

#define RTL_CLASS_DESCRIBED_(Name, Base)                                             \
public:                                                                              \
    using Inherited [[maybe_unused]] = Base;   /* unused in classes local to a function */ \
    static ::rtl::String StaticClassName() { return u## #Name; }                     \
    ::rtl::String ClassName() const override { return u## #Name; }                   \
    static ::rtl::TClass StaticClassType()                                           \
    {                                                                                \
        static const ::rtl::TClass info = ::rtl::DescribeClass(u## #Name,            \
            Base::StaticClassType(), Name::Publish == Base::Publish ? nullptr : &Name::Publish); \
        return info;                                                                 \
    }                                                                                \
    ::rtl::TClass ClassType() const override { return StaticClassType(); }           \
                                                                                     \
private:

// The record that Dispatch carries: the Win32 message layout on 64 bits (a 32-bit
// number, then WParam, LParam and Result of pointer size). The Windows-style layer uses
// it as its TMessage; its message records are accessors over these four fields.
struct TMessage {
    uint32_t Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

class TObject {
public:
    virtual ~TObject() = default;

    static String StaticClassName() { return u"TObject"; }
    virtual String ClassName() const { return u"TObject"; }
    static TClass StaticClassType();
    virtual TClass ClassType() const { return StaticClassType(); }
    // Class-information test: this object's class is `type` or derives from it.
    bool InheritsFrom(TClass type) const;
    // Compares the class name without regard to case.
    bool ClassNameIs(StringView name) const;

    // Runs after the last constructor (New), when the whole object exists.
    virtual void AfterConstruction() { }
    // Runs before the first destructor (Free), while the whole object still exists.
    virtual void BeforeDestruction() { }

    // Message dispatch: an override switches over the numbers it handles and hands the
    // rest to its base class's Dispatch; here, at the root, they reach DefaultHandler.
    virtual void Dispatch(TMessage& message) { DefaultHandler(message); }
    // Does nothing: a message nobody handles keeps its Result.
    virtual void DefaultHandler(TMessage& message) { }

protected:
    static void Publish(TClassBuilder& builder) { }
};

// Second phase of New: runs AfterConstruction; when that raises, the object is freed
// and the exception passes on.
void FinishConstruction(TObject* object);

// The two-phase construction: the constructor, then AfterConstruction.
template <class T, class... Args>
T* New(Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    FinishConstruction(object);
    return object;
}

// The two-phase destruction: BeforeDestruction, then the destructors. Null does nothing.
// When BeforeDestruction raises, the object is freed all the same and the exception
// passes on.
void Free(TObject* object);

// Frees with the two-phase destruction: the deleter of an owning pointer to an object.
struct TFreeDeleter {
    void operator()(TObject* object) const { Free(object); }
};
// An owning pointer that frees its object with Free.
template <class T>
using TOwned = std::unique_ptr<T, TFreeDeleter>;

// Clears the variable before the object is freed, so nothing reaches it half-destroyed.
template <class T>
void FreeAndNil(T*& object)
{
    T* doomed = object;
    object = nullptr;
    Free(doomed);
}

// Copies state between objects of related classes. Assign asks the source to copy
// itself into this object; a pair neither side knows raises EConvertError.
class TPersistent : public TObject {
    RTL_CLASS(TPersistent, TObject)
public:
    virtual void Assign(TPersistent* source);
    // The object this one belongs to for naming and streaming (none by default).
    virtual TPersistent* GetOwner() const { return nullptr; }
    // The dotted name that streaming errors show: the owner's path, ".", the class name.
    virtual String GetNamePath() const;
    // Declares values that are streamed beside the published properties
    // (TFiler::DefineProperty, DefineBinaryProperty).
    virtual void DefineProperties(TFiler& filer) { }

protected:
    virtual void AssignTo(TPersistent* dest);
    // Raises "Cannot assign a <source> to a <this>" (source "nil" when there is none).
    [[noreturn]] void AssignError(const TPersistent* source) const;
};

// What a sorted list does with a string it holds already.
enum class TDuplicates : uint8_t { dupIgnore, dupAccept, dupError };

// The run-time library's string list with its default settings: not sorted,
// duplicates kept, names compared without regard to case, "=" between name and value,
// LF as line break on output, a byte-order mark written, a break after the last line.
// Streams its lines as the defined property "Strings".
class TStringList : public TPersistent {
    RTL_CLASS(TStringList, TPersistent)
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const String& operator[](int index) const { return Get(index); }
    const String& Get(int index) const;
    void Put(int index, String value);
    TObject* Objects(int index) const;
    void SetObject(int index, TObject* object);

    // A sorted list puts the value in its place (see Duplicates); otherwise at the end.
    int Add(String value);
    int AddObject(String value, TObject* object);
    // EListError "Operation not allowed on sorted list" for a sorted list.
    void Insert(int index, String value);
    void Delete(int index);
    void Clear() { FItems.clear(); }
    void AddStrings(const TStringList& other);
    void Exchange(int a, int b);

    // Index of the first entry equal to `value`, compared like names (a sorted list:
    // with CompareStrings, through Find); -1 when none.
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
    // A sorted list keeps its order on Add; turning it on sorts the list.
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool value);
    // For a sorted list: dupIgnore (the default) keeps the old entry, dupError raises
    // EListError "String list does not allow duplicates", dupAccept adds another.
    TDuplicates Duplicates = TDuplicates::dupIgnore;
    // Binary search of a sorted list with CompareStrings: True when found, with `index`
    // the first match; else False with `index` where the value would go.
    bool Find(StringView value, int& index) const;
    void CustomSort(int (*compare)(const TStringList& list, int a, int b));

    // Writes UTF-8 with byte-order mark: EFCreateError when the file cannot be created.
    void SaveToFile(const String& fileName) const;

    void Assign(TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

protected:
    virtual int CompareStrings(StringView a, StringView b) const;
    void CheckIndex(int index) const;

private:
    struct Item {
        String text;
        TObject* object = nullptr;
    };
    std::vector<Item> FItems;
    bool FSorted = false;
};

}
