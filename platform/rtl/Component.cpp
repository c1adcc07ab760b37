/*
 * Builds the component tree: a component joins its owner through InsertComponent in
 * AfterConstruction, and leaves it in BeforeDestruction after freeing the components it owns.
 * Free-notification links are kept in both partners' FFreeNotifies lists and torn down from both
 * sides. Renaming is checked by the owner's ValidateRename, and SetReference points the owner's
 * published field of that name at the component. Notification passes from an owner down to every
 * component it owns.
 */
#include "platform/rtl/Component.h"

#include "platform/rtl/Observers.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Writer.h"

#include <algorithm>

namespace rtl {

bool IsValidIdent(StringView ident)
{
    // Only ASCII letters, digits and the underscore count; any other character fails.
    auto isLetter = [](Char c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; };
    if (ident.empty() || !isLetter(ident[0]))
        return false;
    return std::all_of(ident.begin() + 1, ident.end(),
                       [&](Char c) { return isLetter(c) || (c >= u'0' && c <= u'9'); });
}

void TComponent::Publish(TClassBuilder& b)
{
    b.Factory(ComponentFactory<TComponent>);
    // The name travels in the object header; as a property it is only read.
    b.Text(u"Name", &TComponent::GetName, &TComponent::SetName).Stored(false);
    b.Integer(u"Tag", &TComponent::GetTag, &TComponent::SetTag).Default(0);
}

TComponent::TComponent(TComponent* owner) : FOwner(owner)
{
}

TComponent::~TComponent()
{
    LeaveEverything();
}

void TComponent::LeaveEverything() noexcept
{
    // Reached without BeforeDestruction only when deleted directly instead of freed.
    if (FComponentState & csDestroying)
        return;
    try {
        // The qualified call runs only the base step, since derived parts are already gone by the
        // time the base destructor runs.
        TComponent::BeforeDestruction();
    } catch (...) {
    }
}

void TComponent::DefineProperties(TFiler& filer)
{
    TPersistent::DefineProperties(filer);
    // Each half a signed 16-bit value, as designers store them.
    auto half = [this](bool high) { return int16_t(uint32_t(FDesignInfo) >> (high ? 16 : 0)); };
    auto setHalf = [this](bool high, int32_t value) {
        // Values are cut to 16 bits, so 70000 is stored as 4464.
        const uint32_t bits = uint16_t(value);
        FDesignInfo = int32_t(high ? (uint32_t(FDesignInfo) & 0xFFFFu) | bits << 16
                                   : (uint32_t(FDesignInfo) & 0xFFFF0000u) | bits);
    };
    // Each half is written only when it is nonzero.
    filer.DefineProperty(u"Left", [setHalf](TReader& reader) { setHalf(false, reader.ReadInteger()); },
        [half](TWriter& writer) { writer.WriteInteger(half(false)); }, half(false) != 0);
    filer.DefineProperty(u"Top", [setHalf](TReader& reader) { setHalf(true, reader.ReadInteger()); },
        [half](TWriter& writer) { writer.WriteInteger(half(true)); }, half(true) != 0);
}

void TComponent::AfterConstruction()
{
    Inherited::AfterConstruction();
    if (FOwner && !FJoinedOwner)
        FOwner->InsertComponent(this);
}

void TComponent::BeforeDestruction()
{
    Inherited::BeforeDestruction();
    // The whole subtree is marked before any notification goes out, so handlers can see
    // csDestroying.
    Destroying();
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        // Unlinked first, so an override that skips the base step leaves nothing dangling.
        other->RemoveNotification(this);
        other->Notification(this, TOperation::opRemove);
    }
    ExcludeState(csFreeNotification);
    // Owned components are freed before this one leaves its owner, while it is still whole.
    DestroyComponents();
    if (FOwner && FJoinedOwner)
        FOwner->RemoveComponent(this);
    FOwner = nullptr;
    // Observers switched off now see csDestroying.
    FObservers.reset();
}

TObservers& TComponent::Observers()
{
    if (!FObservers)
        FObservers = std::make_unique<TObservers>(*this);
    return *FObservers;
}

void TComponent::Destroying()
{
    if (FComponentState & csDestroying)
        return;
    IncludeState(csDestroying);
    for (TComponent* component : FComponents)
        component->Destroying();
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        TComponent* component = FComponents.back();
        // Only components that others watch need the notifying removal.
        if (component->FComponentState & csFreeNotification)
            RemoveComponent(component);
        else
            Remove(component);
        Free(component);
    }
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EListError(Format(u"List index out of bounds (%d)", { index }));
    return FComponents[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const
{
    if (!FOwner || !FJoinedOwner)
        return -1;
    const auto& siblings = FOwner->FComponents;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void TComponent::SetComponentIndex(int index)
{
    int current = ComponentIndex();
    if (current < 0)
        return;
    auto& siblings = FOwner->FComponents;
    // Unlike TCollectionItem::SetIndex, both ends are clamped: with three siblings, -5 moves to 0
    // and 9 moves to 2.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + index, this);
}

TComponent* TComponent::FindComponent(StringView name) const
{
    // An empty name never matches, so unnamed siblings never clash.
    if (name.empty())
        return nullptr;
    for (TComponent* component : FComponents)
        if (SameText(component->FName, name))
            return component;
    return nullptr;
}

void TComponent::Insert(TComponent* component)
{
    FComponents.push_back(component);
    component->FOwner = this;
    component->FJoinedOwner = true;
}

void TComponent::Remove(TComponent* component)
{
    auto it = std::find(FComponents.begin(), FComponents.end(), component);
    if (it != FComponents.end())
        FComponents.erase(it);
    component->FOwner = nullptr;
    component->FJoinedOwner = false;
}

void TComponent::InsertComponent(TComponent* component)
{
    if (component->FOwner && component->FJoinedOwner)
        component->FOwner->RemoveComponent(component);
    // A sibling with the same name throws here, before Insert, so the component stays unlinked.
    ValidateRename(component, String(), component->FName);
    Insert(component);
    // Comes after Insert, because SetReference acts only on a joined component.
    component->SetReference(true);
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    // Sent while the component is still listed, so it also receives the notification itself.
    Notification(component, TOperation::opRemove);
    component->SetReference(false);
    Remove(component);
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    // Each side lists the other at most once.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
        FFreeNotifies.push_back(component);
    if (std::find(component->FFreeNotifies.begin(), component->FFreeNotifies.end(), this)
        == component->FFreeNotifies.end())
        component->FFreeNotifies.push_back(this);
    IncludeState(csFreeNotification);
    component->IncludeState(csFreeNotification);
}

void TComponent::RemoveNotification(TComponent* component)
{
    auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component);
    if (it != FFreeNotifies.end())
        FFreeNotifies.erase(it);
    if (FFreeNotifies.empty())
        ExcludeState(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (!component)
        return;
    RemoveNotification(component);
    component->RemoveNotification(this);
}

void TComponent::Notification(TComponent* component, TOperation operation)
{
    // Drops the link both ways, so FFreeNotifies never keeps a removed component.
    if (operation == TOperation::opRemove && component)
        RemoveFreeNotification(component);
    // Walk down from the end, allowing handlers to free components on the way.
    size_t i = FComponents.size();
    while (i > 0) {
        --i;
        FComponents[i]->Notification(component, operation);
        // Handlers may free siblings; the index is pulled back if the list shrank.
        if (i > FComponents.size())
            i = FComponents.size();
    }
}

void TComponent::SetName(const String& name)
{
    // A change of case alone is not equal here, so it goes on to be validated and applied.
    if (FName == name)
        return;
    if (!name.empty() && !IsValidIdent(name))
        throw EComponentError(Format(u"'%s' is not a valid component name", { name }));
    if (FOwner && FJoinedOwner)
        FOwner->ValidateRename(this, FName, name);
    else
        ValidateRename(nullptr, FName, name);
    // The old field is cleared before the rename and the new one set after it.
    SetReference(false);
    ChangeName(name);
    SetReference(true);
}

void TComponent::ValidateRename(TComponent* component, const String& currentName, const String& newName)
{
    // A rename that only changes case is allowed even though FindComponent would find the
    // component itself.
    if (component && !SameText(currentName, newName) && FindComponent(newName))
        throw EComponentError(Format(u"A component named %s already exists", { newName }));
}

void TComponent::SetReference(bool enable)
{
    if (!FOwner || !FJoinedOwner || FName.empty())
        return;
    if (const TFieldInfo* field = FOwner->ClassType()->FindField(FName))
        if (!field->Set(FOwner, enable ? this : nullptr))
            throw EInvalidCast(u"Invalid class typecast");
}

void TComponent::Loaded()
{
    ExcludeState(csLoading);
}

void TComponent::ReadState(TReader& reader)
{
    reader.ReadData(this);
}

void TComponent::WriteState(TWriter& writer)
{
    writer.WriteData(this);
}

void TComponent::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Only the root lists children.
    if (root != this)
        return;
    for (TComponent* component : FComponents)
        if (!component->HasParent())
            proc(component);
}

}
