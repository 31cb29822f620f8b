// The application's advanced break popup: the page it makes for each kind (the statistics page with the
// tournament id, nothing for an unknown kind or a page that cannot be made) and the launch promotion's jackpot game
// preselected on the first showing of the multiplier play page only.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "client/tables/mttBreakAdvancedPopup/CMttBreakAdvancedPopup.h"
#include "client/tables/mttBreakAdvancedPopup/CMttBreakAdvancedPopupStatsViewPage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/table/tournament/support/TournamentPopupDefinitions.h"
#include "shared/json/KtvJsonFunctions.h"

namespace mttbreakadvancedpopupapptest {

using namespace ktvpokerlib;

// A launch promotion with an active jackpot game of template 17.
class CJackpotItem : public ktvpokertest::CFakeLaunchItem {
public:
    // An empty pointer stands for a promotion that has no active game.
    DataPtr GetActiveJPGameData() override
    {
        if (!bGame)
            return {};
        auto spData = std::make_shared<SZentrixLaunchPromoJackpotHitData>();
        spData->m_iTemplateId = 17;
        return spData;
    }
    bool bGame = true;
};

// Makes the two page hooks public so that tests can call them directly, without running the popup
// through a real showing.
class CExposedPopup : public CMttBreakAdvancedPopup {
public:
    using CMttBreakAdvancedPopup::CreateNewSubPageInstance;
    using CMttBreakAdvancedPopup::SetupPageShowParamsBeforePageShow;
};

class MttBreakAdvancedPopupAppTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_promotions.pLaunch = &m_launch;
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // The flag is read at each query, not when the lambda is installed, so a test can
            // withdraw the service after SetUp. The cast matters because the caller gets the
            // address back through a void pointer and must find exactly this interface there.
            if (m_bWithPromotions && std::strcmp(pszIID, IPromotionsHelperService::IID) == 0) {
                *ppService = static_cast<IPromotionsHelperService*>(&m_promotions);
                return true;
            }
            return false;
        });
    }
    // The installed query captures this fixture, so it must be dropped before the fixture is
    // destroyed.
    void TearDown() override { CKtvPokerLibApplicationFactory::Reset(); }
    static CKtvPokerMttBreakAdvancedPopup::__SSubPageData__ Record(int32_t nKind)
    {
        CKtvPokerMttBreakAdvancedPopup::__SSubPageData__ record;
        record.nKind = nKind;
        return record;
    }
    // Runs the step before a page is shown and returns the resulting parameters as JSON text. The
    // "kept" entry put in beforehand shows that the step adds to the caller's parameters and does
    // not replace them. Expected strings are compared exactly, so key order counts: externalParams
    // comes before kept.
    static std::string Shown(CExposedPopup& popup, int32_t nKind)
    {
        CKtvVariant params;
        params.AddToMap("kept", 1);
        popup.SetupPageShowParamsBeforePageShow(Record(nKind), params);
        return KtvJsonStringify(params, false).c_str();
    }

    ktvpokertest::CFakePromotionsHelper m_promotions;
    CJackpotItem m_launch;
    bool m_bWithPromotions = true;
};

TEST_F(MttBreakAdvancedPopupAppTest, TheJackpotGameIsPreselectedOnTheFirstShowingOfThePlayPageOnly)
{
    struct SCase {
        const char* pszName;
        bool bPromotions, bActive, bGame;
        // Kind 1 is the statistics page and kind 2 the play page.
        int32_t nFirstKind;
        const char* pszFirst;
        const char* pszSecond; // the play page shown next
    } const cases[] = {
        {"first play page: preselected, then not", true, true, true, 2,
         R"({"externalParams":{"gameId":17},"kept":1})", R"({"kept":1})"},
        {"the statistics page first keeps the preselection for the play page", true, true, true, 1, R"({"kept":1})",
         R"({"externalParams":{"gameId":17},"kept":1})"},
        {"inactive promotion: nothing, and the first showing is over", true, false, true, 2, R"({"kept":1})",
         R"({"kept":1})"},
        {"no jackpot game", true, true, false, 2, R"({"kept":1})", R"({"kept":1})"},
        {"no promotions service", false, true, true, 2, R"({"kept":1})", R"({"kept":1})"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_bWithPromotions = c.bPromotions;
        m_launch.m_bActive = c.bActive;
        m_launch.bGame = c.bGame;
        // A new popup for each case, because whether the play page has had its first showing is
        // remembered by the popup.
        CExposedPopup popup;
        EXPECT_EQ(Shown(popup, c.nFirstKind), c.pszFirst);
        // Game and promotion are switched on before the second showing. In the inactive and
        // no-game cases a preselection would now be possible, so its absence shows that the first
        // showing used up the chance even though it had nothing to preselect.
        m_launch.bGame = true;
        m_launch.m_bActive = true;
        EXPECT_EQ(Shown(popup, 2), c.pszSecond);
    }
}

TEST_F(MttBreakAdvancedPopupAppTest, EachKindMakesItsPageAndAPageThatCannotBeMadeIsNone)
{
    ktvpokertest::CViewHarnessModule harness;
    ASSERT_TRUE(harness.IsUp());
    ASSERT_NE(harness.Build(ktvpokertest::BreakAdvancedDefinition("ba", 1)), nullptr);
    CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(
        R"({"defMttBreakAdvancedPopupStatsViewConfiguration": {}})");
    auto spPopup = std::make_shared<CExposedPopup>();
    ASSERT_TRUE(harness.Bind(spPopup, "ba", &definitions));
    spPopup->SetTournamentId(77);
    // The call returns a raw pointer that the caller owns, so it goes straight into a unique_ptr.
    // For an unknown kind it is null and there is nothing to release.
    std::unique_ptr<IKtvPokerMttBreakAdvancedPopupPage> upStats(spPopup->CreateNewSubPageInstance(Record(1)));
    ASSERT_NE(upStats, nullptr);
    EXPECT_NE(dynamic_cast<CMttBreakAdvancedPopupStatsViewPage*>(upStats.get()), nullptr);
    EXPECT_EQ(spPopup->CreateNewSubPageInstance(Record(3)), nullptr) << "no page of an unknown kind";
    // Without its configuration the statistics page cannot be made.
    auto spBare = std::make_shared<CExposedPopup>();
    // A second tree under its own id, "bb", so that the bare popup does not share the first one's
    // objects.
    ASSERT_NE(harness.Build(ktvpokertest::BreakAdvancedDefinition("bb", 1)), nullptr);
    // The missing statistics configuration is what makes kind 1 fail here, while the same kind
    // succeeded above.
    CKtvObject empty = ktvpokertest::CViewHarnessModule::Definitions("{}");
    ASSERT_TRUE(harness.Bind(spBare, "bb", &empty));
    EXPECT_EQ(spBare->CreateNewSubPageInstance(Record(1)), nullptr);
    // Released by hand, the page before the popup that made it and both popups before the
    // definitions and the harness. Left to the end of the scope, "empty", declared after spBare,
    // would be destroyed before the popup that was bound with its address.
    upStats.reset();
    spBare.reset();
    spPopup.reset();
}

} // namespace mttbreakadvancedpopupapptest
