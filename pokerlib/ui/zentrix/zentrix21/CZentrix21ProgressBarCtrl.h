#pragma once
// The multiplier-21 promotion's progress bar: the collected value towards 21.00 as a clipped fill with a thumb,
// a hot look from a threshold, and one animated step (normal, token win or bust) per update the item announces.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "framework/app/IDevice.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrix21.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/game/promo/CTweenAnimatedHelperObject.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CImage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class IPromotionsHelperService;

class CZentrix21ProgressBarCtrl : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    using Creator = std::function<std::unique_ptr<CZentrix21ProgressBarCtrl>()>;

    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED = 109047;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_PROGRESS_UPDATE = 109048;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOW = 110334;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_PROGRESS_THUMB_TIMER = 110335;
    // The full bar in hundredths of a multiplier.
    static constexpr int FULL_BAR_VALUE = 2100;
    static constexpr int DEFAULT_HOT_THRESHOLD = 1700;
    // Announced updates kept while a step plays; the oldest goes first.
    static constexpr size_t MAX_QUEUED_UPDATES = 64;

    CZentrix21ProgressBarCtrl();
    ~CZentrix21ProgressBarCtrl() override;
    CZentrix21ProgressBarCtrl(const CZentrix21ProgressBarCtrl&) = delete;
    CZentrix21ProgressBarCtrl& operator=(const CZentrix21ProgressBarCtrl&) = delete;

    // A new control from the installed creator (a plain control unless one was installed); null after a null
    // creator was installed.
    static std::unique_ptr<CZentrix21ProgressBarCtrl> Make();
    static void SetCreator(Creator fnCreator);

    // The hot threshold in hundredths for a configured number of whole multipliers.
    static int HotThresholdFromConfiguration(int64_t nWholeMultipliers);
    // The fill-ratio limit for a configured value: kept within [0, 1], else 1.
    static float FillRatioLimitFromConfiguration(double dLimit);
    // The thumb's text of a value in hundredths.
    static TKtvString<char> MultiplierValueText(int64_t nValue, bool bWholeOnly);
    // v / 2100 x limit, always within [0, 1].
    float FillRatio(int64_t nValue) const;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    virtual void SetParentContainer(const std::shared_ptr<libzarn::IDisplayObject>& spParent);
    virtual void SetTableInstance(const TKtvString<char>& strInstance);

    int GetHotThreshold() const { return m_nHotThreshold; }
    float GetFillRatioLimit() const { return m_fFillRatioLimit; }
    uint64_t GetCurrentUpdateId() const;
    size_t GetQueuedUpdatesCount() const;

protected:
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        CTweenAnimatedHelperObject fill;
        libzarn::CImage* pBarImage = nullptr;
        CTweenAnimatedHelperObject thumb;
        CTweenAnimatedHelperObject thumbText;
        CTweenAnimatedHelperObject bustFill;
        CTweenAnimatedHelperObject bustThumb;
        CTweenAnimatedHelperObject bustText;
    };
    struct SSavedAnimation {
        bool bPlaying = false;
        int nFrame = 0;
    };
    struct SStepTimer {
        bool bPending = false;
        int64_t llRemainingMs = 0;
        int64_t llArmedAtMs = 0;
    };

    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void StartProgressUpdate();
    virtual void UpdateUIByStaticData(bool bForce);
    virtual void ResetData();
    virtual void SetMultiplierValueText(libzarn::ITextField* pTextField, int64_t nValue, bool bWholeOnly);
    virtual void StartBustAnimation(bool bAnimate);
    virtual void StartProgressToAnimation(bool bTokenWon, bool bAnimate);
    virtual void StartThumbTextAnimation(const CKtvVariant* pTweenSet, bool bAnimate);
    virtual void HandleTimerOnTextMultiplierValue();
    virtual void HandleTimerOnImageThumb();

private:
    static void SetLeftMarginFraction(libzarn::IDisplayObject* pObject, float fFraction);
    static void SetClipRightInset(libzarn::IDisplayObject* pObject, float fInset);
    bool IsPlaying() const;
    bool TokenWon() const { return m_record.m_nWinToken >= 0; }
    bool IsOwnTable() const;
    void ApplyBarProperties(const char* pszKind);
    const CKtvVariant* TweenSet(const char* pszKind) const;
    void QueueUpdate(uint64_t ullId);
    int HandleTimer(libzarn::IDisplayObject* pSender, const CKtvVariant& payload);
    void HandleStepEnd();
    void ArmTimer(SStepTimer& timer, libzarn::IDisplayObject* pObject, int64_t llMs);
    void SuspendTimer(SStepTimer& timer, libzarn::IDisplayObject* pObject);
    void ResumeTimer(SStepTimer& timer, libzarn::IDisplayObject* pObject, void (CZentrix21ProgressBarCtrl::*pAction)());
    // A step's timer still pending when its fill ends (one late frame covering both) fires with the step.
    void FirePendingTimer(SStepTimer& timer, libzarn::IDisplayObject* pObject, void (CZentrix21ProgressBarCtrl::*pAction)());
    void SaveAnimations();
    void RestoreAnimations();
    libzarn::IDisplayObject* ThumbTimerObject() const;
    libzarn::IDisplayObject* TextTimerObject() const;

    libzarn::IStage* m_pStage = nullptr;
    std::weak_ptr<libzarn::IDisplayObject> m_wpParent;
    TKtvString<char> m_strContainerId;
    // Written where the bar is shown (the render thread, as a carousel detaches its page) and read by messages.
    std::atomic<bool> m_bVisible{false};
    int m_nHotThreshold = DEFAULT_HOT_THRESHOLD;
    float m_fFillRatioLimit = 1.0f;
    TKtvString<char> m_strTableInstance;
    CKtvVariant m_configuration;
    std::map<libzarn::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_mapSets;
    SDisplayObjectsSet* m_pSet = nullptr;
    IPromotionsHelperService* m_pPromotions = nullptr;
    IPromotionProviderItemZentrix21* m_pItem = nullptr;
    uint64_t m_ullCurrentUpdateId = 0;
    IPromotionProviderItemZentrix21::SProgressUpdateRecord m_record;
    std::deque<uint64_t> m_dqPending;
    mutable std::recursive_mutex m_mutex;
    // Fill, thumb, thumb text, bust fill, bust thumb, bust text.
    SSavedAnimation m_saved[6];
    SStepTimer m_thumbTimer;
    SStepTimer m_textTimer;
};

} // namespace ktvpokerlib
