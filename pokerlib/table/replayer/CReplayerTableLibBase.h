#pragma once
// The hand replayer table module: replays one recorded hand (from the hand-history table, or downloaded from the
// hand-history service) by feeding its messages one at a time into the table's server-message queue, opening at
// the hand's end, stepping on the player's controls or every 800 ms, and moving to other hands of its instance.
// Work from other threads (the tables manager's GoToHand, the automatic steps, the download) only posts to the
// table; everything else runs on the window's message thread under the module mutex.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/db/tables/tournaments/IKtvPokerDBHandHistoryTable.h"
#include "pokerlib/table/IKtvPokerReplayerTable.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"

class CKtvHttpListener2;

namespace ktvpokerlib {

class CKtvPokerTableDefinitionCache;
class CKtvPokerTableReplayUI;

class CReplayerTableLibBase : public CKtvPokerTableBase, public IKtvPokerReplayerTable {
public:
    using CHandMessageHistory = IKtvPokerDBHandHistoryTable::CHandMessageHistory;

    static constexpr const char* IID_REPLAYER = "2eecbd48-a843-4cd6-8a97-c352bc55dc0d";
    static constexpr long long kReplayStepMs = 800;
    static constexpr int32_t kDefaultBackgroundId = 10000;
    // A downloaded answer above this is refused.
    static constexpr size_t kMaxAnswerBytes = 8u * 1024 * 1024;
    static constexpr int kAbortedTransfer = 42;

    CReplayerTableLibBase();
    ~CReplayerTableLibBase() override;

    static const char* GetGameModuleName() { return "replayerTable"; }
    // Tournament seats, so that a replayed progressive-knockout hand shows its bounties (CReplayerTableLibBaseJpPkoSeats.cpp).
    std::shared_ptr<CKtvPokerTablePlayerContainer> CreatePlayerContainer(int32_t nIndex, libzarn::CStage* pStage) override;
    static std::shared_ptr<libzarn::IGameModule> CreateReplayerTableLibBaseGameModule();
    // The parsed replayer definitions shared by every replayer of the process.
    static CKtvPokerTableDefinitionCache& ReplayerDefinitions();

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool IsReplayerTable() override { return true; }
    int32_t GetTableBackgroundId(const CKtvVariant& data) override;
    void UpdateWindowTitle() override;
    bool ParseTableDataDefFile() override;
    void OnCreateTableLayout() override;
    void OnGameLoadedAndReady() override;
    void AddToHandHistory(const CKtvObject& /*message*/) override {}
    // The base's, then the hero's cards of the loaded hand shown again on the hero's seat when the message has none.
    void UpdateGameState(const CKtvObject& message) override;
    void UpdateStageState() override;

    // Any thread: the hand is replayed from its end on the message thread; false while the table still loads.
    bool GoToHand(uint64_t uHandId) override;

    // Slot order of the replayer's own operations.
    virtual bool GoToHandNow(uint64_t uHandId);
    virtual void OnUpdateReplayStep(const CKtvVariant& payload);
    virtual void UpdateDelayedCall();
    // True when there is nothing (more) to replay.
    virtual bool HandleReplayStep();
    virtual void UpdateReplayUI();
    virtual void UpdateReplayerBountyData();
    virtual void RequestHandDataFromHttpApi();
    // The download's end, on the message thread: the HTTP code and the answer's bytes.
    virtual void OnHttpOperationCompleted(int nHttpCode, const std::vector<unsigned char>& vecBody);
    virtual void OnHttpOperationError(int nTransferCode, int nHttpCode);
    virtual void ShowErrorOnSerializedDataHttpRequest(const Str& strErrorCode);
    virtual void SyncPlayerStreetWithTableState();
    virtual void GetValidHandHistoryMessageData(bool bForce);
    virtual void UpdateReplayHandMessageHistoryWithAppThemeData();
    // A progressive-knockout tournament's own textures and memory files ("texturesJPPKO",
    // "sharedMemoryFilesJPPKO") for a downloaded hand; true when their load was started (none runs yet). The layout
    // is built when the load reports (CReplayerTableLibBaseJpPkoAssets.cpp).
    virtual bool EnqueueJpPkoMttAssets();

    // The listener's callbacks, on its worker: they keep the code and the body (refusing bodies above
    // kMaxAnswerBytes) and post the hand-over; nothing else.
    void OnDownloadFinished(int nTransferCode, int nHttpCode, const std::vector<unsigned char>& vecBody);

    // Read by tests.
    int32_t GetReplayStep() const { return m_iReplayStep; }
    uint64_t GetHandId() const { return m_ullHandId; }
    const std::shared_ptr<CHandMessageHistory>& GetHand() const { return m_pHandHistory; }
    const Str& GetReplayTitle() const { return m_strReplayTitle; }
    const Str& GetErrorMessagePrefix() const { return m_strErrorMessagePrefix; }

    // The navigation buttons' states, in the controls' order.
    struct SReplayNavigation {
        bool bAtStart = false;
        bool bAtEnd = false;
        bool bPreviousHand = false;
        bool bNextHand = false;
        bool bFlop = false;
        bool bTurn = false;
        bool bRiver = false;
    };

protected:
    // The replay controls' part (CReplayerTableLibBaseReplayUI.cpp): the bar made on the layout's "tableReplayUI";
    // without it there are no controls and the replay is never paused.
    virtual bool HasReplayControls();
    virtual bool GetReplayPaused();
    virtual void SetReplayPaused(bool bPaused);
    virtual void SetReplayHandId(uint64_t uHandId);
    virtual void UpdateReplayNavigation(const SReplayNavigation& navigation);
    virtual void CreateReplayUI();
    // The table's layout from its definitions, then the ready notice.
    virtual void BuildReplayLayout();
    // The localized text of the key; empty when the localizer lacks it and bMustExist.
    virtual Str LocalizedText(const Str& strKey, bool bMustExist);
    virtual bool ShowReplayErrorBox(const Str& strText);

    int HandleControl(int nMessageId);
    // The waiting download result of that generation, once; a stale or repeated notice does nothing.
    void HandleDownloadDone(uint64_t uGeneration);
    void SetStep(int32_t nStep);
    int32_t MessageCount() const;
    bool IsSkippedKind(int32_t nIndex) const;
    void CancelReplayStep();
    void StepToOtherHand(bool bNext);
    void ApplyDownloadedHand(const CKtvObject& answer, bool& bParsed, Str& strErrorCode);
    void ReleaseListener();
    // The title's text; empty leaves the window's title unchanged.
    Str ReplayTitle(const Str& strReplay);
    Str SngReplayTitle(const CKtvVariant& tournament, const Str& strReplay);
    // The progressive-knockout load's notices (108193 from the stage, 4099 and 4100 broadcast): 0 when it
    // reported and the layout was built, -1 for anything else.
    int HandleJpPkoAssetsMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    bool IsJpPkoAssetsLoading() const { return m_upJpPkoAssets != nullptr; }
    // The first earlier message of the loaded hand that shows the hero's cards, split into card codes.
    bool FindHeroCardsBefore(int32_t nEnd, std::vector<Str>& vecCards) const;

    uint64_t m_ullHandId = 0;
    Str m_strHandTableInstance;
    int32_t m_iReplayStep = 0;
    int32_t m_iPrevReplayStep = 0;
    // The definition's "zentrixTableColors" block, read with the layout (NONE without one).
    CKtvVariant m_varZentrixTableColors;
    Str m_strErrorMessagePrefix = "replayerTable.errorMessage.";
    Str m_strErrorMessageDefaultCode = "UNKNOWN";
    std::shared_ptr<CHandMessageHistory> m_pHandHistory;
    std::shared_ptr<libzarn::IAnimateable> m_pReplayStepDelayedCall;
    uint64_t m_uReplayStepGeneration = 0;
    std::shared_ptr<CKtvHttpListener2> m_pHttpListener;
    Str m_strReplayTitle;
    bool m_bBountyDataPending = true;
    bool m_bDownloadedHand = false;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_upJpPkoAssets;
    std::shared_ptr<CKtvPokerTableReplayUI> m_spReplayUI;

    // The download's hand-over (under m_mutexDownload): the generation of the running request, its result.
    CKtvLifeToken m_downloadLife;
    std::mutex m_mutexDownload;
    uint64_t m_uDownloadGeneration = 0;
    bool m_bDownloadDone = false;
    int m_nDownloadTransferCode = 0;
    int m_nDownloadHttpCode = 0;
    std::vector<unsigned char> m_vecDownloadBody;
};

} // namespace ktvpokerlib
