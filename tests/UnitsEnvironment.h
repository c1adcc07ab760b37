// The library's units, started for a whole test program as the program's main starts
// them, and shut down at its end. A test folder registers it once:
//     [[maybe_unused]] auto* const units = testsupport::AddUnitsEnvironment();
#pragma once

#include "vlmac/Units.h"

#include <gtest/gtest.h>

namespace testsupport {

class TUnitsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { vlmac::InitializeUnits(); }
    void TearDown() override { vlmac::FinalizeUnits(); }
};

inline ::testing::Environment* AddUnitsEnvironment()
{
    return ::testing::AddGlobalTestEnvironment(new TUnitsEnvironment);
}

}
