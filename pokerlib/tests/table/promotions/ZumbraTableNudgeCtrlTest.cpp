// The jackpot nudge on a stage with its digits: the countdown's four characters, the digits and the name line as
// the time runs out, the re-check the promotion asks for on the window's juggler, and the player's close holding
// for its jackpot game only.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/table/promotions/CKtvPokerZumbraTableNudgeCtrl.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/tests/ui/lobby/support/CQueuesDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

using namespace ktvpokerlib;
using Nudge = CKtvPokerZumbraTableNudgeCtrl;
// Checks the jackpot nudge with a fixed clock, a fake promotion and a hand-built tree, so that
// each expected digit follows from numbers set in the test. SetUp stores one queue in the
// database, starts a jackpot game that refers to it and creates the nudge on the tree. A test then
// changes the clock, the promotion's answers or the game, and passes the event on with Tick,
// AdvanceJuggler or OnMessage, as neither the clock nor the fakes notify the nudge themselves.
// Results are read from the stage and from the messages posted to the window.
constexpr int64_t NOW = 1700000000;

// A cash table of game 11 whose money is "$" and the amount.
class CNudgeTable : public ktvpokertest::CFakeTableModule {
public:
    // The table type is part of what the nudge tells the promotion when it asks about eligibility;
    // the re-check test reads it back.
    CNudgeTable() : CFakeTableModule("cashGamesTable") { m_eTableType = POKER_TABLE_TYPE_CASH; }
    Parameters GetTableParameters() const override
    {
        Parameters params;
        params.m_nCashGameId = 11;
        return params;
    }
    TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat, eSpecialChipsFormat) override
    {
        // The format arguments are ignored, so a buy-in of 500 always appears as "$500" in the
        // name line.
        return TKtvString<char>("$" + std::to_string(nAmount));
    }
};

class ZumbraTableNudgeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The creator is installed before any display object is made and removed in TearDown after
        // the stage is gone.
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        CDateTimeUtil::SetFixedTime(NOW);
        // The placeholders stand in reverse order: {0} is the money and {1} precedes it. The tests
        // search from "$500" onwards and leave open what {1} holds.
        m_localizer.Labels({{"zumbraTableNudge.text.hitWithing2ndRowHours", "{1} {0} within hours"},
                            {"zumbraTableNudge.text.hitWithing2ndRow", "{1} {0} within minutes"}});
        {
            // The scope covers the table update alone and ends with the block.
            const CKtvPokerDBThread::CScope scope;
            // The sngid 41 is what the jackpot game's m_iTemplateId refers to. It is the only
            // queue stored, so 42 serves as an unknown one.
            m_spDatabase->table.Update(
                ktvpokertest::Json(R"({"sngid":41,"rules":{"type":"JPSNG","buyIn":500,"tournamentTags":["zentrix"]}})"),
                "rules");
        }
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<IPromotionsHelperService*>(&m_helper);
            return true;
        });
        m_item.bTimeBased = true;
        m_helper.pZentrix = &m_item;
        NewJackpotGame(NOW + 7510);
        // The tree has to stand before Create, which is given the "nudge" object from the stage
        // and no definitions to build one from.
        BuildTree();
        m_spNudge = std::make_shared<Nudge>(&m_table);
        ASSERT_TRUE(m_spNudge->Create(m_spStage->GetDisplayObjectPtr("nudge"), nullptr));
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the nudge before the stage it lives on, and
        // the stage before the creator.
        m_spNudge.reset();
        m_spStage.reset();
        CKtvPokerLibApplicationFactory::Reset();
        CDateTimeUtil::Reset();
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
    }

    void NewJackpotGame(uint64_t ullEnd)
    {
        // A new object is made each time, with the same queue and multiplier; two games made here
        // differ by their end only.
        m_item.spActive = std::make_shared<SZentrixLaunchPromoJackpotHitData>();
        m_item.spActive->m_iTemplateId = 41;
        m_item.spActive->m_ullEndingTime = ullEnd;
        m_item.spActive->m_uGuaranteedMultiplier = 100;
    }
    // The close button is a sibling of the content, not a part of it, and both hang under the root
    // that the nudge shows and hides.
    void BuildTree()
    {
        auto spRoot = libzarn::CFrameLayout::Create();
        spRoot->SetID("nudge");
        auto spContent = libzarn::CFrameLayout::Create();
        spContent->SetID("nudgeContainerContent");
        for (int i = 0; i < 4; ++i) {
            auto spDigit = CDigitalDigitCell::Create();
            spDigit->SetID(("nudgeCountdownDigit" + std::to_string(i)).c_str());
            spContent->AddChild(spDigit, false);
        }
        for (const char* pszText : {"nudgeTextJPValue", "nudgeTextJPGameName"}) {
            auto spText = libzarn::CTextField::Create();
            spText->SetID(pszText);
            spContent->AddChild(spText, false);
        }
        auto spClose = libzarn::CFrameLayout::Create();
        spClose->SetID("nudgeButtonClose");
        spRoot->AddChild(spContent, false);
        spRoot->AddChild(spClose, false);
        m_spStage->AddChild(spRoot, false);
    }
    std::string Digits()
    {
        std::string str;
        for (int i = 0; i < 4; ++i) {
            auto* pDigit = dynamic_cast<CDigitalDigitCell*>(m_spStage->GetDisplayObject("nudgeCountdownDigit" + std::to_string(i)));
            // A missing cell reads as '?' and a cell without a character as '_'. The string thus
            // keeps four places, and a failed comparison shows which digit is wrong.
            const char ch = pDigit ? pDigit->GetDigit() : '?';
            str += ch ? ch : '_';
        }
        return str;
    }
    std::string Text(const char* pszId)
    {
        auto* pText = dynamic_cast<libzarn::CTextField*>(m_spStage->GetDisplayObject(pszId));
        // A missing text reads as empty, so a check that a line is not empty also fails when its
        // object is absent.
        return pText ? pText->GetText().c_str() : "";
    }
    libzarn::IDisplayObject* Object(const char* pszId) { return m_spStage->GetDisplayObject(pszId); }
    // A tick does not move the clock; the test sets the new time first and the nudge reads it
    // while handling this message.
    int Tick() { return m_spNudge->OnMessage(Object("nudge"), libzarn::ZRM_STAGE_TIMER, CKtvVariant()); }
    // The juggler's time runs; the re-checks it posted to the stage are handed to the nudge as the window would.
    size_t AdvanceJuggler(long long llMs)
    {
        m_window.m_juggler.AdvanceTime(llMs);
        size_t nRechecks = 0;
        // Taking the posted messages clears them, so a re-check is delivered and counted once.
        // Messages with other ids are dropped here.
        for (const auto& posted : m_window.TakePosted())
            if (posted.nId == Nudge::ZRM_KTVPOKERLIB_ZUMBRA_TABLE_NUDGE_INTERNAL_RECHECK) {
                ++nRechecks;
                // The sender is held weakly and becomes null here if it no longer exists.
                m_spNudge->OnMessage(posted.wpSender.lock().get(), posted.nId, posted.payload);
            }
        return nRechecks;
    }
    size_t Posted(int nId) { return m_window.Payloads(nId).size(); }

    // The stage is built on a pointer to the window, so the window is declared first and destroyed
    // after it.
    ktvpokertest::CJugglerWindow m_window;
    std::shared_ptr<libzarn::CStage> m_spStage;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CQueuesDatabase> m_spDatabase = std::make_shared<ktvpokertest::CQueuesDatabase>();
    ktvpokertest::CFakeMultiplierPromotionsHelper m_helper;
    ktvpokertest::CFakeZentrixPromoItem m_item;
    // The nudge keeps a pointer to the table and is therefore declared after it.
    CNudgeTable m_table;
    std::shared_ptr<Nudge> m_spNudge;
};

TEST(ZumbraTableNudgeCountdownTest, FourCharactersShowHoursAndMinutesRoundedUpFromAnHourElseMinutesAndSeconds)
{
    struct SCase {
        int64_t llSeconds;
        const char* pszText;
        bool bHours;
    };
    // In 7510 the 125 full minutes and 10 seconds become 126 minutes, hence 2 hours and 6. From
    // 3600 up minutes are rounded; below it the seconds are shown as they are. INT64_MAX also
    // demands that the rounding does not overflow before the limit of 99 hours applies.
    const SCase aCases[] = {
        {7510, "0206", true},  // 2 h 5 min 10 s: the minutes rounded up
        {3599, "5959", false}, // 59 min 59 s
        {7170, "0200", true},  // 1 h 59 min 30 s: rounding up reaches the next hour
        {3600, "0100", true},  {3660, "0101", true},  {59, "0059", false},
        {1000LL * 3600, "9959", true}, // beyond four digits: shown as 99 hours until it comes nearer
        {INT64_MAX, "9959", true},
        {0, "", false},        // over
        {-5, "", false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.llSeconds);
        // Preset to the opposite of the expected value, so a call that forgets to write its result
        // fails, even where the expected value is false.
        bool bHours = !c.bHours;
        EXPECT_EQ(Nudge::CountdownText(c.llSeconds, bHours), c.pszText);
        EXPECT_EQ(bHours, c.bHours);
    }
}

TEST_F(ZumbraTableNudgeCtrlTest, TheDigitsAndNameLineFollowTheTimeLeftAndTheEndHidesTheNudge)
{
    ASSERT_TRUE(m_spNudge->Show(true));
    EXPECT_TRUE(Object("nudge")->GetVisible());
    // The notice goes out once, with the first successful show.
    EXPECT_EQ(Posted(Nudge::ZRM_KTVPOKERLIB_ZUMBRA_TABLE_NUDGE_CTRL_SHOWN), 1u);
    // The countdown is driven by a timer on the root object, running while the nudge is shown; a
    // value of 0 after the end means that it is stopped.
    EXPECT_EQ(Object("nudge")->GetTimerSetValue(), Nudge::COUNTDOWN_TICK_MS);
    EXPECT_EQ(Digits(), "0206");
    EXPECT_NE(Text("nudgeTextJPGameName").find("$500 within hours"), std::string::npos) << Text("nudgeTextJPGameName");
    EXPECT_FALSE(Text("nudgeTextJPValue").empty());

    // Below an hour the line takes the key without hours.
    CDateTimeUtil::SetFixedTime(NOW + 7510 - 3599);
    // 3599 seconds are left, one below the limit, so the digits and the label key have to change
    // in the same tick.
    EXPECT_EQ(Tick(), 0);
    EXPECT_EQ(Digits(), "5959");
    EXPECT_NE(Text("nudgeTextJPGameName").find("$500 within minutes"), std::string::npos) << Text("nudgeTextJPGameName");

    // The jackpot game is over: the next tick hides the nudge.
    CDateTimeUtil::SetFixedTime(NOW + 7510);
    // Exactly 0 seconds are left, for which the countdown text is empty; the end counts as over,
    // not as a last "0000".
    EXPECT_EQ(Tick(), 0);
    EXPECT_FALSE(m_spNudge->GetVisible());
    EXPECT_FALSE(Object("nudge")->GetVisible());
    EXPECT_EQ(Object("nudge")->GetTimerSetValue(), 0);
    EXPECT_EQ(Posted(Nudge::ZRM_KTVPOKERLIB_ZUMBRA_TABLE_NUDGE_CTRL_HIDDEN), 1u);
}

TEST_F(ZumbraTableNudgeCtrlTest, AWaitTheEligibilityAsksForIsOneReCheckOnTheJugglerWhichOnlyPostsToTheStage)
{
    struct SCase {
        const char* pszName;
        int nAnswer;
        long long llDelayMs;
    };
    // A positive answer is a wait in seconds, so 30 becomes 30000 ms. INT_MAX seconds would not
    // fit an int once turned into milliseconds, and the delay is held to the maximum.
    const SCase aCases[] = {
        {"thirty seconds", 30, 30000},
        {"longer than a day: asked again after a day", INT_MAX, Nudge::MAX_RECHECK_DELAY_MS},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_item.nEligibility = c.nAnswer;
        EXPECT_FALSE(m_spNudge->Show(true));
        EXPECT_FALSE(Object("nudge")->GetVisible());
        EXPECT_TRUE(m_spNudge->IsRecheckPending());

        // One millisecond short of the delay nothing may arrive. The next single millisecond
        // brings the re-check, which pins the delay exactly.
        EXPECT_EQ(AdvanceJuggler(c.llDelayMs - 1), 0u);
        // The answer changes to 0, which permits showing, before the delay is over; the nudge
        // cannot know of it until it asks again.
        m_item.nEligibility = 0;
        const int nQuestions = m_item.nEligibilityQuestions;
        EXPECT_EQ(AdvanceJuggler(1), 1u);
        EXPECT_EQ(m_item.nEligibilityQuestions, nQuestions + 1) << "the re-check asks once";
        EXPECT_TRUE(m_spNudge->GetVisible());
        EXPECT_FALSE(m_spNudge->IsRecheckPending());
        // A further full delay passes without a message, which a repeating timer would not allow.
        EXPECT_EQ(AdvanceJuggler(c.llDelayMs), 0u) << "one re-check, not a repeating one";
        // Hidden so that the next case begins with a nudge that is not shown.
        m_spNudge->Show(false);
    }
    // A table that may never show it is not asked again.
    m_item.nEligibility = -1;
    // A negative answer is final: unlike a wait, it leaves no re-check behind.
    EXPECT_FALSE(m_spNudge->Show(true));
    EXPECT_FALSE(m_spNudge->IsRecheckPending());
    // The question carried the table's own cash game id and type.
    EXPECT_EQ(m_item.uLastEligibilityGameId, 11u);
    EXPECT_EQ(m_item.nLastEligibilityKind, POKER_TABLE_TYPE_CASH);
}

TEST_F(ZumbraTableNudgeCtrlTest, TheClosedNudgeStaysClosedForItsJackpotGameOnly)
{
    ASSERT_TRUE(m_spNudge->Show(true));
    EXPECT_EQ(m_spNudge->OnMessage(Object("nudge"), libzarn::ZRM_LCLICK, CKtvVariant()), -1) << "not the close button";
    EXPECT_EQ(m_spNudge->OnMessage(Object("nudgeButtonClose"), libzarn::ZRM_LCLICK, CKtvVariant()), 0);
    EXPECT_FALSE(m_spNudge->GetVisible());

    // The same jackpot game: the promotion's updates keep it hidden.
    EXPECT_FALSE(m_spNudge->Show(true));
    // The update leads to a new attempt to show the nudge, which the player's close must
    // withstand.
    m_spNudge->OnMessage(nullptr, Nudge::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED, CKtvVariant());
    EXPECT_FALSE(Object("nudge")->GetVisible());

    // A new jackpot game shows it, and the updates of that game keep it shown.
    NewJackpotGame(NOW + 3000);
    // The close is tied to the game, so a new game clears it. 3000 seconds are 50 minutes and 0
    // seconds, hence "5000" below.
    EXPECT_TRUE(m_spNudge->Show(true));
    EXPECT_FALSE(m_spNudge->IsClosedByUser());
    EXPECT_EQ(m_spNudge->OnMessage(nullptr, Nudge::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED, CKtvVariant()), -1);
    EXPECT_TRUE(m_spNudge->GetVisible());
    EXPECT_EQ(Digits(), "5000");

    // The promotion stops: the update hides it.
    m_item.bActive = false;
    // Here the promotion itself is switched off while its jackpot game object is still there.
    m_spNudge->OnMessage(nullptr, Nudge::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED, CKtvVariant());
    EXPECT_FALSE(m_spNudge->GetVisible());
}

TEST_F(ZumbraTableNudgeCtrlTest, WithoutTheJackpotGameOrItsQueueNothingShows)
{
    struct SCase {
        const char* pszName;
        bool bGame;
        int32_t nQueue;
        bool bTimeBased;
    };
    // Each case spoils one condition and leaves the others valid, so a refusal can be traced to
    // that condition.
    const SCase aCases[] = {
        {"no active jackpot game", false, 41, true},
        {"a queue the table does not know", true, 42, true},
        {"a promotion that is not time based", true, 41, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        NewJackpotGame(NOW + 600);
        m_item.spActive->m_iTemplateId = c.nQueue;
        // Removed only after the queue has been written, because that line goes through the game
        // object.
        if (!c.bGame)
            m_item.spActive.reset();
        m_item.bTimeBased = c.bTimeBased;
        EXPECT_FALSE(m_spNudge->Show(true));
        EXPECT_FALSE(Object("nudge")->GetVisible());
        // The count runs over all cases so far and has to stay at zero throughout.
        EXPECT_EQ(Posted(Nudge::ZRM_KTVPOKERLIB_ZUMBRA_TABLE_NUDGE_CTRL_SHOWN), 0u);
    }
}

} // namespace
