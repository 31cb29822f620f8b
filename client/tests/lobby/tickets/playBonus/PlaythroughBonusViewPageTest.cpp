// The playthrough-bonus page and its steps strip over the real bonus, token and configuration tables at a fixed
// clock: the page texts, the expiry, the limits, the cancel exclusions, the coming bonuses, the loyalty infos, the
// change messages, the cancel flow up to the request and the answers, and every step item's state.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/lobby/tickets/playBonus/CPlaythroughBonusViewPage.h"
#include "client/lobby/tickets/playBonus/CPlaythroughBonusViewPageListDataProvider.h"
#include "client/log/CClientLog.h"
#include "client/tests/support/CTalvekDBSuite.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/controls/CButton.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/game/CKtvModalResultHandoff.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/http/CKtvHttpListener2.h"

namespace {

using Page = CPlaythroughBonusViewPage;
using Function = ktvpokerlib::CKtvModalResultHandoff::ModalResultFunction;
namespace dbread = ktvpokerlib::dbread;

// Tests the page and its steps strip without a network, on a clock held at one second. Bonuses go
// in through FeedBonuses and the player's data through Token, MakePage then builds and shows a
// fresh page from JSON definitions, and the tests read the results from the stage by id or from
// the page's getters. Boxes end in the harness, which keeps their result functions so that a test
// can play the player's choice. The data should be fed before MakePage, or be followed by a change
// message, for the page to draw it.
constexpr int64_t NOW = 1'800'000'000;

// The harness, taking the boxes the page asks for with their result functions, as the module's queue does.
class CBoxTakingHarness : public ktvpokertest::CViewHarnessModule {
public:
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override
    {
        if (nId != ktvpokerlib::CKtvAppGameModuleBase::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX)
            return CViewHarnessModule::OnMessage(pSender, nId, payload);
        // A copy is kept because the payload is only lent for this call, while the tests read its
        // "text" and "buttons" after pumping.
        m_vecBoxes.push_back(CKtvVariant().CopyFrom(payload));
        // The taken function belongs to the harness from here on, so it can be called after the
        // page that made it is gone. A box without a function adds to m_vecBoxes alone, and the
        // two vectors may then differ in length.
        if (const CKtvVariant* pFunc = dbread::Find(payload, "resultFunc"))
            if (Function* pTaken = ktvpokerlib::CKtvModalResultHandoff::Take(*pFunc))
                m_vecFunctions.emplace_back(pTaken);
        return 0;
    }
    std::vector<CKtvVariant> m_vecBoxes;
    std::vector<std::unique_ptr<Function>> m_vecFunctions;
};

// A listener whose answer body is given, for the answer handler alone.
class CAnswerListener : public CKtvHttpListener2 {
public:
    explicit CAnswerListener(const std::string& strBody) : m_vecBody(strBody.begin(), strBody.end()) {}
    // Replaces the received data with the given body, so the page's handler can run with no
    // transfer behind it. The HTTP status is not held here; the test passes it to the handler
    // itself.
    const std::vector<unsigned char>& GetResponseData() const override { return m_vecBody; }

private:
    std::vector<unsigned char> m_vecBody;
};

std::string StepItem()
{
    // The order of the children matters: the patterns in MakePage name them by the indices 0 to 4,
    // and the step item test reads them with GetChildAt in the same order. A change here needs the
    // same change in both places.
    return R"({"type": "group", "width": 100, "height": 80, "children": [{"type": "image"}, {"type": "image"},
        {"type": "text"}, {"type": "text"}, {"type": "text"}]})";
}

class PlaythroughBonusViewPageTest : public ktvclienttest::CTalvekDBSuite {
protected:
    void SetUp() override
    {
        CTalvekDBSuite::SetUp();
        // Expiry texts depend on the current time, so the clock is fixed before a page exists. The
        // moment is 2027-01-15 08:00 UTC, which is where the "Jan 15" and "Feb 24" of the expiry
        // test come from.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        m_spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(
            ktvpokertest::Json(R"({"euro": {"default": {"currency": "€{amount}"}}})"));
        m_spFormatter->Setup("en_US");
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        libzarn::CLangLocalizer* pLocalizer =
            libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        // Short texts of the test's own make the expected strings easy to build: the label "In"
        // and the value "{0} h" give "In 2 h", and "U {0}" and "R {0}" mark the unlocked and the
        // remaining sum.
        ASSERT_TRUE(pLocalizer && pLocalizer->LoadBuffer(R"({"myProfile": {"frontPage": {
            "bonusExpiresOnLabel": "On", "bonusExpiresInLabel": "In", "bonusExpiresInLessDaysValue": "{0} d",
            "bonusExpiresInLessHoursValue": "{0} h", "bonusStepsCompletedLabel": "of {0}", "bonusUnlocked": "U {0}",
            "bonusRemaining": "R {0}"}, "playBonus": {"confirmDialogue": {"cancelBonus": "Sure?"}}},
            "message": {"cancelBonus": {"error": "Failed"}},
            "common": {"text": {"monthAbbrev": {"month1": "Jan", "month2": "Feb", "month3": "Mar", "month4": "Apr",
                "month5": "May", "month6": "Jun", "month7": "Jul", "month8": "Aug", "month9": "Sep", "month10": "Oct",
                "month11": "Nov", "month12": "Dec"}}}})", "en_TEST", true));
        m_upHarness = std::make_unique<CBoxTakingHarness>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "group", "id": "pbHost", "width": 800, "height": 600})"));
        // The default player is in jurisdiction "mt", which the cancel button test relies on.
        Token(R"("jurisdiction": "mt")");
    }
    void TearDown() override
    {
        // Needs the harness for its stage and its pump, so it runs before the harness is released.
        // The factory's objects and the fixed time are shared by the whole process and are taken
        // back so that they do not reach later tests.
        DropPage();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
        CTalvekDBSuite::TearDown();
    }
    void Token(const std::string& strEntries)
    {
        // The entries follow a comma inside "tokendata", so they must be at least one JSON member,
        // written without outer braces.
        Table<ktvpokerlib::IKtvPokerTokenData>()->SetTokenData(ktvpokertest::Json(
            (R"({"status": "ok", "tokendata": {"xmpp": {"username": "p28", "password": "pw-28"}, )" + strEntries + "}}")
                .c_str()));
    }
    // One bonus entry: id, name, rewards of its steps (targets 100 each step), expiry, finished steps, progress.
    static std::string Bonus(int nId, const char* pszName, const std::string& strSteps, int64_t llExpiry, int nFinished,
                             int64_t llProgress, const char* pszStatus = "active")
    {
        // The steps go in as raw JSON, a list of [target, reward] pairs. Bonus(5, "A",
        // "[[100,7]]", 9, 0, 50) gives [5,0,"A",[[100,7]],9,0,50,"active",0,0,0,0]. The table
        // reads by position, so no entry can be left out.
        return "[" + std::to_string(nId) + ",0,\"" + pszName + "\"," + strSteps + "," + std::to_string(llExpiry) + "," +
               std::to_string(nFinished) + "," + std::to_string(llProgress) + ",\"" + pszStatus + "\",0,0,0,0]";
    }
    void FeedBonuses(const std::string& strBonuses)
    {
        // Sends the list as the service's own answer to "getbonuses", so the real table does the
        // parsing. Several bonuses are joined with commas by the caller.
        Route((R"({"tags":["getbonuses","ok"],"payLoad":{"bonuses":[)" + strBonuses + "]}}").c_str());
    }
    static std::string Layout(int nUpcomingTexts)
    {
        std::string strUpcoming;
        // The text starts with a comma, which is valid because a plain group always stands before
        // it in the container. Two texts get the ids pbTextUpcomingBonus0 and
        // pbTextUpcomingBonus1.
        for (int n = 0; n < nUpcomingTexts; ++n)
            strUpcoming += R"(, {"type": "text", "id": "pbTextUpcomingBonus)" + std::to_string(n) + R"("})";
        return R"({"type": "group", "id": "pb", "width": 800, "height": 600, "children": [
            {"type": "button", "id": "pbButtonClose"}, {"type": "button", "id": "pbButtonCancelBonus"},
            {"type": "group", "id": "pbContainerActiveBonus", "children": [
                {"type": "text", "id": "pbTextExpires"}, {"type": "text", "id": "pbTextTotalReward"},
                {"type": "text", "id": "pbTextTotalSteps"}, {"type": "text", "id": "pbTextFinishedSteps"},
                {"type": "text", "id": "pbTextRewardUnlockedAvailable"},
                {"type": "pagerstrip", "id": "pbStepsList", "width": 600, "height": 80}]},
            {"type": "group", "id": "pbContainerNoActiveBonus"},
            {"type": "group", "id": "pbContainerUpcomingBonuses", "children": [{"type": "group"})" + strUpcoming + R"(]},
            {"type": "text", "id": "pbTextInfoChallenges"}, {"type": "text", "id": "pbTextInfoLoyalty"},
            {"type": "text", "id": "pbTextInfoChallenges2"}, {"type": "text", "id": "pbTextInfoLoyalty2"}]})";
    }
    bool MakePage(const std::string& strConfiguration = "{}", int nUpcomingTexts = 3, bool bShow = true)
    {
        // The old page goes before m_definitions is overwritten, as that page was bound with a
        // pointer to it. For the same reason the definitions are a member and not a local.
        DropPage();
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(
            R"({"pbLandscape": )" + Layout(nUpcomingTexts) + R"(, "pbConfiguration": )" + strConfiguration + R"(,
            "pbDataProviderConfig": {"stepItemDefinitionPrefix": "pbStep", "textureBackgroundCurrent": "bgCur",
                "textureBackgroundUpcoming": "bgUp", "textureBackgroundFinished": "bgFin",
                "textureStatusCurrent": "stCur", "textureStatusFinished": "stFin",
                "stepItemChildrenPatterns": [{"imageBackground": "0", "imageStatus": "1", "textIndex": "2",
                    "textReward": "3", "textPercentage": "4"}]},
            "pbStepLandscape": )" + StepItem() + "}");
        m_spPage = std::make_shared<Page>();
        m_spPage->SetCreationParams(ktvpokertest::Json(R"({"pageContainerDefPrefix": "pb"})"));
        if (!m_upHarness->Bind(m_spPage, "pbHost", &m_definitions))
            return false;
        // With bShow false a successful binding is enough, which serves tests that only read what
        // the page took from its configuration.
        return !bShow || m_spPage->Show(true);
    }
    void DropPage()
    {
        if (!m_spPage)
            return;
        // Read while the page still exists, since the set belongs to it; a page whose binding
        // failed may have no set, and then there is nothing to remove.
        libzarn::IDisplayObject* pRoot = m_spPage->GetCurrentSet() ? m_spPage->GetCurrentSet()->pRoot : nullptr;
        m_spPage->Show(false);
        m_spPage.reset();
        if (pRoot) {
            // The old root is taken off the stage under its lock. Text and Visible look objects up
            // by id, so a layout left behind would offer the same ids as the next page's.
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            pRoot->RemoveFromParent(true);
        }
        // Delivers what the old page still had queued and then forgets it, so that the next page's
        // messages are counted from zero.
        m_upHarness->Pump();
        m_upHarness->ClearPosted();
    }
    std::string Text(const char* pszId) const
    {
        auto* pText = dynamic_cast<libzarn::CTextField*>(m_upHarness->Stage()->GetDisplayObject(std::string(pszId)));
        return pText ? std::string(pText->GetText().c_str()) : "<none>";
    }
    bool Visible(const char* pszId) const
    {
        libzarn::IDisplayObject* p = m_upHarness->Stage()->GetDisplayObject(std::string(pszId));
        // False for a hidden object and for an id that is not on the stage.
        return p && p->GetVisible();
    }
    libzarn::CButton* Cancel() const { return m_spPage->GetCurrentSet()->pButtonCancelBonus; }
    std::string Euro(int64_t ll) const
    {
        return m_spFormatter->FormatEuro(ll, libzarn::FORMAT_AMOUNT_AUTO_GROUPED).c_str();
    }
    // Calls the page's handler directly with the button as the sender, so no pointer input is
    // simulated and a disabled button's click reaches the page too.
    int Click(libzarn::IDisplayObject* pSender) { return m_spPage->OnMessage(pSender, libzarn::ZRM_LCLICK_END, CKtvVariant()); }
    std::string LogText() const
    {
        CClientLog::GetInstance().Flush();
        std::ifstream in(CClientLog::GetLogFilePath(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    std::unique_ptr<CBoxTakingHarness> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<Page> m_spPage;
};

// Target and reward are equal in each step: 100, 200 and 300, together 600. With two steps
// finished, 100 + 200 = 300 is unlocked and 300 remains.
const std::string STEPS_123 = "[[100,100],[200,200],[300,300]]";

TEST_F(PlaythroughBonusViewPageTest, TheActiveBonusShowsItsRewardStepsAndSums)
{
    // 5400 seconds are one and a half hours, shown rounded up as "2 h". Two finished steps make
    // the third the current one, so the strip centres on index 2.
    FeedBonuses(Bonus(5, "Welcome", STEPS_123, NOW + 5400, 2, 350));
    ASSERT_TRUE(MakePage());
    EXPECT_EQ(Text("pbTextTotalReward"), Euro(600));
    EXPECT_EQ(Text("pbTextFinishedSteps"), "2");
    EXPECT_EQ(Text("pbTextTotalSteps"), "of 3");
    // The middle dot in UTF-8.
    EXPECT_EQ(Text("pbTextRewardUnlockedAvailable"), "U " + Euro(300) + " \xC2\xB7 R " + Euro(300));
    EXPECT_EQ(Text("pbTextExpires"), "In 2 h");
    EXPECT_EQ(m_spPage->GetCenterIndex(), 2);
    EXPECT_TRUE(Visible("pbContainerActiveBonus"));
    EXPECT_FALSE(Visible("pbContainerNoActiveBonus"));
    EXPECT_TRUE(Visible("pbButtonCancelBonus"));
    EXPECT_TRUE(Cancel()->GetEnabled());
    m_upHarness->Pump();
    EXPECT_EQ(m_upHarness->Posted(Page::GM_KTVPOKER_PLAYTHROUGH_BONUS_VIEW_PAGE_SHOWN).size(), 1u);
}

TEST_F(PlaythroughBonusViewPageTest, WithoutAnActiveBonusTheNoBonusContainerShows)
{
    // Neither entry qualifies: bonus 5 has the status "active" but expired a second ago, and bonus
    // 6 has not expired but is pending.
    FeedBonuses(Bonus(5, "Old", STEPS_123, NOW - 1, 0, 0) + "," + Bonus(6, "Next", STEPS_123, NOW + 99, 0, 0, "pending"));
    ASSERT_TRUE(MakePage());
    EXPECT_FALSE(Visible("pbContainerActiveBonus"));
    EXPECT_TRUE(Visible("pbContainerNoActiveBonus"));
    EXPECT_FALSE(Visible("pbButtonCancelBonus"));
    EXPECT_EQ(Text("pbTextTotalReward"), "");
    EXPECT_EQ(m_spPage->GetCenterIndex(), -1);
    EXPECT_EQ(m_spPage->GetProvider()->GetCount(), 0);
    EXPECT_EQ(m_spPage->GetProvider()->GetProgressPercentage(), 0.0f);
}

TEST_F(PlaythroughBonusViewPageTest, TheExpiryShowsHoursDaysOrTheDate)
{
    // FormatExpiry gets both times as arguments, so the page needs no bonus here. The default
    // limits apply, 48 hours and 30 days. Hours and days round up: 90 minutes give 2 h, and 3 days
    // and a second give 4 d. Beyond 30 days, or once no time is left, the date is shown.
    ASSERT_TRUE(MakePage());
    const struct {
        int64_t llIn;
        const char* pszText;
    } cases[] = {
        {90 * 60, "In 2 h"},
        {47 * 3600, "In 47 h"},
        {3 * 86400 + 1, "In 4 d"},
        // 1 800 000 000 + 40 days is 2027-02-24.
        {40 * 86400, "On Feb 24"},
        {0, "On Jan 15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszText);
        EXPECT_EQ(std::string(m_spPage->FormatExpiry(static_cast<uint64_t>(NOW + c.llIn), NOW).c_str()), c.pszText);
    }
    // The largest possible expiry must still give a date and not overflow in the calculation.
    EXPECT_EQ(std::string(m_spPage->FormatExpiry(UINT64_MAX, NOW).c_str()), "On Dec 31");
}

TEST_F(PlaythroughBonusViewPageTest, TheLimitsComeFromTheConfiguration)
{
    // An hours limit of 0 leaves the default of 48. The days limit counts only where it lies above
    // the hours limit: 2 days are 48 hours, not more than 48, so 30 stays, while 3 days are 72
    // hours and are taken. Raising the hours limit to 72 rules out the same 3 days, and with 12
    // hours a single day is enough.
    const struct {
        const char* pszConfiguration;
        int nHours;
        int nDays;
    } cases[] = {
        {R"({"expirationLabelHoursLimit": 0})", 48, 30},
        {R"({"expirationLabelDaysLimit": 2})", 48, 30},
        {R"({"expirationLabelDaysLimit": 3})", 48, 3},
        {R"({"expirationLabelDaysLimit": 3, "expirationLabelHoursLimit": 72})", 72, 30},
        {R"({"expirationLabelHoursLimit": 12, "expirationLabelDaysLimit": 1})", 12, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszConfiguration);
        // Not shown, as the limits can be read once the page is bound.
        ASSERT_TRUE(MakePage(c.pszConfiguration, 3, false));
        EXPECT_EQ(m_spPage->GetHoursLimit(), c.nHours);
        EXPECT_EQ(m_spPage->GetDaysLimit(), c.nDays);
    }
}

TEST_F(PlaythroughBonusViewPageTest, TheJurisdictionCanHideTheCancelButton)
{
    FeedBonuses(Bonus(5, "Welcome", STEPS_123, NOW + 5400, 0, 0));
    // The setting may be the word "all" or a list of jurisdictions. The player's "mt" is found in
    // the second list but not in the third, and with no setting the button shows.
    const struct {
        const char* pszConfiguration;
        bool bShown;
    } cases[] = {
        {R"({"disableCancelBonusByJurisdiction": "all"})", false},
        {R"({"disableCancelBonusByJurisdiction": ["se", "mt"]})", false},
        {R"({"disableCancelBonusByJurisdiction": ["se"]})", true},
        {"{}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszConfiguration);
        ASSERT_TRUE(MakePage(c.pszConfiguration));
        EXPECT_EQ(Visible("pbButtonCancelBonus"), c.bShown);
    }
}

TEST_F(PlaythroughBonusViewPageTest, TheComingBonusesAreNamedWithCommasBetween)
{
    const std::string strActive = Bonus(5, "Active", STEPS_123, NOW + 5400, 0, 0);
    const auto pending = [](int nId, const char* pszName) { return Bonus(nId, pszName, "[]", NOW + 99, 0, 0, "pending"); };
    const struct {
        const char* pszName;
        std::string strBonuses;
        int nTexts;
        // A comma depends on whether another bonus follows, not on whether another text does: with
        // three bonuses and two texts the second still reads "B,". An empty entry means that the
        // text is hidden. The active bonus is not among the names.
        std::vector<std::string> vecShown;
    } cases[] = {
        {"three bonuses, two texts", pending(6, "A") + "," + pending(7, "B") + "," + pending(8, "C"), 2, {"A,", "B,"}},
        {"one bonus", pending(6, "A"), 3, {"A", "", ""}},
        {"two bonuses, four texts", pending(6, "A") + "," + pending(7, "B"), 4, {"A,", "B", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        FeedBonuses(strActive + "," + c.strBonuses);
        ASSERT_TRUE(MakePage("{}", c.nTexts));
        EXPECT_TRUE(Visible("pbContainerUpcomingBonuses"));
        for (int n = 0; n < c.nTexts; ++n) {
            const std::string strId = "pbTextUpcomingBonus" + std::to_string(n);
            EXPECT_EQ(Visible(strId.c_str()), !c.vecShown[n].empty()) << strId;
            if (!c.vecShown[n].empty()) {
                EXPECT_EQ(Text(strId.c_str()), c.vecShown[n]);
            }
        }
    }
}

TEST_F(PlaythroughBonusViewPageTest, TheLoyaltyInfosFollowTheLoyaltyType)
{
    FeedBonuses(Bonus(5, "Active", STEPS_123, NOW + 5400, 0, 0));
    const struct {
        const char* pszToken;
        bool bChallenges;
        bool bLoyalty;
    } cases[] = {
        {R"("loyalty": "other")", false, false},
        {R"("loyalty": "challenges")", true, false},
        {R"("loyalty": "newloyalty")", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszToken);
        // Set before the page is made, so that the fresh page finds this loyalty type when it
        // shows. An unknown type hides both pairs of infos.
        Token(c.pszToken);
        ASSERT_TRUE(MakePage());
        EXPECT_EQ(Visible("pbTextInfoChallenges"), c.bChallenges);
        EXPECT_EQ(Visible("pbTextInfoChallenges2"), c.bChallenges);
        EXPECT_EQ(Visible("pbTextInfoLoyalty"), c.bLoyalty);
        EXPECT_EQ(Visible("pbTextInfoLoyalty2"), c.bLoyalty);
    }
}

TEST_F(PlaythroughBonusViewPageTest, ChangeMessagesRedrawAShownPageAndTheDisconnectionForgetsTheBonuses)
{
    FeedBonuses(Bonus(5, "Active", STEPS_123, NOW + 5400, 1, 0));
    ASSERT_TRUE(MakePage());
    FeedBonuses(Bonus(5, "Active", STEPS_123, NOW + 5400, 2, 0));
    // The message is handed to the page directly; the new data is already in the table by then,
    // and the page reads it from there.
    m_spPage->OnMessage(nullptr, ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::ZRM_KTVPOKERLIB_PLAYTHROUGH_BONUS_UPDATED,
                        CKtvVariant());
    EXPECT_EQ(Text("pbTextFinishedSteps"), "2");
    m_spPage->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
    // The page forgets its bonus, seen by id 0, but does not redraw: the "2" checked next is still
    // the old text.
    EXPECT_EQ(m_spPage->GetActiveBonus().m_uId, 0u);
    EXPECT_EQ(Text("pbTextFinishedSteps"), "2");
    // Hidden: a change is not drawn; the disconnection still forgets.
    ASSERT_TRUE(m_spPage->Show(false));
    FeedBonuses(Bonus(5, "Active", STEPS_123, NOW + 5400, 3, 0));
    m_spPage->OnMessage(nullptr, ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::ZRM_KTVPOKERLIB_PLAYTHROUGH_BONUS_UPDATED,
                        CKtvVariant());
    EXPECT_EQ(Text("pbTextFinishedSteps"), "2");
}

TEST_F(PlaythroughBonusViewPageTest, TheCloseButtonAsksToClose)
{
    ASSERT_TRUE(MakePage());
    m_upHarness->Pump();
    // Drops the message the page posted on showing, so that what is counted below comes from the
    // click.
    m_upHarness->ClearPosted();
    EXPECT_EQ(Click(m_spPage->GetCurrentSet()->pButtonClose), 0);
    m_upHarness->Pump();
    EXPECT_EQ(m_upHarness->Posted(Page::GM_KTVPOKER_PLAYTHROUGH_BONUS_EVENT).size(), 1u);
}

TEST_F(PlaythroughBonusViewPageTest, CancelAsksFirstAndWithoutTheServiceAddressEndsInTheErrorBox)
{
    FeedBonuses(Bonus(5, "Active", STEPS_123, NOW + 5400, 0, 0));
    ASSERT_TRUE(MakePage());
    // Dismissed: no request, the button back.
    EXPECT_EQ(Click(Cancel()), 0);
    m_upHarness->Pump();
    ASSERT_EQ(m_upHarness->m_vecBoxes.size(), 1u);
    EXPECT_EQ(dbread::String(dbread::Find(m_upHarness->m_vecBoxes[0], "text")), TKtvString<char>("Sure?"));
    // The question carries 2 here and the error box 1, which tells the two boxes apart beyond
    // their texts.
    EXPECT_EQ(dbread::UInt(dbread::Find(m_upHarness->m_vecBoxes[0], "buttons")), 2u);
    EXPECT_FALSE(Cancel()->GetEnabled());
    // A redraw while the box is up keeps the button disabled, so a second click asks nothing.
    m_spPage->OnMessage(nullptr, ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::ZRM_KTVPOKERLIB_PLAYTHROUGH_BONUS_UPDATED,
                        CKtvVariant());
    EXPECT_FALSE(Cancel()->GetEnabled());
    EXPECT_EQ(Click(Cancel()), 0);
    m_upHarness->Pump();
    EXPECT_EQ(m_upHarness->m_vecBoxes.size(), 1u);
    ASSERT_EQ(m_upHarness->m_vecFunctions.size(), 1u);
    (*m_upHarness->m_vecFunctions[0])(1, CKtvVariant());
    EXPECT_TRUE(Cancel()->GetEnabled());
    EXPECT_EQ(m_spPage->GetCancellingBonusId(), 0u);
    // Confirmed without "pokercapi": the error box, the button back.
    EXPECT_EQ(Click(Cancel()), 0);
    m_upHarness->Pump();
    ASSERT_EQ(m_upHarness->m_vecFunctions.size(), 2u);
    (*m_upHarness->m_vecFunctions[1])(0, CKtvVariant());
    m_upHarness->Pump();
    // The third box: the dismissed question, the second question, and the error. The error box
    // brings no function, so the next question's function is the third one and has index 2.
    ASSERT_EQ(m_upHarness->m_vecBoxes.size(), 3u);
    EXPECT_EQ(dbread::String(dbread::Find(m_upHarness->m_vecBoxes[2], "text")), TKtvString<char>("Failed"));
    EXPECT_EQ(dbread::UInt(dbread::Find(m_upHarness->m_vecBoxes[2], "buttons")), 1u);
    EXPECT_TRUE(Cancel()->GetEnabled());
    // A result after the page went reaches nothing.
    EXPECT_EQ(Click(Cancel()), 0);
    m_upHarness->Pump();
    ASSERT_EQ(m_upHarness->m_vecFunctions.size(), 3u);
    // The function outlives the page because the harness owns it. Calling it afterwards has no
    // result to compare; the test passes if the call does not touch the page that is gone.
    DropPage();
    (*m_upHarness->m_vecFunctions[2])(0, CKtvVariant());
}

TEST_F(PlaythroughBonusViewPageTest, TheAnswersSettleTheCancellation)
{
    FeedBonuses(Bonus(5, "Active", STEPS_123, NOW + 5400, 0, 0));
    ASSERT_TRUE(MakePage());
    const struct {
        const char* pszName;
        std::string strBody;
        int nCode;
        bool bFailed;
        const char* pszLogged;
    } cases[] = {
        {"ok", R"({"status":"ok"})", 200, false, nullptr},
        {"refused with a code", R"({"status":"fail","errorcode":"X1"})", 200, true,
         "[CPlaythroughBonusViewPage] Cancel bonus error X1"},
        {"a code with a directive and a line break stays data", "{\"status\":\"fail\",\"errorcode\":\"%s%n\\nZ\"}", 200, true,
         "[CPlaythroughBonusViewPage] Cancel bonus error %s%n\\x0AZ"},
        {"not JSON", "<html>", 200, true, nullptr},
        {"a server error", R"({"status":"ok"})", 500, true, nullptr},
    };
    m_upHarness->Pump();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_upHarness->m_vecBoxes.clear();
        CAnswerListener listener(c.strBody);
        {
            // Puts the button into the state a running request leaves it in, as no request was
            // made here. The failing cases enable it again, so this is repeated for each case. The
            // braces release the stage lock before the handler runs.
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            Cancel()->SetEnabled(false);
        }
        m_spPage->OnHttpOperationCompleted(&listener, c.nCode);
        m_upHarness->Pump();
        // Only an ok with status 200 brings no box and leaves the button disabled; the same body
        // with 500 counts as a failure.
        EXPECT_EQ(m_upHarness->m_vecBoxes.size(), c.bFailed ? 1u : 0u);
        EXPECT_EQ(Cancel()->GetEnabled(), c.bFailed);
        if (c.pszLogged) {
            EXPECT_NE(LogText().find(c.pszLogged), std::string::npos) << LogText();
        }
    }
    m_upHarness->m_vecBoxes.clear();
    // The error handler is called without a listener, so it has to manage with the two numbers
    // alone, which are logged as "7/0".
    m_spPage->OnHttpOperationError(nullptr, 7, 0);
    m_upHarness->Pump();
    EXPECT_EQ(m_upHarness->m_vecBoxes.size(), 1u);
    EXPECT_NE(LogText().find("[CPlaythroughBonusViewPage] HTTP Error 7/0"), std::string::npos);
    const std::string strLong(500, 'e');
    EXPECT_EQ(Page::LoggableText(strLong.c_str()).size(), Page::LOGGED_ERROR_CODE_CAP);
    // An escape that would pass the cap is left out whole.
    const std::string strEscapes = std::string(Page::LOGGED_ERROR_CODE_CAP - 2, 'e') + "\x01\x01";
    EXPECT_EQ(std::string(Page::LoggableText(strEscapes.c_str()).c_str()), std::string(Page::LOGGED_ERROR_CODE_CAP - 2, 'e'));
}

TEST_F(PlaythroughBonusViewPageTest, EveryStepItemShowsItsStateAndTheCurrentItsProgress)
{
    const struct {
        const char* pszName;
        std::string strSteps;
        int nFinished;
        int64_t llProgress;
        // An item is written as background, status, index, reward and percentage, joined by "|".
        // An upcoming step has no status texture, hence the two bars in a row, and "-" stands for
        // a hidden percentage.
        std::vector<std::string> vecItems;
        float fPercentage;
    } cases[] = {
        {"finished 1 of 3, progress 150", STEPS_123, 1, 150,
         {"bgFin|stFin|1.|" + Euro(100) + "|-", "bgCur|stCur|2.|" + Euro(200) + "|25.0%", "bgUp||3.|" + Euro(300) + "|-"},
         25.0f},
        {"every step finished", STEPS_123, 3, 600,
         {"bgFin|stFin|1.|" + Euro(100) + "|-", "bgFin|stFin|2.|" + Euro(200) + "|-", "bgFin|stFin|3.|" + Euro(300) + "|-"},
         0.0f},
        {"a current step of target 0, covered", "[[100,5],[0,6]]", 1, 100,
         {"bgFin|stFin|1.|" + Euro(5) + "|-", "bgCur|stCur|2.|" + Euro(6) + "|100.0%"}, 100.0f},
        {"a current step of target 0, not covered", "[[100,5],[0,6]]", 1, 50,
         {"bgFin|stFin|1.|" + Euro(5) + "|-", "bgCur|stCur|2.|" + Euro(6) + "|0.0%"}, 0.0f},
        {"steps that are no lists", R"([7, "x"])", 0, 10, {"bgCur|stCur|1.|" + Euro(0) + "|100.0%", "bgUp||2.|" + Euro(0) + "|-"},
         100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        FeedBonuses(Bonus(5, "Active", c.strSteps, NOW + 5400, c.nFinished, c.llProgress));
        ASSERT_TRUE(MakePage());
        const auto& spProvider = m_spPage->GetProvider();
        EXPECT_EQ(spProvider->GetProgressPercentage(), c.fPercentage);
        ASSERT_EQ(spProvider->GetCount(), static_cast<int>(c.vecItems.size()));
        for (size_t i = 0; i < c.vecItems.size(); ++i) {
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            // spItem keeps the item alive while the raw child pointers below are in use.
            const auto spItem = spProvider->GetDisplayObject(static_cast<int>(i), nullptr);
            ASSERT_TRUE(spItem);
            auto* pBackground = dynamic_cast<libzarn::CImage*>(spItem->GetChildAt(0).get());
            auto* pStatus = dynamic_cast<libzarn::CImage*>(spItem->GetChildAt(1).get());
            auto* pIndex = dynamic_cast<libzarn::CTextField*>(spItem->GetChildAt(2).get());
            auto* pReward = dynamic_cast<libzarn::CTextField*>(spItem->GetChildAt(3).get());
            auto* pPercentage = dynamic_cast<libzarn::CTextField*>(spItem->GetChildAt(4).get());
            // Also fails if the item's children do not have the types and order that StepItem
            // gives them, before any of them is used.
            ASSERT_TRUE(pBackground && pStatus && pIndex && pReward && pPercentage);
            const auto texture = [](const libzarn::CImage* pImage) {
                std::string str;
                pImage->GetTextureName(str);
                return str;
            };
            const std::string strItem = texture(pBackground) + "|" + texture(pStatus) + "|" +
                                        pIndex->GetText().c_str() + "|" + pReward->GetText().c_str() + "|" +
                                        (pPercentage->GetVisible() ? pPercentage->GetText().c_str() : "-");
            EXPECT_EQ(strItem, c.vecItems[i]) << i;
            // The tag holds the step's index, counted from 0, while the text shown on the item
            // counts from 1.
            EXPECT_EQ(dbread::UInt64(&spItem->GetTag()), i);
        }
    }
}

} // namespace
