// Data-binding observers: objects outside a component that follow its value (a link to a
// data field, a bound value, a bound position). A component says which kinds it can be
// observed by (CanObserve); its controls then tell the attached observers of edits,
// changes and commits through the helpers below.
//
// Ownership: the component's observer list shares the observers with whoever attached
// them; each is told Removed when it is taken off or the component goes, after its toggle
// callback was cleared (the callback may refer to the component).
#pragma once

#include "platform/rtl/SysUtils.h"

#include <functional>
#include <memory>
#include <vector>

namespace rtl {

class TComponent;

RTL_EXCEPTION_CLASS(EObserverException, Exception);

// The kinds of observer.
namespace TObserverMapping {
constexpr int EditLinkID = 1;      // a link that edits a field through the control
constexpr int PositionLinkID = 3;  // a link that follows a position (a scroll bar's)
constexpr int ControlValueID = 4;  // a bound value
}

class IObserver;
// Called by an observer when it is switched on (true) or off (false).
using TObserverToggleEvent = std::function<void(IObserver& Observer, bool Value)>;

class IObserver {
public:
    virtual ~IObserver() = default;
    // The component let the observer go.
    virtual void Removed() = 0;
    virtual bool GetActive() const = 0;
    // Calls the toggle callback, when one is set, with the new state.
    virtual void SetActive(bool Value) = 0;
    virtual void SetOnObserverToggle(TObserverToggleEvent Event) = 0;
};

// A link that edits a field through the control: asked before a change (Edit answers
// whether the change may go ahead), told of it (Modified), committing it (Update) or
// dropping it (Reset).
class IEditLinkObserver : public IObserver {
public:
    // True when the field may be edited now; the link is then editing.
    virtual bool Edit() = 0;
    virtual void Modified() = 0;
    virtual void Update() = 0;
    virtual void Reset() = 0;
    virtual bool GetIsReadOnly() const = 0;
    virtual bool GetIsEditing() const = 0;
    // Whether the field takes the typed character.
    virtual bool IsValidChar(char16_t Key) const = 0;
};

class IPositionLinkObserver : public IObserver {
public:
    virtual void PosChanged() = 0;
};

class IControlValueObserver : public IObserver {
public:
    virtual void ValueModified() = 0;
    virtual void ValueUpdate() = 0;
};

// The observers attached to one component, at most one of each kind.
class TObservers {
public:
    explicit TObservers(TComponent& Owner) : FOwner(Owner) { }
    // Each observer still attached is told Removed.
    ~TObservers();
    TObservers(const TObservers&) = delete;
    TObservers& operator=(const TObservers&) = delete;

    // Asks the component (CanObserve), attaches the observer, then tells the component
    // (ObserverAdded). EObserverException when the component cannot be observed by that
    // kind, or already is.
    void AddObserver(int ID, std::shared_ptr<IObserver> Observer);
    // Takes the observer off (told Removed); nothing when it is not the one attached.
    void RemoveObserver(int ID, const IObserver& Observer);
    bool CanObserve(int ID) const;
    bool IsObserving(int ID) const { return GetObserver(ID) != nullptr; }
    // The observer of that kind, or nullptr.
    IObserver* GetObserver(int ID) const;

private:
    struct TEntry {
        int ID;
        std::shared_ptr<IObserver> Observer;
    };
    TComponent& FOwner;
    std::vector<TEntry> FEntries;
};

// The attached observer of each kind, or nullptr (also when the component never had one).
IEditLinkObserver* EditLinkObserver(const TComponent& Component);
IPositionLinkObserver* PositionLinkObserver(const TComponent& Component);
IControlValueObserver* ControlValueObserver(const TComponent& Component);

// The user changed the control's value (a scroll): an edit link that agrees to Edit is
// told Modified and then Update.
void EditLinkChanged(const TComponent& Component);
// The user changed a list's selection: EditLinkChanged, then a bound value is told
// ValueModified and then ValueUpdate.
void ListSelectionChanged(const TComponent& Component);
// The control is left: the bound value is told ValueUpdate.
void ControlValueUpdate(const TComponent& Component);
// The bound value is told ValueModified.
void ControlValueModified(const TComponent& Component);

}
