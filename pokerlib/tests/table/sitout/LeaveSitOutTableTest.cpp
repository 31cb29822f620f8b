// The leave and sit-out panel inside a real table module, fed as the game service feeds the table: the table
// creates the panel from its modal stage, the "sitout" answer sets the target and the pushed "notify"/"sitouttime"
// shows the countdown popup at two minutes, which the popup's one-second tick keeps counting down.

#include <gtest/gtest.h>

#include <string>

#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableEventMessages.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"
#include "pokerlib/tests/table/sitout/support/SitOutTableAndLayout.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

using ktvpokertest::CTableTestHarness;
using ktvpokertest::EventMessage;

namespace {

constexpr const char* kTableJid = "t1001@game.localhost/1";

// The harness's table with the panel's layout on the modal stage and its options among the definitions.
std::string TableWithPanel()
{
    std::string strTable = CTableTestHarness::DEFAULT_TABLE;
    std::string strDefinitions = ktvpokertest::SitOutDefinitions();
    strTable.erase(strTable.rfind('}'));
    strDefinitions.erase(0, strDefinitions.find('{') + 1);
    return strTable + R"(, "stageModalLandscape": [)" + ktvpokertest::SitOutLayout() + "], " + strDefinitions;
}

class LeaveSitOutTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_localizer.Labels({{"table.sitout.removedTimer", "Removed in {0}"}});
    }
    void TearDown() override { CKtvPokerLibApplicationFactory::Reset(); }
    // The text of an object of the table's modal stage.
    static std::string Text(libzarn::IStage* pStage, const char* pszId)
    {
        ktvpokerlib::CKtvStageLock lock(pStage);
        auto spObject = pStage->GetDisplayObjectPtr(pszId);
        auto* pText = spObject ? static_cast<libzarn::ITextField*>(
                                     spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                               : nullptr;
        return pText ? std::string(pText->GetText().c_str()) : "<none>";
    }
    static bool Visible(libzarn::IStage* pStage, const char* pszId)
    {
        ktvpokerlib::CKtvStageLock lock(pStage);
        auto spObject = pStage->GetDisplayObjectPtr(pszId);
        return spObject && spObject->GetVisible();
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
};

TEST_F(LeaveSitOutTableTest, ThePushedSitOutTimeShowsTwoMinutesAndTicks)
{
    CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER, TableWithPanel());
    CTableTestHarness::Parameters params;
    params.m_uTableId = 1001;
    params.m_nCashGameId = 101;
    params.m_strInstance = "cg001001";
    ASSERT_EQ(harness.Open(params), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    libzarn::IStage* pModal = spTable->GetModalStage();
    ASSERT_NE(pModal, nullptr);
    harness.Push(EventMessage("sitout", "ok", R"({"instance":"cg001001","sitoutmode":1})", kTableJid));
    harness.Push(EventMessage("notify", "sitouttime", R"({"seconds":120})", kTableJid));
    ASSERT_TRUE(ktvpokertest::Applied(harness));
    ASSERT_TRUE(Visible(pModal, "globalSitOut")) << "the countdown popup of the table's own panel";
    const std::string strShown = Text(pModal, "globalSitOutRemainingText");
    EXPECT_TRUE(strShown == "Removed in 2:00" || strShown == "Removed in 1:59") << strShown;
    // The popup's tick, as its timer sends it, counts on from the same end time.
    {
        ktvpokerlib::CKtvStageLock lock(pModal);
        auto spPopup = pModal->GetDisplayObjectPtr("globalSitOut");
        ASSERT_NE(spPopup, nullptr);
        EXPECT_EQ(spPopup->GetTimerSetValue(), 1000) << "ticks every second";
    }
    // A later "sitin" answer ends the countdown.
    harness.Push(EventMessage("sitin", "ok", R"({"instance":"cg001001","sitoutmode":0})", kTableJid));
    ASSERT_TRUE(ktvpokertest::Applied(harness));
    EXPECT_FALSE(Visible(pModal, "globalSitOut"));
}

} // namespace
