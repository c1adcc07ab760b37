// The readers measure text through the graphics layer, whose units must have started.
#include "tests/UnitsEnvironment.h"

[[maybe_unused]] static ::testing::Environment* const units = testsupport::AddUnitsEnvironment();
