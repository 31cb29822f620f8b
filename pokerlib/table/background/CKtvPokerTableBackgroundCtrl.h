#pragma once
// The felt and backdrop of a table: three image layers of one container filled with a background's textures once
// loaded, kept centred; each background put on screen (or set again) is announced with 108194 on its stage.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/base/SColor.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class CImage;
class IDisplayObject;
class IStage;
class ITexture;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerTextureServices;

class CKtvPokerTableBackgroundCtrl : public IKtvAppCommonUIView {
public:
    using eDeviceOrientation = libzarn::IDevice::eDeviceOrientation;
    using TexturePtr = std::shared_ptr<libzarn::ITexture>;
    static constexpr eDeviceOrientation ORIENTATION_PORTRAIT = static_cast<eDeviceOrientation>(1);
    static constexpr eDeviceOrientation ORIENTATION_LANDSCAPE = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;

    CKtvPokerTableBackgroundCtrl();
    // Not under the stage lock: a load completing on another thread may be waiting for it.
    ~CKtvPokerTableBackgroundCtrl() override;
    CKtvPokerTableBackgroundCtrl(const CKtvPokerTableBackgroundCtrl&) = delete;
    CKtvPokerTableBackgroundCtrl& operator=(const CKtvPokerTableBackgroundCtrl&) = delete;

    // Common view.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(eDeviceOrientation /*eOrientation*/) override {}
    void OnOrientationChanged(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // The background's textures are asked for once; 0 does nothing.
    virtual void SetBackgroundId(int32_t nBackgroundId);
    virtual void SetAssetsGroupName(const TKtvString<char>& strName);
    virtual void SetTableHighlightColor(const libzarn::SColor& color);
    virtual void OnStageResizedNotify();
    virtual void AssignObjects(const std::shared_ptr<libzarn::IDisplayObject>& spContainer);
    // The pending load's answer: landscape layers 0-2, then portrait layers 0-2 when present. Any thread.
    virtual void DelayedTextureLoadReady(const std::vector<TexturePtr>& vecTextures);
    virtual void SetupBackgroundTextures(const std::vector<TexturePtr>& vecTextures);

    // Whether a background can be loaded at all (the texture services exist).
    bool CanLoad() const { return m_pTextureServices != nullptr; }
    int32_t GetCurrentBackgroundId() const;
    int32_t GetDelayedLoadBackgroundId() const;
    const TKtvString<char>& GetAssetsGroupName() const { return m_strAssetsGroupName; }

protected:
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpContainer;
        std::shared_ptr<libzarn::CImage> aLayers[3];
    };
    using TextureCallback = std::function<void(const std::vector<TexturePtr>&)>;

    // The set of the layout orientation, or null; under the stage lock.
    __SDisplayObjectsSet__* CurrentSet();
    void LockStage() const;
    void UnlockStage() const;
    void PostReady();
    // The load's completion when the pending callback is the one given (any pending one for null), checked and
    // taken under one lock so that a load replaced meanwhile never fills the layers of the new id.
    void CompleteLoad(const TextureCallback* pExpected, const std::vector<TexturePtr>& vecTextures);
    void ReapplyByName(eDeviceOrientation eOrientation, __SDisplayObjectsSet__& set);

    TKtvString<char> m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    // Display objects: under the stage lock.
    std::map<eDeviceOrientation, __SDisplayObjectsSet__> m_mapSets;
    // Load state: under m_mutex, never held while the stage lock is taken.
    mutable std::mutex m_mutex;
    int32_t m_nCurrentBackgroundId = -1;
    int32_t m_nDelayedLoadBackgroundId = 0;
    std::shared_ptr<TextureCallback> m_spPendingCallback;
    TKtvString<char> m_strAssetsGroupName;
    libzarn::SColor m_colorHighlight{0xffffffffu};
    eDeviceOrientation m_eLayoutOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    IKtvPokerTextureServices* m_pTextureServices = nullptr;
    bool m_bTexturesApplied = false;
    bool m_bAppliedInLandscape = false;
    // Ends before the control: a load answered on another thread never reaches a control that is gone.
    CKtvLifeToken m_lifeToken;
};

} // namespace ktvpokerlib
