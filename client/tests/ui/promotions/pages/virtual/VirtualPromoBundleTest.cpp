// The virtual series pages built from the bundle's lobby definitions with its English texts: every object they look
// up is found with the kind they use, and the recorded tournaments fill the series page's texts.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/tests/ui/promotions/pages/virtual/support/CVirtualPromoPagesFixture.h"
#include "client/ui/promotions/pages/virtual/CHighrollerNightsVirtualPromoViewPage.h"
#include "client/ui/promotions/pages/virtual/CPhasedMTTVirtualPromoViewPage.h"
#include "client/ui/promotions/pages/virtual/CSeriesMTTVirtualPromoViewPage.h"
#include "framework/assets/CLangLocalizer.h"

namespace ktvpokertest {
namespace {

// Loads the English texts and the binary lobby definitions lying beside the client executable,
// then builds three virtual pages from them on the suite's stage. Each test takes a page through
// Create, Show and GetCurrentSet, in that order, and checks the controls which the current set
// holds. The definitions are handed over by pointer from m_lobby, a fixture member that outlives
// the pages local to a test.
class VirtualPromoBundleTest : public CVirtualPromoPagesSuite {
protected:
    void SetUp() override
    {
        // The base suite goes first: it provides m_upLocalizer, which is dereferenced below, as
        // well as the Berlin time zone and the "pages" container.
        CVirtualPromoPagesSuite::SetUp();
        const std::filesystem::path bundle = std::filesystem::path(KTV_CLIENT_EXECUTABLE).parent_path();
        ASSERT_TRUE(m_upLocalizer->Get()->Load((bundle / "assets/language/en_US.txt").c_str(), "en_US", true));
        m_lobby.Deserialize((bundle / "assets/lobby/lobby-Desktop.rdf.bin").c_str());
        // Deserialize reports nothing here, so the non-empty parameters are the proof that the
        // file was read; a fatal failure in SetUp keeps the test body from running.
        ASSERT_FALSE(m_lobby.GetParameters().empty());
    }
    CKtvObject m_lobby;
};

TEST_F(VirtualPromoBundleTest, SeriesPageFindsEveryObjectAndListsTheTournaments)
{
    // Berlin is one hour ahead of UTC in winter, so 19 * 3600 seconds after midnight shows as
    // 20:00 and 21 * 3600 as 22:00. T2 is added after T1 but must come first, because at equal
    // times the higher buy-in, 5000 against 1000, leads.
    AddTournament(1, MONDAY + 19 * 3600, R"("buyIn":1000)");
    AddTournament(2, MONDAY + 19 * 3600, R"("buyIn":5000)");
    AddTournament(3, MONDAY + 21 * 3600, R"("buyIn":1000,"tournamentStatus":"NOT_STARTED")");
    m_item.tags = Json(R"(["series"])");
    CSeriesMTTVirtualPromoViewPage page;
    ASSERT_TRUE(page.Create(&m_item, Find("pages"), &m_lobby));
    ASSERT_TRUE(page.Show(true));
    const auto* pSet = page.GetCurrentSet();
    ASSERT_TRUE(pSet);
    EXPECT_TRUE(pSet->spReadMoreLayout && pSet->spButtonOpenLeaderboards && pSet->spButtonOpenTournaments);
    EXPECT_TRUE(pSet->pTextPeriod && pSet->pTextBuyInInfo && pSet->pTextQualifierInfo && pSet->pTextLeaderboardsInfo &&
                pSet->pTextDynamicActivationInfo);
    // The size is that of the layout's text cells, six for three tournaments, and is asserted
    // because the next lines index into the vector.
    ASSERT_EQ(pSet->vecTourItemTexts.size(), 6u);
    EXPECT_EQ(std::string(pSet->vecTourItemTexts[0]->GetText().c_str()), "9 Mar, 20:00 - T2");
    EXPECT_EQ(std::string(pSet->vecTourItemTexts[1]->GetText().c_str()), "9 Mar, 20:00 - T1");
    EXPECT_EQ(std::string(pSet->vecTourItemTexts[2]->GetText().c_str()), "9 Mar, 22:00 - T3");
    EXPECT_TRUE(Visible("seriesMTTPromoView"));
}

TEST_F(VirtualPromoBundleTest, PhasedAndHighrollerPagesFindEveryObject)
{
    CPhasedMTTVirtualPromoViewPage phased;
    ASSERT_TRUE(phased.Create(&m_item, Find("pages"), &m_lobby));
    ASSERT_TRUE(phased.Show(true));
    const auto* pSet = phased.GetCurrentSet();
    ASSERT_TRUE(pSet);
    EXPECT_TRUE(pSet->spButtonOpenTournaments && pSet->pButtonOpenTournamentsLabel && pSet->pTextPromoInfo &&
                pSet->pTextPhase1Period && pSet->pTextPhase1TotalTours && pSet->pTextPhase2Start && pSet->pTextPhase2Qualifiers);
    EXPECT_EQ(pSet->vecTourItemTexts.size(), 5u);
    EXPECT_EQ(pSet->vecPrizePoolDigits.size(), 6u);
    // The second page is created in the same container while the first still exists.
    CHighrollerNightsVirtualPromoViewPage highroller;
    ASSERT_TRUE(highroller.Create(&m_item, Find("pages"), &m_lobby));
    ASSERT_TRUE(highroller.Show(true));
    ASSERT_TRUE(highroller.GetCurrentSet());
    EXPECT_TRUE(highroller.GetCurrentSet()->pTextPromoInfo && highroller.GetCurrentSet()->spReadMoreLayout);
}

} // namespace
} // namespace ktvpokertest
