#pragma once
// The levelled table's scene of a big all-in before the flop, played on its copy stage: the table dims, a logo flies
// in, the players in the hand are highlighted in seat order, glows run round them until the winner is known and
// stop on winners and losers; the real seats, pots and board are hidden under their copies until the scene ends.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "framework/base/TPoint.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class IAnimation;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerAvatar;
class CVortan20CashGameTableLibBase;
class IKtvPokerSoundsManager;

class CVortan20TableBigAllInPreFlopScene : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_VORTAN20_ALL_IN_SCENE_STARTED = 110313;
    static constexpr int ZRM_KTVPOKERLIB_VORTAN20_ALL_IN_SCENE_FINISHED = 110314;

    // One animation's state, kept over an orientation change.
    struct __STempDataStorageAnimation__ {
        bool visible = false;
        bool playing = false;
        int32_t frame = 0;
        int32_t stopAtFrame = -1;
        int32_t repeat = 0;
    };
    struct __SAnimatedObject__ {
        std::shared_ptr<libzarn::IDisplayObject> object;
        libzarn::IAnimation* animation = nullptr;
    };
    // A glow container and its animated children (one per layer).
    struct __SPlayerGlowAnimationData__ {
        std::shared_ptr<libzarn::IDisplayObject> container;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> layers;
        std::vector<libzarn::IAnimation*> animations;
    };
    struct __SSavedGlow__ {
        bool visible = false;
        std::vector<__STempDataStorageAnimation__> layers;
    };
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> container;
        __SAnimatedObject__ dimIn, dimHalfOut, dimFullOut, logoIn, logoOut;
        std::vector<__SAnimatedObject__> quickHighlights;
        std::vector<__SPlayerGlowAnimationData__> glows, glowStops, winnerGlowStops;
        std::vector<std::pair<std::shared_ptr<libzarn::IDisplayObject>, libzarn::TPoint<int>>> centred;
    };

    explicit CVortan20TableBigAllInPreFlopScene(CVortan20CashGameTableLibBase* pTable);
    ~CVortan20TableBigAllInPreFlopScene() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // Needs a container on a stage with an id whose tag names its block ("configurationId") in the definitions.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Showing is refused when no player is in play; true when the visibility changed.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void OnStageResizedNotify();
    virtual const std::vector<int32_t>& GetParicipatedPlayersIndexesList() const { return m_vecParticipants; }
    virtual void StartFinishingWinnerScenario();
    virtual void StartDisappearingScenario();
    virtual void OnDistributeWinnings();
    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void StartScene(bool bRestore);
    virtual void ResetSceneObjects(bool bSave);
    virtual void RestoreMainGameStageObjects();

    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    const std::vector<int32_t>& GetGlowStopFrames() const { return m_vecGlowStopFrames; }
    int32_t GetHighlightIndex() const { return m_nHighlightIndex; }

private:
    using Saved = __STempDataStorageAnimation__;
    using SavedGlows = std::vector<__SSavedGlow__>;

    std::unique_ptr<__SDisplayObjectsSet__> FindObjects(libzarn::IStage* pStage, int nOrientation) const;
    void PlaySound(const TKtvString<char>& strSound);
    void HideRealSeats();
    void PlaceOverAvatar(int32_t nSeat, CKtvPokerAvatar* pAvatar, bool bRestore);
    void StartPlayerHighlight();
    void OnHighlightsDone();
    void StartGlows();
    void HideRealPotsAndBoard();
    void OnGlowLayerStopped(size_t uSeat, size_t uLayer);
    // True when some glow layer stops for its glow stop to follow.
    bool StopGlowsOnWinners();
    bool BeginDimOut();
    bool IsDimmingOut() const;
    void ResetGlows(std::vector<__SPlayerGlowAnimationData__>& vecGlows, SavedGlows* pSaved, bool bGlow);
    void RestoreGlow(__SPlayerGlowAnimationData__& glow, const SavedGlows& vecSaved, size_t uSeat);
    void ResetCopies(bool bSave);
    // What follows an animation's end outside the scene stage's lock.
    enum class eFollowUp { None, HideRealObjects, End };
    // The object of the scene whose animation stopped: its kind, seat and layer.
    struct SStoppedObject {
        enum class eKind { None, LogoIn, Highlight, LogoOut, DimHalfOut, Glow, WinnerGlowStop, DimFullOut };
        eKind kind = eKind::None;
        size_t i = 0;
        size_t j = 0;
    };
    // The senders of the stops the run follows, with what each is, in the order the run meets them.
    void IndexStopSenders();
    SStoppedObject FindStopped(const libzarn::IDisplayObject* pSender) const;
    // Under the scene stage's lock; a stale stop (the object hidden or playing again) changes nothing.
    int DispatchAnimationStopped(const SStoppedObject& stopped, eFollowUp& followUp);

    CVortan20CashGameTableLibBase* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    CKtvVariant m_configuration;
    TKtvString<char> m_strSoundFeatureId;
    TKtvString<char> m_strSoundPlayerHighlight1;
    TKtvString<char> m_strSoundPlayerHighlight2;
    TKtvString<char> m_strSoundRoundBegins;
    TKtvString<char> m_strSoundRoundFinished;
    TKtvString<char> m_strSoundVSSignDown;
    TKtvString<char> m_strSoundVSSignUp;
    std::vector<int32_t> m_vecGlowStopFrames;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    std::vector<std::pair<const libzarn::IDisplayObject*, SStoppedObject>> m_vecStopSenders;
    std::vector<int32_t> m_vecParticipants;
    int32_t m_nHighlightIndex = -1;
    IKtvPokerSoundsManager* m_pSoundsManager = nullptr;
    Saved m_savedDimIn, m_savedDimHalfOut, m_savedDimFullOut, m_savedLogoIn, m_savedLogoOut;
    std::vector<Saved> m_vecSavedQuickHighlights;
    SavedGlows m_vecSavedGlows, m_vecSavedGlowStops, m_vecSavedWinnerGlowStops;
};

} // namespace ktvpokerlib
