// The loyalty page's refreshes write the texts of the data, language and balance as they are now: a refresh with the
// same answer keeps them, and a new answer, a language change (shown or while hidden), new bonus points and a
// logout each show through on the next refresh.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/lobby/playerProfile/loyalty/CLobbyPlayerProfileLoyaltyFrView.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/loyalty/support/CLoyaltySuite.h"
#include "pokerlib/tests/ui/loyalty/support/CLoyaltyTestDatabase.h"

namespace loyaltyfrviewrefreshtest {

namespace {

using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;
using View = CLobbyPlayerProfileLoyaltyFrView;

// The entry ends with a comma so that entries can be joined as they are. The placeholder "-"
// differs from the texts the tests expect, so a text that is never written fails its comparison.
std::string RefreshPageText(const char* pszId)
{
    return std::string(R"({"type": "text", "id": ")") + pszId + R"(", "width": 300, "height": 20, "text": "-"},)";
}

std::string RefreshPageDefinitions()
{
    std::string strTexts;
    for (const char* pszId : {"rfTextTotalPoints", "rfTextNextReset", "rfTextLevelPointsExplanation",
                              "rfTextBonusPoints", "rfTextCurrentLevelWithName", "rfTextCurrentLevelPrizes",
                              "rfTextNextLevelPrizes"})
        strTexts += RefreshPageText(pszId);
    // JSON allows no comma after the last array element, so the one left by the last entry is
    // dropped. The id list above is never empty, which pop_back needs.
    strTexts.pop_back();
    const std::string strPage = R"({"type": "framelayout", "id": "rf", "width": 800, "height": 600, "children": [
        {"type": "framelayout", "id": "rfMainViewContainer", "width": 800, "height": 600, "children": [)" +
                                strTexts + "]}]}";
    // Landscape and portrait get the same layout, so the tests do not depend on which of the two
    // the view builds.
    return R"({"rfConfiguration": {"useLoyalty2026": true}, "rfPageLandscape": )" + strPage +
           R"(, "rfPagePortrait": )" + strPage + "}";
}

// Three levels; the player on the level given with the points given.
std::string RefreshData(int nLevel, int nPoints)
{
    // The prize at a level's step 100 belongs to reaching the next level: "Cash" sits in the
    // second entry and is expected as a next-level prize on level 2 and as a current-level prize
    // on level 3.
    return R"({"rewards": {"loyaltyLevels": [{"levelUpPoints": 100, "pointMultiplier": 1, "stepPrizes": [[100, [["Ticket"]]]]},
        {"levelUpPoints": 300, "pointMultiplier": 2, "stepPrizes": [[50, [["Spins"]]], [100, [["Cash"]]]]},
        {"levelUpPoints": 600, "pointMultiplier": 3}]}, "loyaltyLevel": )" +
           std::to_string(nLevel) + R"(, "points": )" + std::to_string(nPoints) + R"(, "resets": 1709251199})";
}

// Each test starts with the page shown for level 2 and 150 points. A failed ASSERT in SetUp keeps
// the test body from running, so the tests can use the view without checking it again.
class LoyaltyFrViewRefresh : public ktvpokertest::CLoyaltySuite {
protected:
    void SetUp() override
    {
        CLoyaltySuite::SetUp();
        // The labels are in place before the view is bound and shown, so its first texts already
        // use them.
        Words("XP", "Level {0}: {1}");
        m_definitions = CViewHarnessModule::Definitions(RefreshPageDefinitions());
        ASSERT_TRUE(m_harness.IsUp());
        ASSERT_TRUE(m_harness.Build(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})"));
        m_spView = std::make_shared<View>();
        m_spView->SetCreationParams(
            Json(R"({"pageContainerDefPrefix": "rfPage", "configurationDefId": "rfConfiguration"})"));
        ASSERT_TRUE(m_harness.Bind(m_spView, "host", &m_definitions));
        m_env.Loyalty().Update(Json(RefreshData(2, 150).c_str()));
        ASSERT_TRUE(m_harness.Pump());
        ASSERT_TRUE(m_spView->Show(true));
        ASSERT_TRUE(m_harness.Pump());
    }
    void TearDown() override
    {
        // Gives up the fixture's view before the base class tears down; the harness and the
        // environment are members and still exist here.
        m_spView.reset();
        CLoyaltySuite::TearDown();
    }
    // Replaces the labels and leaves the page untouched. In the level pattern {0} is the number
    // and {1} the name. Level 1 has no name label here, which the logout test relies on.
    void Words(const char* pszPoints, const char* pszLevel)
    {
        m_localizer.Labels({{"newLoyalty.text.experiencePointsAbbrev", pszPoints},
                            {"loyalty2026.text.currentLevelWithName", pszLevel},
                            {"loyalty2026.text.nameLevel2", "Silver"},
                            {"loyalty2026.text.nameLevel3", "Gold"},
                            {"newLoyaltyFullView.label.multiplierPrizeDescription", "x{0}"}});
    }
    // Gives "<missing>" both for an unknown id and for an object that is no text field, so a
    // broken layout shows up as a failed comparison instead of a crash.
    std::string TextOf(const char* pszId) const
    {
        auto spObject = m_harness.Find(pszId);
        auto* pText = spObject ? static_cast<libzarn::ITextField*>(
                                     spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                               : nullptr;
        return pText ? pText->GetText().c_str() : "<missing>";
    }
    // Runs the page update directly, with the stage locked around it and no message or new data,
    // so a test can tell what a plain refresh picks up.
    void Refresh()
    {
        m_harness.Stage()->Lock();
        m_spView->UpdatePageUI();
        m_harness.Stage()->Unlock();
    }

    ktvpokertest::CLoyaltyEnvironment m_env;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    CViewHarnessModule m_harness;
    // Bind receives the address of this object, so it is a member that lasts through the test, not
    // a local of SetUp.
    CKtvObject m_definitions;
    std::shared_ptr<View> m_spView;
};

TEST_F(LoyaltyFrViewRefresh, ANewAnswerShowsThroughARefreshOfTheSameAnswerKeepsTheTexts)
{
    ASSERT_EQ(TextOf("rfTextTotalPoints"), "150 XP");
    ASSERT_EQ(TextOf("rfTextCurrentLevelWithName"), "Level 2: Silver");
    Refresh();
    EXPECT_EQ(TextOf("rfTextTotalPoints"), "150 XP");
    // "x3" is the third level's multiplier put into "x{0}", and "Cash" is the second level's step
    // 100 prize. "Spins", at step 50, is not listed.
    EXPECT_EQ(TextOf("rfTextNextLevelPrizes"), "• x3\n• Cash");

    m_env.Loyalty().Update(Json(RefreshData(3, 420).c_str()));
    // No Refresh follows: the update has to reach the page through the pump alone.
    ASSERT_TRUE(m_harness.Pump());
    EXPECT_EQ(TextOf("rfTextTotalPoints"), "420 XP");
    EXPECT_EQ(TextOf("rfTextCurrentLevelWithName"), "Level 3: Gold");
    EXPECT_EQ(TextOf("rfTextCurrentLevelPrizes"), "• Cash") << "the prize of reaching level 3";
}

TEST_F(LoyaltyFrViewRefresh, ALanguageChangeShowsThroughWhetherThePageIsShownOrHidden)
{
    Words("PTS", "Stufe {0}: {1}");
    Refresh();
    EXPECT_EQ(TextOf("rfTextTotalPoints"), "150 XP") << "the words change with the language's announcement";
    m_spView->OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant());
    // Nothing is pumped or refreshed after the message, so its handler must have rewritten the
    // texts itself.
    EXPECT_EQ(TextOf("rfTextTotalPoints"), "150 PTS");
    EXPECT_EQ(TextOf("rfTextCurrentLevelWithName"), "Stufe 2: Silver");

    // A hidden page does not follow the announcement: its next showing does.
    ASSERT_TRUE(m_spView->Show(false));
    // These words differ from both earlier sets, so a text left from before hiding cannot pass.
    Words("P", "L{0} {1}");
    m_spView->OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant());
    ASSERT_TRUE(m_spView->Show(true));
    ASSERT_TRUE(m_harness.Pump());
    EXPECT_EQ(TextOf("rfTextTotalPoints"), "150 P");
    EXPECT_EQ(TextOf("rfTextCurrentLevelWithName"), "L2 Silver");
}

TEST_F(LoyaltyFrViewRefresh, NewBonusPointsShowOnTheirAnnouncementAndALogoutLeavesNoOldTexts)
{
    m_env.m_db.m_balance.UpdateBonusPoints(Json(R"({"balance": 42})"));
    m_spView->OnMessage(nullptr, View::ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED, CKtvVariant());
    EXPECT_EQ(TextOf("rfTextBonusPoints"), "42");
    m_env.m_db.m_balance.UpdateBonusPoints(Json(R"({"balance": 43})"));
    // This time no message announces the balance: the refresh has to read 43 itself.
    Refresh();
    EXPECT_EQ(TextOf("rfTextBonusPoints"), "43");

    m_spView->OnMessage(nullptr, View::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
    m_env.Loyalty().Update(Json(RefreshData(1, 7).c_str()));
    ASSERT_TRUE(m_harness.Pump());
    EXPECT_EQ(TextOf("rfTextTotalPoints"), "7 XP");
    // The name is empty because level 1 has no label; a leftover "Silver" would show here.
    EXPECT_EQ(TextOf("rfTextCurrentLevelWithName"), "Level 1: ");
}

} // namespace

} // namespace loyaltyfrviewrefreshtest
