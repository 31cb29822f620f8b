#pragma once
// The coin rain of a tournament table that reached the money: a Spine below the container, with its properties per
// orientation and its sound, closed by the Spine's stop, a click on the container or 110333.

#include <cstdint>
#include <map>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/table/mtt/itm/CKtvMttItmAssetsLoader.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace ktvpokerlib {

class CSpineAnimation;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerSoundsManager;

class CKtvMttItmCoinRainTableAnimation : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    CKtvMttItmCoinRainTableAnimation();
    ~CKtvMttItmCoinRainTableAnimation() override;

    // False without container or definitions, without a stage, or with an empty container id.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    // Show(false) closes the rain (and forgets a start waiting for its assets); Show(true) does nothing.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;

    virtual bool AssignObjects(libzarn::IStage* pStage);
    // False without a stage, while shown, or while its assets are missing (the rain then starts once they arrive).
    virtual bool StartAnimation();
    virtual bool CheckAndLoadAssets();
    virtual void OnAssetsLoadedHandler(bool bCanceled);
    virtual void StopAnimationSound();

    // Read by tests.
    bool IsLoadingAssets() const { return m_loader.IsLoading(); }
    int64_t GetSoundHandle() const { return m_nSoundHandle; }

private:
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<CSpineAnimation> spSpine;
    };

    void ReadConfiguration(CKtvObject* pDefinitions);
    // The orientation's properties when the Spine lacks its animation, then the animation id.
    void PrepareSpine(CSpineAnimation& spine);
    static bool IsLandscape();

    libzarn::IStage* m_pStage = nullptr;
    bool m_bShown = false;
    bool m_bStartPending = false;
    TKtvString<char> m_strContainerId;
    CKtvVariant m_varConfiguration;
    const CKtvVariant* m_pAnimationAssets = nullptr;
    const CKtvVariant* m_pSpineAnimationObjectProps = nullptr;
    TKtvString<char> m_strSpineAnimationId;
    TKtvString<char> m_strSoundId;
    std::map<libzarn::IStage*, SDisplayObjectsSet> m_mapDisplayObjectsSets;
    SDisplayObjectsSet* m_pCurrentSet = nullptr;
    IKtvPokerSoundsManager* m_pSoundsManager = nullptr;
    int64_t m_nSoundHandle = -1;
    int32_t m_nSavedFrame = -1;
    bool m_bWasPlaying = false;
    CKtvMttItmAssetsLoader m_loader{"CKtvMttItmCoinRainTableAnimation"};
    std::shared_ptr<IKtvCommonDBUserSettingsTable> m_pUserSettingsTable;
};

} // namespace ktvpokerlib
