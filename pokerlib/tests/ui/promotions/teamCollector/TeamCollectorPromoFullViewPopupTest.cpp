// The team collector's full view on the window's tree in a view harness, over the real missions table fed
// "getmissions" payloads: groups per phase, teams per step, colours, the description, showing and closing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/support/CPromotionPageReader.h"
#include "pokerlib/tests/ui/promotions/teamCollector/support/TeamCollectorDefinitions.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/daysOfChristmas/CalendarViewTools.h"
#include "pokerlib/ui/promotions/teamCollector/CTeamCollectorPromoFullViewPopup.h"

using ktvpokerlib::CTeamCollectorPromoFullViewPopup;
using ktvpokertest::CViewHarnessModule;

namespace {

using namespace ktvpokertest::teamcollector;

// Fixture for the popup on its own, without the page. SetUp loads labels, definitions and three
// phases; each test then picks its window layout through MakePopup, changes the data with Missions
// and passes messages in with Deliver. Results are read back from the window's tree by object id,
// so the checks cover what is drawn and not the popup's inner state.
class TeamCollectorPromoFullViewPopupTest : public ktvpokertest::CMissionsPromotionsSuite {
protected:
    void SetUp() override
    {
        CMissionsPromotionsSuite::SetUp();
        m_upLocalizer = std::make_unique<ktvpokertest::CScopedDefaultLocalizer>();
        // Team abbreviations are keyed by step id and group titles by phase id, where 501 to 503
        // belong to phases 1 to 3.
        m_upLocalizer->Labels({{"mission.step.abbrev.12", "LIO"},
                               {"mission.step.abbrev.13", "BEA"},
                               {"mission.step.abbrev.14", "OWL"},
                               {"srv.mission.phase.name.501", "Group A"},
                               {"srv.mission.phase.name.502", "Group B"},
                               {"srv.mission.phase.name.503", "Group C"},
                               {"tcPopup.default", "Collect them all"}});
        m_spDatabase->missionsToken.SetTokenJson(R"({"jurisdiction": "es"})");
        m_definitions = CViewHarnessModule::Definitions(PageDefinitions(1));
        // The collected flag comes both as a boolean and as a number, so the tests cover both
        // forms. The phases have two, two and one steps, and the second argument of Phase is the
        // phase's own done flag.
        Missions(Phase(1, 1, R"([[12, true], [13, false]])") + "," + Phase(2, 0, R"([[14, false], [12, 1]])") + "," +
                 Phase(3, 0, R"([[13, true]])"));
    }
    // Takes things down in the reverse order of their making, so the popup is gone before the
    // harness whose tree it uses.
    void TearDown() override
    {
        m_upPopup.reset();
        m_upHarness.reset();
        m_upLocalizer.reset();
        CMissionsPromotionsSuite::TearDown();
    }
    // Replaces the content of the missions table only. A popup already on show redraws when the
    // test also delivers ZRM_KTVPOKERLIB_MISSIONS_UPDATED.
    void Missions(const std::string& strPhases)
    {
        m_spDatabase->missions.Update(ktvpokertest::PromotionsJson(Mission(42, strPhases)));
    }
    // Assigning the new harness destroys the former one, so a popup made on the old tree has to be
    // reset before this is called again.
    void Build(const std::string& strGroups)
    {
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(WindowTree(strGroups)));
    }
    // Creates the popup, names its mission and then shows it, so that Show has a record to draw.
    // With bShow false the popup stays hidden after Create.
    void MakePopup(const std::string& strGroups, bool bShow = true)
    {
        Build(strGroups);
        m_upPopup = std::make_unique<CTeamCollectorPromoFullViewPopup>();
        ASSERT_TRUE(m_upPopup->Create(m_upHarness->Find(kPopupId), &m_definitions));
        EXPECT_FALSE(m_upPopup->GetVisible()) << "created hidden";
        m_upPopup->SetMissionId(42);
        if (bShow) {
            ASSERT_TRUE(m_upPopup->Show(true));
        }
    }
    // Calls the popup's handler at once under the stage lock, without the message queue. The tests
    // read 0 as handled and -1 as passed on.
    int Deliver(libzarn::IDisplayObject* pSender, int nId)
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return m_upPopup->OnMessage(pSender, nId, CKtvVariant());
    }
    ktvpokertest::CPromotionPageReader Reader() const { return ktvpokertest::CPromotionPageReader(m_upHarness.get()); }
    std::string TextOf(const std::string& strId) const { return Reader().Text(strId); }
    // A missing field reads as colour 0.
    uint32_t FontColour(const std::string& strId) const
    {
        libzarn::ITextField* pField = Reader().Field(strId);
        return pField ? pField->GetFontColor().m_uARGB : 0;
    }
    // An empty name means either no such image or an image without a texture.
    std::string TextureName(const std::string& strId) const
    {
        std::string strName;
        if (libzarn::IImage* pImage = ktvpokerlib::calendars::AsImage(Reader().Object(strId)))
            pImage->GetTextureName(strName);
        return strName;
    }
    // A missing object gives -1, which no real opacity can equal.
    float Alpha(const std::string& strId) const
    {
        libzarn::IDisplayObject* pObject = Reader().Object(strId);
        return pObject ? pObject->GetAlpha() : -1.0f;
    }
    static std::string TeamOf(int g, int n, const char* pszPart)
    {
        return std::string(kPopupId) + "Group" + std::to_string(g) + "Team" + std::to_string(n) + pszPart;
    }
    static std::string TitleOf(int g) { return std::string(kPopupId) + "Group" + std::to_string(g) + "Title"; }
    // Pumps first so that queued messages are recorded. The count runs over the harness's whole
    // life and is not cleared by reading. EXPECT is used because ASSERT cannot stand in a function
    // that returns a value.
    size_t PostedCount(int nId)
    {
        EXPECT_TRUE(m_upHarness->Pump());
        return m_upHarness->Posted(nId).size();
    }

    std::unique_ptr<ktvpokertest::CScopedDefaultLocalizer> m_upLocalizer;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<CTeamCollectorPromoFullViewPopup> m_upPopup;
};

TEST_F(TeamCollectorPromoFullViewPopupTest, TeamsShowCollectedOrOpenAndPhaseTitlesTheirState)
{
    MakePopup(Group(0, 2) + "," + Group(1, 2) + "," + Group(2, 1));
    struct SCase {
        int g;
        int n;
        const char* pszTexture;
        float fAlpha;
        const char* pszAbbreviation;
        uint32_t uColour;
    };
    // The rows follow the payload from SetUp: a set flag gives opacity 1 and the completed colour,
    // a clear one 0.4 and the active colour. Team 12 appears in two groups and is judged by each
    // phase's own step.
    const std::vector<SCase> vecCases = {
        {0, 0, "teamCollector/12", 1.0f, "LIO", kTaskCompleted}, {0, 1, "teamCollector/13", 0.4f, "BEA", kTaskActive},
        {1, 0, "teamCollector/14", 0.4f, "OWL", kTaskActive},    {1, 1, "teamCollector/12", 1.0f, "LIO", kTaskCompleted},
        {2, 0, "teamCollector/13", 1.0f, "BEA", kTaskCompleted},
    };
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(TeamOf(c.g, c.n, ""));
        EXPECT_EQ(TextureName(TeamOf(c.g, c.n, "Icon")), c.pszTexture);
        EXPECT_FLOAT_EQ(Alpha(TeamOf(c.g, c.n, "Icon")), c.fAlpha);
        EXPECT_EQ(TextOf(TeamOf(c.g, c.n, "Abbrev")), c.pszAbbreviation);
        EXPECT_EQ(FontColour(TeamOf(c.g, c.n, "Abbrev")), c.uColour);
    }
    EXPECT_EQ(TextOf(TitleOf(0)), "Group A");
    // The title follows the phase's done flag, not its teams: phase 1 counts as completed although
    // team 13 is still open.
    EXPECT_EQ(FontColour(TitleOf(0)), kGroupCompleted);
    EXPECT_EQ(TextOf(TitleOf(1)), "Group B");
    EXPECT_EQ(FontColour(TitleOf(1)), kGroupActive);
    libzarn::ITextField* pDescription = Reader().Field("teamCollectorFullViewPopupDescription");
    ASSERT_NE(pDescription, nullptr);
    // Compares the label id and not the translated text.
    EXPECT_STREQ(pDescription->GetTextLangId().c_str(), "tcPopup.default");
}

TEST_F(TeamCollectorPromoFullViewPopupTest, GroupsFollowThePhasesTheLayoutHas)
{
    // Three phases on two groups fill two; on four groups the fourth stays as designed.
    MakePopup(Group(0, 2) + "," + Group(1, 2));
    EXPECT_EQ(TextOf(TitleOf(1)), "Group B");
    // The next MakePopup replaces the harness, so the popup on the old tree must go first.
    m_upPopup.reset();
    MakePopup(Group(0, 2) + "," + Group(1, 2) + "," + Group(2, 2) + "," + Group(3, 2));
    EXPECT_EQ(TextOf(TitleOf(2)), "Group C");
    // Phase 3 has a single step while its group has two teams, so the second team is never
    // written.
    EXPECT_EQ(TextOf(TeamOf(2, 1, "Abbrev")), "") << "a team without a step keeps what it shows";
    EXPECT_EQ(TextOf(TitleOf(3)), "");
    EXPECT_EQ(TextureName(TeamOf(3, 0, "Icon")), "");
}

TEST_F(TeamCollectorPromoFullViewPopupTest, AGroupWithoutATitleIndexTakesEveryChildAsATeam)
{
    // With no title index the first child is a team as well, so LIO has to land on child 0; taking
    // that child for the title would push it out of place.
    MakePopup(Group(0, 2, true));
    EXPECT_EQ(TextOf(TeamOf(0, 0, "Abbrev")), "LIO");
    EXPECT_EQ(TextOf(TeamOf(0, 1, "Abbrev")), "BEA");
}

TEST_F(TeamCollectorPromoFullViewPopupTest, ClosingByButtonOrOuterQuadPostsItsNotices)
{
    for (const char* pszCloser : {"teamCollectorFullViewPopupButtonClose", "teamCollectorFullViewPopupOuterQuad"}) {
        SCOPED_TRACE(pszCloser);
        // Every closer gets a fresh harness, so the counts of posted messages start from zero
        // again.
        MakePopup(Group(0, 2));
        EXPECT_EQ(PostedCount(CTeamCollectorPromoFullViewPopup::ZRM_KTVPOKERLIB_TEAM_COLLECTOR_PROMO_FULL_VIEW_POPUP_SHOWN), 1u);
        EXPECT_TRUE(Reader().Visible(kPopupId));
        // A click on an object that closes nothing is passed on and leaves the popup open.
        EXPECT_EQ(Deliver(Reader().Object("teamCollectorFullViewPopupDescription"), libzarn::ZRM_LCLICK_END), -1);
        EXPECT_EQ(Deliver(Reader().Object(pszCloser), libzarn::ZRM_LCLICK_END), 0);
        EXPECT_FALSE(m_upPopup->GetVisible());
        EXPECT_FALSE(Reader().Visible(kPopupId));
        EXPECT_EQ(PostedCount(CTeamCollectorPromoFullViewPopup::ZRM_KTVPOKERLIB_TEAM_COLLECTOR_PROMO_FULL_VIEW_POPUP_HIDDEN), 1u);
        EXPECT_EQ(Deliver(Reader().Object(pszCloser), libzarn::ZRM_LCLICK_END), -1) << "hidden: ignored";
        ASSERT_TRUE(m_upPopup->Show(true));
        // The count is 2 because the first showing is still in the harness's record.
        EXPECT_EQ(PostedCount(CTeamCollectorPromoFullViewPopup::ZRM_KTVPOKERLIB_TEAM_COLLECTOR_PROMO_FULL_VIEW_POPUP_SHOWN), 2u);
        EXPECT_FALSE(m_upPopup->Show(true)) << "showing twice changes nothing";
        m_upPopup.reset();
    }
}

TEST_F(TeamCollectorPromoFullViewPopupTest, AMissionsChangeWhileHiddenWaitsForTheNextShow)
{
    MakePopup(Group(0, 2));
    ASSERT_EQ(TextOf(TeamOf(0, 0, "Abbrev")), "LIO");
    Missions(Phase(1, 0, R"([[14, false]])"));
    // The update comes without a sender, so the popup has to act on the message id alone.
    Deliver(nullptr, CTeamCollectorPromoFullViewPopup::ZRM_KTVPOKERLIB_MISSIONS_UPDATED);
    EXPECT_EQ(TextOf(TeamOf(0, 0, "Abbrev")), "OWL") << "shown: the change is drawn";
    EXPECT_EQ(FontColour(TitleOf(0)), kGroupActive);
    ASSERT_TRUE(m_upPopup->Show(false));
    Missions(Phase(1, 1, R"([[13, true]])"));
    Deliver(nullptr, CTeamCollectorPromoFullViewPopup::ZRM_KTVPOKERLIB_MISSIONS_UPDATED);
    EXPECT_EQ(TextOf(TeamOf(0, 0, "Abbrev")), "OWL") << "hidden: nothing changes";
    // Naming the mission again and showing the popup brings in the payload that arrived while it
    // was hidden.
    m_upPopup->SetMissionId(42);
    ASSERT_TRUE(m_upPopup->Show(true));
    EXPECT_EQ(TextOf(TeamOf(0, 0, "Abbrev")), "BEA");
    EXPECT_EQ(FontColour(TitleOf(0)), kGroupCompleted);
}

TEST_F(TeamCollectorPromoFullViewPopupTest, StepsWithoutTwoValuesAndUnknownMissionsLeaveTheView)
{
    MakePopup(Group(0, 3));
    // Only the third entry is a full step. It fills the third team, so a skipped entry still uses
    // up its position and later steps do not move forward. That team was blank before, as phase 1
    // had two steps, so OWL can only come from this payload.
    Missions(Phase(1, 0, R"([[13], "x", [14, 0]])"));
    Deliver(nullptr, CTeamCollectorPromoFullViewPopup::ZRM_KTVPOKERLIB_MISSIONS_UPDATED);
    EXPECT_EQ(TextOf(TeamOf(0, 0, "Abbrev")), "LIO") << "a step of one value is skipped";
    EXPECT_EQ(TextOf(TeamOf(0, 1, "Abbrev")), "BEA") << "a step that is no list is skipped";
    EXPECT_EQ(TextOf(TeamOf(0, 2, "Abbrev")), "OWL");
    // Hidden first, because Show(true) on a visible popup returns false.
    m_upPopup->Show(false);
    m_upPopup->SetMissionId(7);
    ASSERT_TRUE(m_upPopup->Show(true));
    EXPECT_EQ(TextOf(TeamOf(0, 2, "Abbrev")), "OWL") << "no record: the groups keep what they show";
}

TEST_F(TeamCollectorPromoFullViewPopupTest, CreateNeedsAConfiguredContainerOnAStage)
{
    Build(Group(0, 1));
    // One object goes through all the refusals and is then created, which shows that a failed
    // Create leaves it usable.
    CTeamCollectorPromoFullViewPopup popup;
    EXPECT_FALSE(popup.Create(nullptr, &m_definitions));
    EXPECT_FALSE(popup.Create(m_upHarness->Find(kPopupId), nullptr));
    EXPECT_FALSE(popup.Create(m_upHarness->Find("pages"), &m_definitions)) << "no configuration id in its tag";
    m_spDatabase->bHasMissions = false;
    EXPECT_FALSE(popup.Create(m_upHarness->Find(kPopupId), &m_definitions)) << "a database without missions";
    m_spDatabase->bHasMissions = true;
    EXPECT_TRUE(popup.Create(m_upHarness->Find(kPopupId), &m_definitions));
    EXPECT_FALSE(popup.Create(m_upHarness->Find(kPopupId), &m_definitions)) << "created once";
    // Create leaves the popup hidden, so asking to hide it changes nothing and returns false.
    EXPECT_FALSE(popup.Show(false)) << "already hidden";
}

} // namespace
