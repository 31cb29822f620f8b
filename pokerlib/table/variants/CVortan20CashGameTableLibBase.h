#pragma once
// The table module of levelled cash games ("vortan20CashGamesTable"): a complete cash table whose felt follows the
// game's stakes, whose seats carry levels, and which keeps a second copy of its scene (seats, pots, total pot,
// board, hero hand strength, chat button) on its additional-type stage for the big all-in before the flop: while
// that stage runs, the participants' main seats stay as they were and their copies follow the hand.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "pokerlib/table/cash/CCashGameTableLibBase.h"

namespace libzarn {
class IDisplayObject;
class IGameModule;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerTableChipStackPotBase;
class CKtvPokerTableTagData;
class CVortan20ProgressToLevelUpView;
class CVortan20TableBigAllInPreFlopScene;
class CVortan20TableBigPotPostFlopScene;

class CVortan20CashGameTableLibBase : public CCashGameTableLibBase {
public:
    using PotList = std::vector<std::shared_ptr<CKtvPokerTableChipStackPotBase>>;
    using SeatList = std::vector<std::shared_ptr<CKtvPokerTablePlayerContainer>>;

    static constexpr int32_t kDefaultBackgroundId = 4000;
    static constexpr int32_t kAllInSituation = 2;
    static constexpr int kMaxCopies = 32;

    CVortan20CashGameTableLibBase();
    ~CVortan20CashGameTableLibBase() override;

    static const char* GetGameModuleName() { return "vortan20CashGamesTable"; }
    static std::shared_ptr<libzarn::IGameModule> CreateVortan20CashGameTableLibBaseGameModule();

    // The copies and the base's objects that the all-in stage moves between its scenes.
    virtual bool GetPlayerCopyContainer(int nIndex, std::shared_ptr<CKtvPokerTablePlayerContainer>& spOut);
    virtual const std::shared_ptr<CKtvPokerTableCardsContainer>& GetTableCardsContainerCopy() const
    {
        return m_pTableCardsContainerCopy;
    }
    virtual std::shared_ptr<CKtvPokerTableHandStrengthCtrl> GetHeroPlayerHandStrengthCtrl() const
    {
        return m_spHandStrengthCtrl;
    }
    virtual std::shared_ptr<CKtvPokerTableHandStrengthCtrl> GetHeroPlayerHandStrengthCtrlCopy() const
    {
        return m_pHeroPlayerHandStrengthCtrlCopy;
    }
    virtual PotList GetTablePotsObjects() const { return m_vecPots; }
    virtual PotList GetTablePotsCopyObjects() const { return m_vecTablePotsCopies; }
    virtual std::shared_ptr<libzarn::IDisplayObject> GetTotalPotDiplayObject() const { return m_spTotalPotLabel; }
    virtual libzarn::ITextField* GetTotalPotCopyDiplayObject() const { return m_pTotalPotTextLabelCopy; }
    std::shared_ptr<libzarn::IDisplayObject> GetTotalPotCopyObject() const { return m_spTotalPotCopyObject; }
    virtual const std::shared_ptr<CKtvPokerTableCardsContainer>& GetTableCardsContainer() const { return m_spBoardCards; }
    virtual std::shared_ptr<libzarn::IDisplayObject> GetOpenPokerTableChatButtonCopy() const
    {
        return m_pChatOpenButtonCopy;
    }
    virtual std::shared_ptr<CKtvPokerTablePlayerContainer> CreatePlayerCopyContainer(int32_t nIndex,
                                                                                     libzarn::CStage* pStage);
    virtual void ReconfigurePlayersCopies(uint32_t uPlayers);
    virtual void HighlightWinningCardsCopy();
    virtual void UpdateTablePotsCopyByCurrentState();
    virtual void RefreshTablePotCopyValues();

    // Overrides of the bases.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    int32_t GetTableBackgroundId(const CKtvVariant& data) override;
    bool IsCashGameRebuyAvailableByPlayerStack() override;
    bool IsFlopCardsDealt() override;
    bool IsTurnCardDealt() override;
    bool IsRiverCardDealt() override;
    ePokerTableTypes GetPokerTableType() override { return POKER_TABLE_TYPE_CASH; }
    void RefreshAdditionalTypeStageInGameModeObjectsPositions(float fScale) override;
    void SetupStagesSizeByViewport(const libzarn::TRect<int>& rcViewport, bool bIncludeModal) override;
    void DestroyUIComponents() override;
    void OnDistributeWinningsRequest() override;
    void OnMasterConnectionStateChange(connection::eState eState) override;
    void CreateGameStageUIElements(libzarn::CStage* pStage) override;
    void CreateAdditionalTypeStageUIElements(libzarn::CStage* pStage) override;
    std::shared_ptr<CKtvPokerTablePlayerContainer> CreatePlayerContainer(int32_t nIndex, libzarn::CStage* pStage) override;
    std::shared_ptr<CKtvPokerTablePlayersWaitingScreen> MakePlayersWaitingScreen() override;
    void OnBeforeOrientationChangedAdditionalTypeStageObjects(eDeviceOrientation eOrientation) override;
    void OnOrientationChangedAdditionalTypeStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void ReadAdditionalCommonConfigValues(const CKtvVariant& config) override;
    bool HandleEvent(const CKtvObject& message, const Str& strKind, const Str& strSubKind) override;
    bool HandleEmoteServerMessage(const CKtvVariant& payload) override;
    void UpdateStageState() override;
    void UpdatePlayerContainersByCurrentState() override;
    void DistributeWinnings() override;
    void HighlightWinningCards(CKtvPokerTableCardsContainer* pContainer) override;
    void RefreshPlayersMonetaryValues() override;
    // Also keeps the pots total (without the bets of the street) for the big pot trigger.
    void UpdateTablePotsByCurrentState(int64_t* pPotsTotal) override;
    int OnNotifyTableBackgroundChangedByUser(const CKtvVariant& /*payload*/) override { return 0; }
    int OnHandlerMessageTableStateChanged(const CKtvVariant& payload) override;
    bool SetupPokerTableChatOpenButtonVisibilityState() override;
    bool IsDefaultTotalPotDisplayAllowed() override { return !m_bAllInStageActive; }
    std::shared_ptr<CKtvPokerCashGameBuyInPopup> MakeBuyInPopup() override;
    void OnStoreLastPlayedGameInformation() override;

    // The entry of "playerSeatConfig" for that many players: the first, in the map's own (text) order, whose key
    // is a number of at least the count; null when none is. Keys that are no number are skipped.
    static const CKtvVariant* FindSeatConfigEntry(const CKtvVariant& seatConfigs, uint32_t uPlayers);
    // Whether the pots, a whole number of big blinds at least the threshold, start the big pot scene.
    static bool IsBigPotThresholdReached(int64_t llPotsTotal, int64_t llBigBlind, int64_t llThresholdBB);
    // Whether the tag's pot contributions add up to more than nothing (read as unsigned, summed in 64 bits).
    static bool HasPotContributions(const CKtvPokerTableTagData* pTag);

    // Read by tests.
    int32_t GetThemedBackgroundId() const { return m_nThemedBackgroundId; }
    int64_t GetBigPotSceneThresholdBB() const { return m_nBigPotSceneThresholdBB; }
    bool IsAllInStageActive() const { return m_bAllInStageActive; }
    bool IsBigPotSceneShown() const { return m_bBigPotSceneShown; }
    size_t GetPlayersCopiesCount() const { return m_vecPlayersCopies.size(); }
    CVortan20TableBigAllInPreFlopScene* GetBigAllInScene() const { return m_pBigAllInScene.get(); }
    CVortan20ProgressToLevelUpView* GetProgressToLevelUpView() const { return m_pProgressToLevelUpView.get(); }
    CVortan20TableBigPotPostFlopScene* GetBigPotScene() const
    {
        const auto it = m_mapBigPotScenes.find(TABLE_STAGE_GAME);
        return it == m_mapBigPotScenes.end() ? nullptr : it->second.get();
    }

protected:
    // The all-in stage's scene for the copy scene (a test gives its own).
    virtual std::shared_ptr<CVortan20TableBigAllInPreFlopScene> MakeBigAllInScene();
    // The theme and threshold of a cash game of that minimum buy-in (no theme block: the defaults).
    void ApplyStakesTheme(const CKtvVariant& config);
    void StartAllInStage();
    void FollowAllInStage(const CKtvPokerTableTagData* pTag);
    int HandleOwnMessage(libzarn::IDisplayObject* pSender, int nMessageId);
    void CreatePotCopies(libzarn::CStage* pStage, std::vector<libzarn::TPoint<int>>& vecPositions);
    void FindCopyObjects(libzarn::IStage* pStage);
    void ShowBigPotScenes(bool bShow);

    int32_t m_nThemedBackgroundId = kDefaultBackgroundId;
    bool m_bBigPotSceneShown = false;
    int64_t m_nBigPotSceneThresholdBB = 0;
    // Written on the table's message thread, read from other threads too.
    std::atomic<bool> m_bAllInStageActive{false};
    std::shared_ptr<CVortan20TableBigAllInPreFlopScene> m_pBigAllInScene;
    std::shared_ptr<libzarn::IDisplayObject> m_pGameGroupCopy;
    std::shared_ptr<libzarn::IDisplayObject> m_spTotalPotCopyObject;
    libzarn::ITextField* m_pTotalPotTextLabelCopy = nullptr;
    std::shared_ptr<CKtvPokerTableCardsContainer> m_pTableCardsContainerCopy;
    SeatList m_vecPlayersCopies;
    PotList m_vecTablePotsCopies;
    std::vector<libzarn::TPoint<int>> m_vecPotCopyPositions;
    std::shared_ptr<CKtvPokerTableHandStrengthCtrl> m_pHeroPlayerHandStrengthCtrlCopy;
    std::shared_ptr<libzarn::IDisplayObject> m_pChatOpenButtonCopy;
    bool m_bTotalPotLabelCopyWasVisible = false;
    int64_t m_llLastPotsTotal = 0;
    // Made by the first "vortan20" event.
    std::shared_ptr<CVortan20ProgressToLevelUpView> m_pProgressToLevelUpView;
    std::map<eTableStageType, std::shared_ptr<CVortan20TableBigPotPostFlopScene>> m_mapBigPotScenes;
};

} // namespace ktvpokerlib
