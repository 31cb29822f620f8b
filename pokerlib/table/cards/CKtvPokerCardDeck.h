#pragma once
// A pile of 3D cards in a container of a stage, dealt off the top by key-framed timelines (pre-flop passes, flop,
// turn, river), cleared, highlighted and rebuilt after an orientation change; finished deals reach the owner by ids.

#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/base/TPoint3D.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvPokerPlayingCard3D;

namespace libzarn {
class CEventListener;
class IEvent;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerSoundsManager;

class CKtvPokerCardDeck : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using DisplayObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;

    enum eSituation : int {
        SITUATION_IDLE = 0,
        SITUATION_PREFLOP = 1,
        SITUATION_FLOP = 2,
        SITUATION_TURN = 3,
        SITUATION_RIVER = 4,
        SITUATION_CLEAR = 5,
    };
    static constexpr int MESSAGE_NOTIFY_PREFLOP_CARD_FINISHED = 1;
    static constexpr int MESSAGE_NOTIFY_PREFLOP_FINISHED = 2;
    static constexpr int MESSAGE_NOTIFY_FLOP_FINISHED = 3;
    static constexpr int MESSAGE_NOTIFY_TURN_FINISHED = 4;
    static constexpr int MESSAGE_NOTIFY_RIVER_FINISHED = 5;
    static constexpr int MESSAGE_NOTIFY_CLEAR_TABLE_FINISHED = 6;
    static constexpr int QUEUE_KIND_FLOP = 1;
    static constexpr int QUEUE_KIND_TURN = 2;
    static constexpr int QUEUE_KIND_RIVER = 3;
    // A running deal or clear whose last card never reported its end is finished this long after it should have.
    static constexpr int WATCHDOG_SLACK_MS = 500;
    static constexpr int DEFAULT_PREFLOP_CARD_DELAY_MS = 30;
    static constexpr int MAX_NUMBER_OF_CARDS = 60;

    // A deal asked for while another situation ran; at most one waits per kind.
    struct SCardsDealQueue {
        int m_nKind = 0;
        std::vector<Str> m_vecCards;
        Str m_strSituation;
        bool m_bAnimate = false;
        int m_nTime = 0;
        bool m_bRabbit = false;
    };
    // The definitions of one orientation, deep copies of those given to Create.
    struct SCardDeckConfigData {
        CKtvVariant m_varCardObject;
        CKtvVariant m_varAnimations;
        CKtvVariant m_varDefaultSetup;
        CKtvVariant m_varTableCardProperties;
        CKtvVariant m_varHandCardProperties;
    };
    // The objects of one orientation. The container owns the wrappers.
    struct SCardDeckDisplayObjectsSet {
        DisplayObjectPtr m_spContainer;
        std::vector<DisplayObjectPtr> m_vecWrappers;
        std::vector<std::shared_ptr<CKtvPokerPlayingCard3D>> m_vecCards;
        // The face code each pile entry was given last ("" for the back).
        std::vector<Str> m_vecCodes;
        std::vector<DisplayObjectPtr> m_vecFlopWrappers;
        DisplayObjectPtr m_spTurnWrapper;
        DisplayObjectPtr m_spRiverWrapper;
        DisplayObjectPtr m_spLastPreFlopWrapper;
        std::vector<DisplayObjectPtr> m_vecDealtHoleWrappers;
        // The depth of the pile's bottom, read from the first card's default setup.
        float m_fBaseDepth = 0.0f;
    };

    CKtvPokerCardDeck();
    ~CKtvPokerCardDeck() override;
    CKtvPokerCardDeck(const CKtvPokerCardDeck&) = delete;
    CKtvPokerCardDeck& operator=(const CKtvPokerCardDeck&) = delete;

    // IWindowMessageCallback: the pre-flop timer and watchdog (275), the card-moved sound (109223) and the deck's
    // own card-stopped notices; only for targets on the deck's stage.
    int OnMessage(libzarn::IDisplayObject* target, int id, const CKtvVariant& value) override;

    // IKtvAppCommonUIView
    bool Create(const DisplayObjectPtr& container, CKtvObject* definitions) override;
    bool GetVisible() const override { return m_bContainerVisible; }
    bool Show(bool) override { return false; }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation orientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation orientation, libzarn::IStage* stage) override;

    virtual void SetVisibleMode(bool visible);
    virtual void EnableCardsMoveSounds(bool enable) { m_bCardsMoveSounds = enable; }
    // 0 to 60; read when the pile is built.
    virtual void SetNumberOfCards(int count);
    virtual const Str& GetDeckId() const { return m_strDeckId; }
    virtual void SetDeckId(const Str& deckId);
    virtual const libzarn::TPoint3D<float>& GetDeckPos() const { return m_ptDeckPos; }
    virtual void SetDeckPos(const libzarn::TPoint3D<float>& pos);
    virtual void SetCardsAnimationsOn(bool on) { m_bCardAnimationsOn = on; }
    virtual void SetHandCardsCount(int count);
    virtual void SetActivePlayersOnTable(int count);
    // False while a pre-flop deal is under way (until the deck is reset) or without seats.
    virtual bool DealPreFlop(const std::vector<Str>& holeCards, const std::vector<Str>& seats, bool animate);
    virtual void DealFlop(const std::vector<Str>& cards, const Str& situation, bool animate, int time, int startFrame,
                          bool rabbit);
    virtual void DealTurn(const Str& card, const Str& situation, bool animate, int time, int startFrame, bool rabbit);
    virtual void DealRiver(const Str& card, const Str& situation, bool animate, int time, int startFrame,
                           bool rabbit);
    // The turn goes back after the river when the river lies on the board.
    virtual void RollbackTurn();
    virtual void RollbackRiver();
    // Lights the cards whose whole two-character code is one of the text's codes.
    virtual void HighlightTableWinCards(const Str& cards);
    virtual void ClearHighlightTableWinCards();
    virtual void ClearTableCards(bool animate);
    virtual void RegisterNotificationMessage(int kind, int messageId);
    virtual void SetupDeckInitialState();
    virtual int GetCardsNumberDealtOnTable() const;
    virtual bool IsPreFlopDealt() const;
    // With finished true a card still flying does not count.
    virtual bool IsFlopDealt(bool finished) const;
    virtual bool IsTurnDealt(bool finished) const;
    virtual bool IsRiverDealt(bool finished) const;
    virtual void SetCardBackId(const Str& backId);
    virtual void AssignObjects(const DisplayObjectPtr& container, int orientation);
    virtual void DealNextPreFlopCard(bool animate);
    virtual void SendNotificationMessage(int kind, const CKtvVariant& value);
    // Starts the waiting deals one after the other while the deck is idle; never re-entered.
    virtual void CheckDealingQueue();
    virtual void ShowLastAnimationFrame(const DisplayObjectPtr& wrapper);
    // Ends a running deal (not a clear) and every deal waiting behind it at their last frames.
    virtual void FinishValidCardsAnimations(bool notify);
    // The frame of the street's last card while it plays, -2 when dealt and still, -1 when not dealt.
    virtual int GetFlopCardsCurrentDealingTime() const;
    virtual int GetTurnCardCurrentDealingTime() const;
    virtual int GetRiverCardCurrentDealingTime() const;
    virtual bool HandleAnimationStopSituation(libzarn::IDisplayObject* object);
    // Runs on whichever thread stopped the card: it only posts the card-stopped notice to the card.
    virtual void OnCardAnimationStopEventHandler(libzarn::IEvent* event);
    virtual void StartDealingCardAnimation(const DisplayObjectPtr& wrapper, bool first, bool last, int situation,
                                           bool animate, int time, int startFrame);
    virtual void SetDealingCardProperties(size_t pileIndex, const CKtvVariant& properties, const Str& code,
                                          bool rabbit);
    virtual void SetDealingCardAnimationTweens(const DisplayObjectPtr& wrapper, const Str& situation,
                                               const Str& cardKey);

    // Read back by owners and tests.
    int GetSituation() const { return m_nSituation; }
    int GetOrientation() const { return m_nOrientation; }
    bool IsCreated() const { return m_bCreated; }
    size_t GetQueueSize() const;
    int GetNextCardIndex() const { return m_nNextCardIndex; }
    const SCardDeckDisplayObjectsSet* GetCurrentSet() const { return m_pCurrentSet; }
    // The pile entry of a wrapper, -1 when it is none of the current set's.
    int PileIndexOf(const libzarn::IDisplayObject* wrapper) const;
    int GetFlopCardIndex(int j) const { return j >= 0 && j < 3 ? m_aFlopIndices[static_cast<size_t>(j)] : -1; }
    int GetTurnCardIndex() const { return m_nTurnIndex; }
    int GetRiverCardIndex() const { return m_nRiverIndex; }
    int GetPreFlopCardDelay() const { return m_nCardDelay; }

private:
    struct SStreet {
        Str m_strSituation;
        int m_nTime = 0;
        bool m_bRabbit = false;
    };
    struct SOrientationSnapshot {
        bool m_bValid = false;
        bool m_bPreFlop = false;
        bool m_bFlop = false;
        bool m_bTurn = false;
        bool m_bRiver = false;
        int m_nSituation = SITUATION_IDLE;
        std::array<int, 3> m_aFrames{-1, -1, -1};
        std::array<SStreet, 3> m_aStreets;
        std::vector<Str> m_vecHoleCards;
        std::vector<Str> m_vecSeats;
        std::vector<Str> m_vecFlopCodes;
        Str m_strTurnCode;
        Str m_strRiverCode;
        Str m_strWinningCards;
    };

    bool ReadConfig(CKtvObject& definitions, const char* orientationSuffix, SCardDeckConfigData& out) const;
    SCardDeckDisplayObjectsSet& SetOf(int orientation);
    const CKtvVariant* Animation(const char* key) const;
    void BuildPile(SCardDeckDisplayObjectsSet& set, const SCardDeckConfigData& config);
    void RestackCard(CKtvPokerPlayingCard3D& card, size_t index, float baseDepth, size_t count);
    void ResetSet(SCardDeckDisplayObjectsSet& set, const SCardDeckConfigData& config);
    void RollbackStreet(bool turn);
    void SetSituation(int situation);
    // One pre-flop card off the pile; false when the pile has none left to give.
    bool DealOnePreFlopCard(bool animate, bool& played);
    void EndPreFlop();
    void OnPreFlopCardFinished(libzarn::IDisplayObject* object);
    bool DealBoardCard(int kind, const Str& code, const Str& situation, bool animate, int time, int startFrame,
                       bool rabbit);
    void DealFlopAgain(const std::vector<Str>& codes, const Str& situation, bool animate, int time, int startFrame,
                       bool rabbit);
    void SetDealingCardAnimationTweensFrom(const DisplayObjectPtr& wrapper, const CKtvVariant* timeline);
    void Enqueue(SCardsDealQueue entry);
    bool DequeueOne(SCardsDealQueue& out);
    void DispatchQueued(const SCardsDealQueue& entry);
    bool IsPlayable(const DisplayObjectPtr& wrapper, bool animate) const;
    void ArmWatchdog(const DisplayObjectPtr& wrapper, long long milliseconds);
    void DisarmWatchdog();
    void OnWatchdog();
    void FinishRunningDeal(bool notify);
    void FinishClear();
    void CompleteStreet(int situation);
    void PutBackOnPile(const DisplayObjectPtr& wrapper);
    void StopWrapper(const DisplayObjectPtr& wrapper);
    bool StartClearOf(const DisplayObjectPtr& wrapper, const CKtvVariant* timeline, bool animate);
    void SetHighlight(bool useText);
    void ReplaySnapshot();
    void PlayCardsMoveSound();
    void RecomputeCardsToDeal();
    long long RemainingMs(const DisplayObjectPtr& wrapper) const;
    std::vector<DisplayObjectPtr> RunningWrappers() const;

    bool m_bCreated = false;
    libzarn::IStage* m_pStage = nullptr;
    Str m_strContainerId;
    int m_nOrientation = 2;
    bool m_bContainerVisible = true;
    Str m_strDeckId;
    Str m_strCardBackId;
    libzarn::TPoint3D<float> m_ptDeckPos{0.0f, 0.0f, 0.0f};
    bool m_bPileVisible = false;
    bool m_bCardAnimationsOn = true;
    bool m_bCardsMoveSounds = true;
    std::map<int, int> m_mapNotifications;
    std::array<SCardDeckDisplayObjectsSet, 2> m_aSets;
    std::array<SCardDeckConfigData, 2> m_aConfigs;
    SCardDeckDisplayObjectsSet* m_pCurrentSet = nullptr;
    SCardDeckConfigData* m_pCurrentConfig = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spStopListener;
    int m_nNumberOfCards = 52;
    int m_nSituation = SITUATION_IDLE;
    // Bumped at every change of situation; a card-stopped notice of an older serial is stale.
    std::atomic<int> m_nSituationSerial{0};
    // Set, under the stage lock, while the deck itself stops a card: such a stop is no completion.
    std::atomic<bool> m_bSelfStop{false};
    int m_nFlopCardsFinished = 0;
    int m_nFlopCardsExpected = 3;
    std::array<bool, 3> m_aFlopFinished{false, false, false};
    int m_nNextCardIndex = 0;
    int m_nCardDelay = DEFAULT_PREFLOP_CARD_DELAY_MS;
    bool m_bDealingActive = false;
    std::vector<Str> m_vecHoleCards;
    std::vector<Str> m_vecSeats;
    int m_nCardsDealt = 0;
    // The hole cards whose animation ended in this pre-flop deal.
    std::vector<const libzarn::IDisplayObject*> m_vecPreFlopFinished;
    bool m_bShortPileLogged = false;
    int m_nCardsToDeal = 0;
    // What this pre-flop deal will give: the cards to deal, or fewer when the pile ran short.
    int m_nPreFlopTarget = 0;
    int m_nHandCardsCount = 0;
    int m_nPlayers = 0;
    std::array<SStreet, 3> m_aStreets;
    std::array<int, 3> m_aFlopIndices{-1, -1, -1};
    int m_nTurnIndex = -1;
    int m_nRiverIndex = -1;
    std::vector<Str> m_vecFlopCodes;
    Str m_strTurnCode;
    Str m_strRiverCode;
    Str m_strWinningCards;
    std::deque<SCardsDealQueue> m_queue;
    mutable std::recursive_mutex m_queueMutex;
    bool m_bDrainingQueue = false;
    // The wrappers a running clear waits for.
    std::vector<DisplayObjectPtr> m_vecClearing;
    DisplayObjectPtr m_spWatchdogTarget;
    IKtvPokerSoundsManager* m_pSounds = nullptr;
    SOrientationSnapshot m_snapshot;
};

} // namespace ktvpokerlib
