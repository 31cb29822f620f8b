#pragma once
// Spins the slot's reels on the game stage: staggered kickbacks, free turning until the server's stops arrive,
// the stops forced into the strips, anticipation on the last reel, settle-back; posts 358196 to 358198.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/base/TPoint.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class CReelAnimation;
class IAnimateable;
class IAnimation;
class IEvent;
class IJuggler;
class IReelAnimation;
class ITweenAnimation;
} // namespace libzarn

namespace ketra_mysteryspin {

class CMysterySpinReelsSpinner : public ktvpokerlib::IKtvAppCommonUIView {
public:
    enum SReelState : int32_t {
        Idle = 0,
        DelayedKickback = 1,
        Kickback = 2,
        Spinning = 3,
        StopPending = 4,
        SettleBack = 5,
    };

    // Most reels a configuration may ask for.
    static constexpr int32_t MAX_REELS = 16;

    CMysterySpinReelsSpinner();
    ~CMysterySpinReelsSpinner() override;

    // Reads "slotMachineReelsSpinnerConfiguration" from the definitions' "variables"; false without a container
    // on a stage with an id, without "variables", with no reel, more than MAX_REELS, no frames per symbol or a
    // turning speed that is not above 0.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // Taken at the next InitializeReelStrips (set them before Show(true)).
    virtual void SetReelStrips(std::vector<std::vector<int32_t>> vecStrips);
    // Shows each reel at its stop without spinning (a restored result).
    virtual void SetReelSymbolIdxs(std::vector<int32_t> vecStops);
    // False while a spin runs, without a stage, or when a reel has no animation or strip to turn.
    virtual bool StartSpin();
    // The outcome of the running spin: one stop per reel, each an index into that reel's strip.
    virtual void StopSpin(std::vector<int32_t> vecStops);
    virtual bool IsSpinning() const { return m_bSpinning.load(); }

    int32_t GetReelsCount() const { return m_config.nReelsCount; }
    SReelState GetReelState(int32_t nReel) const;
    // -1 before the reel's stop is set up.
    int32_t GetReelStopFrame(int32_t nReel) const;
    std::vector<int32_t> GetReelStops() const { return m_vecReelStops; }

protected:
    struct SConfiguration {
        int32_t nSymbolSetSize = 0;
        int32_t nReelsCount = 0;
        int32_t nVisibleReelRowsCount = 0;
        int32_t nAnimationFramesPerSymbol = 0;
        float fAnimationSymbolsPerSecond = 0.0f;
        int32_t nReelSpinInitialDurationMs = -1;
        int32_t nReelSpinDelayBetweenStartsMs = -1;
        int32_t nReelSpinTimeBetweenStopsMs = -1;
        int32_t nReelSpinAnticipationDurationMs = 0;
        float fReelSpinAnticipationSlowdownFactor = 1.0f;
        CKtvVariant varKickbackTweens;
        bool bHasKickbackTweens = false;
        CKtvVariant varSettleBackTweens;
        bool bHasSettleBackTweens = false;
        int32_t nReelSymbolFrameWidth = -1;
        int32_t nReelSymbolFrameHeight = -1;
        std::vector<float> vecReelShiftFactors;
        CKtvVariant varDefReelSymbol;
        TKtvString<char> strReelSymbolTextureId;
        float fReelSymbolScale = 1.0f;
        float fMaxCurvaturePosXOffset = 0.0f;
        float fMaxCurvaturePosYOffset = 0.0f;
        float fMaxCurvatureScaleYMultiplier = 0.0f;
    };

    // One animated object with its animation interfaces (null where the object lacks one).
    struct STweenObject {
        std::shared_ptr<libzarn::IDisplayObject> spObject;
        libzarn::IAnimation* pAnimation = nullptr;
        libzarn::ITweenAnimation* pTweens = nullptr;
        void Assign(const std::shared_ptr<libzarn::IDisplayObject>& spNew);
    };

    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::vector<STweenObject> vecReelTweens;
        std::vector<std::shared_ptr<libzarn::CReelAnimation>> vecReelAnimations;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecSymbolObjects;
    };

    struct __OrientationChangeReelData__ {
        int32_t nRemainingDelay = 0;
        int32_t nReelFrame = 0;
        float fReelSpeed = 1.0f;
        int32_t nTweenFrame = 0;
    };

    virtual bool AssignObjects(libzarn::IStage* pStage);
    virtual void InitializeReelStrips();
    virtual void SubscribeToReelAnimationEvents();
    virtual void UnsubscribeFromReelAnimationEvents();
    virtual void ResetReelKickbackAnimationDelayCalls();
    virtual void SetDelayedReelKickbackAnimation(int32_t nReel, int32_t nDelayMs);
    virtual void StartReelKickbackAnimation(int32_t nReel);
    virtual void StartReelSpin(int32_t nReel);
    virtual void SetupReelStops();
    virtual void SetupReelStop(int32_t nReel, int32_t nStopOrder, bool bAnticipation);
    virtual void SetupStopReelAnimation(int32_t nReel, bool bUnused);
    virtual int32_t CalculateReelSpinDuration(int32_t nReel, int32_t nStopOrder, bool bAnticipation);
    virtual void HackReelSymbols(libzarn::IReelAnimation* pReel, int32_t nReel, int32_t nSymbolIndex);
    virtual bool HasAnticipationPhase();
    virtual void ProcessReelKickBackAnimationCompleted(int32_t nReel);
    virtual void ProcessReelSettleBackAnimationCompleted(int32_t nReel);
    virtual bool SetupReelFrameTweensAnimation(const STweenObject& tweenObject, int32_t nBaseFrame,
                                               const CKtvVariant* pTweens);
    virtual void OnReelStop(libzarn::IEvent* pEvent);
    virtual void OnReelInertionStop(libzarn::IEvent* pEvent);
    virtual void OnSpinCompleted();
    virtual bool AreAllReelsInState(SReelState eState) const;
    virtual libzarn::TPoint<int> CalculateReelSymbolCurvaturePosOffset(float fT, int32_t nReel) const;
    virtual libzarn::TPoint<float> CalculateReelSymbolCurvatureScaleMultiplier(float fT, int32_t nReel) const;
    // The juggler the delayed starts run on: the root window's.
    virtual libzarn::IJuggler* GetKickbackJuggler() const;

    // The reel a listener's event is about: the number behind the prefix in the target's id, -1 outside the reels.
    int32_t ReelOfEvent(libzarn::IEvent* pEvent, const char* pszPrefix) const;
    // True when the stops are one per reel, each within its reel's strip.
    bool StopsFitStrips() const;
    int32_t StripLength(int32_t nReel) const;
    // At a reel's stop frame with whole turns still to make: counts one off and plays on (true); false otherwise.
    bool TurnOnPastStop(int32_t nReel);
    // The tween object plays a curve of some length (one of none would never end).
    static bool HasPlayableCurve(const STweenObject* pTween);
    libzarn::CReelAnimation* ReelAnimation(int32_t nReel) const;
    const STweenObject* ReelTween(int32_t nReel) const;
    // The orientation restore of one reel by its state.
    void RestoreReelAfterOrientationChange(int32_t nReel);
    void ReadConfiguration(const CKtvVariant& configuration);

    SConfiguration m_config;
    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bShown = false;
    std::vector<std::vector<int32_t>> m_vecReelStrips;
    std::atomic<bool> m_bSpinning{false};
    std::vector<SReelState> m_vecReelStates;
    std::vector<int32_t> m_vecReelStops;
    bool m_bStopRequested = false;
    int32_t m_nFirstReelSpinDurationMs = 0;
    std::vector<int32_t> m_vecReelSpinStartFrames;
    std::vector<int32_t> m_vecReelStopFrames;
    std::vector<int32_t> m_vecReelFrameCounts;
    std::vector<int32_t> m_vecReelCycleDurationsMs;
    // Whole turns a reel still makes past its stop frame before it rests there (a spin longer than one cycle).
    std::vector<int64_t> m_vecReelTurnsBeforeStop;
    std::shared_ptr<libzarn::CEventListener> m_spReelStopListener;
    std::shared_ptr<libzarn::CEventListener> m_spReelInertionStopListener;
    std::map<int32_t, std::shared_ptr<libzarn::IAnimateable>> m_mapDelayedKickbacks;
    ktvpokerlib::TKtvStageRecords<__SDisplayObjectsSet__> m_displayObjectSets;
    __SDisplayObjectsSet__* m_pDisplayObjectsSet = nullptr;
    std::vector<__OrientationChangeReelData__> m_vecOrientationChangeReelData;
    ktvpokerlib::CKtvLifeToken m_life;
};

} // namespace ketra_mysteryspin
