#pragma once
// The money bubble of a tournament table: a looping bubble (sequence 0) and its burst played once (sequence 1) on the
// Spine objects that the configured expression names on every registered stage; the burst's end posts 110331.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/table/mtt/itm/CKtvMttItmAssetsLoader.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CEventListener;
class IEvent;
} // namespace libzarn

namespace ktvpokerlib {

class CSpineAnimation;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerSoundsManager;

class CKtvMttItmBubbleTableAnimation : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    enum eSpineAnimationSequence : int32_t { SEQUENCE_NONE = -1, SEQUENCE_BUBBLE = 0, SEQUENCE_BURST = 1 };
    // A burst's Spine stopped (posted to the stage by the Spine's stop listener, which may run on any thread).
    static constexpr int ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_INTERNAL_STOPPED = 109987;
    // Names longer than this are never matched against the configured expression, nor objects deeper than this.
    static constexpr size_t MAX_MATCHED_NAME_LENGTH = 128;
    static constexpr size_t MAX_EXPRESSION_LENGTH = 256;
    static constexpr int MAX_SCAN_DEPTH = 64;

    CKtvMttItmBubbleTableAnimation();
    ~CKtvMttItmBubbleTableAnimation() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // False without container or definitions, or when the container has no stage.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    // Show(false) closes every animation (and forgets a start waiting for its assets); Show(true) does nothing.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // Adds an empty animation list for a stage not registered yet.
    virtual void RegisterStageObject(libzarn::IStage* pStage);
    // Starts the sequence from the frame on every visible registered stage, or on the one stage given; false while
    // assets are missing (the sequence is then started once they arrive) or when nothing started.
    virtual bool StartAnimation(int32_t nSequence, int nFrame, libzarn::IStage* pStage);
    // The stage's animation objects, collected by the expression on the first call for the stage.
    virtual bool AssignObjects(libzarn::IStage* pStage);
    virtual bool CheckAndLoadAssets();
    virtual void OnAssetsLoadedHandler(bool bCanceled);
    virtual void OnAnimationStopEvent(libzarn::IEvent* pEvent);

    // Read by tests.
    int32_t GetSequence() const { return m_eSequence; }
    bool IsLoadingAssets() const { return m_loader.IsLoading(); }
    int64_t GetAssetsTransactionId() const { return m_loader.GetTransactionId(); }
    size_t GetStageAnimationsCount(libzarn::IStage* pStage) const;
    bool HasValidExpression() const { return m_optExpression.has_value(); }

private:
    using AnimationList = std::vector<std::weak_ptr<libzarn::IDisplayObject>>;

    void ReadConfiguration(CKtvObject* pDefinitions);
    // One pass of a start over the stages; true when any animation started.
    bool StartPass(int32_t nSequence, int nFrame, libzarn::IStage* pStage);
    bool StartOnStage(libzarn::IStage* pStage, int32_t nSequence, int nFrame, const TKtvString<char>& strId);
    bool StartSpine(CSpineAnimation& spine, int32_t nSequence, int nFrame, const TKtvString<char>& strId);
    void CollectMatching(libzarn::IDisplayObject* pObject, int nDepth, AnimationList& list) const;
    void EnsureStopListener();
    void PlayBurstSound();
    // Every stored animation of every stage, its stage locked around the call.
    template <typename TFunction>
    void ForEachAnimation(TFunction&& function);
    // A request from the table (110328, 110329): a new load may be tried.
    void StartRequested(int32_t nSequence);

    int32_t m_eSequence = SEQUENCE_BUBBLE;
    std::map<libzarn::IStage*, AnimationList> m_mapStageAnimations;
    bool m_bShown = false;
    bool m_bCreated = false;
    libzarn::IStage* m_pStage = nullptr;
    CKtvVariant m_varConfiguration;
    const CKtvVariant* m_pSpineAnimationIds = nullptr;
    const CKtvVariant* m_pSpineAnimationObjectProps = nullptr;
    const CKtvVariant* m_pAnimationAssets = nullptr;
    TKtvString<char> m_strAnimationObjectsRegExpression;
    std::optional<std::regex> m_optExpression;
    TKtvString<char> m_strBurstSoundId;
    IKtvPokerSoundsManager* m_pSoundsManager = nullptr;
    int32_t m_nSavedFrame = -1;
    bool m_bWasPlaying = false;
    bool m_bBurstSoundPending = true;
    bool m_bOrientationStateSaved = false;
    bool m_bOrientationChanging = false;
    CKtvMttItmAssetsLoader m_loader{"CKtvMttItmBubbleTableAnimation"};
    std::shared_ptr<libzarn::CEventListener> m_pAnimationStopListener;
    // The objects the current listener was given to (a dropped listener stays registered, expired, on them).
    std::set<const libzarn::IDisplayObject*> m_setListening;
    std::shared_ptr<IKtvCommonDBUserSettingsTable> m_pUserSettingsTable;
    // Where the stop listener posts, read on the thread that stops a Spine.
    std::atomic<libzarn::IStage*> m_pNoticeStage{nullptr};
    CKtvLifeToken m_lifeToken;
};

} // namespace ktvpokerlib
