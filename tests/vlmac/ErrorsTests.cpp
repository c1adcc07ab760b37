/*
 * Checks two error helpers: failWith stores its code as the last error and returns FALSE, and
 * NotImplemented throws EVLMACNotImplemented whose message is the given name.
 */
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

using namespace vlmac;

TEST(LastError, FailWithSetsTheCodeAndReturnsFalse)
{
    // A code unlike the expected one, so the last check shows that failWith overwrote it.
    SetLastError(0xDEADBEEF);
    EXPECT_EQ(failWith(ERROR_INVALID_HANDLE), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(NotImplemented, RaisesWithTheMessage)
{
    try {
        NotImplemented(u"CreateIcon");
        FAIL();
    } catch (const EVLMACNotImplemented& e) {
        EXPECT_EQ(e.Message(), u"CreateIcon");
        EXPECT_EQ(e.ClassName(), u"EVLMACNotImplemented");
    }
}
