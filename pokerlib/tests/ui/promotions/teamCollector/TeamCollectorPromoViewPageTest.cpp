// The team collector page hosted in a view harness as the promotions window drives it, over the real missions
// table fed "getmissions" payloads, with the token's jurisdiction and the promotions service's answer set per test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/CDevice.h"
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
#include "pokerlib/ui/promotions/teamCollector/CTeamCollectorPromoViewPage.h"

using ktvpokerlib::CTeamCollectorPromoFullViewPopup;
using ktvpokerlib::CTeamCollectorPromoViewPage;
using ktvpokertest::CViewHarnessModule;

namespace {

using namespace ktvpokertest::teamcollector;

// Fixture for the whole page. SetUp makes the labels, the token and one harness with a window of
// two popup groups; a test then loads phases, builds a page with MakePage and drives it through
// its public calls or through Deliver. Unlike the harness, the page is often rebuilt within a
// test, and the old one is reset first. The page, its layout and its popup are read back by object
// id.
class TeamCollectorPromoViewPageTest : public ktvpokertest::CMissionsPromotionsSuite {
protected:
    void SetUp() override
    {
        CMissionsPromotionsSuite::SetUp();
        m_upLocalizer = std::make_unique<ktvpokertest::CScopedDefaultLocalizer>();
        // Step labels are keyed by step id and prizes by phase id. Only the description of step 12
        // has a placeholder, which the third element of its step fills.
        m_upLocalizer->Labels({{"srv.mission.step.name.12", "Lions"},
                               {"srv.mission.step.desc.12", "Win {0} pots"},
                               {"srv.mission.step.name.13", "Bears"},
                               {"srv.mission.step.desc.13", "Fold"},
                               {"srv.mission.step.name.14", "Owls"},
                               {"srv.mission.step.desc.14", "Call"},
                               {"srv.mission.phase.prize.501", "Prize one"},
                               {"srv.mission.phase.prize.502", "Prize two"},
                               {"srv.mission.phase.prize.503", "Prize three"}});
        m_spDatabase->missionsToken.SetTokenJson(R"({"jurisdiction": "es"})");
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(WindowTree(Group(0, 3) + "," + Group(1, 3))));
    }
    // The page goes first, as its objects hang in the harness's tree.
    void TearDown() override
    {
        m_upPage.reset();
        m_upHarness.reset();
        m_upLocalizer.reset();
        CMissionsPromotionsSuite::TearDown();
    }
    // Changes the table without telling the page. A shown page needs MissionsChanged to follow; a
    // hidden one takes the new record at its next Show.
    void Missions(const std::string& strPhases, long long nId = 42)
    {
        m_spDatabase->missions.Update(ktvpokertest::PromotionsJson(Mission(nId, strPhases)));
    }
    // Three phases of three teams; the first nDone phases done.
    void ThreePhases(int nDone)
    {
        // Each comparison gives the done flag of one phase: with nDone 2 the flags are 1, 1 and 0.
        // The steps of the phases number three, two and one, and the "5" in the first step is the
        // argument for its description.
        Missions(Phase(1, nDone > 0, R"([[12, 1, "5"], [13, 0], [14, 0]])") + "," +
                 Phase(2, nDone > 1, R"([[13, 1], [14, 0]])") + "," + Phase(3, nDone > 2, R"([[14, 1]])"));
    }
    // Loads the definitions, creates the page, hands it the provider item and shows it. Any
    // earlier page has to be reset by the caller, because it was given the address of
    // m_definitions, which is overwritten here. strExtra is added to the configuration and has to
    // begin with a comma.
    void MakePage(int nSlots = 5, const std::string& strExtra = "", bool bShow = true)
    {
        m_definitions = CViewHarnessModule::Definitions(PageDefinitions(nSlots, strExtra));
        m_upPage = std::make_unique<CTeamCollectorPromoViewPage>();
        ASSERT_TRUE(m_upPage->Create(&m_item, m_upHarness->Find("pages"), &m_definitions));
        m_upPage->SetPromotionProviderItem(&m_item);
        if (bShow) {
            ASSERT_TRUE(m_upPage->Show(true));
        }
    }
    // Runs the page's handler directly under the stage lock. A result of 0 means handled and -1
    // that the message is left to others.
    int Deliver(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return m_upPage->OnMessage(pSender, nId, payload);
    }
    void MissionsChanged() { Deliver(nullptr, CTeamCollectorPromoViewPage::ZRM_KTVPOKERLIB_MISSIONS_UPDATED); }
    ktvpokertest::CPromotionPageReader Reader() const { return ktvpokertest::CPromotionPageReader(m_upHarness.get()); }
    std::string TextOf(const std::string& strId) const { return Reader().Text(strId); }
    bool Visible(const std::string& strId) const { return Reader().Visible(strId); }
    uint32_t FontColour(const std::string& strId) const
    {
        libzarn::ITextField* pField = Reader().Field(strId);
        return pField ? pField->GetFontColor().m_uARGB : 0;
    }
    std::string LangId(const std::string& strId) const
    {
        libzarn::ITextField* pField = Reader().Field(strId);
        return pField ? std::string(pField->GetTextLangId().c_str()) : "<none>";
    }
    std::string TextureName(const std::string& strId) const
    {
        std::string strName;
        if (libzarn::IImage* pImage = ktvpokerlib::calendars::AsImage(Reader().Object(strId)))
            pImage->GetTextureName(strName);
        return strName;
    }
    // A missing object gives -1, so it cannot pass for a fully faded one.
    float Alpha(const std::string& strId) const
    {
        libzarn::IDisplayObject* pObject = Reader().Object(strId);
        return pObject ? pObject->GetAlpha() : -1.0f;
    }
    // Slot(1, "Check") names teamCollectorPromoViewItem1Check; an empty part names the slot
    // itself.
    static std::string Slot(int n, const char* pszPart) { return "teamCollectorPromoViewItem" + std::to_string(n) + pszPart; }
    // Copies the labels into standard strings so that they compare with the expected lists. The
    // call has to succeed even when there is no record and the list comes back empty.
    std::vector<std::string> Abbreviations() const
    {
        std::vector<TKtvString<char>> vec;
        EXPECT_TRUE(m_upPage->GetProgressiveDetailPagesAbbreviations(vec));
        std::vector<std::string> vecOut;
        for (const TKtvString<char>& str : vec)
            vecOut.emplace_back(str.c_str());
        return vecOut;
    }

    std::unique_ptr<ktvpokertest::CScopedDefaultLocalizer> m_upLocalizer;
    // Tests alter this item before creating a page. It is declared ahead of the page because the
    // page is given its address.
    CTeamCollectorItem m_item;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<CTeamCollectorPromoViewPage> m_upPage;
};

TEST_F(TeamCollectorPromoViewPageTest, OpensOnTheFirstOpenPhaseAndReportsTheLastCompleted)
{
    struct SCase {
        const char* pszName;
        int nDone;
        int nCurrent;
        int nCompleted;
        const char* pszPrize;
    };
    // Both indexes count from zero. With two phases done the page opens on index 2, the last
    // completed is 1 and the prize is that of phase 3. With none done the completed index is -1;
    // with all done it is -2 and the page falls back to index 0.
    const std::vector<SCase> vecCases = {
        {"first phase open", 0, 0, -1, "Prize one"},
        {"first done, second open", 1, 1, 0, "Prize two"},
        {"two done, third open", 2, 2, 1, "Prize three"},
        {"every phase done: the first is shown", 3, 0, -2, "Prize one"},
    };
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        // The phases are loaded before the page is made, since the opening phase is picked from
        // them.
        ThreePhases(c.nDone);
        MakePage();
        EXPECT_TRUE(m_upPage->HasProgressiveDetailsPages());
        EXPECT_EQ(m_upPage->GetViewPagesCount(), 3);
        EXPECT_EQ(m_upPage->GetCurrentDetailsPage(), c.nCurrent);
        EXPECT_EQ(m_upPage->GetCompletedProgressItemNo(), c.nCompleted);
        EXPECT_EQ(TextOf("tcRewardText"), c.pszPrize);
        EXPECT_TRUE(Visible("tc"));
        // Drops the page before the next round loads new definitions.
        m_upPage.reset();
    }
}

TEST_F(TeamCollectorPromoViewPageTest, StepsFillTheirSlotsAndLeaveTheRestAsTheyWere)
{
    // Phase 1 opens with three steps for five slots: step 12 is collected, steps 13 and 14 are
    // not, and slots 3 and 4 get nothing.
    ThreePhases(0);
    MakePage();
    EXPECT_EQ(TextureName(Slot(0, "Icon")), "teamCollector/12");
    // The label "Win {0} pots" takes the step's third element, "5".
    EXPECT_EQ(TextOf(Slot(0, "Desc")), "Lions: Win 5 pots") << "the name, then the description with its arguments";
    EXPECT_FLOAT_EQ(Alpha(Slot(0, "Icon")), 1.0f);
    EXPECT_EQ(FontColour(Slot(0, "Desc")), kTaskCompleted);
    EXPECT_TRUE(Visible(Slot(0, "Check")));
    EXPECT_EQ(TextOf(Slot(1, "Desc")), "Bears: Fold");
    EXPECT_FLOAT_EQ(Alpha(Slot(1, "Icon")), 0.4f);
    EXPECT_EQ(FontColour(Slot(1, "Desc")), kTaskActive);
    EXPECT_FALSE(Visible(Slot(1, "Check")));
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(Visible(Slot(n, ""))) << n;
    for (int n = 3; n < 5; ++n) {
        EXPECT_FALSE(Visible(Slot(n, ""))) << "a slot beyond the steps stays as designed: " << n;
        EXPECT_EQ(TextOf(Slot(n, "Desc")), "") << n;
    }
    // Only the presence of the expiry text is checked, not its wording.
    EXPECT_FALSE(TextOf("tcTextExpiredValue").empty());
}

TEST_F(TeamCollectorPromoViewPageTest, AStepOfOneElementKeepsItsLook)
{
    // The first drawing sets slot 0 to the completed look and slot 1 to "Bears: Fold"; the checks
    // below depend on both being left over.
    ThreePhases(0);
    MakePage();
    ASSERT_TRUE(Visible(Slot(0, "Check")));
    // The first step has an id but no flag, the second has nothing at all and the third is
    // complete.
    Missions(Phase(1, 0, R"([[13], [], [14, 0]])") + "," + Phase(2, 0, "[]"));
    MissionsChanged();
    EXPECT_EQ(TextureName(Slot(0, "Icon")), "teamCollector/13") << "the icon and texts follow the step";
    EXPECT_EQ(TextOf(Slot(0, "Desc")), "Bears: Fold");
    EXPECT_TRUE(Visible(Slot(0, "Check"))) << "without a completed flag the checkmark stays";
    // The checkmark, opacity and colour depend on the flag alone. Without one they stay as step 12
    // left them, although the slot now shows step 13.
    EXPECT_FLOAT_EQ(Alpha(Slot(0, "Icon")), 1.0f);
    EXPECT_EQ(FontColour(Slot(0, "Desc")), kTaskCompleted);
    // This text is the one drawn from the earlier payload, where step 13 sat in slot 1.
    EXPECT_EQ(TextOf(Slot(1, "Desc")), "Bears: Fold") << "an empty step leaves its slot's texts";
    EXPECT_TRUE(Visible(Slot(1, "")));
}

TEST_F(TeamCollectorPromoViewPageTest, ProgressShowsTheLastCompleteEntryOfTheStep)
{
    struct SCase {
        const char* pszName;
        const char* pszProgress;
        bool bShown;
        const char* pszText;
    };
    // An entry counts when its step is the number 12 and it has a usable current and max; the last
    // such entry wins. In the third row the later entry lacks max, so 1/3 stays. In the last row a
    // bare number, a string, a step given as text and a list for current are all passed over.
    const std::vector<SCase> vecCases = {
        {"one entry", R"([{"step": 12, "current": 1, "max": 3}])", true, "1/3"},
        {"the later entry wins", R"([{"step": 12, "current": 1, "max": 3}, {"step": 12, "current": 2, "max": 3}])", true,
         "2/3"},
        {"an entry without max is ignored", R"([{"step": 12, "current": 1, "max": 3}, {"step": 12, "current": 2}])",
         true, "1/3"},
        {"another step's entry", R"([{"step": 13, "current": 1, "max": 3}])", false, nullptr},
        {"no entry", "[]", false, nullptr},
        {"entries of any kind", R"([7, "x", {"step": "12", "current": 1, "max": 2}, {"step": 12, "current": [], "max": 1}])",
         false, nullptr},
    };
    // The page is created once and left hidden, so that every case draws on what the one before
    // left behind.
    MakePage(5, "", false);
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        Missions(Phase(1, 0, R"([[12, 0]])", c.pszProgress));
        // The result is ignored because on the first pass the page is already hidden. Hiding is
        // needed so that the Show below takes the new record.
        m_upPage->Show(false);
        ASSERT_TRUE(m_upPage->Show(true));
        // The cases without a usable entry come after ones that showed progress, so the page has
        // to hide the field again and not merely leave it alone.
        EXPECT_EQ(Visible(Slot(0, "Progress")), c.bShown);
        if (c.pszText) {
            EXPECT_EQ(TextOf(Slot(0, "Progress")), c.pszText);
        }
    }
}

TEST_F(TeamCollectorPromoViewPageTest, DetailsPagesChooseThePhaseHeldToThePhaseCount)
{
    struct SCase {
        int nIndex;
        int nCurrent;
        const char* pszPrize;
    };
    // With three phases the index is held between 0 and 2: 7 becomes 2 and -5 becomes 0. The value
    // 2147483647 is the largest 32-bit int, where adding one before the comparison would overflow.
    const std::vector<SCase> vecCases = {
        {2, 2, "Prize three"}, {1, 1, "Prize two"}, {0, 0, "Prize one"},
        {7, 2, "Prize three"}, {-5, 0, "Prize one"}, {2147483647, 2, "Prize three"},
    };
    ThreePhases(0);
    MakePage();
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.nIndex);
        m_upPage->ShowDetailsPage(c.nIndex);
        EXPECT_EQ(m_upPage->GetCurrentDetailsPage(), c.nCurrent);
        EXPECT_EQ(TextOf("tcRewardText"), c.pszPrize);
    }
    // No phase is done, so a page that chose anew on Show would go back to index 0; staying on 1
    // proves that the choice is kept.
    m_upPage->ShowDetailsPage(1);
    m_upPage->Show(false);
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_EQ(m_upPage->GetCurrentDetailsPage(), 1) << "the phase stays chosen between showings";
    m_upPage->ShowDetailsPage(2);
    // Index 2 no longer exists once two phases are left, so the page moves back to index 1 on the
    // update.
    Missions(Phase(1, 0, R"([[12, 0]])") + "," + Phase(2, 0, R"([[13, 0]])"));
    MissionsChanged();
    EXPECT_EQ(m_upPage->GetCurrentDetailsPage(), 1) << "a mission that lost its third phase shows its last";
    EXPECT_EQ(TextOf("tcRewardText"), "Prize two");
}

TEST_F(TeamCollectorPromoViewPageTest, AbbreviationsStartFromTheConfiguredCharacter)
{
    struct SCase {
        const char* pszName;
        const char* pszExtra;
        int nPhases;
        std::vector<std::string> vecLabels;
    };
    // Labels count up from the first character while it stays within its kind. From "7" they run
    // 7, 8, 9 and then 10. From "Y" they run Y, Z and then change to the position counted from
    // one, so the third label is 3. A character that is neither letter nor digit gives plain
    // positions from 1.
    const std::vector<SCase> vecCases = {
        {"default", "", 4, {"A", "B", "C", "D"}},
        {"empty keeps A", R"(, "progressiveDetailPagesAbbreviationsFirstIndex": "")", 2, {"A", "B"}},
        {"digit 1", R"(, "progressiveDetailPagesAbbreviationsFirstIndex": "1")", 4, {"1", "2", "3", "4"}},
        {"digit 7 past 9", R"(, "progressiveDetailPagesAbbreviationsFirstIndex": "7")", 4, {"7", "8", "9", "10"}},
        {"letters past Z go on as numbers", R"(, "progressiveDetailPagesAbbreviationsFirstIndex": "Y")", 4,
         {"Y", "Z", "3", "4"}},
        {"lower case", R"(, "progressiveDetailPagesAbbreviationsFirstIndex": "y")", 3, {"y", "z", "3"}},
        {"a sign gives numbers", R"(, "progressiveDetailPagesAbbreviationsFirstIndex": "#")", 2, {"1", "2"}},
        {"a control character gives numbers", R"(, "progressiveDetailPagesAbbreviationsFirstIndex": "\u0001")", 2,
         {"1", "2"}},
    };
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        std::string strPhases;
        // Commas go between phases only, as the payload has to stay valid JSON.
        for (int n = 1; n <= c.nPhases; ++n)
            strPhases += (n > 1 ? "," : "") + Phase(n, 0, "[[12, 0]]");
        Missions(strPhases);
        MakePage(5, c.pszExtra);
        EXPECT_EQ(Abbreviations(), c.vecLabels);
        m_upPage.reset();
    }
    // An empty missions list takes the record away, which gives no labels, no pages and -1 for the
    // last completed phase.
    m_spDatabase->missions.Update(ktvpokertest::PromotionsJson(R"({"missions": []})"));
    MakePage();
    EXPECT_TRUE(Abbreviations().empty()) << "no record, no labels";
    EXPECT_EQ(m_upPage->GetViewPagesCount(), 0);
    EXPECT_EQ(m_upPage->GetCompletedProgressItemNo(), -1);
}

TEST_F(TeamCollectorPromoViewPageTest, DescriptionIsChosenByMissionBrandOrJurisdictionOncePerJurisdiction)
{
    ThreePhases(0);
    struct SCase {
        const char* pszName;
        const char* pszPrefix;
        bool bMissionLabel;
        bool bMonetary;
        bool bNonMonetaryLabel;
        const char* pszLangId;
    };
    // The first row also has a non-monetary jurisdiction with its label present, so it proves that
    // the mission's own label comes first. The non-monetary label is used only if it exists;
    // otherwise the id ends in "default". Every row has its own prefix, so labels added for one
    // cannot match in another.
    const std::vector<SCase> vecCases = {
        {"the mission's own label", "a.", true, false, true, "a.mid-42"},
        {"non-monetary jurisdiction", "b.", false, false, true, "b.nonMonetary"},
        {"non-monetary without its label", "c.", false, false, false, "c.default"},
        {"monetary jurisdiction", "d.", false, true, true, "d.default"},
        {"no prefix", "", false, true, false, "default"},
    };
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        const std::string strPrefix = c.pszPrefix;
        if (c.bMissionLabel)
            m_upLocalizer->Labels({{(strPrefix + "mid-42").c_str(), "Mission text"}});
        if (c.bNonMonetaryLabel)
            m_upLocalizer->Labels({{(strPrefix + "nonMonetary").c_str(), "Free text"}});
        // Set before MakePage, because the page chooses its description while it is being created
        // and shown.
        m_service.bMonetary = c.bMonetary;
        MakePage(5, R"(, "descriptionLangIdPrefix": ")" + strPrefix + R"(")");
        EXPECT_EQ(LangId("tcDescription"), c.pszLangId);
        m_upPage.reset();
    }
    // Chosen once per jurisdiction: a new label is taken only after the jurisdiction changed.
    m_service.bMonetary = true;
    // No label with the prefix "e." exists yet, so the choice falls to the default.
    MakePage(5, R"(, "descriptionLangIdPrefix": "e.")");
    ASSERT_EQ(LangId("tcDescription"), "e.default");
    m_upLocalizer->Labels({{"e.mid-42", "Mission text"}});
    // The language message serves only to make the page look at its description again.
    Deliver(nullptr, libzarn::ZRM_LANGUAGE_CHANGED);
    EXPECT_EQ(LangId("tcDescription"), "e.default") << "same jurisdiction";
    // Moving from "es" to "dk" drops the earlier choice, and the label added above is now found.
    m_spDatabase->missionsToken.SetTokenJson(R"({"jurisdiction": "dk"})");
    Deliver(nullptr, libzarn::ZRM_LANGUAGE_CHANGED);
    EXPECT_EQ(LangId("tcDescription"), "e.mid-42") << "a new jurisdiction chooses again";
}

TEST_F(TeamCollectorPromoViewPageTest, TheButtonOpensOneFullViewThatItsOuterQuadCloses)
{
    // With one phase done the page itself stands on phase 2, while the full view still begins with
    // phase 1.
    ThreePhases(1);
    MakePage();
    // The click only posts a request. Pump records it, and the test hands it to the page itself
    // further down.
    EXPECT_EQ(Deliver(Reader().Object("tcOpenFullViewButton"), libzarn::ZRM_LCLICK_END), 0);
    ASSERT_TRUE(m_upHarness->Pump());
    ASSERT_EQ(m_upHarness->Posted(CTeamCollectorPromoViewPage::ZRM_KTVPOKERLIB_TEAM_COLLECTOR_POPUP_SHOW).size(), 1u);
    EXPECT_EQ(m_upPage->GetFullViewPopup(), nullptr) << "made when the posted request arrives";
    Deliver(m_upHarness->Stage(), CTeamCollectorPromoViewPage::ZRM_KTVPOKERLIB_TEAM_COLLECTOR_POPUP_SHOW);
    CTeamCollectorPromoFullViewPopup* pPopup = m_upPage->GetFullViewPopup();
    ASSERT_NE(pPopup, nullptr);
    EXPECT_TRUE(pPopup->GetVisible());
    EXPECT_TRUE(Visible(kPopupId));
    // Group 0 shows team 12 of phase 1, so the popup was given the mission of the page and lists
    // its phases from the start.
    EXPECT_EQ(TextureName("teamCollectorFullViewPopupGroup0Team0Icon"), "teamCollector/12") << "the page's mission";
    // The click goes to the page's handler, which has to pass it on to the popup for it to close.
    EXPECT_EQ(Deliver(Reader().Object("teamCollectorFullViewPopupOuterQuad"), libzarn::ZRM_LCLICK_END), 0);
    EXPECT_FALSE(pPopup->GetVisible());
    EXPECT_FALSE(Visible(kPopupId));
    // Closing hides the popup without destroying it, so the pointer taken above stays valid and
    // must come back unchanged.
    Deliver(m_upHarness->Stage(), CTeamCollectorPromoViewPage::ZRM_KTVPOKERLIB_TEAM_COLLECTOR_POPUP_SHOW);
    EXPECT_EQ(m_upPage->GetFullViewPopup(), pPopup) << "later requests show the same popup";
    EXPECT_TRUE(pPopup->GetVisible());
    ASSERT_TRUE(m_upPage->Show(false));
    EXPECT_FALSE(pPopup->GetVisible()) << "hiding the page hides its full view";
    // The button does nothing once the page is hidden, so a late click cannot open the full view.
    EXPECT_EQ(Deliver(Reader().Object("tcOpenFullViewButton"), libzarn::ZRM_LCLICK_END), -1) << "hidden: not handled";
}

TEST_F(TeamCollectorPromoViewPageTest, CreateRefusesWhatItCannotShow)
{
    struct SCase {
        const char* pszName;
        bool bNativeId;
        const char* pszDefinitions;
        bool bMissionsTable;
        bool bResult;
    };
    const std::string strGood = PageDefinitions(2);
    // A null definitions pointer stands for the complete set in strGood. Each failing row takes
    // away one thing that Create needs.
    const std::vector<SCase> vecCases = {
        {"complete", true, nullptr, true, true},
        {"no native id", false, nullptr, true, false},
        {"no missions table in the database", true, nullptr, false, false},
        {"no configuration", true, R"({"defTeamCollectorPromoViewLandscape": {"type": "framelayout", "id": "x"}})", true,
         false},
        {"no landscape layout", true, R"({"defTeamCollectorPromoViewConfiguration": {}})", true, false},
    };
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        m_item.bHasNativeId = c.bNativeId;
        m_spDatabase->bHasMissions = c.bMissionsTable;
        CKtvObject definitions = CViewHarnessModule::Definitions(c.pszDefinitions ? c.pszDefinitions : strGood);
        // Declared after the definitions it is given, so it is destroyed before them at the end of
        // each round.
        CTeamCollectorPromoViewPage page;
        EXPECT_EQ(page.Create(&m_item, m_upHarness->Find("pages"), &definitions), c.bResult);
        if (c.bResult) {
            EXPECT_FALSE(page.Create(&m_item, m_upHarness->Find("pages"), &definitions)) << "created once";
        }
    }
    m_item.bHasNativeId = true;
    // Text that is no number gives mission id 0, for which the table has no record. Create still
    // succeeds, and the page is simply empty.
    m_item.strNativeId = "not a number";
    m_spDatabase->bHasMissions = true;
    ThreePhases(0);
    MakePage();
    EXPECT_EQ(m_upPage->GetMissionId(), 0u);
    EXPECT_EQ(m_upPage->GetViewPagesCount(), 0) << "a native id that is no number names no mission";
    // With no phases there is no last index to hold 5 to, so the result has to be 0 and not -1.
    m_upPage->ShowDetailsPage(5);
    EXPECT_EQ(m_upPage->GetCurrentDetailsPage(), 0) << "without phases the index stays on the first";
}

TEST_F(TeamCollectorPromoViewPageTest, MessagesRefreshOnlyWhileShownAndAnUnknownTransactionPassesOn)
{
    ThreePhases(0);
    MakePage();
    ASSERT_EQ(TextOf(Slot(0, "Desc")), "Lions: Win 5 pots");
    m_upPage->Show(false);
    // The table changes while the page is hidden; the message must not redraw it, and the next
    // Show must.
    Missions(Phase(1, 0, R"([[14, 0]])"));
    MissionsChanged();
    EXPECT_EQ(TextOf(Slot(0, "Desc")), "Lions: Win 5 pots") << "hidden: nothing changes";
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_EQ(TextOf(Slot(0, "Desc")), "Owls: Call") << "the record is taken again on show";
    Missions(Phase(1, 0, R"([[13, 0]])"));
    MissionsChanged();
    EXPECT_EQ(TextOf(Slot(0, "Desc")), "Bears: Fold");
    // No load with the number 77 was started by the page, so it returns -1 and leaves the message
    // to others.
    EXPECT_EQ(Deliver(nullptr, libzarn::ZRM_ASSETS_LOAD_COMPLETED, CKtvVariant(int64_t(77))), -1);
}

TEST_F(TeamCollectorPromoViewPageTest, AnOrientationChangeShowsThePageAgainOnTheNewStage)
{
    ThreePhases(0);
    MakePage();
    // The page is hidden before the change and shown again on the stage it is handed afterwards.
    // The same orientation is passed both times, so the layout stays the landscape one.
    m_upPage->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(Visible("tc"));
    m_upPage->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    EXPECT_TRUE(Visible("tc"));
    // The slot is filled again after the change, not just made visible.
    EXPECT_EQ(TextOf(Slot(0, "Desc")), "Lions: Win 5 pots");
}

TEST_F(TeamCollectorPromoViewPageTest, APortraitDeviceTakesThePortraitLayoutAndPatterns)
{
    // The portrait layout is the landscape one with the slots' progress and description swapped by its patterns.
    const std::string strDefinitions = PageDefinitions(
        3, "", R"({"imageItemIcon": "0", "textItemProgress": "2", "textItemDescription": "1", "imageItemCheckmark": "3"})");
    // One open step with progress 2 of 5 gives both fields a text that cannot be mistaken for the
    // other.
    Missions(Phase(1, 0, R"([[13, 0]])", R"([{"step": 13, "current": 2, "max": 5}])"));
    // The orientation is a static setting of the device, so it has to be in place before Create
    // and would otherwise last beyond this test.
    libzarn::CDevice::SetDeviceOrientationForTesting(1);
    m_definitions = CViewHarnessModule::Definitions(strDefinitions);
    m_upPage = std::make_unique<CTeamCollectorPromoViewPage>();
    // The results are kept in variables, as an assertion failing here would leave the test with
    // the device still in portrait. Show runs only if Create succeeded.
    const bool bCreated = m_upPage->Create(&m_item, m_upHarness->Find("pages"), &m_definitions);
    const bool bShown = bCreated && m_upPage->Show(true);
    libzarn::CDevice::SetDeviceOrientationForTesting(0);
    ASSERT_TRUE(bShown);
    // The objects keep their landscape names while the portrait patterns swap children 1 and 2, so
    // the object named Progress holds the description. Landscape patterns would give the two texts
    // the other way round.
    EXPECT_EQ(TextOf(Slot(0, "Progress")), "Bears: Fold") << "the portrait patterns' description";
    EXPECT_EQ(TextOf(Slot(0, "Desc")), "2/5") << "the portrait patterns' progress";
}

} // namespace
