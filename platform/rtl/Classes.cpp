/*
 * Implements the object life cycle, the Assign protocol and the string list. New and Free wrap
 * construction and destruction so that AfterConstruction and BeforeDestruction run on the whole
 * object, and a raised exception still frees it. Assign hands the work to the source's AssignTo,
 * which by default bounces back into AssignError on the destination. TStringList keeps text–object
 * pairs in a vector; when the list is sorted, Add and Find rely on it staying in CompareStrings
 * order.
 */
#include "platform/rtl/Classes.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Writer.h"

#include <algorithm>

namespace rtl {

TClass TObject::StaticClassType()
{
    // The root's information has no parent and no publish function; the function-local static
    // builds it once, on first use.
    static const TClass info = DescribeClass(u"TObject", nullptr, nullptr);
    return info;
}

bool TObject::InheritsFrom(TClass type) const
{
    return ClassType()->InheritsFrom(type);
}

bool TObject::ClassNameIs(StringView name) const
{
    return SameText(ClassName(), name);
}

void FinishConstruction(TObject* object)
{
    try {
        // When AfterConstruction raises, the object is freed through Free, so BeforeDestruction
        // also runs before the exception propagates.
        object->AfterConstruction();
    } catch (...) {
        Free(object);
        throw;
    }
}

void Free(TObject* object)
{
    if (!object)
        return;
    // An object whose BeforeDestruction raises is still freed; the exception passes on.
    try {
        object->BeforeDestruction();
    } catch (...) {
        delete object;
        throw;
    }
    delete object;
}

String TPersistent::GetNamePath() const
{
    String path = ClassName();
    // An owner with an empty path adds nothing, so an object without an owner has only its class
    // name as its path, e.g. "TStringList".
    if (TPersistent* owner = GetOwner()) {
        String ownerPath = owner->GetNamePath();
        if (!ownerPath.empty())
            path = ownerPath + u"." + path;
    }
    return path;
}

void TPersistent::Assign(TPersistent* source)
{
    if (source) {
        // The source's AssignTo decides whether it can copy; the base AssignTo calls this object's
        // AssignError, so a pair neither side knows raises with both class names.
        source->AssignTo(this);
        return;
    }
    AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest)
{
    dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* source) const
{
    String sourceName = source ? source->ClassName() : String(u"nil");
    throw EConvertError(Format(u"Cannot assign a %s to a %s", { sourceName, ClassName() }));
}

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(Format(u"List index out of bounds (%d)", { index }));
}

const String& TStringList::Get(int index) const
{
    CheckIndex(index);
    return FItems[index].text;
}

void TStringList::Put(int index, String value)
{
    CheckIndex(index);
    FItems[index].text = std::move(value);
}

TObject* TStringList::Objects(int index) const
{
    CheckIndex(index);
    return FItems[index].object;
}

void TStringList::SetObject(int index, TObject* object)
{
    CheckIndex(index);
    FItems[index].object = object;
}

int TStringList::Add(String value)
{
    return AddObject(std::move(value), nullptr);
}

int TStringList::AddObject(String value, TObject* object)
{
    if (!FSorted) {
        FItems.push_back({ std::move(value), object });
        return Count() - 1;
    }
    int index = 0;
    // Find leaves index at the first match or at the insertion point, so dupAccept inserts the new
    // entry before the existing equal entries.
    if (Find(value, index)) {
        if (Duplicates == TDuplicates::dupIgnore)
            return index;
        if (Duplicates == TDuplicates::dupError)
            throw EListError(u"String list does not allow duplicates");
    }
    FItems.insert(FItems.begin() + index, Item { std::move(value), object });
    return index;
}

void TStringList::SetSorted(bool value)
{
    if (value && !FSorted)
        Sort();
    FSorted = value;
}

bool TStringList::Find(StringView value, int& index) const
{
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int c = CompareStrings(FItems[size_t(middle)].text, value);
        if (c < 0) {
            low = middle + 1;
        } else {
            // On a match, high still moves left, so the loop ends with low at the first equal
            // entry; e.g. searching "b" in [a, b, b, c] gives middle 1 (match, high 0), then
            // middle 0 (low 1), so index 1.
            high = middle - 1;
            if (c == 0)
                found = true;   // keep looking left for the first match
        }
    }
    index = low;
    return found;
}

void TStringList::Insert(int index, String value)
{
    if (FSorted)
        throw EListError(u"Operation not allowed on sorted list");
    // Unlike CheckIndex, this allows index == Count, which appends.
    if (index < 0 || index > Count())
        throw EListError(Format(u"List index out of bounds (%d)", { index }));
    FItems.insert(FItems.begin() + index, Item { std::move(value), nullptr });
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
}

void TStringList::AddStrings(const TStringList& other)
{
    if (FSorted) {
        // Adds from a copy of the other list's items, so adding a list to itself does not iterate
        // a vector that AddObject is growing.
        for (const Item& item : std::vector<Item>(other.FItems))
            AddObject(item.text, item.object);
        return;
    }
    // An unsorted list takes the other list's text and object pointers as they are, so the objects
    // are shared by both lists.
    FItems.insert(FItems.end(), other.FItems.begin(), other.FItems.end());
}

void TStringList::Exchange(int a, int b)
{
    CheckIndex(a);
    CheckIndex(b);
    std::swap(FItems[a], FItems[b]);
}

int TStringList::CompareStrings(StringView a, StringView b) const
{
    if (CaseSensitive)
        return CompareStr(a, b);
    return SameText(a, b) ? 0 : CompareText(a, b);
}

int TStringList::IndexOf(StringView value) const
{
    if (FSorted) {
        int index = 0;
        return Find(value, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CaseSensitive ? FItems[i].text == value : SameText(FItems[i].text, value))
            return i;
    return -1;
}

int TStringList::IndexOfName(StringView name) const
{
    for (int i = 0; i < Count(); ++i) {
        const String& s = FItems[i].text;
        size_t p = s.find(NameValueSeparator);
        if (p == String::npos)
            continue;
        StringView n = StringView(s).substr(0, p);
        if (CaseSensitive ? n == name : SameText(n, name))
            return i;
    }
    return -1;
}

String TStringList::Names(int index) const
{
    const String& s = Get(index);
    size_t p = s.find(NameValueSeparator);
    return p == String::npos ? String() : s.substr(0, p);
}

String TStringList::ValueFromIndex(int index) const
{
    const String& s = Get(index);
    // Only the first separator splits, so for "a=b=c" the name is "a" and the value is "b=c".
    size_t p = s.find(NameValueSeparator);
    return p == String::npos ? String() : s.substr(p + 1);
}

String TStringList::Values(StringView name) const
{
    int i = IndexOfName(name);
    return i < 0 ? String() : ValueFromIndex(i);
}

void TStringList::SetValue(StringView name, StringView value)
{
    int i = IndexOfName(name);
    // An empty value removes the name's entry, or does nothing when there is none, rather than
    // storing "name=".
    if (value.empty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    String line;
    line.reserve(name.size() + 1 + value.size());
    line.append(name);
    line.push_back(NameValueSeparator);
    line.append(value);
    // An existing entry keeps its position and its object; a new entry goes through Add, so a
    // sorted list puts it in its place.
    if (i >= 0)
        FItems[i].text = std::move(line);
    else
        Add(std::move(line));
}

String TStringList::Text() const
{
    size_t size = 0;
    for (const auto& item : FItems)
        size += item.text.size() + LineBreak.size();
    String out;
    out.reserve(size);
    for (const auto& item : FItems) {
        out += item.text;
        out += LineBreak;
    }
    return out;
}

void TStringList::SetText(StringView text)
{
    Clear();
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        Char c = text[i];
        if (c == u'\r' || c == u'\n') {
            Add(String(text.substr(start, i - start)));
            // CR LF counts as one break; e.g. "a\r\nb\n" gives "a" and "b", with no empty entry
            // after the last break.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        Add(String(text.substr(start)));
}

void TStringList::Sort()
{
    // std::sort is not stable, so entries that compare equal may change their relative order.
    std::sort(FItems.begin(), FItems.end(),
              [this](const Item& a, const Item& b) { return CompareStrings(a.text, b.text) < 0; });
}

void TStringList::CustomSort(int (*compare)(const TStringList& list, int a, int b))
{
    // Sort an index permutation so the callback sees the list as it stands.
    std::vector<int> order(FItems.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(FItems.size());
    for (int i : order)
        sorted.push_back(FItems[i]);
    FItems = std::move(sorted);
}

void TStringList::SaveToFile(const String& fileName) const
{
    std::string bytes = "\xEF\xBB\xBF" + ToUtf8(Text());
    WriteFileReplacing(fileName, bytes);
}

void TStringList::Assign(TPersistent* source)
{
    if (auto* list = dynamic_cast<TStringList*>(source)) {
        // Self-assignment is skipped; otherwise the text and object pointers replace this list's
        // items, while Sorted, CaseSensitive and the other settings stay as they are.
        if (list != this)
            FItems = list->FItems;
        return;
    }
    // Any other source goes through TPersistent::Assign, which asks the source's AssignTo, or
    // raises when the source is null.
    TPersistent::Assign(source);
}

void TStringList::DefineProperties(TFiler& filer)
{
    filer.DefineProperty(
        u"Strings",
        [this](TReader& reader) {
            reader.ReadListBegin();
            // Reading replaces the list: it is cleared before the streamed lines arrive, each
            // through Add, so a sorted list reorders them.
            Clear();
            while (!reader.EndOfList())
                Add(reader.ReadString());
            reader.ReadListEnd();
        },
        [this](TWriter& writer) {
            writer.WriteListBegin();
            for (const auto& item : FItems)
                writer.WriteString(item.text);
            writer.WriteListEnd();
        },
        Count() > 0);
}

}
