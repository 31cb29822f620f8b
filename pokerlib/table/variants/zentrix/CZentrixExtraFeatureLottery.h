#pragma once
// The extra-multiplier round after the multiplier draw: offers further rounds for the queue's buy-in (money or a
// ticket), waits for the server's result, blinks it onto a row of tiles and offers again until the server ends it.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/utils/CLazyMersenneTwister.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class IDisplayObject;
class IEvent;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerCurrencyFormatter;
class IKtvAppGlobalThemeService;
class IKtvPokerDBSNGQueuesTable;
class IKtvPokerDBTournamentTicketsTable;
class IKtvPokerTable;

class CZentrixExtraFeatureLottery : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    using Obj = std::shared_ptr<libzarn::IDisplayObject>;
    using VariantList = std::vector<std::shared_ptr<CKtvVariant>>;

    static constexpr int ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED = 109202;
    static constexpr int ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED = 109203;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_STARTED = 109426;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_STOPPED = 109428;
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    static constexpr long long TIME_LEFT_TIMER_MS = 250;
    static constexpr int32_t SCALE_STEP_MS = 500;
    static constexpr int32_t DEFAULT_INTRO_MS = 6000;
    // The most modes one result may list, and the most filler passes a blink sequence is given.
    static constexpr size_t MAX_MODES = 64;
    static constexpr int32_t MAX_FILLER_PASSES = 8;

    enum eState : int32_t {
        STATE_NONE = -1,
        STATE_IDLE = 0,
        STATE_PREPARED = 1,
        STATE_WAITING_USER = 2,
        STATE_WAITING_SERVER = 3,
        STATE_PLAYING_ROUND = 4,
        STATE_WAITING_NOTHING_TO_BUY = 5,
    };

    struct __SZentgonAnimationObjects__ {
        Obj tween, colorAnimation, colorObject, highlight, prizeText;
    };
    struct __SDisplayObjectsSet__ {
        Obj root, logo, description, currentPrizePool, paymentLayout, cashButton, ticketButton;
        Obj mainActionContainer, actionContainer, cancelButton, buyButton, buyInValue;
        Obj confirmationContainer, confirmedBuyInValue, timeLeftContainer, timeLeftText;
        std::vector<__SZentgonAnimationObjects__> tiles;
    };

    explicit CZentrixExtraFeatureLottery(IKtvPokerTable* pTable);
    ~CZentrixExtraFeatureLottery() override;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Only starting and stopping the round show and hide it.
    bool Show(bool) override { return false; }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;

    // The draw's lottery details: idle → prepared when "extraAvailable" and a decision time of 3 s or more
    // ("extraScreenTime"; a shorter one declines at once).
    virtual bool PreparePossibleRun(const CKtvVariant& lotteryDetails);
    // Whether the latest preparation declined the round itself (a decision time under 3 s): the round is then not
    // declined again when it cannot start.
    bool DeclinedWhenPrepared() const { return m_bDeclinedWhenPrepared; }
    // The offer after the draw (prepared → waiting for the player); false leaves everything as it was.
    virtual bool StartFeature(const CKtvVariant& details);
    // Hides the round and returns to idle, declining when asked; false when no round was shown.
    virtual bool StopFeature(bool bSendDecline);
    // "jpsngextra" answers and "notify"/"tour" results of this table's instance; true when the event was this view's.
    virtual bool HandleTableEvent(const CKtvVariant& payload, const TKtvString<char>& strKind,
                                  const TKtvString<char>& strSubKind);
    virtual void AssignObjects(libzarn::IStage* pStage, int32_t nOrientation);
    virtual void SendZentrixExtraCommand(bool bExtra, uint64_t uTicketId);
    virtual void UpdateTimeLeftText();
    virtual void UpdateDescriptionText();
    virtual void UpdatePrizepoolText();
    virtual void UpdateBuyInTexts();
    virtual void UpdateZentgonObjects();
    virtual void ShowConfirmationUI(bool bShow);
    virtual void OnHandChanged(libzarn::IEvent* pEvent);
    virtual void PrepareBlinkColorAnimation();
    int32_t GetPrevState() const { return m_nPrevState; }
    int32_t GetCurrentState() const { return m_nState; }
    // The only way into states 2 to 5; false when the entry refused.
    virtual bool ChangeState(int32_t nState);
    virtual bool ChangeStateWaitingUserAction();
    virtual bool ChangeStateWaitingServerResponse();
    virtual bool ChangeStatePlayingRound(bool bPlay);

    // The colour order of one result's blink: filler passes (shuffled) or a skipped head, then the elimination
    // order from the skip on. B or F not above 0 gives the elimination order alone.
    static std::vector<int32_t> BuildBlinkSequence(const std::vector<int32_t>& vecElimination, int32_t nIntroMs,
                                                   float fStepMs, float fFinalStepMs, int32_t nFinalSteps,
                                                   CLazyMersenneTwister& engine);
    // The key frames of a sequence: a copy of the step's frames per entry (the last k the final ones), times moved
    // by the steps before, the entry's colour on each step's first frame (colour 0 outside the colours).
    static VariantList BuildBlinkKeyFrames(const std::vector<int32_t>& vecSequence, int32_t nFinalSteps,
                                           const CKtvVariant* pStep, float fStepMs, const CKtvVariant* pFinal,
                                           float fFinalStepMs, const std::vector<uint32_t>& vecColors);

    // Tests fix the blink's seed; none draws one from the kernel's random device.
    void SetRandomSeedForTests(std::optional<uint32_t> seed) { m_seedForTests = seed; }
    // Read by tests.
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    int32_t GetExtraRoundsPlayed() const { return m_nExtraTimes; }
    int64_t GetPrizePool() const { return m_llPrizePool; }
    const std::vector<int64_t>& GetRoundValues() const { return m_vecRoundValues; }
    const std::vector<int32_t>& GetRoundModes() const { return m_vecRoundModes; }
    const std::vector<uint32_t>& GetItemColors() const { return m_vecItemColors; }
    const VariantList& GetBlinkKeyFrames() const { return m_blinkKeyFrames; }
    bool IsPayWithCash() const { return m_bPayWithCash; }
    bool IsExtraAvailable() const { return m_bExtraAvailable; }
    uint64_t GetBuyIn() const { return m_uBuyIn; }
    int32_t GetIntroTime() const { return m_nIntroTime; }

private:
    struct SLocks {
        explicit SLocks(const CZentrixExtraFeatureLottery& round);
        ~SLocks();
        libzarn::IStage* pStage;
        std::unique_lock<std::recursive_mutex> own;
    };
    void ReadConfiguration(const CKtvVariant& config);
    void FillSet(__SDisplayObjectsSet__& set, libzarn::IStage* pStage, int32_t nOrientation);
    bool ReadRound(const CKtvVariant& details, bool bAppend);
    int CountTickets() const;
    uint64_t FirstTicketId() const;
    void ArmTimeLeftTimer(bool bArm);
    void PostToStage(int nId, const CKtvVariant& payload);
    void OnBuyClicked();
    void ResumeAfterTurn();
    void ApplyTileScale(__SZentgonAnimationObjects__& tile, bool bCurrent, size_t nIndex);
    size_t OrientationIndex() const;
    __SZentgonAnimationObjects__* Tile(int32_t nIndex);

    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bCreated = false;
    bool m_bVisible = false;
    CKtvVariant m_config;
    CKtvVariant m_drawConfig;
    const CKtvVariant* m_pBlinkTweens = nullptr;
    const CKtvVariant* m_pFinalBlinkTweens = nullptr;
    float m_fBlinkStepTime = 0.0f;
    float m_fFinalBlinkStepTime = 0.0f;
    int32_t m_nExtraTimes = 0;
    int32_t m_nMaxExtraTimes = 0;
    int32_t m_nMaxExtraMultiplier = 0;
    int32_t m_nDecisionTime = 0;
    bool m_bExtraAvailable = false;
    int64_t m_llPrizePool = 0;
    std::vector<int64_t> m_vecRoundValues;
    std::vector<int32_t> m_vecRoundModes;
    VariantList m_eliminationOrder;
    int32_t m_nIntroTime = DEFAULT_INTRO_MS;
    TKtvString<char> m_strTableInstance;
    uint64_t m_uBuyIn = 0;
    VariantList m_queueTags;
    float m_fCurrencyRate = 1.0f;
    bool m_bShowNativeCurrency = false;
    bool m_bPayWithCash = true;
    std::vector<uint32_t> m_vecItemColors;
    float m_scaleItemNormal[2] = {0.7f, 0.7f};
    float m_scaleItemCurrent[2] = {1.0f, 1.0f};
    float m_offsetFirstItem[2] = {-0.09f, -0.09f};
    float m_distanceBetweenItems[2] = {0.14f, 0.16f};
    int32_t m_nState = STATE_NONE;
    int32_t m_nPrevState = STATE_NONE;
    uint64_t m_uDecisionStart = 0;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spHandListener;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_spFormatter;
    IKtvPokerDBSNGQueuesTable* m_pQueuesTable = nullptr;
    IKtvPokerDBTournamentTicketsTable* m_pTicketsTable = nullptr;
    IKtvAppGlobalThemeService* m_pTheme = nullptr;
    bool m_bReapplying = false;
    bool m_bMainAnimationSaved = false;
    int32_t m_nMainAnimationFrame = 0;
    bool m_bColorAnimationSaved = false;
    int32_t m_nColorAnimationFrame = 0;
    VariantList m_blinkKeyFrames;
    bool m_bTimerArmed = false;
    bool m_bDeclinedWhenPrepared = false;
    std::optional<uint32_t> m_seedForTests;
    mutable std::recursive_mutex m_mutex;
};

} // namespace ktvpokerlib
