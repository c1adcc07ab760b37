// Tables of form texts: each text is read into its root and checked, then the root is
// written to the binary stream, read again and checked once more.
#pragma once

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/TypInfo.h"
#include "tests/vlmac/ReadTextForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// The root read from a form text, as the class the text names.
template <class TRoot>
TOwned<TRoot> RootAs(TOwned<rtl::TComponent> root)
{
    auto* typed = dynamic_cast<TRoot*>(root.get());
    if (!typed)
        throw std::runtime_error("the root is not a " + rtl::ToUtf8(TRoot::StaticClassName()));
    root.release();
    return TOwned<TRoot>(typed);
}

// The component of that name and class the root owns; a runtime_error without one.
template <class T>
T& Child(rtl::TComponent& root, const char16_t* name)
{
    auto* found = dynamic_cast<T*>(root.FindComponent(name));
    if (!found)
        throw std::runtime_error("no component " + rtl::ToUtf8(name) + " of that class");
    return *found;
}

// The event calls a method of the root.
inline bool BoundTo(const rtl::TMethod& method, const rtl::TObject& root)
{
    return method.Assigned() && method.Data == static_cast<const void*>(&root);
}

template <class TRoot>
struct TFormTextCase {
    const char* Name;
    // The root's children, as the text holds them between the root's own lines and its end.
    std::string Body;
    std::function<void(TRoot&)> Check;
    // Older names are read only: the values they set are not written back under them.
    bool WrittenBack = true;
};

// Text gives the whole form text of a case's body.
template <class TRoot>
void CheckFormTextCases(const std::vector<TFormTextCase<TRoot>>& cases,
    const std::function<std::string(const std::string&)>& Text)
{
    for (const TFormTextCase<TRoot>& c : cases) {
        SCOPED_TRACE(c.Name);
        TOwned<TRoot> root;
        try {
            root = RootAs<TRoot>(ReadTextForm(Text(c.Body)));
            c.Check(*root);
        } catch (rtl::Exception& e) {
            ADD_FAILURE() << rtl::ToUtf8(e.Message());
            continue;
        } catch (std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        if (!c.WrittenBack)
            continue;
        SCOPED_TRACE("written back and read again");
        try {
            TOwned<TRoot> again = RootAs<TRoot>(WrittenAndRead(*root));
            c.Check(*again);
        } catch (rtl::Exception& e) {
            ADD_FAILURE() << rtl::ToUtf8(e.Message());
        } catch (std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}


// ---- One row per published name ------------------------------------------------------------

// A form text's string value ('Gr'#246#223'e', with '' for a quote) as text.
inline rtl::String FormTextString(const std::string& literal)
{
    rtl::String result;
    size_t i = 0;
    while (i < literal.size()) {
        if (literal[i] == '\'') {
            std::string part;
            for (++i; i < literal.size(); ++i) {
                if (literal[i] == '\'') {
                    if (i + 1 < literal.size() && literal[i + 1] == '\'') {
                        part += '\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                part += literal[i];
            }
            result += rtl::FromUtf8(part);
        } else if (literal[i] == '#') {
            size_t end = i + 1;
            while (end < literal.size() && std::isdigit(static_cast<unsigned char>(literal[end])))
                ++end;
            result += char16_t(std::stoi(literal.substr(i + 1, end - i - 1)));
            i = end;
        } else {
            throw std::runtime_error("not a string value: " + literal);
        }
    }
    return result;
}

// Whether the published value at the dotted path (`Font.Name`) is the one the form text
// gives: identifiers, sets and named integers through the property's type, numbers as
// numbers, strings decoded, references by component name, events by the name of the
// root's published method they call.
inline ::testing::AssertionResult PublishedValueIs(
    rtl::TPersistent& object, const std::string& path, const std::string& text, rtl::TObject& root)
{
    rtl::TPersistent* target = &object;
    std::string name = path;
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.')) {
        const rtl::TPropInfo* holder = target->ClassType()->FindProperty(rtl::FromUtf8(name.substr(0, dot)));
        if (!holder || holder->Kind() != rtl::TTypeKind::tkClass)
            return ::testing::AssertionFailure() << "no object property " << name.substr(0, dot);
        target = dynamic_cast<rtl::TPersistent*>(holder->Access().GetObject(target));
        if (!target)
            return ::testing::AssertionFailure() << "no object in " << name.substr(0, dot);
        name = name.substr(dot + 1);
    }
    const rtl::TPropInfo* prop = target->ClassType()->FindProperty(rtl::FromUtf8(name));
    if (!prop)
        return ::testing::AssertionFailure() << "no property " << name;
    const rtl::TPropAccessor& access = prop->Access();
    auto ordinalIs = [&](int64_t expected) {
        const int64_t actual = access.GetOrdinal(target);
        if (actual == expected)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << " is " << actual << ", not " << text << " (" << expected << ")";
    };
    switch (prop->Kind()) {
    case rtl::TTypeKind::tkInteger: {
        char* end = nullptr;
        const char* digits = text.c_str();
        int64_t expected = text.starts_with('$') ? std::strtoll(digits + 1, &end, 16) : std::strtoll(digits, &end, 10);
        if (end == digits || *end) {
            int32_t value = 0;
            rtl::TIdentToInt convert = prop->Type() ? rtl::FindIdentToInt(*prop->Type()) : nullptr;
            if (!convert || !convert(rtl::FromUtf8(text), value))
                return ::testing::AssertionFailure() << "no value " << text << " for " << name;
            expected = value;
        }
        return ordinalIs(expected);
    }
    case rtl::TTypeKind::tkEnumeration: {
        const int expected = rtl::GetEnumValue(*prop->Type(), rtl::FromUtf8(text));
        if (expected < 0)
            return ::testing::AssertionFailure() << "no identifier " << text << " for " << name;
        return ordinalIs(expected);
    }
    case rtl::TTypeKind::tkSet: {
        int64_t expected = 0;
        std::string inner = text.substr(1, text.size() - 2);
        for (size_t start = 0; start < inner.size();) {
            size_t comma = inner.find(',', start);
            std::string element = inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            element.erase(0, element.find_first_not_of(' '));
            element.erase(element.find_last_not_of(' ') + 1);
            const int bit = rtl::GetEnumValue(*prop->Type()->ElementType(), rtl::FromUtf8(element));
            if (bit < 0)
                return ::testing::AssertionFailure() << "no element " << element << " for " << name;
            expected |= int64_t(1) << bit;
            start = comma == std::string::npos ? inner.size() : comma + 1;
        }
        return ordinalIs(expected);
    }
    case rtl::TTypeKind::tkFloat: {
        const double actual = access.GetFloat(target);
        if (std::fabs(actual - std::stod(text)) < 1e-4)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << " is " << actual << ", not " << text;
    }
    case rtl::TTypeKind::tkString: {
        const rtl::String actual = access.GetText(target);
        if (actual == FormTextString(text))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << " is '" << rtl::ToUtf8(actual) << "', not " << text;
    }
    case rtl::TTypeKind::tkClass: {
        auto* component = dynamic_cast<rtl::TComponent*>(access.GetObject(target));
        if (component && rtl::ToUtf8(component->GetName()) == text)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << " does not refer to " << text;
    }
    case rtl::TTypeKind::tkMethod: {
        const rtl::TMethod method = access.GetMethod(target);
        const rtl::TMethodInfo* bound =
            method.Assigned() ? root.ClassType()->FindMethodOf(method, &root) : nullptr;
        if (bound && rtl::ToUtf8(bound->Name) == text)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << " does not call the root's " << text;
    }
    }
    return ::testing::AssertionFailure() << "unknown kind of " << name;
}

// The value one row sets: `Path` = `Text` (the path is the name when empty), or whole
// property lines with a check of their own. Rows whose property is not written (held
// elsewhere) are checked once, when read.
struct TPublishedValue {
    std::string Text;
    std::string Path;
    std::string Lines;
    std::function<void(rtl::TComponent& subject)> Check;
    bool WrittenBack = true;
};

// One class's published list: each name a row, read from a form text holding one object
// named Subject (with the objects Siblings names beside it) that sets the name's value; a
// root named Subject is the subject itself.
struct TPublishedList {
    const char* Class;
    std::vector<std::vector<const char*>> Names;
    // Values of this class, over the common ones.
    std::map<std::string, TPublishedValue> Values;
    // The lines around the subject's object (a parent, if it needs one), and after.
    std::string Before;
    std::string After;
    // A class no form text can name (not registered for streaming) is made by this, and
    // each row is read into one new object of it through its type information, as the
    // reader reads an object's lines; its properties are written and read into another.
    rtl::TComponentFactory Unstreamed = nullptr;
    // A persistent that objects of the Unstreamed class carry (their margins, a scroll
    // bar): the rows are the persistent's, read into it and written from it.
    rtl::TPersistent* (*PartOf)(rtl::TComponent& owner) = nullptr;
};

// What a row reads into and writes from: the component, or the persistent it carries.
inline rtl::TPersistent& RowObject(const TPublishedList& list, rtl::TComponent& subject)
{
    rtl::TPersistent* part = list.PartOf ? list.PartOf(subject) : &subject;
    if (!part)
        throw std::runtime_error("no persistent of the list's class on the subject");
    return *part;
}

// The class of a list: the one streaming makes, or the unstreamed one's.
inline rtl::TClass ListClass(const TPublishedList& list)
{
    if (!list.Unstreamed)
        return rtl::GetClass(rtl::FromUtf8(list.Class));
    TOwned<rtl::TComponent> made(list.Unstreamed(nullptr));
    return RowObject(list, *made).ClassType();
}

// A new object of the list's class, as streaming makes it (null when it cannot).
inline TOwned<rtl::TComponent> NewOfList(const TPublishedList& list, rtl::TComponent* owner)
{
    rtl::TComponentFactory factory = list.Unstreamed;
    if (!factory) {
        const rtl::TClass type = rtl::GetClass(rtl::FromUtf8(list.Class));
        factory = type ? type->ComponentFactory() : nullptr;
    }
    return TOwned<rtl::TComponent>(factory ? factory(owner) : nullptr);
}

// An object's lines of a form text ("    Password = True\n") read into it through its type
// information, names and methods referring to the root.
inline void ReadObjectLines(rtl::TComponent& root, rtl::TPersistent& object, const std::string& lines)
{
    rtl::TMemoryStream text("object Subject: " + rtl::ToUtf8(object.ClassName()) + "\n" + lines + "end\n");
    rtl::TMemoryStream binary;
    rtl::TStreamOriginalFormat format = rtl::sofUnknown;
    rtl::ObjectTextToBinary(text, binary, format);
    binary.SetPosition(0);
    rtl::TReader reader(binary);
    reader.SetRoot(&root);
    reader.ReadSignature();
    rtl::TFilerFlags flags;
    int childPos = 0;
    reader.ReadPrefix(flags, childPos);
    reader.ReadStr();
    reader.ReadStr();
    while (!reader.EndOfList())
        reader.ReadProperty(&object);
}

// The properties an object writes, as the binary stream holds them (names and methods
// referring to the root).
inline std::string WrittenProperties(rtl::TComponent& root, rtl::TPersistent& object)
{
    rtl::TMemoryStream stream;
    {
        rtl::TWriter writer(stream);
        writer.SetRoot(&root);
        writer.WriteProperties(&object);
        writer.WriteListEnd();
        writer.FlushBuffer();
    }
    return stream.Bytes();
}

// Properties written by WrittenProperties read into an object.
inline void ReadWrittenProperties(rtl::TComponent& root, rtl::TPersistent& object, const std::string& written)
{
    rtl::TMemoryStream stream(written);
    rtl::TReader reader(stream);
    reader.SetRoot(&root);
    while (!reader.EndOfList())
        reader.ReadProperty(&object);
}

// The defaults column of every list: a name whose published default is declared (an
// ordinal, an enumeration or a set) reads that value on a new object of the class, made as
// streaming makes it; a default that disagrees would drop a value on write-back. A name the
// class does not publish as a property fails, unless its row streams whole lines of its own
// (a list the class reads itself). `disagreeing` names the "Class.Name"s whose declared
// default and constructed value are meant to differ.
inline void CheckDeclaredDefaults(const std::vector<TPublishedList>& lists, const std::vector<std::string>& disagreeing)
{
    for (const TPublishedList& list : lists) {
        SCOPED_TRACE(list.Class);
        TOwned<rtl::TComponent> made = NewOfList(list, nullptr);
        if (!made) {
            ADD_FAILURE() << "no registered class " << list.Class << " that streaming can make";
            continue;
        }
        rtl::TPersistent* subject = &RowObject(list, *made);
        const rtl::TClass type = subject->ClassType();
        for (const auto& group : list.Names) {
            for (const char* name : group) {
                const rtl::TPropInfo* prop = type->FindProperty(rtl::FromUtf8(name));
                if (!prop) {
                    auto own = list.Values.find(name);
                    if (own == list.Values.end() || own->second.Lines.empty())
                        ADD_FAILURE() << list.Class << " does not publish " << name;
                    continue;
                }
                const bool ordinal = prop->Kind() == rtl::TTypeKind::tkInteger
                    || prop->Kind() == rtl::TTypeKind::tkEnumeration || prop->Kind() == rtl::TTypeKind::tkSet;
                if (!ordinal || !prop->HasDefault())
                    continue;
                const std::string qualified = std::string(list.Class) + "." + name;
                const bool agrees = prop->Access().GetOrdinal(subject) == prop->DefaultValue();
                const bool meantToDiffer =
                    std::find(disagreeing.begin(), disagreeing.end(), qualified) != disagreeing.end();
                EXPECT_EQ(agrees, !meantToDiffer) << qualified << ": a new object's value "
                                                  << prop->Access().GetOrdinal(subject)
                                                  << ", the declared default " << prop->DefaultValue();
            }
        }
    }
}

// A new object of the list's class, owned by the root and placed on it, named Subject.
inline rtl::TComponent& NewSubject(const TPublishedList& list, rtl::TComponent& root)
{
    TOwned<rtl::TComponent> made = NewOfList(list, &root);
    if (!made)
        throw std::runtime_error("no class " + std::string(list.Class) + " to make");
    rtl::TComponent* subject = made.release();
    subject->SetName(u"Subject");
    subject->SetParentComponent(&root);
    return *subject;
}

// A row of a class no form text names: its lines read into a new object through the
// object's type information and checked; what the object writes read into another new
// object and checked again. `rootText` is a form text of the root alone.
inline void CheckUnstreamedRow(const TPublishedList& list, const std::string& lines,
    const std::function<void(rtl::TComponent&)>& check, const std::string& rootText, bool writtenBack)
{
    try {
        TOwned<rtl::TComponent> root = ReadTextForm(rootText);
        rtl::TComponent* subject = &NewSubject(list, *root);
        ReadObjectLines(*root, RowObject(list, *subject), lines);
        check(*root);
        if (!writtenBack)
            return;
        SCOPED_TRACE("written and read into a new object");
        const std::string written = WrittenProperties(*root, RowObject(list, *subject));
        rtl::Free(subject);
        ReadWrittenProperties(*root, RowObject(list, NewSubject(list, *root)), written);
        check(*root);
    } catch (rtl::Exception& e) {
        ADD_FAILURE() << rtl::ToUtf8(e.Message());
    } catch (std::exception& e) {
        ADD_FAILURE() << e.what();
    }
}

// A name streams carry nothing of (a row with a check and no value): checked on a new object.
inline void CheckNewObjectRow(const TPublishedList& list, const TPublishedValue& value, const std::string& rootText)
{
    try {
        TOwned<rtl::TComponent> root = ReadTextForm(rootText);
        value.Check(NewSubject(list, *root));
    } catch (rtl::Exception& e) {
        ADD_FAILURE() << rtl::ToUtf8(e.Message());
    } catch (std::exception& e) {
        ADD_FAILURE() << e.what();
    }
}

// A read-only name: a new object reads the row's value; the name is never written, and
// lines that set it fail to read.
inline void CheckReadOnlyRow(
    const TPublishedList& list, const char* name, const TPublishedValue& value, const std::string& rootText)
{
    try {
        TOwned<rtl::TComponent> root = ReadTextForm(rootText);
        rtl::TPersistent& subject = RowObject(list, NewSubject(list, *root));
        EXPECT_TRUE(PublishedValueIs(subject, name, value.Text, *root));
        EXPECT_EQ(WrittenProperties(*root, subject).find(name), std::string::npos) << "written";
        try {
            ReadObjectLines(*root, subject, "    " + std::string(name) + " = " + value.Text + "\n");
            ADD_FAILURE() << "a value for " << name << " read without an error";
        } catch (rtl::Exception& e) {
            EXPECT_TRUE(rtl::ToUtf8(e.Message()).ends_with(std::string(name) + ": Property is read-only"))
                << rtl::ToUtf8(e.Message());
        }
    } catch (rtl::Exception& e) {
        ADD_FAILURE() << rtl::ToUtf8(e.Message());
    } catch (std::exception& e) {
        ADD_FAILURE() << e.what();
    }
}

// Every row of every list: read, checked, written back, read and checked again. A name
// without a value fails, as does a value the class does not take.
inline void CheckPublishedLists(const std::vector<TPublishedList>& lists,
    const std::map<std::string, TPublishedValue>& common, const std::string& siblings,
    const std::function<std::string(const std::string&)>& Text)
{
    for (const TPublishedList& list : lists) {
        for (const auto& group : list.Names) {
            for (const char* name : group) {
                SCOPED_TRACE(std::string(list.Class) + "." + name);
                auto own = list.Values.find(name);
                const TPublishedValue* value = own != list.Values.end() ? &own->second : nullptr;
                if (!value) {
                    auto shared = common.find(name);
                    value = shared != common.end() ? &shared->second : nullptr;
                }
                if (!value) {
                    ADD_FAILURE() << "no value for the row";
                    continue;
                }
                const std::string path = value->Path.empty() ? name : value->Path;
                const std::string lines =
                    value->Lines.empty() ? "    " + path + " = " + value->Text + "\n" : value->Lines;
                const std::string body = list.Before + "  object Subject: " + list.Class + "\n" + lines + "  end\n"
                    + list.After + siblings;
                auto check = [&](rtl::TComponent& root) {
                    rtl::TComponent* subject =
                        root.GetName() == u"Subject" ? &root : root.FindComponent(u"Subject");
                    if (!subject)
                        throw std::runtime_error("no Subject");
                    if (value->Check)
                        value->Check(*subject);
                    else
                        EXPECT_TRUE(PublishedValueIs(RowObject(list, *subject), path, value->Text, root));
                };
                if (value->Text.empty() && value->Lines.empty() && value->Check) {
                    CheckNewObjectRow(list, *value, Text(siblings));
                    continue;
                }
                const rtl::TClass type = ListClass(list);
                const rtl::TPropInfo* prop = type ? type->FindProperty(rtl::FromUtf8(name)) : nullptr;
                if (prop && prop->Kind() != rtl::TTypeKind::tkClass && !prop->Access().Writable()) {
                    CheckReadOnlyRow(list, name, *value, Text(siblings));
                    continue;
                }
                if (list.Unstreamed) {
                    CheckUnstreamedRow(list, lines, check, Text(siblings), value->WrittenBack);
                    continue;
                }
                TOwned<rtl::TComponent> root;
                try {
                    root = ReadTextForm(Text(body));
                    check(*root);
                    if (!value->WrittenBack)
                        continue;
                    SCOPED_TRACE("written back and read again");
                    TOwned<rtl::TComponent> again = WrittenAndRead(*root);
                    check(*again);
                } catch (rtl::Exception& e) {
                    ADD_FAILURE() << rtl::ToUtf8(e.Message());
                } catch (std::exception& e) {
                    ADD_FAILURE() << e.what();
                }
            }
        }
    }
}

}

