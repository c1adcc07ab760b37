/*
 * Builds and looks up the run-time type data used for streaming. This covers ordinal types with
 * their identifiers, aliases and integer conversions, and each class's published properties,
 * methods, fields and factories. DescribeClass makes a class record but leaves it empty. The first
 * query on that record runs Publish, which copies the parent's merged property list and then calls
 * the class's publisher with a TClassBuilder that appends to the record. Method and field lookups
 * walk the parent chain, while property lookups read the merged list.
 */
#include "platform/rtl/TypInfo.h"

#include <mutex>

namespace rtl {

// ---- Ordinal types ------------------------------------------------------------------------

TTypeInfo TTypeInfo::Enumeration(String name, std::initializer_list<const char16_t*> identifiers)
{
    // Value n is the n-th identifier, so { u"False", u"True" } gives False = 0 and True = 1.
    TTypeInfo type(std::move(name), TTypeKind::tkEnumeration);
    for (const char16_t* identifier : identifiers)
        type.FIdentifiers.emplace_back(identifier);
    return type;
}

TTypeInfo TTypeInfo::SetOf(String name, const TTypeInfo& elementType)
{
    // The limit of 64 matches the mask, where bit n holds element n for elements 0 to 63.
    Assert(elementType.Kind() == TTypeKind::tkEnumeration && elementType.ValueCount() <= 64,
           u"Set elements must be an enumeration of at most 64 values");
    TTypeInfo type(std::move(name), TTypeKind::tkSet);
    // Only the address is kept, so the element type must outlive the set type.
    type.FElementType = &elementType;
    return type;
}

TTypeInfo TTypeInfo::Integer(String name)
{
    return TTypeInfo(std::move(name), TTypeKind::tkInteger);
}

const TTypeInfo& BooleanType()
{
    // A function-local static is built once, on first call.
    static const TTypeInfo type = TTypeInfo::Enumeration(u"Boolean", { u"False", u"True" });
    return type;
}

String GetEnumName(const TTypeInfo& type, int value)
{
    // This check comes first because Identifier uses at(), which throws when the index is out of
    // range.
    if (value < 0 || value >= type.ValueCount())
        return String();
    return type.Identifier(value);
}

int GetEnumValue(const TTypeInfo& type, StringView identifier)
{
    // Own identifiers are searched before aliases, so an alias spelled like an identifier is never
    // reached.
    for (int i = 0; i < type.ValueCount(); ++i)
        if (SameText(type.Identifier(i), identifier))
            return i;
    // Aliases are searched in registration order, and the first match wins.
    for (const auto& alias : type.FAliases)
        if (SameText(alias.identifier, identifier))
            return alias.value;
    return -1;
}

void AddEnumElementAliases(const TTypeInfo& type, std::initializer_list<const char16_t*> identifiers,
                           int startValue)
{
    // With startValue 2 and { u"A", u"B" }, A maps to 2 and B maps to 3.
    int value = startValue;
    for (const char16_t* identifier : identifiers)
        type.FAliases.push_back({ String(identifier), value++ });
}

void RemoveEnumElementAliases(const TTypeInfo& type)
{
    // This clears every alias of the type at once, and raises when there are none.
    if (type.FAliases.empty())
        throw EArgumentException(Format(u"No aliases are registered for type %s", { type.Name() }));
    type.FAliases.clear();
}

void RegisterIntegerConsts(const TTypeInfo& type, TIdentToInt identToInt, TIntToIdent intToIdent)
{
    // A second registration replaces the first pair, and passing null makes the Find functions
    // return null.
    type.FIdentToInt = identToInt;
    type.FIntToIdent = intToIdent;
}

TIdentToInt FindIdentToInt(const TTypeInfo& type)
{
    return type.FIdentToInt;
}

TIntToIdent FindIntToIdent(const TTypeInfo& type)
{
    return type.FIntToIdent;
}

bool IdentToInt(StringView ident, int32_t& value, std::span<const TIdentMapEntry> map)
{
    // The table is scanned in order and the first matching row wins; on failure `value` is left
    // untouched.
    for (const auto& entry : map)
        if (SameText(entry.Name, ident)) {
            value = entry.Value;
            return true;
        }
    return false;
}

bool IntToIdent(int32_t value, String& ident, std::span<const TIdentMapEntry> map)
{
    // When several rows share a value, the first row's name is returned.
    for (const auto& entry : map)
        if (entry.Value == value) {
            ident = entry.Name;
            return true;
        }
    return false;
}

// ---- Properties ---------------------------------------------------------------------------

// The typed accessors override only what their kind needs; the reader and writer ask
// by the property's kind, so reaching one of these is a broken assumption.
[[noreturn]] static void KindMismatch()
{
    // Because this never returns, the base accessors below need no return statement.
    AssertionFailed(u"Property accessed as the wrong kind");
}

int64_t TPropAccessor::GetOrdinal(TObject*) const
{
    KindMismatch();
}

bool TPropAccessor::SetOrdinal(TObject*, int64_t) const
{
    KindMismatch();
}

double TPropAccessor::GetFloat(TObject*) const
{
    KindMismatch();
}

void TPropAccessor::SetFloat(TObject*, double) const
{
    KindMismatch();
}

String TPropAccessor::GetText(TObject*) const
{
    KindMismatch();
}

void TPropAccessor::SetText(TObject*, const String&) const
{
    KindMismatch();
}

TObject* TPropAccessor::GetObject(TObject*) const
{
    KindMismatch();
}

bool TPropAccessor::SetObject(TObject*, TObject*) const
{
    KindMismatch();
}

TMethod TPropAccessor::GetMethod(TObject*) const
{
    KindMismatch();
}

void TPropAccessor::SetMethod(TObject*, const TMethod&) const
{
    KindMismatch();
}

TPropInfo& TPropInfo::Default(int64_t value)
{
    // Each setter returns *this so calls can be chained after the builder's property call.
    FHasDefault = true;
    FDefault = value;
    return *this;
}

TPropInfo& TPropInfo::NoDefault()
{
    FHasDefault = false;
    return *this;
}

TPropInfo& TPropInfo::Stored(bool stored)
{
    FStored = stored;
    // A plain flag drops any earlier callback, so whichever Stored call comes last decides.
    FIsStored = nullptr;
    return *this;
}

TPropInfo& TPropInfo::Stored(bool (*isStored)(const TObject*))
{
    // When a callback is set, it decides and the flag is ignored.
    FStored = true;
    FIsStored = isStored;
    return *this;
}

bool TPropInfo::IsStored(const TObject* instance) const
{
    return FIsStored ? FIsStored(instance) : FStored;
}

// ---- Classes ------------------------------------------------------------------------------

struct TClassInfo::Published {
    // Owns this class's own properties, while allProperties holds raw pointers into this record
    // and the ancestors' records.
    std::vector<std::unique_ptr<TPropInfo>> ownProperties;
    std::vector<TMethodInfo> methods;
    std::vector<std::unique_ptr<TFieldInfo>> fields;
    // Inherited and own properties; a redeclared property keeps its ancestor's place.
    std::vector<const TPropInfo*> allProperties;
    TComponentFactory componentFactory = nullptr;
    TItemFactory itemFactory = nullptr;
};

// Publishing a class publishes its ancestors first, under the same lock.
static std::recursive_mutex& PublishLock()
{
    // The lock is recursive because Publish calls the parent's Properties, which runs Publish
    // again on the same thread while the lock is held.
    static std::recursive_mutex lock;
    return lock;
}

TClassInfo::TClassInfo(String name, TClass parent, TPublisher publish)
    : FName(std::move(name)), FParent(parent), FPublisher(publish)
{
}

TClassInfo::~TClassInfo() = default;

void TClassInfo::Publish() const
{
    std::lock_guard guard(PublishLock());
    // Each class publishes only once, and later calls return here.
    if (FPublished)
        return;
    auto published = std::make_unique<Published>();
    if (FParent)
        published->allProperties = FParent->Properties();
    // The record is stored before the publisher runs because TClassBuilder writes through
    // FPublished.
    FPublished = std::move(published);
    if (FPublisher) {
        // Publish is const so const queries can trigger it lazily, which is why the builder needs
        // the non-const record.
        TClassBuilder builder(const_cast<TClassInfo&>(*this));
        FPublisher(builder);
    }
}

bool TClassInfo::InheritsFrom(TClass other) const
{
    // The loop starts at the class itself, so a class inherits from itself, and passing null
    // returns false.
    for (TClass c = this; c; c = c->FParent)
        if (c == other)
            return true;
    return false;
}

const std::vector<const TPropInfo*>& TClassInfo::Properties() const
{
    Publish();
    return FPublished->allProperties;
}

const TPropInfo* TClassInfo::FindProperty(StringView name) const
{
    // The name match ignores case, and a redeclared property returns the descendant's entry.
    for (const TPropInfo* prop : Properties())
        if (SameText(prop->Name(), name))
            return prop;
    return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(StringView name) const
{
    // The nearest class is searched first, so a descendant's method hides an ancestor's method of
    // the same name.
    for (TClass c = this; c; c = c->FParent) {
        c->Publish();
        for (const auto& method : c->FPublished->methods)
            if (SameText(method.Name, name))
                return &method;
    }
    return nullptr;
}

const TMethodInfo* TClassInfo::FindMethodOf(const TMethod& method, TObject* instance) const
{
    for (TClass c = this; c; c = c->FParent) {
        c->Publish();
        for (const auto& info : c->FPublished->methods)
            if (info.Code == method.Code && info.DataOf(instance) == method.Data)
                return &info;
    }
    return nullptr;
}

const TFieldInfo* TClassInfo::FindField(StringView name) const
{
    for (TClass c = this; c; c = c->FParent) {
        c->Publish();
        for (const auto& field : c->FPublished->fields)
            if (SameText(field->Name(), name))
                return field.get();
    }
    return nullptr;
}

TComponentFactory TClassInfo::ComponentFactory() const
{
    Publish();
    // Only this class's own record is read, because factories are not inherited.
    return FPublished->componentFactory;
}

TItemFactory TClassInfo::ItemFactory() const
{
    Publish();
    return FPublished->itemFactory;
}

void TClassBuilder::Factory(TComponentFactory factory)
{
    // This is valid only while the publisher runs, when FPublished exists.
    FInfo.FPublished->componentFactory = factory;
}

void TClassBuilder::Factory(TItemFactory factory)
{
    FInfo.FPublished->itemFactory = factory;
}

TPropInfo& TClassBuilder::AddProperty(StringView name, TTypeKind kind, std::unique_ptr<TPropAccessor> access)
{
    auto& published = *FInfo.FPublished;
    // Each property is held by unique_ptr, so pointers to it stay valid as the vector grows.
    published.ownProperties.push_back(std::make_unique<TPropInfo>(String(name), kind, std::move(access)));
    const TPropInfo* prop = published.ownProperties.back().get();
    bool replaced = false;
    // A redeclared property takes the inherited slot. For example, parent [Left, Width] plus child
    // Width and Color gives [Left, child Width, Color].
    for (auto& existing : published.allProperties)
        if (SameText(existing->Name(), name)) {
            // The loop does not stop at the first match, so every entry with that name is
            // replaced.
            existing = prop;
            replaced = true;
        }
    if (!replaced)
        published.allProperties.push_back(prop);
    return *published.ownProperties.back();
}

void TClassBuilder::AddMethod(TMethodInfo method)
{
    FInfo.FPublished->methods.push_back(std::move(method));
}

void TClassBuilder::AddField(std::unique_ptr<TFieldInfo> field)
{
    FInfo.FPublished->fields.push_back(std::move(field));
}

TClass DescribeClass(const char16_t* name, TClass parent, TPublisher publish)
{
    // Class information lives until the process ends; objects freed by static
    // destructors may still ask for it.
    static std::mutex lock;
    static auto* all = new std::vector<std::unique_ptr<TClassInfo>>;
    // This lock guards only the registry vector and is separate from PublishLock.
    std::lock_guard guard(lock);
    all->push_back(std::make_unique<TClassInfo>(String(name), parent, publish));
    // The pointer stays valid when the vector reallocates, because each record is separately
    // allocated.
    return all->back().get();
}

}
