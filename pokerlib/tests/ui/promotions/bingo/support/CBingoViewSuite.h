#pragma once
// The bingo views' test suite: the framework up and the bingo world started for each test.

#include <gtest/gtest.h>

#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/promotions/bingo/support/CBingoViewWorld.h"

namespace ktvpokertest {

class CBingoViewSuite : public CFrameworkSuite, public CBingoViewWorld {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        ASSERT_TRUE(Start());
    }
    void TearDown() override { Stop(); }
};

} // namespace ktvpokertest
