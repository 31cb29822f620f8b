#pragma once
// The boost promotion's animation on a multiplier table: theme animations with a sound, then a fade; when the
// themes have ended it asks the table for the prize popup, and it hides at the fade's end or at its hide timer.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CTextField;
class IAnimateable;
class IAnimation;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerSoundsManager;

class CZentrixBoostPromoTableView : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    static constexpr int ZRM_KTVPOKERLIB_ZENTBOOST_PROMO_TABLE_VIEW_SHOWN = 110291;
    static constexpr int ZRM_KTVPOKERLIB_ZENTBOOST_PROMO_TABLE_VIEW_HIDDEN = 110292;
    static constexpr int ZRM_KTVPOKERLIB_ZENTBOOST_PRIZE_POPUP_SHOW = 110293;
    static constexpr const char* SOUND_ID = "zentrixBoostPromoTableAnimation";
    static constexpr const char* PRIZE_TEXT_KEY_FORMAT = "zentrixBoost.prize.desc.%d";

    CZentrixBoostPromoTableView();
    ~CZentrixBoostPromoTableView() override;
    CZentrixBoostPromoTableView(const CZentrixBoostPromoTableView&) = delete;
    CZentrixBoostPromoTableView& operator=(const CZentrixBoostPromoTableView&) = delete;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientationIndex);
    // Plays every theme animation not yet playing; a duration above 0 shorter than one of them hides the view then.
    virtual void StartAnimation(int32_t nDurationMs);
    virtual void StopAnimationSound();
    virtual void SetPrizeId(int32_t nPrizeId);
    virtual void UpdatePrizeTexts();
    virtual void OnStageResizedNotify();

    int32_t GetPrizeId() const { return m_nPrizeId; }
    bool HasHideTimer() const;

protected:
    struct SThemeAnimation {
        libzarn::IDisplayObject* pObject = nullptr;
        libzarn::IAnimation* pAnimation = nullptr;
    };
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        libzarn::IDisplayObject* pFadeView = nullptr;
        libzarn::IAnimation* pFadeAnimation = nullptr;
        std::vector<SThemeAnimation> vecThemes;
        std::vector<libzarn::CTextField*> vecPrizeTexts;
    };

private:
    void FindObjects(__SDisplayObjectsSet__& set, libzarn::IStage* pStage) const;
    void OnHideTimer();
    void OnThemeFinished(size_t nTheme);
    int OrientationIndex() const;

    libzarn::IStage* m_pStage = nullptr;
    // Also changed by the hide timer on the render thread, under the stage lock.
    std::atomic<bool> m_bVisible{false};
    TKtvString<char> m_strContainerId;
    CKtvVariant m_portraitDefinition;
    CKtvVariant m_landscapeDefinition;
    int32_t m_nPrizeId = 0;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
    std::shared_ptr<libzarn::IAnimateable> m_spHideTimer;
    IKtvPokerSoundsManager* m_pSoundsManager = nullptr;
    int64_t m_llSoundHandle = -1;
    bool m_bFadePlaying = false;
    int32_t m_nFadeFrame = -1;
    std::vector<bool> m_vecThemePlaying;
    std::vector<int32_t> m_vecThemeFrames;
    int32_t m_nStartedAnimations = 0;
    int32_t m_nFinishedAnimations = 0;
    // The themes this run started, by index: only their ends count.
    std::vector<bool> m_vecStartedThemes;
    bool m_bPopupRequested = false;
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
