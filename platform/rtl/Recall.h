// The recall object: keeps a copy of an object's state and puts it back.
#pragma once

#include "platform/rtl/Classes.h"

#include <memory>

namespace rtl {

// The storage object (owned) is assigned from the referenced object when the recall is
// made, and the referenced object from the storage when the recall goes, unless Forget
// was called.
class TRecall {
public:
    TRecall(TPersistent* storage, TPersistent* reference);
    virtual ~TRecall();
    TRecall(const TRecall&) = delete;
    TRecall& operator=(const TRecall&) = delete;
    // Takes the referenced object's present state instead.
    void Store();
    // Puts nothing back.
    void Forget() { FReference = nullptr; }
    TPersistent* Reference() const { return FReference; }

private:
    std::unique_ptr<TPersistent> FStorage;
    TPersistent* FReference;
};

}
