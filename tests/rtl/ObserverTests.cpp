// Data-binding observers on components: which kinds a component takes, the component
// told of each added observer, observers let go on removal and with the component.
#include "platform/rtl/Component.h"
#include "platform/rtl/Observers.h"
#include "tests/rtl/RecordingObservers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace rtl;
using testsupport::TObserverLog;
using testsupport::TTestEditLink;
using testsupport::TTestPositionLink;
using testsupport::TTestValueObserver;

namespace {

// Takes edit links and bound values; a toggle of an edit link lands in the log.
class TBoundComponent : public TComponent {
public:
    using TComponent::TComponent;
    TObserverLog* Log = nullptr;
    bool CanObserve(int ID) const override
    {
        return ID == TObserverMapping::EditLinkID || ID == TObserverMapping::ControlValueID;
    }
    void ObserverAdded(int ID, IObserver& Observer) override
    {
        Log->push_back("added " + std::to_string(ID));
        if (ID == TObserverMapping::EditLinkID)
            Observer.SetOnObserverToggle([log = Log](IObserver&, bool on) { log->push_back(on ? "on" : "off"); });
    }
};

}

TEST(Observers, AComponentTakesTheKindsItCanObserveOneEach)
{
    TObserverLog log;
    auto* component = New<TBoundComponent>(nullptr);
    component->Log = &log;
    EXPECT_EQ(component->AttachedObservers(), nullptr);
    EXPECT_EQ(EditLinkObserver(*component), nullptr);

    auto link = std::make_shared<TTestEditLink>(log);
    auto value = std::make_shared<TTestValueObserver>(log);
    auto position = std::make_shared<TTestPositionLink>(log);
    struct Refused {
        const char* name;
        int id;
        std::shared_ptr<IObserver> observer;
    };
    component->Observers().AddObserver(TObserverMapping::EditLinkID, link);
    component->Observers().AddObserver(TObserverMapping::ControlValueID, value);
    const Refused refused[] = {
        { "a kind the component cannot observe", TObserverMapping::PositionLinkID, position },
        { "a second edit link", TObserverMapping::EditLinkID, std::make_shared<TTestEditLink>(log) },
        { "no observer", TObserverMapping::ControlValueID, nullptr },
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_THROW(component->Observers().AddObserver(r.id, r.observer), EObserverException);
    }
    EXPECT_EQ(log, (TObserverLog { "added 1", "added 4" }));
    EXPECT_EQ(EditLinkObserver(*component), link.get());
    EXPECT_EQ(ControlValueObserver(*component), value.get());
    EXPECT_EQ(PositionLinkObserver(*component), nullptr);

    // The component's toggle callback reaches it while the link is attached.
    log.clear();
    link->SetActive(true);
    EXPECT_EQ(log, (TObserverLog { "on" }));

    // Removed: told, its callback taken back, no longer found.
    log.clear();
    component->Observers().RemoveObserver(TObserverMapping::EditLinkID, *link);
    link->SetActive(false);
    EXPECT_EQ(log, (TObserverLog { "link.Removed" }));
    EXPECT_FALSE(link->HasToggle());
    EXPECT_EQ(EditLinkObserver(*component), nullptr);

    // The notices reach what is attached.
    log.clear();
    ListSelectionChanged(*component);
    ControlValueUpdate(*component);
    EXPECT_EQ(log, (TObserverLog { "value.ValueModified", "value.ValueUpdate", "value.ValueUpdate" }));

    // Freed with the component; the shared observer outlives it.
    log.clear();
    Free(component);
    EXPECT_EQ(log, (TObserverLog { "value.Removed" }));
}

TEST(Observers, AnEditLinkThatRefusesToEditIsNeitherModifiedNorUpdated)
{
    TObserverLog log;
    auto* component = New<TBoundComponent>(nullptr);
    component->Log = &log;
    auto link = std::make_shared<TTestEditLink>(log);
    component->Observers().AddObserver(TObserverMapping::EditLinkID, link);
    struct Case {
        const char* name;
        bool allow;
        TObserverLog expected;
    };
    const Case cases[] = {
        { "agrees", true, { "link.Edit", "link.Modified", "link.Update" } },
        { "refuses", false, { "link.Edit" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        link->AllowEdit = c.allow;
        EditLinkChanged(*component);
        EXPECT_EQ(log, c.expected);
    }
    Free(component);
}
