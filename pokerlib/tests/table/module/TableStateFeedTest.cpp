// How a table applies its server messages to its state: one stage update per batch and "blinds" at once (a
// request already served does nothing), "manualtb" and "emote" never reach the state, a new hand address, the
// table id, the cached big blind (in big-blind units at chip-count tables), the skipped-action flag, the dealer
// seat, messages applied while the table has no seats, the values and the hand history written with the game stage
// let go and the state's events raised under it, a hand's end staged before the next hand of the same batch, and
// table updates of another instance dropped.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/app/CBoss.h"
#include "framework/base/ILibZarneloExternalLog.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/CKtvPokerTableStateFeed.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/table/state/CKtvPokerTableTagFinishedWinner.h"
#include "pokerlib/tests/table/module/support/TableHandMessages.h"

using namespace ktvpokerlib;
using ktvpokertest::HandMessage;
using ktvpokertest::SHandMessage;
using Feed = CKtvPokerTableStateFeed;

namespace {

// Records what the feed tells the table; a table with seats remembers dealer seats.
class CRecordingHooks : public Feed::IHooks {
public:
    void OnManualTimeBank() override { m_vecCalls.push_back("manualtb"); }
    void OnEmote(const CKtvVariant&) override { m_vecCalls.push_back("emote"); }
    void OnHandJidChanged(const TKtvString<char>& strJid) override { m_vecJids.push_back(strJid.c_str()); }
    void LockGameStage() override { ++m_nLocks; }
    void UnlockGameStage() override
    {
        --m_nLocks;
        if (m_fnAtUnlock)
            m_fnAtUnlock();
    }
    void OnTableIdKnown(uint64_t uTableId) override { m_vecTableIds.push_back(uTableId); }
    void HandleEvent(const CKtvObject&, const TKtvString<char>& strKind, const TKtvString<char>&) override
    {
        m_vecCalls.push_back("event " + std::string(strKind.c_str()));
    }
    void AddToHandHistory(const CKtvObject&) override
    {
        ++m_nHistory;
        m_vecLocksAtHistory.push_back(m_nLocks);
    }
    void OnNewHand() override { ++m_nNewHands; }
    bool OnDealerSeat(int32_t nSeat) override
    {
        m_vecDealers.push_back(nSeat);
        return m_bHasSeats;
    }
    void PostStageUpdate() override { ++m_nPosted; }
    void UpdateStageState() override
    {
        ++m_nStageUpdates;
        // What the stage is shown: the hand of the state and whether it has ended.
        if (const CKtvPokerDataTableState* pState = m_pFeed ? m_pFeed->GetState() : nullptr) {
            const auto spTag = pState->GetTagData();
            const bool bStreetEnd = spTag && !spTag->GetFinishedWinnerData() && !spTag->GetPotContributions().empty();
            m_vecStaged.push_back(std::to_string(pState->GetHandID()) +
                                  (spTag && spTag->GetFinishedWinnerData() ? " end" : bStreetEnd ? " street" : ""));
        }
    }
    // A payload of the table's own instance, or one that names none.
    bool IsForThisTable(const CKtvVariant& payload) override
    {
        const CKtvVariant* pHero = ktvpokerlib::dbread::Find(payload, "p");
        const CKtvVariant* pInstance = pHero ? ktvpokerlib::dbread::At(*pHero, 0) : nullptr;
        return !pInstance || ktvpokerlib::dbread::String(pInstance) == "mt1";
    }

    std::vector<std::string> m_vecCalls;
    std::vector<std::string> m_vecJids;
    std::vector<uint64_t> m_vecTableIds;
    std::vector<int32_t> m_vecDealers;
    std::vector<int> m_vecLocksAtHistory; // the game stage's holds when each message went to the hand history
    std::vector<std::string> m_vecStaged;  // each stage update's hand id, " end" or " street" when one ended
    const Feed* m_pFeed = nullptr;
    std::function<void()> m_fnAtUnlock; // run as each hold of the game stage ends
    int m_nLocks = 0, m_nHistory = 0, m_nNewHands = 0, m_nPosted = 0, m_nStageUpdates = 0;
    bool m_bHasSeats = true;
};

class TableStateFeedTest : public ::testing::Test {
protected:
    void Open(IKtvPokerTable::CPokerTableParameters params = {})
    {
        params.m_strHandJid = "h700001@game.localhost/1001";
        m_feed.CreateCurrentTableState(params);
    }
    void SetUp() override { m_hooks.m_pFeed = &m_feed; }
    void Apply(const SHandMessage& m) { m_feed.UpdateGameState(HandMessage(m)); }
    // The posted requests handled after the drain, as the table's window hands them over.
    void HandlePosted()
    {
        for (int n = 0; n < m_hooks.m_nPosted; ++n)
            m_feed.OnStageUpdateRequested();
    }
    // A batch of acts after the hand's first message, with "blinds" at the given place (-1 none).
    void Batch(int nActs, int nBlindsAt)
    {
        Apply({.strKind = "init", .nAid = 1});
        m_feed.OnStageUpdateRequested();
        m_hooks = CRecordingHooks();
        for (int n = 0; n < nActs; ++n)
            Apply({.strKind = n == nBlindsAt ? "blinds" : "act", .nAid = 2 + n});
        // The posted request is handled after the drain.
        for (int n = 0; n < m_hooks.m_nPosted; ++n)
            m_feed.OnStageUpdateRequested();
    }

    CRecordingHooks m_hooks;
    Feed m_feed{m_hooks};
};

TEST_F(TableStateFeedTest, OneStageUpdatePerBatchAndBlindsAtOnce)
{
    struct SCase {
        const char* pszName;
        int nBlindsAt;
        int nPosted, nUpdates;
    };
    const SCase aCases[] = {
        {"ten acts", -1, 1, 1},
        {"blinds first", 0, 1, 2},
        // The immediate update covered the batch: the request posted before it is stale.
        {"blinds last", 9, 1, 1},
        {"blinds in the middle", 4, 2, 2},
    };
    for (const SCase& c : aCases) {
        Open();
        Batch(10, c.nBlindsAt);
        EXPECT_EQ(m_hooks.m_nPosted, c.nPosted) << c.pszName;
        EXPECT_EQ(m_hooks.m_nStageUpdates, c.nUpdates) << c.pszName;
        EXPECT_EQ(m_feed.GetState()->GetAId(), 11) << c.pszName;
        EXPECT_EQ(m_hooks.m_nHistory, 10) << c.pszName;
        EXPECT_EQ(m_hooks.m_nLocks, 0) << c.pszName;
        EXPECT_FALSE(m_feed.IsStageUpdatePosted()) << c.pszName;
    }
}

TEST_F(TableStateFeedTest, TimeBankAndEmoteMessagesNeverReachTheState)
{
    Open();
    Apply({.strKind = "init", .nAid = 4});
    Apply({.strKind = "manualtb", .nAid = 9});
    Apply({.strKind = "emote", .nAid = 9});
    EXPECT_EQ(m_feed.GetState()->GetAId(), 4);
    EXPECT_EQ(m_hooks.m_vecCalls, (std::vector<std::string>{"manualtb", "emote"}));
    EXPECT_EQ(m_hooks.m_nHistory, 1);
}

TEST_F(TableStateFeedTest, AMessageTheStateDoesNotTakeGoesToTheEventsOnly)
{
    Open();
    Apply({.strKind = "act", .nAid = 3, .bHandMessage = false});
    EXPECT_EQ(m_hooks.m_vecCalls, (std::vector<std::string>{"event act"}));
    EXPECT_EQ(m_hooks.m_nHistory, 0);
    EXPECT_EQ(m_hooks.m_nPosted, 0);
    EXPECT_EQ(m_hooks.m_nLocks, 0);

    Apply({.strKind = "act", .nAid = 3});
    EXPECT_EQ(m_hooks.m_vecCalls.size(), 1u);
    EXPECT_EQ(m_hooks.m_nHistory, 1);
}

// The hand history is written once the game stage is let go, so that drawing never waits for it; a new hand's
// first message goes to it after the state took it, as every other.
TEST_F(TableStateFeedTest, TheHandHistoryIsWrittenWithTheGameStageLetGo)
{
    Open();
    for (const char* pszKind : {"init", "blinds", "act", "tupdate"})
        Apply({.strKind = pszKind, .nAid = 4});
    EXPECT_EQ(m_hooks.m_vecLocksAtHistory, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(m_hooks.m_nLocks, 0);
}

// The action records the seats of a state keep of the current hand or the previous one.
std::vector<std::weak_ptr<CKtvPokerTableTagData>> ActionRecords(CKtvPokerDataTableState& state, bool bPrevious)
{
    std::vector<std::weak_ptr<CKtvPokerTableTagData>> vecOut;
    for (int32_t i = 0; i < state.GetPlayerStatesCount(); ++i) {
        const auto spSeat = state.GetPlayerData(i);
        for (const auto& page : bPrevious ? spSeat->GetPreviousHandActions() : spSeat->GetCurrentHandActions())
            vecOut.insert(vecOut.end(), page.begin(), page.end());
    }
    return vecOut;
}

bool AllGone(const std::vector<std::weak_ptr<CKtvPokerTableTagData>>& vecRecords)
{
    for (const auto& wpRecord : vecRecords)
        if (!wpRecord.expired())
            return false;
    return true;
}

// The third hand drops the first hand's action records: they are freed once the game stage is let go, so that a
// frame never waits for it, and none are kept past that message; fed directly, the state frees them at once.
TEST_F(TableStateFeedTest, TheHandBeforeTheLastIsFreedWithTheGameStageLetGo)
{
    Open();
    CKtvPokerDataTableState direct;
    Apply({.strKind = "init", .nAid = 1});
    direct.UpdateFromMessageData(HandMessage({.strKind = "init", .nAid = 1}), "init");
    for (int nAid = 2; nAid <= 4; ++nAid) {
        Apply({.strKind = "act", .nAid = nAid});
        direct.UpdateFromMessageData(HandMessage({.strKind = "act", .nAid = nAid}), "act");
    }
    Apply({.strKind = "init", .nAid = 1, .uHand = 700002});
    direct.UpdateFromMessageData(HandMessage({.strKind = "init", .nAid = 1, .uHand = 700002}), "init");
    const auto vecFed = ActionRecords(*m_feed.GetState(), true);
    const auto vecDirect = ActionRecords(direct, true);
    ASSERT_FALSE(vecFed.empty());
    ASSERT_EQ(vecFed.size(), vecDirect.size());
    EXPECT_FALSE(AllGone(vecFed));

    std::vector<bool> vecGoneAtUnlock;
    m_hooks.m_fnAtUnlock = [&] { vecGoneAtUnlock.push_back(AllGone(vecFed)); };
    Apply({.strKind = "init", .nAid = 1, .uHand = 700003});
    EXPECT_EQ(vecGoneAtUnlock, std::vector<bool>{false});
    EXPECT_TRUE(AllGone(vecFed));
    EXPECT_TRUE(ActionRecords(*m_feed.GetState(), true).empty());

    direct.UpdateFromMessageData(HandMessage({.strKind = "init", .nAid = 1, .uHand = 700003}), "init");
    EXPECT_TRUE(AllGone(vecDirect));
}

// A message's values are written with the game stage let go, so that drawing never waits for them: a seat's record
// announces its change then. The state's own events, whose listeners write display objects, follow under the lock,
// with the values in place and the seats count still the one before until they have run.
TEST_F(TableStateFeedTest, TheValuesAreWrittenWithTheStageLetGoAndTheStatesEventsFollowUnderIt)
{
    Open();
    CKtvPokerDataTableState& state = *m_feed.GetState();
    struct SSeen {
        std::string strEvent;
        int nLocks;
        int32_t nAid, nSeats;
        bool operator==(const SSeen&) const = default;
    };
    std::vector<SSeen> vecSeen;
    std::vector<std::shared_ptr<libzarn::CEventListener>> vecListeners;
    const auto fnListen = [&](libzarn::CEventDispatcher& dispatcher, const char* pszEvent) {
        vecListeners.push_back(libzarn::CEventListener::Create(pszEvent, [&, pszEvent](libzarn::IEvent*) {
            vecSeen.push_back({pszEvent, m_hooks.m_nLocks, state.GetAId(), state.GetSeatsCount()});
        }));
        dispatcher.AddEventListener(vecListeners.back());
    };
    fnListen(*state.GetPlayerData(2), CKtvPokerTableDataPlayerState::EVENT_PLAYER_CHANGED);
    fnListen(state, CKtvPokerDataTableState::EVENT_PLAYER_TURN);
    fnListen(state, CKtvPokerDataTableState::EVENT_HAND_CHANGED);
    Apply({.strKind = "init", .nAid = 1});
    Apply({.strKind = "act", .nAid = 2});
    const std::string strSeat = CKtvPokerTableDataPlayerState::EVENT_PLAYER_CHANGED;
    const std::string strTurn = CKtvPokerDataTableState::EVENT_PLAYER_TURN;
    const std::string strHand = CKtvPokerDataTableState::EVENT_HAND_CHANGED;
    const std::vector<SSeen> vecExpected = {
        {strSeat, 0, 1, 0}, {strTurn, 1, 1, 0}, {strHand, 1, 1, 0}, {strSeat, 0, 2, 3}, {strTurn, 1, 2, 3}};
    ASSERT_EQ(vecSeen.size(), vecExpected.size());
    for (size_t i = 0; i < vecSeen.size(); ++i)
        EXPECT_EQ(vecSeen[i], vecExpected[i]) << i << ": " << vecSeen[i].strEvent << " locks " << vecSeen[i].nLocks
                                              << " aid " << vecSeen[i].nAid << " seats " << vecSeen[i].nSeats;
    EXPECT_EQ(state.GetSeatsCount(), 3);
    EXPECT_EQ(m_hooks.m_nLocks, 0);
}

TEST_F(TableStateFeedTest, ANewHandAddressIsTakenForLaterRequests)
{
    Open();
    Apply({.strKind = "init"});
    EXPECT_TRUE(m_hooks.m_vecJids.empty());
    CKtvObject moved = HandMessage({.strKind = "act", .nAid = 2});
    moved.SetParameter("hjid", "h700002@game.localhost/1001");
    m_feed.UpdateGameState(moved);
    EXPECT_EQ(m_hooks.m_vecJids, (std::vector<std::string>{"h700002@game.localhost/1001"}));
    EXPECT_EQ(m_feed.GetHandJid(), "h700002@game.localhost/1001");
}

TEST_F(TableStateFeedTest, TheBigBlindIsCachedPerHandInTheTablesUnits)
{
    struct SCase {
        const char* pszName;
        int nSngId;
        int nCashGameId;
        int64_t nCached;
    };
    const SCase aCases[] = {{"chip-count", 501, 0, 20}, {"cash", 0, 11, 2000}};
    for (const SCase& c : aCases) {
        CRecordingHooks hooks;
        Feed feed(hooks);
        IKtvPokerTable::CPokerTableParameters params;
        params.m_nSngId = c.nSngId;
        params.m_nCashGameId = c.nCashGameId;
        feed.CreateCurrentTableState(params);
        EXPECT_EQ(feed.GetCachedHandBigBlindValue(), 0) << c.pszName;
        feed.UpdateGameState(HandMessage({.strKind = "init", .uHand = 1}));
        EXPECT_EQ(feed.GetCachedHandBigBlindValue(), c.nCached) << c.pszName;
        EXPECT_EQ(hooks.m_nNewHands, 1) << c.pszName;
        // The blinds go up within the hand: the cached value stays until the next hand.
        feed.UpdateGameState(HandMessage({.strKind = "act", .nAid = 2, .uHand = 1, .nBigBlind = 4000}));
        EXPECT_EQ(feed.GetCachedHandBigBlindValue(), c.nCached) << c.pszName;
        feed.UpdateGameState(HandMessage({.strKind = "init", .nAid = 1, .uHand = 2, .nBigBlind = 4000}));
        EXPECT_EQ(feed.GetCachedHandBigBlindValue(), 2 * c.nCached) << c.pszName;
        EXPECT_EQ(hooks.m_nNewHands, 2) << c.pszName;
    }
}

TEST_F(TableStateFeedTest, TheActionIsSkippedOnANewHandAJumpOfStreetsOrAnActionIdGoingBack)
{
    Open();
    Apply({.strKind = "init", .nAid = 5, .uHand = 1});
    EXPECT_TRUE(m_feed.IsTableActionSkipped());
    Apply({.strKind = "act", .nAid = 6, .uHand = 1});
    EXPECT_FALSE(m_feed.IsTableActionSkipped());
    Apply({.strKind = "act", .nAid = 7, .uHand = 1, .nStreet = 1});
    EXPECT_FALSE(m_feed.IsTableActionSkipped());
    Apply({.strKind = "act", .nAid = 8, .uHand = 1, .nStreet = 3});
    EXPECT_TRUE(m_feed.IsTableActionSkipped());
    Apply({.strKind = "act", .nAid = 4, .uHand = 1, .nStreet = 3});
    EXPECT_TRUE(m_feed.IsTableActionSkipped());
}

TEST_F(TableStateFeedTest, TheTableIdIsReportedOnceWhenTheTableHadNone)
{
    Open();
    Apply({.strKind = "init", .uTable = 1001});
    Apply({.strKind = "act", .nAid = 2, .uTable = 1001});
    EXPECT_EQ(m_hooks.m_vecTableIds, (std::vector<uint64_t>{1001}));

    IKtvPokerTable::CPokerTableParameters seated;
    seated.m_uTableId = 77;
    Open(seated);
    m_hooks = CRecordingHooks();
    Apply({.strKind = "init", .uTable = 1001});
    EXPECT_TRUE(m_hooks.m_vecTableIds.empty());
}

TEST_F(TableStateFeedTest, WithoutSeatsTheStateStillMovesAndTheDealerIsAskedAgain)
{
    Open();
    m_hooks.m_bHasSeats = false;
    Apply({.strKind = "init", .nAid = 1, .nDealer = 2});
    Apply({.strKind = "act", .nAid = 2, .nDealer = 2});
    EXPECT_EQ(m_feed.GetState()->GetAId(), 2);
    EXPECT_EQ(m_feed.GetDealerSeat(), -1);
    EXPECT_EQ(m_hooks.m_vecDealers.size(), 2u);

    m_hooks.m_bHasSeats = true;
    Apply({.strKind = "act", .nAid = 3, .nDealer = 2});
    Apply({.strKind = "act", .nAid = 4, .nDealer = 2});
    EXPECT_EQ(m_hooks.m_vecDealers.size(), 3u);
    EXPECT_EQ(m_feed.GetDealerSeat(), m_hooks.m_vecDealers.back());
}

// The flop with the bets of the street before it (a street's end).
CKtvObject FeedStreetMessage(int nAid)
{
    std::string strPayload = ktvpokertest::HandPayload({.strKind = "flop", .nAid = nAid, .nStreet = 1});
    strPayload.insert(strPayload.size() - 1, R"(,"d":[[[600,600,200]],-1,1000])");
    return ktvpokertest::TableMessage("flop", strPayload);
}

// The hand's end arrives with the next hand's first message: the end is staged first, in order, so that its
// winnings, highlights and broadcasts are not lost under the new hand; so is a street's end followed by an action,
// whose bets would otherwise go back to the seats instead of into the pots. A batch without an end stays one update.
TEST_F(TableStateFeedTest, AnEndIsStagedBeforeTheMessagesAfterItInTheSameBatch)
{
    struct SCase {
        const char* pszName;
        std::vector<std::string> vecKinds; // applied in one drain after the first hand's "init" was staged
        std::vector<std::string> vecStaged;
    };
    const SCase aCases[] = {
        {"end then the next hand", {"act", "finished", "init"}, {"700001 end", "700002"}},
        {"end, a table update and the next hand", {"finished", "tupdate", "init"}, {"700001 end", "700002"}},
        {"end alone", {"act", "finished"}, {"700001 end"}},
        {"a street's end then an action", {"act", "flop", "act"}, {"700001 street", "700001"}},
        {"a street's end alone", {"act", "flop"}, {"700001 street"}},
        {"no end", {"act", "act"}, {"700001"}},
    };
    for (const SCase& c : aCases) {
        Open();
        Apply({.strKind = "init", .nAid = 1});
        m_feed.OnStageUpdateRequested();
        m_hooks = CRecordingHooks();
        m_hooks.m_pFeed = &m_feed;
        int nAid = 2;
        for (const std::string& strKind : c.vecKinds) {
            if (strKind == "finished")
                m_feed.UpdateGameState(ktvpokertest::FinishedMessage(nAid++));
            else if (strKind == "flop")
                m_feed.UpdateGameState(FeedStreetMessage(nAid++));
            else if (strKind == "init")
                Apply({.strKind = "init", .nAid = 1, .uHand = 700002});
            else
                Apply({.strKind = strKind, .nAid = nAid++});
        }
        HandlePosted();
        EXPECT_EQ(m_hooks.m_vecStaged, c.vecStaged) << c.pszName;
        EXPECT_FALSE(m_feed.IsStageUpdatePosted()) << c.pszName;
        EXPECT_EQ(m_hooks.m_nLocks, 0) << c.pszName;
    }
}

// Captures the framework's log lines while it lives.
class CFeedCapturedLog : public libzarn::ILibZarneloExternalLog {
public:
    CFeedCapturedLog() { libzarn::CBoss::GetInstance()->RegisterExternalLog(this); }
    ~CFeedCapturedLog() override { libzarn::CBoss::GetInstance()->RegisterExternalLog(nullptr); }
    void WriteToLog(const char* pszText) override { m_vecLines.emplace_back(pszText); }
    std::vector<std::string> m_vecLines;
};

TEST_F(TableStateFeedTest, ATableUpdateOfAnotherInstanceIsDroppedAndLoggedOnce)
{
    CFeedCapturedLog log;
    Open();
    Apply({.strKind = "init", .nAid = 1});
    m_hooks = CRecordingHooks();
    m_hooks.m_pFeed = &m_feed;
    std::string strOther = ktvpokertest::HandPayload({.strKind = "tupdate", .nAid = 1, .nSeats = 5});
    strOther.replace(strOther.find("\"mt1\""), 5, "\"mt2\"");
    for (int n = 0; n < 2; ++n)
        m_feed.UpdateGameState(ktvpokertest::TableMessage("tupdate", strOther));
    EXPECT_EQ(m_feed.GetState()->GetSeatsCount(), 3) << "the other table's seats";
    EXPECT_TRUE(m_hooks.m_vecCalls.empty()) << "no event of the other table";
    EXPECT_EQ(m_hooks.m_nHistory, 0);
    EXPECT_EQ(m_hooks.m_nPosted, 0);
    EXPECT_EQ(log.m_vecLines.size(), 1u);

    // The table's own update, and one naming no instance, still go through.
    Apply({.strKind = "tupdate", .nAid = 1, .nSeats = 5});
    EXPECT_EQ(m_feed.GetState()->GetSeatsCount(), 5);
    std::string strNone = ktvpokertest::HandPayload({.strKind = "tupdate", .nAid = 1, .nSeats = 6});
    const std::string strHero = R"("p":["mt1",1,0,"AsAd"],)";
    strNone.erase(strNone.find(strHero), strHero.size());
    m_feed.UpdateGameState(ktvpokertest::TableMessage("tupdate", strNone));
    EXPECT_EQ(m_hooks.m_vecCalls, (std::vector<std::string>{"event tupdate", "event tupdate"}));
    EXPECT_EQ(log.m_vecLines.size(), 1u);
}

} // namespace
