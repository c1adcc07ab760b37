// The vlmac tests' own resource bundle (tests/vlmac/resources), registered once per
// test program whichever test needs it first.
#pragma once

extern "C" void lyrimax_vlmac_test_resources_register_resource(void);

namespace testsupport {

inline void RegisterTestResources()
{
    static const bool registered = (lyrimax_vlmac_test_resources_register_resource(), true);
    (void)registered;
}

}
