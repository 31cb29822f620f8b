// The hero's time bank button on a stage of the headless root window over a real table state: the countdown of a
// time-bank turn, the automatic time bank against the time left, one request per turn, the layout entry for the
// seat and card counts, hiding during an orientation change, and the panel driving it.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/table/actionui/CKtvPokerTableManualTimeBankButton.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/table/actionui/support/CActionPanelTable.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "shared/json/KtvJsonFunctions.h"

using namespace ktvpokerlib;

namespace {

// The timer text and the badge start hidden, so seeing them visible proves that the button showed
// them. The image inside the button lets a test click on a child and not on the button itself.
constexpr const char* TIME_BANK_LAYOUT = R"({"type": "group", "id": "manualTimebankContainer", "x": 100, "y": 100,
    "width": 60, "height": 60, "visible": false, "children": [
        {"type": "group", "id": "manualTimebankContainerButton", "width": 40, "height": 40, "children": [
            {"type": "group", "id": "manualTimebankContainerButtonImage", "width": 40, "height": 40}]},
        {"type": "text", "id": "manualTimebankContainerTimerText", "y": 40, "width": 60, "height": 20,
         "visible": false},
        {"type": "group", "id": "manualTimebankContainerTimerBadge", "x": 40, "width": 20, "height": 20,
         "visible": false}]})";

class ManualTimeBankButtonTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upDatabase = std::make_unique<ktvpokertest::CScopedAppDatabase>();
        // Takes the place of the real sending of API requests. Each request is kept as JSON text
        // for the tests to search, and the returned true tells the caller that it was accepted.
        pokerapi::helpers::SetRequestSink([this](const CKtvObject& request, const TKtvString<char>&, bool) {
            std::lock_guard<std::mutex> lock(m_mutexRequests);
            m_vecRequests.push_back(KtvJsonStringify(request, false).c_str());
            return true;
        });
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        m_spContainer = m_upStage->Add(TIME_BANK_LAYOUT);
        ASSERT_NE(m_spContainer, nullptr);
        m_table.m_params.m_strHandJid = "h1001@game.localhost";
    }
    void TearDown() override
    {
        // The button is released while the stage, the database and the sink are still there.
        m_spButton.reset();
        // The sink's lambda captures this fixture, so it has to be removed before the fixture is
        // destroyed; a later request would otherwise call into a dead object.
        pokerapi::helpers::SetRequestSink({});
        m_spContainer.reset();
        m_upStage.reset();
        m_upDatabase.reset();
    }

    void MakeButton()
    {
        m_spButton = std::make_shared<CKtvPokerTableManualTimeBankButton>(&m_table);
        // The button reads the time through this function at each use, so a test moves time by
        // changing m_tpNow and never has to sleep.
        m_spButton->SetClock([this] { return m_tpNow; });
        ASSERT_TRUE(m_spButton->Create(m_spContainer, nullptr));
    }
    template <typename Fn>
    void Locked(Fn&& fn)
    {
        m_upStage->Stage()->Lock();
        fn();
        m_upStage->Stage()->Unlock();
    }
    // The hero's turn with the seconds to act and the turn mode (1: time bank); the clock set to its start.
    void Turn(int nAid, int nSeconds, int nMode)
    {
        std::string strPayload = ktvpokertest::HandPayload({.strKind = "pturn", .nAid = nAid, .nStreet = 1});
        // The helper's payload carries 15 seconds and mode 0 in this exact text, which is
        // replaced: Turn(6, 75, 1) gives "d":[1,75,1,[[0],[1]]]. If the helper wrote it
        // differently, find would return npos and replace would throw std::out_of_range.
        const std::string strTurn = "\"d\":[1,15,0]";
        strPayload.replace(strPayload.find(strTurn), strTurn.size(),
                           "\"d\":[1," + std::to_string(nSeconds) + "," + std::to_string(nMode) + ",[[0],[1]]]");
        // A failure here leaves only the lambda, so the stage is unlocked again, but Turn itself
        // goes on.
        Locked([&] { ASSERT_TRUE(m_table.Apply(ktvpokertest::TableMessage("pturn", strPayload))); });
        // The deadline exists only once the message has been applied. Going back from it by
        // nSeconds puts the test clock at the moment the whole time is left, whatever the real
        // time is.
        m_tpNow = m_table.GetCurrentTableState()->GetLocalPlayerData()->GetChronoTimeToAct() -
                  std::chrono::seconds(nSeconds);
    }
    // The target matters for timer messages: on the timer text they drive the countdown, on the
    // container the automatic check. The result is 0 for a message that was taken and -1
    // otherwise.
    int Send(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        int nResult = -1;
        Locked([&] { nResult = m_spButton->OnMessage(pTarget, nId, payload); });
        return nResult;
    }
    libzarn::IDisplayObject* Obj(const char* pszId) const { return m_upStage->Find(pszId).get(); }
    libzarn::IDisplayObject* Button() const { return Obj("manualTimebankContainerButton"); }
    libzarn::IDisplayObject* TimerText() const { return Obj("manualTimebankContainerTimerText"); }
    libzarn::IDisplayObject* Badge() const { return Obj("manualTimebankContainerTimerBadge"); }
    std::string Text() const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            TimerText()->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return std::string(pField->GetText().c_str());
    }
    // Only stores the setting and announces nothing, so it is called before the button is made. A
    // change during a turn is tested by sending the settings message.
    void SetAutomatic(bool bOn) { (*m_upDatabase)->m_settings.Set("automaticTimebank", CKtvVariant(bOn)); }
    std::vector<std::string> Requests()
    {
        // Returns a copy made under the same mutex the sink uses, so a test never reads the list
        // while a request is being added.
        std::lock_guard<std::mutex> lock(m_mutexRequests);
        return m_vecRequests;
    }

    std::unique_ptr<ktvpokertest::CScopedAppDatabase> m_upDatabase;
    // The button and the panel are given a pointer to this table. TearDown releases the button,
    // and the panel is a local of its test, so the table outlives both.
    ktvpokertest::CActionPanelTable m_table;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    std::shared_ptr<CKtvPokerTableManualTimeBankButton> m_spButton;
    // The button's only source of time in these tests. The value here counts until the first Turn
    // replaces it.
    std::chrono::steady_clock::time_point m_tpNow{std::chrono::hours(1)};
    std::mutex m_mutexRequests;
    std::vector<std::string> m_vecRequests;
};

TEST_F(ManualTimeBankButtonTest, CountdownReadsTheTimeLeftAndEndsWithTheBadge)
{
    MakeButton();
    Turn(6, 75, 1);
    Locked([&] { m_spButton->Activate(75); });
    EXPECT_TRUE(m_spButton->GetVisible());
    EXPECT_TRUE(m_spContainer->GetVisible());
    EXPECT_EQ(TimerText()->GetTimerSetValue(), 500);
    EXPECT_EQ(Text(), "1:15");
    EXPECT_TRUE(TimerText()->GetVisible());
    EXPECT_TRUE(Badge()->GetVisible());
    // 75 - 14.6 leaves 60.4 seconds, and the text shows 1:01: a started second counts as a whole
    // one, so the display does not reach zero before the time is over.
    m_tpNow += std::chrono::milliseconds(14600);
    Send(TimerText(), libzarn::ZRM_STAGE_TIMER);
    EXPECT_EQ(Text(), "1:01");
    // 75.6 seconds have now passed, just beyond the deadline. The next timer message ends the
    // countdown, which also stops the timer; a set value of 0 means no timer.
    m_tpNow += std::chrono::seconds(61);
    Send(TimerText(), libzarn::ZRM_STAGE_TIMER);
    EXPECT_FALSE(TimerText()->GetVisible());
    EXPECT_FALSE(Badge()->GetVisible());
    EXPECT_EQ(TimerText()->GetTimerSetValue(), 0);
    EXPECT_EQ(m_spButton->GetActiveSeconds(), 0);
}

TEST_F(ManualTimeBankButtonTest, ServerSecondsAreClampedToAnHour)
{
    MakeButton();
    Locked([&] { m_spButton->Activate(0xFFFFFFFFu); });
    EXPECT_EQ(m_spButton->GetActiveSeconds(), 3600);
    // A search from the end that may start only at position 0 is a test for the beginning of the
    // text. The minutes after "1h 0" are left open.
    EXPECT_EQ(Text().rfind("1h 0", 0), 0u) << Text(); // hours and minutes above an hour
    Locked([&] { m_spButton->Activate(0); });
    EXPECT_EQ(m_spButton->GetActiveSeconds(), 0);
}

TEST_F(ManualTimeBankButtonTest, AutomaticTimeBankAgainstTheTimeLeft)
{
    struct SCase {
        const char* pszName;
        int nLeftMs;        // when the button shows
        bool bTimerStarted; // the 200 ms check
        size_t nSentAtOnce;
    };
    const SCase cases[] = {
        {"5 s left: a check every 200 ms", 5000, true, 0},
        {"0.5 s left: at once", 500, false, 1},
        {"1.5 s past the deadline: nothing", -1500, false, 0},
    };
    SetAutomatic(true);
    int nAid = 10;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        {
            std::lock_guard<std::mutex> lock(m_mutexRequests);
            m_vecRequests.clear();
        }
        MakeButton();
        // A new action id makes each case a new turn. With the same id the rule of one request per
        // turn could hide a request that should have been sent.
        Turn(++nAid, 15, 0);
        // Moves from the start of the 15 second turn to the wanted time left: 500 means 14.5
        // seconds forward, and -1500 means 16.5 seconds, which is past the deadline.
        m_tpNow += std::chrono::milliseconds(15000 - c.nLeftMs);
        // The decision falls when the button is shown: start the check, send at once or do
        // nothing. With half a second left, waiting for checks would be pointless, so the timer is
        // not started at all.
        Locked([&] { m_spButton->Show(true); });
        EXPECT_EQ(m_spContainer->GetTimerSetValue(), c.bTimerStarted ? 200 : 0);
        EXPECT_EQ(Requests().size(), c.nSentAtOnce);
        m_spButton.reset();
    }
    // The check sends at 1.2 s left, once, however many checks were already queued.
    MakeButton();
    Turn(++nAid, 15, 0);
    m_tpNow += std::chrono::seconds(10);
    Locked([&] { m_spButton->Show(true); });
    {
        std::lock_guard<std::mutex> lock(m_mutexRequests);
        m_vecRequests.clear();
    }
    m_tpNow += std::chrono::milliseconds(3700); // 1.3 s left
    Send(m_spContainer.get(), libzarn::ZRM_STAGE_TIMER);
    EXPECT_TRUE(Requests().empty());
    // 1.3 - 0.2 leaves 1.1 seconds, so the first of the two checks below sends the request. The
    // second stands for a timer message that was already queued when the timer was stopped, and it
    // must not send again.
    m_tpNow += std::chrono::milliseconds(200);
    Send(m_spContainer.get(), libzarn::ZRM_STAGE_TIMER);
    Send(m_spContainer.get(), libzarn::ZRM_STAGE_TIMER);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_NE(Requests()[0].find("manualtb"), std::string::npos) << Requests()[0];
    EXPECT_EQ(m_spContainer->GetTimerSetValue(), 0);
    EXPECT_FALSE(Button()->GetEnabled());
}

TEST_F(ManualTimeBankButtonTest, TurningTheSettingOffStopsTheCheck)
{
    SetAutomatic(true);
    MakeButton();
    Turn(6, 15, 0);
    Locked([&] { m_spButton->Show(true); });
    ASSERT_EQ(m_spContainer->GetTimerSetValue(), 200);
    CKtvVariant change;
    // The message carries the changed setting as a map from its name to the new value, so the
    // button can react without being shown again.
    change.AddToMap("automaticTimebank", CKtvVariant(false));
    // The button acts on the message but still returns -1, as it does for a message it has not
    // taken: a settings change is not meant for it alone.
    EXPECT_EQ(Send(nullptr, ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, change), -1);
    EXPECT_EQ(m_spContainer->GetTimerSetValue(), 0);
}

TEST_F(ManualTimeBankButtonTest, OneRequestPerTurn)
{
    MakeButton();
    Turn(6, 15, 0);
    Locked([&] { m_spButton->Show(true); });
    ASSERT_TRUE(Button()->GetEnabled());
    // A click on the image inside the button counts as a click on the button. The second click is
    // taken as well but sends nothing, which the single request further down confirms.
    EXPECT_EQ(Send(Obj("manualTimebankContainerButtonImage"), libzarn::ZRM_LCLICK_END), 0);
    EXPECT_EQ(Send(Button(), libzarn::ZRM_LCLICK_END), 0);
    // Even shown again for the same turn (the panel refreshes), the button stays disabled and sends nothing.
    Locked([&] { m_spButton->Show(false); });
    Locked([&] { m_spButton->Show(true); });
    EXPECT_FALSE(Button()->GetEnabled());
    // The direct call is refused too, so the rule sits in the sending itself and does not depend
    // on the disabled button.
    Locked([&] { EXPECT_FALSE(m_spButton->SendTimebankActivation()); });
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_NE(Requests()[0].find("\"hid\":700001"), std::string::npos) << Requests()[0];
    // The action id is that of the turn given to Turn above, which ties the request to this one
    // decision.
    EXPECT_NE(Requests()[0].find("\"aid\":6"), std::string::npos) << Requests()[0];
    // The next turn may ask again.
    Turn(7, 15, 0);
    // The new action id alone lifts the block; the button was neither made again nor shown again
    // in between.
    Locked([&] { EXPECT_TRUE(m_spButton->SendTimebankActivation()); });
    EXPECT_EQ(Requests().size(), 2u);
}

TEST_F(ManualTimeBankButtonTest, RefusedRequestLeavesTheButtonEnabled)
{
    // Replaces the recording sink with one that refuses every request. The turn must not count as
    // used then, so that the player can click again.
    pokerapi::helpers::SetRequestSink([](const CKtvObject&, const TKtvString<char>&, bool) { return false; });
    MakeButton();
    Turn(6, 15, 0);
    Locked([&] { m_spButton->Show(true); });
    Send(Button(), libzarn::ZRM_LCLICK_END);
    EXPECT_TRUE(Button()->GetEnabled());
}

TEST_F(ManualTimeBankButtonTest, LayoutEntryForTheSeatAndCardCounts)
{
    struct SCase {
        const char* pszTag;
        int nExpectedX;
    };
    // The entry for players and cards together wins, then the one for players alone, then the one
    // for cards alone. With 6 players and 2 cards, "9p" does not match, so the third case falls
    // back to "2c", and the last case changes nothing.
    const SCase cases[] = {
        {R"({"6p2c": {"x": 62}, "6p": {"x": 60}, "2c": {"x": 2}})", 62},
        {R"({"6p": {"x": 60}, "2c": {"x": 2}})", 60},
        {R"({"9p": {"x": 90}, "2c": {"x": 2}})", 2},
        {R"({"9p": {"x": 90}})", 100},
    };
    MakeButton();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszTag);
        // Put back to the layout's position for each case. The last case expects 100 because no
        // entry matches, and would otherwise see the 2 left by the case before it.
        m_spContainer->SetPosX(100);
        m_spContainer->SetTag(ktvpokertest::ParseTableJson(c.pszTag));
        Locked([&] { m_spButton->SetNumHandCardsAndPlayers(2, 6); });
        EXPECT_EQ(m_spContainer->GetPosX(), c.nExpectedX);
    }
}

TEST_F(ManualTimeBankButtonTest, HidingDuringAnOrientationChangeKeepsTheButton)
{
    MakeButton();
    Turn(6, 75, 1);
    Locked([&] { m_spButton->Activate(75); });
    Locked([&] {
        // Between the two orientation calls, Show(false) comes from the layout being rebuilt and
        // not from the end of a turn, so it must neither hide the button nor drop the 75 seconds.
        // The second call brings back the text and the 500 ms timer.
        m_spButton->OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation{});
        m_spButton->Show(false);
    });
    EXPECT_TRUE(m_spButton->GetVisible());
    EXPECT_EQ(m_spButton->GetActiveSeconds(), 75);
    Locked([&] { m_spButton->OnOrientationChanged(libzarn::IDevice::eDeviceOrientation{}, m_upStage->Stage()); });
    EXPECT_TRUE(m_spContainer->GetVisible());
    EXPECT_EQ(Text(), "1:15");
    EXPECT_EQ(TimerText()->GetTimerSetValue(), 500);
}

TEST_F(ManualTimeBankButtonTest, HideAnimationEndsHidden)
{
    auto spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    // Registered before the button is hidden, so the completion cannot be posted before someone is
    // listening for it.
    ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(spRecorder);
    MakeButton();
    Turn(6, 15, 0);
    Locked([&] { m_spButton->Show(true); });
    Locked([&] { m_spButton->Show(false); });
    EXPECT_TRUE(m_spButton->GetVisible()); // until the pop-out ends
    // The pop-out's completion reaches the button through its stage, as the window hands it on.
    const auto vecDone = spRecorder->WaitFor(ZRM_KTVPOKERLIB_TIMEBANK_INTERNAL_HIDE_DONE, 1);
    ktvpokertest::CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(spRecorder);
    ASSERT_EQ(vecDone.size(), 1u);
    // The button is finally hidden by this message and not by the end of the animation as such. If
    // it were never handed on, the button would stay visible.
    EXPECT_EQ(Send(m_upStage->Stage(), vecDone[0].id, vecDone[0].payload), 0);
    EXPECT_FALSE(m_spButton->GetVisible());
    EXPECT_FALSE(m_spContainer->GetVisible());
}

// The next turn's offer can come while the last turn's button still pops out: it pops in again and stays.
TEST_F(ManualTimeBankButtonTest, ANewTurnWhileItPopsOutShowsItAgain)
{
    auto spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(spRecorder);
    MakeButton();
    Turn(6, 15, 0);
    Locked([&] { m_spButton->Show(true); });
    Locked([&] { m_spButton->Show(false); });
    Turn(7, 15, 0);
    bool bShownAgain = false;
    // The button still counts as visible here because its pop-out has not finished, yet Show must
    // not treat the call as already done.
    Locked([&] { bShownAgain = m_spButton->Show(true); });
    EXPECT_TRUE(bShownAgain);
    // The pop-out's late completion leaves the button shown.
    const auto vecDone = spRecorder->WaitFor(ZRM_KTVPOKERLIB_TIMEBANK_INTERNAL_HIDE_DONE, 1);
    ktvpokertest::CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(spRecorder);
    // Handed on if it was posted at all: the loop also accepts an empty list, since the button has
    // to stay shown in either case.
    for (const auto& done : vecDone)
        Send(m_upStage->Stage(), done.id, done.payload);
    EXPECT_TRUE(m_spButton->GetVisible());
    EXPECT_TRUE(m_spContainer->GetVisible());
    EXPECT_TRUE(Obj("manualTimebankContainerButtonImage")->GetVisible());
    EXPECT_EQ(Send(Button(), libzarn::ZRM_LCLICK_END), 0);
    EXPECT_EQ(Requests().size(), 1u) << "the new turn's button takes a click";
}

TEST_F(ManualTimeBankButtonTest, PanelShowsActivatesAndHidesIt)
{
    // The panel's bet group starts hidden, and the time bank button lies outside the panel's root,
    // so it reaches the panel only through SetManualTimeBankButtonCtrl.
    auto spPanelRoot = m_upStage->Add(R"({"type": "group", "id": "tableActionUI", "width": 100, "height": 40,
        "children": [{"type": "group", "id": "tableBetGroup", "width": 100, "height": 40, "visible": false}]})");
    ASSERT_NE(spPanelRoot, nullptr);
    auto upPanel = std::make_unique<CKtvPokerTablePlayerActionUI>(&m_table);
    ASSERT_TRUE(upPanel->Create(spPanelRoot, nullptr));
    MakeButton();
    upPanel->SetManualTimeBankButtonCtrl(m_spButton);
    // The table asks for a refresh when the server answers the request: the button shows.
    m_upStage->Stage()->Lock();
    upPanel->OnMessage(spPanelRoot.get(), ZRM_KTVPOKERLIB_TABLE_ACTION_UI_UPDATE, CKtvVariant());
    m_upStage->Stage()->Unlock();
    EXPECT_TRUE(m_spButton->GetVisible());
    // The turn in time-bank mode counts its seconds down.
    Turn(8, 40, 1);
    EXPECT_EQ(m_spButton->GetActiveSeconds(), 40);
    EXPECT_TRUE(Badge()->GetVisible());
    // Clearing the turn hides it.
    upPanel->ClearTurn();
    EXPECT_EQ(m_spButton->GetActiveSeconds(), 0);
    EXPECT_FALSE(Badge()->GetVisible());
    // A panel outliving the button does not reach it.
    m_spButton.reset();
    upPanel->ClearTurn();
    upPanel.reset();
}

} // namespace
