// A sit-and-go's end at a real table: whatever the server sent before its end is shown before the end's box, so no
// stage update of the last hand comes after the box and brings its seats back over the cleared table, whether the
// last state and the end arrive in one batch or apart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableHandMessages.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"

using namespace ktvpokerlib;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::HandMessage;

// This file's helpers in a namespace of their own: the other table module tests have helpers of the same names.
namespace sitandgoendtest {

namespace {

CTableTestHarness::Parameters SitAndGo()
{
    CTableTestHarness::Parameters params;
    params.m_nSngId = 501;
    params.m_uSngTournamentId = 42;
    params.m_strInstance = "sg000001";
    return params;
}

CKtvObject End(const std::string& strCode)
{
    return ktvpokertest::TableMessage("leave", R"({"errorcode": ")" + strCode + R"(", "phs": ["1", "-", "-"]})",
                                      false);
}

class TableSitAndGoEndTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(TableSitAndGoEndTest, TheLastStateIsShownBeforeTheEndsBoxAndNothingOfItAfter)
{
    struct SCase {
        const char* pszName;
        const char* pszCode;
        bool bOneBatch; // the last hand's messages and the end queued while the table loads, taken in one go
    };
    const SCase aCases[] = {
        {"won, in one batch", "TOURWIN", true},
        {"eliminated, in one batch", "ELIMINATED", true},
        {"won, apart", "TOURWIN", false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTableTestHarness harness;
        if (c.bOneBatch)
            harness.HoldLoading();
        ASSERT_EQ(harness.Open(SitAndGo()), 0);
        auto spTable = harness.Table();
        if (c.bOneBatch) {
            ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.nHeldLoads > 0; }));
        } else {
            ASSERT_TRUE(harness.WaitLoaded());
        }
        harness.Push(HandMessage({.strKind = "init", .nAid = 1, .nTableType = 2}));
        harness.Push(HandMessage({.strKind = "act", .nAid = 2, .nTableType = 2}));
        if (!c.bOneBatch) {
            ASSERT_TRUE(ktvpokertest::Applied(harness));
        }
        harness.Push(End(c.pszCode));
        if (c.bOneBatch) {
            spTable->ReleaseLoading();
            ASSERT_TRUE(harness.WaitLoaded());
        }
        ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.vecApplied.size() >= 3; }));
        ASSERT_TRUE(ktvpokertest::Settled(harness));
        ASSERT_TRUE(ktvpokertest::Settled(harness));
        const auto events = spTable->Events();
        const int nUpdates = spTable->Record().nStageUpdates;
        EXPECT_GT(nUpdates, 0) << "the hand was shown";
        int nEndBoxes = 0;
        for (size_t i = 0; i < events.vecTableBoxes.size(); ++i) {
            if (std::string(events.vecTableBoxes[i].m_strText.c_str()).find(c.pszCode) == std::string::npos)
                continue;
            ++nEndBoxes;
            EXPECT_EQ(events.vecStageUpdatesAtBoxes[i], nUpdates) << "no stage update after the end's box";
        }
        EXPECT_EQ(nEndBoxes, 1) << "the end's box";
    }
}

} // namespace

} // namespace sitandgoendtest
