// Type information for streaming: ordinal types (enumerations with their identifiers and
// aliases, sets, integer types with identifier conversions), and per class its published
// properties, methods and fields and its factory, built once per class by its Publish.
//
// A class publishes like this (in its .cpp):
//     void TWidget::Publish(rtl::TClassBuilder& b)
//     {
//         b.Factory(rtl::ComponentFactory<TWidget>);
//         b.Integer(u"Width", &TWidget::GetWidth, &TWidget::SetWidth).Default(100);
//         b.Enumeration(u"Align", AlignType(), &TWidget::GetAlign, &TWidget::SetAlign);
//         b.Event(u"OnClick", &TWidget::GetOnClick, &TWidget::SetOnClick);
//     }
// Getters and setters are member functions or data members of the class or a base.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Events.h"

#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace rtl {

class TComponent;
class TCollection;
class TCollectionItem;

enum class TTypeKind { tkInteger, tkEnumeration, tkSet, tkFloat, tkString, tkClass, tkMethod };

// Identifier conversions of an integer type, such as colour or cursor names.
using TIdentToInt = bool (*)(const String& ident, int32_t& value);
using TIntToIdent = bool (*)(int32_t value, String& ident);

// One ordinal type: an enumeration (its identifiers by value), a set (its element
// enumeration, elements 0 to 63 as bits of a 64-bit mask) or a named integer type.
// Types are long-lived objects; keep each in a function-local static.
class TTypeInfo {
public:
    static TTypeInfo Enumeration(String name, std::initializer_list<const char16_t*> identifiers);
    static TTypeInfo SetOf(String name, const TTypeInfo& elementType);
    static TTypeInfo Integer(String name);

    const String& Name() const { return FName; }
    TTypeKind Kind() const { return FKind; }
    // Enumerations: the number of values and the identifier of one.
    int ValueCount() const { return static_cast<int>(FIdentifiers.size()); }
    const String& Identifier(int value) const { return FIdentifiers.at(static_cast<size_t>(value)); }
    // Sets: the element enumeration.
    const TTypeInfo* ElementType() const { return FElementType; }

private:
    friend void AddEnumElementAliases(const TTypeInfo&, std::initializer_list<const char16_t*>, int);
    friend void RemoveEnumElementAliases(const TTypeInfo&);
    friend int GetEnumValue(const TTypeInfo&, StringView);
    friend void RegisterIntegerConsts(const TTypeInfo&, TIdentToInt, TIntToIdent);
    friend TIdentToInt FindIdentToInt(const TTypeInfo&);
    friend TIntToIdent FindIntToIdent(const TTypeInfo&);

    struct Alias {
        String identifier;
        int value;
    };

    TTypeInfo(String name, TTypeKind kind) : FName(std::move(name)), FKind(kind) { }

    String FName;
    TTypeKind FKind;
    std::vector<String> FIdentifiers;
    const TTypeInfo* FElementType = nullptr;
    // Registered later by the units that load older form resources.
    mutable std::vector<Alias> FAliases;
    mutable TIdentToInt FIdentToInt = nullptr;
    mutable TIntToIdent FIntToIdent = nullptr;
};

// Boolean as the enumeration False, True.
const TTypeInfo& BooleanType();

// The identifier of `value`; empty when the value is outside the enumeration.
String GetEnumName(const TTypeInfo& type, int value);
// The value of an identifier or registered alias, without regard to case; -1 when unknown.
int GetEnumValue(const TTypeInfo& type, StringView identifier);
// Further identifiers for the values from `startValue` on, accepted wherever the type's
// own identifiers are; the type's own identifiers are still the ones written.
void AddEnumElementAliases(const TTypeInfo& type, std::initializer_list<const char16_t*> identifiers,
                           int startValue = 0);
// Raises EArgumentException when the type has no aliases.
void RemoveEnumElementAliases(const TTypeInfo& type);

void RegisterIntegerConsts(const TTypeInfo& type, TIdentToInt identToInt, TIntToIdent intToIdent);
TIdentToInt FindIdentToInt(const TTypeInfo& type);   // null when none is registered
TIntToIdent FindIntToIdent(const TTypeInfo& type);

// A table row for the two conversions below.
struct TIdentMapEntry {
    int32_t Value;
    const char16_t* Name;
};
bool IdentToInt(StringView ident, int32_t& value, std::span<const TIdentMapEntry> map);
bool IntToIdent(int32_t value, String& ident, std::span<const TIdentMapEntry> map);

// Reads and writes one property of an object; one typed subclass per getter/setter pair.
// Ordinal values (integers, enumerations, Booleans, set masks) travel as 64-bit integers.
class TPropAccessor {
public:
    virtual ~TPropAccessor() = default;
    virtual int64_t GetOrdinal(TObject* instance) const;
    // False when the value does not fit the property's type.
    virtual bool SetOrdinal(TObject* instance, int64_t value) const;
    virtual double GetFloat(TObject* instance) const;
    virtual void SetFloat(TObject* instance, double value) const;
    virtual String GetText(TObject* instance) const;
    virtual void SetText(TObject* instance, const String& value) const;
    virtual TObject* GetObject(TObject* instance) const;
    // False when the object is not of the property's class.
    virtual bool SetObject(TObject* instance, TObject* value) const;
    virtual TMethod GetMethod(TObject* instance) const;
    virtual void SetMethod(TObject* instance, const TMethod& value) const;
    // Object properties may be read-only (their object is streamed in place), and so may
    // ordinals (never streamed).
    virtual bool Writable() const { return true; }
};

class TPropInfo {
public:
    TPropInfo(String name, TTypeKind kind, std::unique_ptr<TPropAccessor> access)
        : FName(std::move(name)), FKind(kind), FAccess(std::move(access)) { }

    const String& Name() const { return FName; }
    TTypeKind Kind() const { return FKind; }
    // Enumerations, sets and named integer types: the ordinal type.
    const TTypeInfo* Type() const { return FType; }
    // Object properties: the declared class.
    TClass ObjectClass() const { return FObjectClass; }
    // Events: the signature identity (SignatureId).
    const void* Signature() const { return FSignature; }
    const TPropAccessor& Access() const { return *FAccess; }

    // The value that is not written (ordinals and sets); without one, ordinals are
    // always written, texts when not empty, floats when not 0.
    TPropInfo& Default(int64_t value);
    TPropInfo& NoDefault();
    bool HasDefault() const { return FHasDefault; }
    int64_t DefaultValue() const { return FDefault; }
    // Whether the property is written at all.
    TPropInfo& Stored(bool stored);
    TPropInfo& Stored(bool (*isStored)(const TObject* instance));
    bool IsStored(const TObject* instance) const;

private:
    friend class TClassBuilder;

    String FName;
    TTypeKind FKind;
    std::unique_ptr<TPropAccessor> FAccess;
    const TTypeInfo* FType = nullptr;
    TClass FObjectClass = nullptr;
    const void* FSignature = nullptr;
    bool FHasDefault = false;
    int64_t FDefault = 0;
    bool FStored = true;
    bool (*FIsStored)(const TObject*) = nullptr;
};

// A published method: a handler that streams bind to events by name.
struct TMethodInfo {
    String Name;
    TMethodCode Code;
    const void* Signature = nullptr;
    // The object as the handler's class sees it (TMethod::Data).
    void* (*DataOf)(TObject* instance) = nullptr;

    TMethod Bind(TObject* instance) const { return { DataOf(instance), Code }; }
};

// A published field: the owner's member that points at the owned component of that name.
class TFieldInfo {
public:
    explicit TFieldInfo(String name) : FName(std::move(name)) { }
    virtual ~TFieldInfo() = default;
    const String& Name() const { return FName; }
    // Stores `value` (null clears); false when it is not of the field's class.
    virtual bool Set(TObject* owner, TObject* value) const = 0;

private:
    String FName;
};

using TComponentFactory = TComponent* (*)(TComponent* owner);
using TItemFactory = TCollectionItem* (*)(TCollection* collection);

class TClassInfo {
public:
    TClassInfo(String name, TClass parent, TPublisher publish);
    ~TClassInfo();

    const String& Name() const { return FName; }
    TClass Parent() const { return FParent; }
    bool InheritsFrom(TClass other) const;

    // Own and inherited published members; properties with the ancestors' first.
    const std::vector<const TPropInfo*>& Properties() const;
    const TPropInfo* FindProperty(StringView name) const;
    const TMethodInfo* FindMethod(StringView name) const;
    // The published method of this class or an ancestor that `method` calls on `instance`.
    const TMethodInfo* FindMethodOf(const TMethod& method, TObject* instance) const;
    const TFieldInfo* FindField(StringView name) const;

    // Factories are not inherited: a class without one cannot be created by streaming.
    TComponentFactory ComponentFactory() const;
    TItemFactory ItemFactory() const;

private:
    friend class TClassBuilder;
    void Publish() const;

    String FName;
    TClass FParent;
    TPublisher FPublisher;
    struct Published;
    mutable std::unique_ptr<Published> FPublished;
};

class TClassBuilder {
public:
    explicit TClassBuilder(TClassInfo& info) : FInfo(info) { }

    void Factory(TComponentFactory factory);
    void Factory(TItemFactory factory);

    template <class TG, class G, class TS, class S>
    TPropInfo& Integer(StringView name, G TG::*get, S TS::*set, const TTypeInfo* type = nullptr);
    template <class TG, class G, class TS, class S>
    TPropInfo& Enumeration(StringView name, const TTypeInfo& type, G TG::*get, S TS::*set);
    template <class TG, class G, class TS, class S>
    TPropInfo& Boolean(StringView name, G TG::*get, S TS::*set);
    // Read-only ordinals: shown to whoever inspects the class, never written, and a
    // stream that names one fails to read.
    template <class TG, class G>
    TPropInfo& Integer(StringView name, G TG::*get, const TTypeInfo* type = nullptr);
    template <class TG, class G>
    TPropInfo& Boolean(StringView name, G TG::*get);
    // The getter and setter use a mask with bit n for element n.
    template <class TG, class G, class TS, class S>
    TPropInfo& Set(StringView name, const TTypeInfo& setType, G TG::*get, S TS::*set);
    template <class TG, class G, class TS, class S>
    TPropInfo& Float(StringView name, G TG::*get, S TS::*set);
    template <class TG, class G, class TS, class S>
    TPropInfo& Text(StringView name, G TG::*get, S TS::*set);
    // A persistent object streamed in place (path "Font.Name"), a collection, or a
    // reference to a component, written by name and resolved after loading.
    template <class TG, class G, class TS, class S>
    TPropInfo& Object(StringView name, G TG::*get, S TS::*set);
    template <class TG, class G>
    TPropInfo& Object(StringView name, G TG::*get);
    template <class TG, class G, class TS, class S>
    TPropInfo& Event(StringView name, G TG::*get, S TS::*set);

    template <class T, class R, class... A>
    void Method(StringView name, R (T::*method)(A...));
    template <class T, class F>
    void Field(StringView name, F* T::*field);

    // The untyped steps behind the templates.
    TPropInfo& AddProperty(StringView name, TTypeKind kind, std::unique_ptr<TPropAccessor> access);
    void AddMethod(TMethodInfo method);
    void AddField(std::unique_ptr<TFieldInfo> field);

private:
    TClassInfo& FInfo;
};

// ---- Typed accessors ------------------------------------------------------------------

namespace typinfo_detail {

template <class T, class M>
decltype(auto) GetVia(M T::*member, TObject* object)
{
    T* self = static_cast<T*>(object);
    if constexpr (std::is_function_v<M>)
        return (self->*member)();
    else
        return static_cast<const M&>(self->*member);
}

template <class T, class M, class V>
void SetVia(M T::*member, TObject* object, V&& value)
{
    T* self = static_cast<T*>(object);
    if constexpr (std::is_function_v<M>)
        (self->*member)(std::forward<V>(value));
    else
        self->*member = std::forward<V>(value);
}

template <class T, class M>
using ValueOf = std::remove_cvref_t<decltype(GetVia(std::declval<M T::*>(), std::declval<TObject*>()))>;

template <class V>
bool OrdinalFits(int64_t value)
{
    if constexpr (std::is_same_v<V, bool>)
        return value == 0 || value == 1;
    else if constexpr (std::is_enum_v<V>)
        return OrdinalFits<std::underlying_type_t<V>>(value);
    else if constexpr (std::is_unsigned_v<V> && sizeof(V) >= sizeof(int64_t))
        return true;   // 64-bit masks keep every bit pattern
    else
        return value >= static_cast<int64_t>(std::numeric_limits<V>::min())
            && value <= static_cast<int64_t>(std::numeric_limits<V>::max());
}

template <class TG, class G, class TS, class S>
class OrdinalAccessor final : public TPropAccessor {
    using V = ValueOf<TG, G>;

public:
    OrdinalAccessor(G TG::*get, S TS::*set) : FGet(get), FSet(set) { }
    int64_t GetOrdinal(TObject* instance) const override
    {
        return static_cast<int64_t>(GetVia(FGet, instance));
    }
    bool SetOrdinal(TObject* instance, int64_t value) const override
    {
        if constexpr (std::is_same_v<S, std::nullptr_t>)
            return false;
        else {
            if (!OrdinalFits<V>(value))
                return false;
            SetVia(FSet, instance, static_cast<V>(value));
            return true;
        }
    }
    bool Writable() const override { return !std::is_same_v<S, std::nullptr_t>; }

private:
    G TG::*FGet;
    S TS::*FSet;
};

template <class TG, class G, class TS, class S>
class FloatAccessor final : public TPropAccessor {
    using V = ValueOf<TG, G>;

public:
    FloatAccessor(G TG::*get, S TS::*set) : FGet(get), FSet(set) { }
    double GetFloat(TObject* instance) const override { return static_cast<double>(GetVia(FGet, instance)); }
    void SetFloat(TObject* instance, double value) const override { SetVia(FSet, instance, static_cast<V>(value)); }

private:
    G TG::*FGet;
    S TS::*FSet;
};

template <class TG, class G, class TS, class S>
class TextAccessor final : public TPropAccessor {
public:
    TextAccessor(G TG::*get, S TS::*set) : FGet(get), FSet(set) { }
    String GetText(TObject* instance) const override { return String(GetVia(FGet, instance)); }
    void SetText(TObject* instance, const String& value) const override { SetVia(FSet, instance, value); }

private:
    G TG::*FGet;
    S TS::*FSet;
};

template <class TG, class G, class TS, class S>
class ObjectAccessor final : public TPropAccessor {
    using P = ValueOf<TG, G>;
    using F = std::remove_pointer_t<P>;

public:
    ObjectAccessor(G TG::*get, S TS::*set) : FGet(get), FSet(set) { }
    TObject* GetObject(TObject* instance) const override { return GetVia(FGet, instance); }
    bool SetObject(TObject* instance, TObject* value) const override
    {
        F* typed = dynamic_cast<F*>(value);
        if (value && !typed)
            return false;
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            SetVia(FSet, instance, typed);
        return true;
    }
    bool Writable() const override { return !std::is_same_v<S, std::nullptr_t>; }

private:
    G TG::*FGet;
    S TS::*FSet;
};

template <class TG, class G, class TS, class S>
class EventAccessor final : public TPropAccessor {
    using E = ValueOf<TG, G>;

public:
    EventAccessor(G TG::*get, S TS::*set) : FGet(get), FSet(set) { }
    TMethod GetMethod(TObject* instance) const override { return GetVia(FGet, instance).Method(); }
    void SetMethod(TObject* instance, const TMethod& value) const override
    {
        SetVia(FSet, instance, E::FromMethod(value));
    }

private:
    G TG::*FGet;
    S TS::*FSet;
};

template <class T, class F>
class FieldSetter final : public TFieldInfo {
public:
    FieldSetter(String name, F* T::*field) : TFieldInfo(std::move(name)), FField(field) { }
    bool Set(TObject* owner, TObject* value) const override
    {
        F* typed = dynamic_cast<F*>(value);
        if (value && !typed)
            return false;
        static_cast<T*>(owner)->*FField = typed;
        return true;
    }

private:
    F* T::*FField;
};

}

template <class TG, class G, class TS, class S>
TPropInfo& TClassBuilder::Integer(StringView name, G TG::*get, S TS::*set, const TTypeInfo* type)
{
    using namespace typinfo_detail;
    TPropInfo& prop = AddProperty(name, TTypeKind::tkInteger, std::make_unique<OrdinalAccessor<TG, G, TS, S>>(get, set));
    prop.FType = type;
    return prop;
}

template <class TG, class G, class TS, class S>
TPropInfo& TClassBuilder::Enumeration(StringView name, const TTypeInfo& type, G TG::*get, S TS::*set)
{
    using namespace typinfo_detail;
    TPropInfo& prop = AddProperty(name, TTypeKind::tkEnumeration,
                                  std::make_unique<OrdinalAccessor<TG, G, TS, S>>(get, set));
    prop.FType = &type;
    return prop;
}

template <class TG, class G, class TS, class S>
TPropInfo& TClassBuilder::Boolean(StringView name, G TG::*get, S TS::*set)
{
    return Enumeration(name, BooleanType(), get, set);
}

template <class TG, class G>
TPropInfo& TClassBuilder::Integer(StringView name, G TG::*get, const TTypeInfo* type)
{
    using namespace typinfo_detail;
    TPropInfo& prop = AddProperty(name, TTypeKind::tkInteger,
                                  std::make_unique<OrdinalAccessor<TG, G, TG, std::nullptr_t>>(get, nullptr));
    prop.FType = type;
    return prop;
}

template <class TG, class G>
TPropInfo& TClassBuilder::Boolean(StringView name, G TG::*get)
{
    using namespace typinfo_detail;
    TPropInfo& prop = AddProperty(name, TTypeKind::tkEnumeration,
                                  std::make_unique<OrdinalAccessor<TG, G, TG, std::nullptr_t>>(get, nullptr));
    prop.FType = &BooleanType();
    return prop;
}

template <class TG, class G, class TS, class S>
TPropInfo& TClassBuilder::Set(StringView name, const TTypeInfo& setType, G TG::*get, S TS::*set)
{
    using namespace typinfo_detail;
    TPropInfo& prop = AddProperty(name, TTypeKind::tkSet, std::make_unique<OrdinalAccessor<TG, G, TS, S>>(get, set));
    prop.FType = &setType;
    return prop;
}

template <class TG, class G, class TS, class S>
TPropInfo& TClassBuilder::Float(StringView name, G TG::*get, S TS::*set)
{
    using namespace typinfo_detail;
    return AddProperty(name, TTypeKind::tkFloat, std::make_unique<FloatAccessor<TG, G, TS, S>>(get, set));
}

template <class TG, class G, class TS, class S>
TPropInfo& TClassBuilder::Text(StringView name, G TG::*get, S TS::*set)
{
    using namespace typinfo_detail;
    return AddProperty(name, TTypeKind::tkString, std::make_unique<TextAccessor<TG, G, TS, S>>(get, set));
}

template <class TG, class G, class TS, class S>
TPropInfo& TClassBuilder::Object(StringView name, G TG::*get, S TS::*set)
{
    using namespace typinfo_detail;
    using F = std::remove_pointer_t<ValueOf<TG, G>>;
    TPropInfo& prop = AddProperty(name, TTypeKind::tkClass, std::make_unique<ObjectAccessor<TG, G, TS, S>>(get, set));
    prop.FObjectClass = F::StaticClassType();
    return prop;
}

template <class TG, class G>
TPropInfo& TClassBuilder::Object(StringView name, G TG::*get)
{
    using namespace typinfo_detail;
    using F = std::remove_pointer_t<ValueOf<TG, G>>;
    TPropInfo& prop = AddProperty(name, TTypeKind::tkClass,
                                  std::make_unique<ObjectAccessor<TG, G, TG, std::nullptr_t>>(get, nullptr));
    prop.FObjectClass = F::StaticClassType();
    return prop;
}

template <class TG, class G, class TS, class S>
TPropInfo& TClassBuilder::Event(StringView name, G TG::*get, S TS::*set)
{
    using namespace typinfo_detail;
    using E = ValueOf<TG, G>;
    TPropInfo& prop = AddProperty(name, TTypeKind::tkMethod, std::make_unique<EventAccessor<TG, G, TS, S>>(get, set));
    prop.FSignature = SignatureId<typename E::SignatureType>();
    return prop;
}

template <class T, class R, class... A>
void TClassBuilder::Method(StringView name, R (T::*method)(A...))
{
    TMethodInfo info;
    info.Name = String(name);
    info.Code = TEvent<R(A...)>::CodeOf(method);
    info.Signature = SignatureId<R(A...)>();
    info.DataOf = [](TObject* instance) -> void* { return static_cast<T*>(instance); };
    AddMethod(std::move(info));
}

template <class T, class F>
void TClassBuilder::Field(StringView name, F* T::*field)
{
    AddField(std::make_unique<typinfo_detail::FieldSetter<T, F>>(String(name), field));
}

}
