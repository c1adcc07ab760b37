// The component: a persistent object with an owner, the components it owns, a name
// unique among its siblings, free notification, and the steps streaming runs on it.
//
// Ownership: an owner frees what it owns. A component that refers to one it does not own
// asks for free notification and clears its reference in Notification(opRemove).
// Life cycle: create with New<T>(owner), free with Free; the component joins its owner
// in AfterConstruction and leaves it, after freeing what it owns, in BeforeDestruction.
#pragma once

#include "platform/rtl/Classes.h"

#include <functional>
#include <memory>
#include <vector>

namespace rtl {

class TComponent;
class TObservers;
class IObserver;
class TReader;
class TWriter;

RTL_EXCEPTION_CLASS(EComponentError, Exception);

enum TComponentStateFlag : uint32_t {
    csLoading = 1 << 0,        // between creation by a reader and Loaded
    csReading = 1 << 1,        // while its properties are read
    csWriting = 1 << 2,
    csDestroying = 1 << 3,     // from BeforeDestruction on
    csDesigning = 1 << 4,
    csAncestor = 1 << 5,
    csUpdating = 1 << 6,
    csFixups = 1 << 7,
    csFreeNotification = 1 << 8,
    csInline = 1 << 9,
    csDesignInstance = 1 << 10,
};
using TComponentState = uint32_t;

enum class TOperation { opInsert, opRemove };

using TGetChildProc = std::function<void(TComponent* child)>;

class TComponent : public TPersistent {
    RTL_CLASS(TComponent, TPersistent)
public:
    // Components are made with New<T>(owner): the owner takes the new component in
    // AfterConstruction, when it is whole.
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    void AfterConstruction() override;
    // The designer position ("Left", "Top").
    void DefineProperties(TFiler& filer) override;
    // Marks the tree as destroying, notifies those that asked, frees the owned
    // components and leaves the owner.
    void BeforeDestruction() override;

    TComponent* Owner() const { return FOwner; }
    TPersistent* GetOwner() const override { return FOwner; }
    String GetNamePath() const override { return FName; }

    const String& GetName() const { return FName; }
    // Raises EComponentError for a name that is not an identifier or that a sibling
    // already has (compared without regard to case). Sets the owner's published field
    // of that name to this component.
    virtual void SetName(const String& name);
    int64_t GetTag() const { return FTag; }
    void SetTag(int64_t tag) { FTag = tag; }
    // Where a designer placed the component: left in the low 16 bits, top in the high
    // ones. Form resources carry it as "Left" and "Top" of components that publish no
    // position of their own; it has no effect.
    int32_t GetDesignInfo() const { return FDesignInfo; }
    void SetDesignInfo(int32_t info) { FDesignInfo = info; }
    TComponentState ComponentState() const { return FComponentState; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const;
    int ComponentIndex() const;
    void SetComponentIndex(int index);
    // The owned component of that name (without regard to case), or null.
    TComponent* FindComponent(StringView name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees every owned component, the last first.
    void DestroyComponents();
    // Sets csDestroying here and in every owned component.
    void Destroying();

    // Both components are told (Notification opRemove) when the other is freed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // ---- Streaming steps
    // Clears csLoading; the reader calls it on every component it read, after all of them.
    virtual void Loaded();
    virtual void ReadState(TReader& reader);
    virtual void WriteState(TWriter& writer);
    // The components written as this one's children: for a root, the owned components
    // that have no parent; none otherwise.
    virtual void GetChildren(const TGetChildProc& proc, TComponent* root);
    // Owner and parent for the children read inside this component: null owner means the root.
    virtual TComponent* GetChildOwner() { return nullptr; }
    virtual TComponent* GetChildParent() { return this; }
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* parent) { }
    virtual void SetChildOrder(TComponent* child, int order) { }

    // ---- Data-binding observers (Observers.h)
    // The observers attached to the component, made on first use.
    TObservers& Observers();
    // The observers, or nullptr while none were asked for.
    const TObservers* AttachedObservers() const { return FObservers.get(); }
    // Whether an observer of that kind may be attached: none by default.
    virtual bool CanObserve(int ID) const { return false; }
    // Told after an observer of that kind was attached.
    virtual void ObserverAdded(int ID, IObserver& Observer) { }

protected:
    static void Publish(TClassBuilder& builder);

    // Told of every component inserted into or removed from the owner, and of every
    // component this one asked for free notification; passes it on to the owned ones.
    virtual void Notification(TComponent* component, TOperation operation);
    virtual void ValidateRename(TComponent* component, const String& currentName, const String& newName);
    virtual void ChangeName(const String& name) { FName = name; }
    // Points the owner's published field named like this component at it (or clears it).
    void SetReference(bool enable);

    void IncludeState(TComponentState flags) { FComponentState |= flags; }
    void ExcludeState(TComponentState flags) { FComponentState &= ~flags; }

private:
    friend class TReader;
    friend class TWriter;

    void Insert(TComponent* component);
    void Remove(TComponent* component);
    void RemoveNotification(TComponent* component);
    void LeaveEverything() noexcept;

    TComponent* FOwner;
    bool FJoinedOwner = false;
    String FName;
    int64_t FTag = 0;
    int32_t FDesignInfo = 0;
    TComponentState FComponentState = 0;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    std::unique_ptr<TObservers> FObservers;
};

// Letters, digits and "_", not starting with a digit, not empty.
bool IsValidIdent(StringView ident);

// The streaming factory of a component class: TClassBuilder::Factory(ComponentFactory<T>).
template <class T>
TComponent* ComponentFactory(TComponent* owner)
{
    return New<T>(owner);
}

}
