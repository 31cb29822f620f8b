// The mini-game background: configuration, identification by tier and level, loads from the texture services and
// the cached files, the animated replacement and the release of every background held.

#include "pokerlib/game/promo/ui/CKtvPromoGameBackgroundCtrl.h"

#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

// The entry at the index, or the last one beyond the list; null for an empty list.
const CKtvVariant* AtOrLast(const CKtvVariant& list, size_t nIndex)
{
    // Lets a short configuration list serve higher indices: with three entries, index 5 gives
    // entry 2.
    const size_t nCount = list.AsVector().size();
    return nCount == 0 ? nullptr : dbread::At(list, nIndex < nCount ? nIndex : nCount - 1);
}

constexpr int kAnimationFinished = 4096;

} // namespace

// Either service pointer may end up null. Without texture services no numbered background is
// requested or released; without the assets manager no texture id can be resolved.
CKtvPromoGameBackgroundCtrl::CKtvPromoGameBackgroundCtrl()
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTextureServices::IID, &pService))
        m_pTextureServices = static_cast<IKtvPokerTextureServices*>(pService);
    m_pAssetsManager = libzarn::CBoss::GetInstance() ? libzarn::CBoss::GetInstance()->GetSharedAssetsManager() : nullptr;
}

CKtvPromoGameBackgroundCtrl::CKtvPromoGameBackgroundCtrl(IKtvPokerTextureServices* pTextureServices)
    : m_pTextureServices(pTextureServices)
{
    m_pAssetsManager = libzarn::CBoss::GetInstance() ? libzarn::CBoss::GetInstance()->GetSharedAssetsManager() : nullptr;
}

CKtvPromoGameBackgroundCtrl::~CKtvPromoGameBackgroundCtrl()
{
    // Ended first, because the texture services may still hold the callbacks made in Holder; from
    // here on these no longer reach this object.
    m_lifeToken.End();
    {
        CKtvStageLock lock(m_pStage);
        // The images let go of their textures before the backgrounds behind them are released.
        m_records.ForEach([this](SObjects& objects) { ClearImages(objects); });
    }
    ReleaseBackground(m_nShownBackgroundId);
    // A request still on its way would otherwise stay loaded in the texture services with no one to release it.
    if (m_nRequestedBackgroundId != m_nShownBackgroundId)
        ReleaseBackground(m_nRequestedBackgroundId);
    // The same id can sit in more than one slot, for example after a forced request of the
    // background already shown. The comparisons release it once: shown 4, requested 4 and prepared
    // 7 give one release of 4 and one of 7.
    if (m_nPreparedBackgroundId != m_nShownBackgroundId && m_nPreparedBackgroundId != m_nRequestedBackgroundId)
        ReleaseBackground(m_nPreparedBackgroundId);
    if (m_upLoader)
        m_upLoader->AbortLoadingProcess();
    m_upLoader.reset();
}

bool CKtvPromoGameBackgroundCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                         CKtvObject* pDefinitions)
{
    // A set stage marks a finished Create, so a second call is refused.
    if (!container || !pDefinitions || m_pStage)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    const CKtvVariant* pDefId = dbread::Find(container->GetTag(), "configurationDefId");
    CKtvVariant configuration;
    if (!pDefId || pDefId->GetType() != CKtvVariant::Type::STRING ||
        !pDefinitions->GetParameter(pDefId->AsString(), configuration) || !dbread::IsMap(&configuration))
        return false;
    // Tiers come either as a list with one entry per tier or as a single map that serves every
    // tier.
    const CKtvVariant* pTiers = dbread::Find(configuration, "tiers");
    const bool bList = dbread::IsVector(pTiers) && !pTiers->AsVector().empty();
    const bool bMap = dbread::IsMap(pTiers) && !pTiers->AsMap().empty();
    if (!bList && !bMap)
        return false;
    // All checks lie above this point, so a refused Create has changed no member and can be tried
    // again.
    m_varTiers.CopyFrom(*pTiers);
    const CKtvVariant* pTextures = dbread::Find(configuration, "textures");
    if (dbread::IsMap(pTextures))
        m_varTextures.CopyFrom(*pTextures);
    const CKtvVariant* pGroup = dbread::Find(configuration, "assetsGroupName");
    if (pGroup && pGroup->GetType() == CKtvVariant::Type::STRING)
        m_strAssetsGroupName = pGroup->AsString();
    // The container's id is also the prefix of its parts: "bg" leads AssignObjects to
    // "bgMainImage", "bgAnimationChange" and "bgImageChange".
    m_strName = pszId;
    m_bVisible = container->GetVisible();
    m_pStage = pStage;
    if (libzarn::CDevice::GetInstance())
        m_eOrientation = libzarn::CDevice::GetInstance()->GetDeviceOrientation();
    CKtvStageLock lock(pStage);
    m_records.Select(pStage).spContainer = container;
    // A hidden background leaves its parts unresolved; Show looks them up later.
    if (m_bVisible)
        AssignObjects(pStage);
    return true;
}

void CKtvPromoGameBackgroundCtrl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Selects the record of this stage, which the other methods then reach through Current.
    // Looking the parts up again is harmless, so this runs on each show and each orientation
    // change.
    SObjects& record = m_records.Select(pStage);
    if (!record.spContainer)
        record.spContainer = pStage->GetDisplayObjectPtr(std::string(m_strName));
    const std::string strName(m_strName);
    record.spMainImage = std::dynamic_pointer_cast<libzarn::CImage>(pStage->GetDisplayObjectPtr(strName + "MainImage"));
    record.spAnimationObject = pStage->GetDisplayObjectPtr(strName + "AnimationChange");
    record.pAnimation = record.spAnimationObject ? static_cast<libzarn::IAnimation*>(record.spAnimationObject->QueryInterface(
                                                       libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                                                 : nullptr;
    // The change image is of use only together with the animation, so without the animation it
    // stays null and PrepareBackgroundReplacement and StartBackgroundReplacement both refuse.
    record.spChangeImage = record.pAnimation ? std::dynamic_pointer_cast<libzarn::CImage>(
                                                   pStage->GetDisplayObjectPtr(strName + "ImageChange"))
                                             : nullptr;
}

int CKtvPromoGameBackgroundCtrl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    SObjects* pRecord = m_records.Current();
    if (!m_bVisible || !pRecord || !pTarget)
        return MESSAGE_PASSED_ON;
    // The replacement animation has ended. The change image still holds the old picture, which
    // must be dropped before the old background is released below.
    if (nId == kAnimationFinished && pRecord->spAnimationObject.get() == pTarget) {
        {
            CKtvStageLock lock(m_pStage);
            if (pRecord->spChangeImage) {
                pRecord->spChangeImage->SetKeepTextureStrongRef(false);
                pRecord->spChangeImage->SetTexture(TexturePtr());
            }
            pRecord->spAnimationObject->SetVisible(false);
        }
        // The prepared background becomes the shown one only now, since the old one was still in
        // use during the animation. With shown 4 and prepared 7, 4 is released, 7 becomes shown
        // and the prepared slot returns to 0.
        if (m_nPreparedBackgroundId > 0 && m_nPreparedBackgroundId != m_nShownBackgroundId) {
            ReleaseBackground(m_nShownBackgroundId);
            m_nShownBackgroundId = m_nPreparedBackgroundId;
            m_nPreparedBackgroundId = 0;
        }
        Post(ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_EVENT);
        return MESSAGE_CONSUMED;
    }
    // Loader messages arrive at the container, which LoadRecord registers as the message owner.
    if (pRecord->spContainer.get() != pTarget)
        return MESSAGE_PASSED_ON;
    if (nId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE ||
        nId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_COMPLETED) {
        // User data marks a load meant for display. A preload from PrepareBackgroundReplacement
        // carries none, so its end is consumed without touching the main image.
        if (m_upLoader && m_upLoader->GetUserDefinedData()) {
            bool bLoaded = false;
            {
                CKtvStageLock lock(m_pStage);
                bLoaded = OnRequestedTextureLoadedHandler(
                    static_cast<const CKtvVariant*>(m_upLoader->GetUserDefinedData()));
            }
            // Cleared so that a second completion message for the same load does nothing.
            m_upLoader->SetUserDefinedData(nullptr);
            if (!bLoaded)
                PostLoadFailed();
        }
        return MESSAGE_CONSUMED;
    }
    if (nId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_CANCELED) {
        if (m_upLoader && m_upLoader->GetUserDefinedData()) {
            m_upLoader->SetUserDefinedData(nullptr);
            PostLoadFailed();
        }
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

bool CKtvPromoGameBackgroundCtrl::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    {
        CKtvStageLock lock(m_pStage);
        if (bShow) {
            // Only the parts are looked up here. A texture takes a later SetBackground call or an
            // orientation change.
            AssignObjects(m_pStage);
        } else {
            if (m_upLoader)
                m_upLoader->AbortLoadingProcess();
            // If the id were kept, a later SetBackground with the same texture would be taken as
            // already shown and the image would stay empty.
            m_strShownTextureId.clear();
            m_strPreparedTextureId.clear();
            if (SObjects* pRecord = m_records.Current())
                ClearImages(*pRecord);
            ReleaseBackground(m_nShownBackgroundId > 0 ? m_nShownBackgroundId : m_nRequestedBackgroundId);
            m_nShownBackgroundId = 0;
            m_nRequestedBackgroundId = 0;
            ReleaseBackground(m_nPreparedBackgroundId);
            m_nPreparedBackgroundId = 0;
            m_spPreparedTexture.reset();
        }
        if (SObjects* pRecord = m_records.Current(); pRecord && pRecord->spContainer)
            pRecord->spContainer->SetVisible(bShow);
    }
    m_bVisible = bShow;
    return true;
}

void CKtvPromoGameBackgroundCtrl::OnBeforeOrientationChanged(eDeviceOrientation)
{
    SObjects* pRecord = m_records.Current();
    if (!m_bVisible || !pRecord)
        return;
    // The images are emptied and the container hidden, so the old layout is not seen while the
    // device turns. OnOrientationChanged fills the images and shows the container again.
    ClearImages(*pRecord);
    if (pRecord->pAnimation) {
        pRecord->pAnimation->Play(false);
        pRecord->pAnimation->ShowFrame(0);
    }
    if (pRecord->spAnimationObject)
        pRecord->spAnimationObject->SetVisible(false);
    // Zero is passed when both slots hold the same id, and ReleaseBackground ignores it, so the
    // shown background stays loaded.
    ReleaseBackground(m_nPreparedBackgroundId != m_nShownBackgroundId ? m_nPreparedBackgroundId : 0);
    m_nPreparedBackgroundId = 0;
    m_spPreparedTexture.reset();
    m_strPreparedTextureId.clear();
    if (pRecord->spContainer)
        pRecord->spContainer->SetVisible(false);
}

void CKtvPromoGameBackgroundCtrl::OnOrientationChanged(eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // Stored even while hidden, because both the configuration lookup and PickTexture depend on
    // it.
    m_eOrientation = eOrientation;
    if (pStage)
        m_pStage = pStage;
    if (!m_bVisible || !m_pStage)
        return;
    {
        CKtvStageLock lock(m_pStage);
        AssignObjects(m_pStage);
    }
    // Forced, because tier and level are usually the same as before although the images were
    // emptied; without it the request would be dropped as unchanged.
    SetBackgroundInt(m_nCurrentTier, m_nCurrentLevel, false, true);
    CKtvStageLock lock(m_pStage);
    if (SObjects* pRecord = m_records.Current(); pRecord && pRecord->spContainer)
        pRecord->spContainer->SetVisible(true);
}

bool CKtvPromoGameBackgroundCtrl::SetBackground(int nTier, int nLevel, bool bAnimate)
{
    // True means that a replacement animation started or a numbered background was requested. The
    // texture id path reports its outcome through the posted READY message instead.
    return SetBackgroundInt(nTier, nLevel, bAnimate, false);
}

void CKtvPromoGameBackgroundCtrl::OnStageResizedNotify(bool bUsePosition, int nX, int nY)
{
    SObjects* pRecord = m_records.Current();
    if (!m_pStage || !pRecord || !pRecord->spContainer)
        return;
    if (!bUsePosition) {
        const int nWidth = m_pStage->GetWidth();
        const int nHeight = m_pStage->GetHeight();
        const int nImageHeight = pRecord->spMainImage ? pRecord->spMainImage->GetHeight() : 0;
        nX = nWidth / 2;
        // A stage at least as wide as high uses half the gap above a centred image: 1000 by 600
        // with an image height of 400 gives x 500 and y (300 - 200) / 2 = 50. A higher stage uses
        // its centre, so 600 by 1000 gives 300 and 500.
        nY = nWidth >= nHeight ? (nHeight / 2 - nImageHeight / 2) / 2 : nHeight / 2;
    }
    CKtvStageLock lock(m_pStage);
    pRecord->spContainer->SetPos(nX, nY);
}

bool CKtvPromoGameBackgroundCtrl::HasAssignedTexture()
{
    const SObjects* pRecord = m_records.Current();
    return pRecord && pRecord->spMainImage && pRecord->spMainImage->GetTexture() != nullptr;
}

bool CKtvPromoGameBackgroundCtrl::GetBackgroundTextureIndentification(int nTier, int nLevel,
                                                                      TKtvString<char>& strTextureId,
                                                                      int& nBackgroundId)
{
    if (nTier < 0 || nLevel < 0)
        return false;
    // The lookup goes from tier to "levels", then orientation, then level. Each list falls back to
    // its last entry, so tier 5 of three configured tiers uses the third.
    const CKtvVariant* pTier =
        dbread::IsVector(&m_varTiers) ? AtOrLast(m_varTiers, static_cast<size_t>(nTier)) : &m_varTiers;
    const CKtvVariant* pLevels = pTier ? dbread::Find(*pTier, "levels") : nullptr;
    if (!dbread::IsVector(pLevels))
        return false;
    const int nOrientation = static_cast<int>(m_eOrientation);
    // Orientation values count from 1 here: 1 picks the first list, 2 the second, and 0 or less
    // also the first.
    const CKtvVariant* pList = AtOrLast(*pLevels, nOrientation > 0 ? static_cast<size_t>(nOrientation - 1) : 0);
    if (!dbread::IsVector(pList))
        return false;
    const CKtvVariant* pValue = AtOrLast(*pList, static_cast<size_t>(nLevel));
    if (!pValue)
        return false;
    // A number is an id for the texture services; anything else is read as a texture id. Only one
    // output is written, so callers start with an empty string and 0 and test which one changed.
    if (dbread::IsNumber(pValue))
        nBackgroundId = dbread::Int(pValue);
    else
        strTextureId = dbread::String(pValue);
    return true;
}

bool CKtvPromoGameBackgroundCtrl::GetBackgroundTextureRecord(const TKtvString<char>& strTextureId,
                                                             CKtvVariant*& pRecord)
{
    if (strTextureId.empty() || !dbread::IsMap(&m_varTextures))
        return false;
    // The caller gets the entry of m_varTextures itself, so what CompleteRecord adds to it is
    // still there at the next lookup.
    pRecord = m_varTextures.GetFromMap(strTextureId.c_str());
    return pRecord != nullptr && dbread::IsMap(pRecord);
}

void CKtvPromoGameBackgroundCtrl::CompleteRecord(CKtvVariant& record, const TKtvString<char>& strTextureId) const
{
    // Values from the configuration win; only missing ones are filled in. The "id" is needed
    // later, when OnRequestedTextureLoadedHandler asks the assets manager for the texture.
    if (!m_strAssetsGroupName.empty() && !dbread::Find(record, "group"))
        record.AsMap()["group"] = std::make_shared<CKtvVariant>(m_strAssetsGroupName);
    if (!dbread::Find(record, "id"))
        record.AsMap()["id"] = std::make_shared<CKtvVariant>(strTextureId);
}

void CKtvPromoGameBackgroundCtrl::LoadRecord(CKtvVariant* pRecord, bool bUserData)
{
    if (!m_upLoader)
        m_upLoader = std::make_unique<CCachedAssetsLoadingHelper>();
    SObjects* pObjects = m_records.Current();
    // The owner is set once, and only when a container exists; until then the loader has no object
    // to send its messages to.
    if (!m_bLoaderOwnerSet && pObjects && pObjects->spContainer) {
        m_upLoader->SetMessageOwnerObject(pObjects->spContainer.get());
        m_bLoaderOwnerSet = true;
    }
    // One load at a time: a new record replaces whatever was still loading.
    m_upLoader->AbortLoadingProcess();
    m_upLoader->SetAutoConfirmTransactionMode(true);
    // The raw pointer is read again when the load completes, so the record must outlive the load;
    // entries of m_varTextures do.
    m_upLoader->SetUserDefinedData(bUserData ? pRecord : nullptr);
    m_upLoader->SetTexturesList(CCachedAssetsLoadingHelper::AssetList{std::make_shared<CKtvVariant>(*pRecord)});
    m_upLoader->StartEnqueueAssetsByCachedFileService();
}

bool CKtvPromoGameBackgroundCtrl::SetBackgroundInt(int nTier, int nLevel, bool bAnimate, bool bForce)
{
    if (nTier < 0)
        return false;
    // A negative level means "keep the current one", while a negative tier is refused above.
    if (nLevel < 0)
        nLevel = m_nCurrentLevel;
    // Remembered before the lookup, so an orientation change can repeat the request even if this
    // one finds nothing.
    m_nCurrentTier = nTier;
    m_nCurrentLevel = nLevel;
    TKtvString<char> strTextureId;
    int nBackgroundId = 0;
    if (!GetBackgroundTextureIndentification(nTier, nLevel, strTextureId, nBackgroundId))
        return false;
    // The animation shows whatever was prepared, not this tier and level, so
    // PrepareBackgroundReplacement has to be called for the same pair before. With nothing ready,
    // the plain change below takes over.
    if (bAnimate && StartBackgroundReplacement())
        return true;
    if (!strTextureId.empty()) {
        if (!bForce && strTextureId == m_strShownTextureId)
            return false;
        CKtvVariant* pRecord = nullptr;
        if (GetBackgroundTextureRecord(strTextureId, pRecord)) {
            CompleteRecord(*pRecord, strTextureId);
            bool bLoaded = false;
            {
                CKtvStageLock lock(m_pStage);
                // The texture may be loaded already, so it is tried at once. Otherwise it is
                // loaded, and OnMessage runs the same handler when the load is done.
                bLoaded = OnRequestedTextureLoadedHandler(pRecord);
            }
            if (!bLoaded)
                LoadRecord(pRecord, true);
        }
        return false;
    }
    // A request still on its way counts before the shown background: with 4 shown and 7 requested,
    // asking for 7 again changes nothing, while asking for 4 sends a new request.
    const bool bChanged = m_nRequestedBackgroundId > 0 ? nBackgroundId != m_nRequestedBackgroundId
                                                       : nBackgroundId != m_nShownBackgroundId;
    if (nBackgroundId <= 0 || (!bForce && !bChanged))
        return false;
    RequestBackground(nBackgroundId, m_spShownHolder, false);
    return true;
}

bool CKtvPromoGameBackgroundCtrl::OnRequestedTextureLoadedHandler(const CKtvVariant* pRecord)
{
    const CKtvVariant* pId = pRecord ? dbread::Find(*pRecord, "id") : nullptr;
    SObjects* pObjects = m_records.Current();
    if (!pId || !pObjects || !pObjects->spMainImage)
        return false;
    // Noted before the texture is known to exist, so repeated calls during the load are ignored.
    // PostLoadFailed clears it if the load fails.
    m_strShownTextureId = dbread::String(pId);
    pObjects->spMainImage->SetKeepTextureStrongRef(false);
    TexturePtr spTexture = m_pAssetsManager ? m_pAssetsManager->GetTexture(m_strShownTextureId) : TexturePtr();
    if (!spTexture)
        return false;
    pObjects->spMainImage->SetTexture(spTexture);
    Post(ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY);
    return true;
}

IKtvPokerTextureServices::TextureCallbackPtr CKtvPromoGameBackgroundCtrl::Holder(std::shared_ptr<Callback>& spHolder,
                                                                                bool bReplacement)
{
    // Each holder is made once and reused, so bReplacement counts only on the first call. A holder
    // must therefore always be passed with the same flag: m_spShownHolder with false,
    // m_spPreparedHolder with true.
    if (!spHolder) {
        CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
        spHolder = std::make_shared<Callback>([this, wpToken, bReplacement](const std::vector<TexturePtr>& vec) {
            // The services may call back after this object is gone; the weak token then drops the
            // call before any member is touched.
            wpToken.RunIfAlive([&] {
                if (bReplacement)
                    DelayedPokerBackgroundReplacementLoadReady(vec);
                else
                    DelayedPokerBackgroundLoadReady(vec);
            });
        });
    }
    return spHolder;
}

void CKtvPromoGameBackgroundCtrl::RequestBackground(int nBackgroundId, std::shared_ptr<Callback>& spHolder,
                                                    bool bReplacement)
{
    if (!m_pTextureServices)
        return;
    // The id is stored before the request, because the handler for the shown background returns
    // early while no id is requested, and it may run within this very call.
    if (bReplacement)
        m_nPreparedBackgroundId = nBackgroundId;
    else
        m_nRequestedBackgroundId = nBackgroundId;
    const auto spCallback = Holder(spHolder, bReplacement);
    const std::vector<TexturePtr> vecLoaded = m_pTextureServices->RequestBackground(nBackgroundId, spCallback);
    // A filled result means the textures are there already, so they take the same path as a late
    // answer.
    if (!vecLoaded.empty())
        (*spCallback)(vecLoaded);
}

void CKtvPromoGameBackgroundCtrl::DelayedPokerBackgroundLoadReady(const std::vector<TexturePtr>& vecTextures)
{
    // The requested id returns to 0 once it has been served, so a repeated callback is ignored.
    if (!m_spShownHolder || vecTextures.empty() || m_nRequestedBackgroundId <= 0)
        return;
    const int nPrevious = m_nShownBackgroundId;
    m_nShownBackgroundId = m_nRequestedBackgroundId;
    m_nRequestedBackgroundId = 0;
    // The new picture is set before the old background is released, so the image does not lose its
    // texture in between. With 4 shown and 7 requested, 7 is set up first and 4 released after.
    SetupPokerBackgroundTextures(vecTextures);
    if (nPrevious > 0 && nPrevious != m_nShownBackgroundId)
        ReleaseBackground(nPrevious);
}

void CKtvPromoGameBackgroundCtrl::DelayedPokerBackgroundReplacementLoadReady(const std::vector<TexturePtr>& vecTextures)
{
    if (!m_spPreparedHolder || vecTextures.empty())
        return;
    // The texture is only put aside; the main image keeps its picture until
    // StartBackgroundReplacement.
    if (TexturePtr spTexture = PickTexture(vecTextures))
        m_spPreparedTexture = std::move(spTexture);
}

CKtvPromoGameBackgroundCtrl::TexturePtr CKtvPromoGameBackgroundCtrl::PickTexture(
    const std::vector<TexturePtr>& vecTextures) const
{
    if (m_eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE)
        return vecTextures.empty() ? TexturePtr() : vecTextures[0];
    // Any orientation other than landscape takes the fourth texture, and only from a list of at
    // least five; a shorter list gives an empty pointer.
    return vecTextures.size() >= 5 ? vecTextures[3] : TexturePtr();
}

void CKtvPromoGameBackgroundCtrl::SetupPokerBackgroundTextures(const std::vector<TexturePtr>& vecTextures)
{
    CKtvStageLock lock(m_pStage);
    SObjects* pObjects = m_records.Current();
    if (!pObjects || !pObjects->spMainImage)
        return;
    pObjects->spMainImage->SetTexture(PickTexture(vecTextures));
    pObjects->spMainImage->SetKeepTextureStrongRef(true);
    Post(ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY);
}

bool CKtvPromoGameBackgroundCtrl::PrepareBackgroundReplacement(int nTier, int nLevel)
{
    const SObjects* pObjects = m_records.Current();
    TKtvString<char> strTextureId;
    int nBackgroundId = 0;
    // Level 0 is refused, since a replacement needs a level before it, and so is a layout without
    // the animation or its image.
    if (!pObjects || !pObjects->spChangeImage || !pObjects->pAnimation || nLevel < 1 || nTier < 0 ||
        !GetBackgroundTextureIndentification(nTier, nLevel, strTextureId, nBackgroundId))
        return false;
    if (!strTextureId.empty()) {
        CKtvVariant* pRecord = nullptr;
        if (strTextureId == m_strShownTextureId || !GetBackgroundTextureRecord(strTextureId, pRecord))
            return false;
        CompleteRecord(*pRecord, strTextureId);
        m_strPreparedTextureId = strTextureId;
        // Loaded without user data, so its completion does not change the main image. If the
        // texture is already there, noting its id is enough.
        if (!m_pAssetsManager || !m_pAssetsManager->GetTexture(strTextureId))
            LoadRecord(pRecord, false);
        return true;
    }
    // Compared with the background that will be on screen by then, so a replacement by the same
    // picture is not prepared.
    const int nCompared = m_nRequestedBackgroundId > 0 ? m_nRequestedBackgroundId : m_nShownBackgroundId;
    if (nBackgroundId <= 0 || nBackgroundId == nCompared || !m_pTextureServices)
        return false;
    RequestBackground(nBackgroundId, m_spPreparedHolder, true);
    return true;
}

bool CKtvPromoGameBackgroundCtrl::StartBackgroundReplacement()
{
    SObjects* pObjects = m_records.Current();
    if (!pObjects || !pObjects->spChangeImage || !pObjects->pAnimation || !pObjects->spMainImage)
        return false;
    CKtvStageLock lock(m_pStage);
    TexturePtr spOld = pObjects->spMainImage->GetTexture();
    // Without an old picture there is nothing to animate away from, and the caller makes a plain
    // change.
    if (!spOld)
        return false;
    bool bSwapped = false;
    // Without a prepared background id the source is the assets manager, under the prepared
    // texture id; otherwise it is the texture put aside by the callback.
    if (m_nPreparedBackgroundId <= 0) {
        TexturePtr spTexture = m_pAssetsManager && !m_strPreparedTextureId.empty()
                                   ? m_pAssetsManager->GetTexture(m_strPreparedTextureId)
                                   : TexturePtr();
        if (spTexture) {
            pObjects->spMainImage->SetKeepTextureStrongRef(false);
            pObjects->spMainImage->SetTexture(spTexture);
            m_strShownTextureId = m_strPreparedTextureId;
            m_strPreparedTextureId.clear();
            bSwapped = true;
        }
    } else if (m_spPreparedTexture) {
        pObjects->spMainImage->SetTexture(m_spPreparedTexture);
        pObjects->spMainImage->SetKeepTextureStrongRef(true);
        m_spPreparedTexture.reset();
        bSwapped = true;
    }
    // Nothing was prepared, or it has not arrived yet. False sends SetBackgroundInt on to the
    // plain change.
    if (!bSwapped)
        return false;
    // The main image already holds the new picture, while the change image carries the old one
    // through the animation. The strong reference keeps that texture until OnMessage clears it at
    // the end.
    pObjects->spChangeImage->SetTexture(spOld);
    pObjects->spChangeImage->SetKeepTextureStrongRef(true);
    pObjects->pAnimation->ShowFrame(0);
    pObjects->pAnimation->Play(true);
    pObjects->spAnimationObject->SetVisible(true);
    return true;
}

void CKtvPromoGameBackgroundCtrl::ReleaseBackground(int nBackgroundId)
{
    if (nBackgroundId > 0 && m_pTextureServices)
        m_pTextureServices->RemoveBackground(nBackgroundId);
}

void CKtvPromoGameBackgroundCtrl::ClearImages(SObjects& objects)
{
    // Only the textures are let go; the image objects stay in the record and can be filled again.
    for (const auto& spImage : {objects.spMainImage, objects.spChangeImage}) {
        if (spImage) {
            spImage->SetKeepTextureStrongRef(false);
            spImage->SetTexture(TexturePtr());
        }
    }
}

void CKtvPromoGameBackgroundCtrl::Post(int nId, const CKtvVariant& payload)
{
    // Before a successful Create there is no stage, and the message is dropped.
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, payload);
}

void CKtvPromoGameBackgroundCtrl::PostLoadFailed()
{
    // The texture never came, so it is not shown: a later request of the same id loads it again.
    m_strShownTextureId.clear();
    // The same message as on success, told apart by its payload of false, so listeners waiting for
    // the background are not left hanging.
    Post(ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY, CKtvVariant(false));
}

} // namespace ktvpokerlib
