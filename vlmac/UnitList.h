// An ordered list of units with work at start-up or shut-down: started in order, shut
// down in the reverse order, each once. The library's list (vlmac/Units.h) is one; a
// layer above the library keeps its own for its units.
#pragma once

#include <span>
#include <vector>

namespace vlmac {

// One unit with work at start-up or shut-down (either may be null).
struct TUnitEntry {
    const char* Name;
    void (*Initialize)();
    void (*Finalize)();
};

class TUnitList {
public:
    explicit constexpr TUnitList(std::span<const TUnitEntry> Units) : FUnits(Units) { }

    // Runs every start-up, in order; a second call does nothing.
    void Initialize();
    // Runs every shut-down, in reverse order, when Initialize ran; a second call does
    // nothing. A later Initialize starts the units again.
    void Finalize();
    std::vector<const char*> Names() const;

private:
    std::span<const TUnitEntry> FUnits;
    bool FStarted = false;
};

}
