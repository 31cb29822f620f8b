#pragma once
// A mini-game's themed background: one image whose texture follows the tier and a level within it, either a
// background of the texture services (by id) or a texture of the game's own files (by texture id, loaded through
// the cached files). A change can be animated by laying the old picture over the new one; 112203 and 112204 tell
// (112203 also, with the payload false, when the main image's load ends without its texture).

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CAssetsManager;
class CImage;
class IAnimation;
class ITexture;
} // namespace libzarn

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;

class CKtvPromoGameBackgroundCtrl : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using TexturePtr = std::shared_ptr<libzarn::ITexture>;
    using eDeviceOrientation = libzarn::IDevice::eDeviceOrientation;
    // The main image has a new texture (an empty payload), or its load ended without one (payload false).
    static constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY = 112203;
    // A change animation has finished.
    static constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_EVENT = 112204;

    // The texture services come from the library's lookup; tests may hand their own (or none).
    CKtvPromoGameBackgroundCtrl();
    explicit CKtvPromoGameBackgroundCtrl(IKtvPokerTextureServices* pTextureServices);
    ~CKtvPromoGameBackgroundCtrl() override;
    CKtvPromoGameBackgroundCtrl(const CKtvPromoGameBackgroundCtrl&) = delete;
    CKtvPromoGameBackgroundCtrl& operator=(const CKtvPromoGameBackgroundCtrl&) = delete;

    // The change animation's end and the loading helper's notices; everything else is passed on.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    // The container's tag names ("configurationDefId") the definitions' entry with "tiers" (required).
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual bool SetBackground(int nTier, int nLevel, bool bAnimate);
    // Loads the background of a later level ahead (levels from 1); true when a new one is being prepared.
    virtual bool PrepareBackgroundReplacement(int nTier, int nLevel);
    virtual void OnStageResizedNotify(bool bUsePosition, int nX, int nY);
    virtual void SetAssetsGroupName(const TKtvString<char>& strName) { m_strAssetsGroupName = strName; }
    virtual bool HasAssignedTexture();
    virtual void AssignObjects(libzarn::IStage* pStage);
    // A level value that is a number is a background id, anything else a texture id; the last tier, level list
    // and level stand for those beyond their lists.
    virtual bool GetBackgroundTextureIndentification(int nTier, int nLevel, TKtvString<char>& strTextureId,
                                                     int& nBackgroundId);
    virtual bool GetBackgroundTextureRecord(const TKtvString<char>& strTextureId, CKtvVariant*& pRecord);
    virtual void DelayedPokerBackgroundLoadReady(const std::vector<TexturePtr>& vecTextures);
    virtual void DelayedPokerBackgroundReplacementLoadReady(const std::vector<TexturePtr>& vecTextures);
    virtual void SetupPokerBackgroundTextures(const std::vector<TexturePtr>& vecTextures);
    virtual bool OnRequestedTextureLoadedHandler(const CKtvVariant* pRecord);
    virtual bool SetBackgroundInt(int nTier, int nLevel, bool bAnimate, bool bForce);
    virtual bool StartBackgroundReplacement();

    int GetCurrentTier() const { return m_nCurrentTier; }
    int GetCurrentLevel() const { return m_nCurrentLevel; }
    int GetShownBackgroundId() const { return m_nShownBackgroundId; }
    int GetRequestedBackgroundId() const { return m_nRequestedBackgroundId; }
    int GetPreparedBackgroundId() const { return m_nPreparedBackgroundId; }
    const TKtvString<char>& GetShownTextureId() const { return m_strShownTextureId; }
    const TKtvString<char>& GetPreparedTextureId() const { return m_strPreparedTextureId; }

private:
    struct SObjects {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::CImage> spMainImage;
        std::shared_ptr<libzarn::IDisplayObject> spAnimationObject;
        libzarn::IAnimation* pAnimation = nullptr;
        std::shared_ptr<libzarn::CImage> spChangeImage;
    };
    using Callback = IKtvPokerTextureServices::TextureCallback;

    // The texture a background contributes: the first in landscape, else the fourth of at least five.
    TexturePtr PickTexture(const std::vector<TexturePtr>& vecTextures) const;
    // The record completed with "group" and "id" when they are missing.
    void CompleteRecord(CKtvVariant& record, const TKtvString<char>& strTextureId) const;
    // Loads the record through the cached files; user data makes its arrival set the main image.
    void LoadRecord(CKtvVariant* pRecord, bool bUserData);
    IKtvPokerTextureServices::TextureCallbackPtr Holder(std::shared_ptr<Callback>& spHolder, bool bReplacement);
    void RequestBackground(int nBackgroundId, std::shared_ptr<Callback>& spHolder, bool bReplacement);
    void ReleaseBackground(int nBackgroundId);
    void ClearImages(SObjects& objects);
    void Post(int nId, const CKtvVariant& payload = CKtvVariant());
    // The pending load of the main image ended without its texture: the picture stays, the wait ends.
    void PostLoadFailed();

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strName;
    bool m_bVisible = false;
    // The definitions' entry, copied: the records handed to the loading helper stay valid with the control.
    CKtvVariant m_varTextures;
    CKtvVariant m_varTiers;
    TKtvString<char> m_strAssetsGroupName;
    int32_t m_nCurrentTier = -1;
    int32_t m_nCurrentLevel = 0;
    int32_t m_nShownBackgroundId = 0;
    int32_t m_nRequestedBackgroundId = 0;
    TKtvString<char> m_strShownTextureId;
    TKtvString<char> m_strPreparedTextureId;
    int32_t m_nPreparedBackgroundId = 0;
    TexturePtr m_spPreparedTexture;
    eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    TKtvStageRecords<SObjects> m_records;
    IKtvPokerTextureServices* m_pTextureServices = nullptr;
    std::shared_ptr<Callback> m_spShownHolder;
    std::shared_ptr<Callback> m_spPreparedHolder;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_upLoader;
    bool m_bLoaderOwnerSet = false;
    libzarn::CAssetsManager* m_pAssetsManager = nullptr;
    // Ends first: a background answered later never reaches a control that is gone.
    CKtvLifeToken m_lifeToken;
};

} // namespace ktvpokerlib
