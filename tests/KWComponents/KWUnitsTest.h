// The fixture of the components-layer tests: the standard-control fixture, with this
// layer's units started after the library's and shut down before them.
#pragma once

#include "KWComponents/KWUnits.h"
#include "tests/vlmac/ControlsUnitTest.h"

namespace testsupport {

class KWUnitsTest : public ControlsUnitTest {
protected:
    void SetUp() override
    {
        ControlsUnitTest::SetUp();
        kwcomponents::InitializeUnits();
    }
    void TearDown() override
    {
        kwcomponents::FinalizeUnits();
        ControlsUnitTest::TearDown();
    }
};

}
