/*
 * Keeps a component's observers as a list of ID and shared-pointer pairs and routes control events
 * to them. AddObserver checks the ID against the owner and refuses a second observer of an ID
 * before it appends the entry and notifies the owner. RemoveObserver and the destructor detach the
 * entry first, then clear its toggle callback and call Removed. The free helpers look up the
 * observer of one ID on a component's attached list and downcast it. They do nothing when either
 * is absent, so controls can report changes without checking for bindings themselves.
 */
#include "platform/rtl/Observers.h"

#include "platform/rtl/Component.h"

#include <algorithm>

namespace rtl {

TObservers::~TObservers()
{
    // Taken out first, so an observer that looks at the list while told sees it empty.
    std::vector<TEntry> entries;
    entries.swap(FEntries);
    for (TEntry& entry : entries) {
        try {
            // The component's callback goes with the component.
            entry.Observer->SetOnObserverToggle(nullptr);
            entry.Observer->Removed();
        } catch (...) {
            // A destructor never throws; the observer is let go all the same.
        }
    }
}

bool TObservers::CanObserve(int ID) const
{
    return FOwner.CanObserve(ID);
}

void TObservers::AddObserver(int ID, std::shared_ptr<IObserver> Observer)
{
    if (!Observer)
        throw EObserverException(u"No observer given");
    if (!CanObserve(ID))
        throw EObserverException(Format(u"%s cannot be observed by an observer of kind %d",
            { FOwner.ClassName(), ID }));
    if (IsObserving(ID))
        throw EObserverException(Format(u"%s already has an observer of kind %d", { FOwner.ClassName(), ID }));
    // The reference is taken before the shared pointer is moved into the list, since Observer is
    // empty afterwards. The owner is told only once the entry is in place, so IsObserving is
    // already true for it.
    IObserver& added = *Observer;
    FEntries.push_back({ ID, std::move(Observer) });
    FOwner.ObserverAdded(ID, added);
}

void TObservers::RemoveObserver(int ID, const IObserver& Observer)
{
    auto it = std::find_if(FEntries.begin(), FEntries.end(),
        [&](const TEntry& e) { return e.ID == ID && e.Observer.get() == &Observer; });
    if (it == FEntries.end())
        return;
    // Moved out and erased before the callbacks run: this keeps the observer alive for them while
    // the list no longer holds it.
    std::shared_ptr<IObserver> removed = std::move(it->Observer);
    FEntries.erase(it);
    removed->SetOnObserverToggle(nullptr);
    removed->Removed();
}

IObserver* TObservers::GetObserver(int ID) const
{
    for (const TEntry& entry : FEntries)
        if (entry.ID == ID)
            return entry.Observer.get();
    return nullptr;
}

namespace {

// Yields nullptr when the component has no observer list, has none of that ID, or holds one that
// is not a T.
template <class T>
T* observerOf(const TComponent& component, int id)
{
    const TObservers* observers = component.AttachedObservers();
    return observers ? dynamic_cast<T*>(observers->GetObserver(id)) : nullptr;
}

}

IEditLinkObserver* EditLinkObserver(const TComponent& Component)
{
    return observerOf<IEditLinkObserver>(Component, TObserverMapping::EditLinkID);
}

IPositionLinkObserver* PositionLinkObserver(const TComponent& Component)
{
    return observerOf<IPositionLinkObserver>(Component, TObserverMapping::PositionLinkID);
}

IControlValueObserver* ControlValueObserver(const TComponent& Component)
{
    return observerOf<IControlValueObserver>(Component, TObserverMapping::ControlValueID);
}

void EditLinkChanged(const TComponent& Component)
{
    if (IEditLinkObserver* link = EditLinkObserver(Component))
        if (link->Edit()) {
            link->Modified();
            link->Update();
        }
}

void ListSelectionChanged(const TComponent& Component)
{
    EditLinkChanged(Component);
    if (IControlValueObserver* value = ControlValueObserver(Component)) {
        value->ValueModified();
        value->ValueUpdate();
    }
}

void ControlValueUpdate(const TComponent& Component)
{
    if (IControlValueObserver* value = ControlValueObserver(Component))
        value->ValueUpdate();
}

void ControlValueModified(const TComponent& Component)
{
    if (IControlValueObserver* value = ControlValueObserver(Component))
        value->ValueModified();
}

}
