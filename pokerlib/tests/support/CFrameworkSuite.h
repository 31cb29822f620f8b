#pragma once
// A test fixture with the framework up once per suite, for tests that check what tables broadcast.

#include <gtest/gtest.h>

#include "pokerlib/tests/platform/support/CHeadlessFramework.h"

namespace ktvpokertest {

class CFrameworkSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ms_pFramework = new CHeadlessFramework(); }
    static void TearDownTestSuite()
    {
        delete ms_pFramework;
        ms_pFramework = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(ms_pFramework && ms_pFramework->IsUp()); }

    static inline CHeadlessFramework* ms_pFramework = nullptr;
};

} // namespace ktvpokertest
