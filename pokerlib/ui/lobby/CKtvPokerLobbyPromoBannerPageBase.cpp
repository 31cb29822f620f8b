// The banner pages' shared skeleton: the root object of a stage built once and reused, and the background image
// set from the assets manager or loaded once through the cached-assets loader.

#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannerPageBase.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

CKtvPokerLobbyPromoBannerPageBase::CKtvPokerLobbyPromoBannerPageBase()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pAssetsManager = pBoss->GetSharedAssetsManager();
}

CKtvPokerLobbyPromoBannerPageBase::~CKtvPokerLobbyPromoBannerPageBase() = default;

libzarn::IDisplayObject* CKtvPokerLobbyPromoBannerPageBase::GetPageContainerDispObject()
{
    return m_pRecord ? m_pRecord->spRoot.get() : nullptr;
}

void CKtvPokerLobbyPromoBannerPageBase::SetParentContainer(const std::shared_ptr<libzarn::IDisplayObject>& spContainer)
{
    m_spParentContainer = spContainer;
}

int CKtvPokerLobbyPromoBannerPageBase::DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

// SetCreationParams has to come first, since the prefix is read from its map. No display object is
// made here: AssignObjects does that. A refusal leaves m_bCreated false, so Create can be tried
// again.
bool CKtvPokerLobbyPromoBannerPageBase::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                               CKtvObject* pDefinitions)
{
    if (!spContainer || !pDefinitions || m_bCreated)
        return false;
    m_spParentContainer = spContainer;
    const CKtvVariant* pPrefix = dbread::Find(m_varCreationParams, "pageContainerDefPrefix");
    m_strDefPrefix = pPrefix && pPrefix->GetType() == CKtvVariant::Type::STRING ? pPrefix->AsString() : TKtvString<char>();
    if (m_strDefPrefix.empty() || !ReadKindSettings())
        return false;
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    m_bCreated = true;
    return true;
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerLobbyPromoBannerPageBase::Child(const char* pszSuffix) const
{
    if (!m_pRecord)
        return nullptr;
    auto it = m_pRecord->mapChildren.find(pszSuffix);
    return it == m_pRecord->mapChildren.end() ? nullptr : it->second;
}

libzarn::IImage* CKtvPokerLobbyPromoBannerPageBase::BackgroundImage() const
{
    return m_pRecord ? m_pRecord->pBackground : nullptr;
}

// The orientation counts only when a stage's root is first built; a later call for the same stage
// returns its record whatever nOrientation is. With the prefix "promo", 2 reads the definition
// "promoLandscape" and any other value "promoPortrait".
void CKtvPokerLobbyPromoBannerPageBase::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    if (auto it = m_mapRecords.find(pStage); it != m_mapRecords.end()) {
        m_pRecord = it->second.get();
        return;
    }
    // Cleared before the checks, so that a failed build does not leave the previous stage's record
    // in use. Nothing is stored in m_mapRecords then, and the next call tries again.
    m_pRecord = nullptr;
    CKtvVariant definition;
    const TKtvString<char> strKey = m_strDefPrefix + (nOrientation == 2 ? "Landscape" : "Portrait");
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!m_pDefinitions || !m_pDefinitions->GetParameter(strKey, definition) ||
        definition.GetType() != CKtvVariant::Type::MAP || definition.AsMap().empty() || !m_spParentContainer ||
        !pCreator)
        return;
    std::shared_ptr<libzarn::IDisplayObject> spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spRoot)
        return;
    // The id of the first root that has one is kept for later stages too, and the children are
    // looked up by it, so the roots of other stages need child ids with the same start.
    if (m_strPageId.empty() && spRoot->GetID())
        m_strPageId = spRoot->GetID();
    spRoot->SetVisible(false);
    m_spParentContainer->AddChild(spRoot, true);
    auto upRecord = std::make_unique<SObjectsRecord>();
    upRecord->spRoot = spRoot;
    // A child that is not found gets no entry, and Child then answers null for its suffix. Pages
    // built from one definition share their ids, so the search is given this page's own root.
    for (const char* pszSuffix : ChildSuffixes()) {
        if (std::shared_ptr<libzarn::IDisplayObject> spChild = pStage->GetDisplayObjectPtr(m_strPageId + pszSuffix, spRoot.get()))
            upRecord->mapChildren[pszSuffix] = spChild;
    }
    if (auto it = upRecord->mapChildren.find(SUFFIX_BACKGROUND); it != upRecord->mapChildren.end())
        upRecord->pBackground =
            static_cast<libzarn::IImage*>(it->second->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
    // The record's heap address does not change when the pointer moves into the map, so m_pRecord
    // may be taken first; after the move upRecord is null.
    m_pRecord = upRecord.get();
    m_mapRecords[pStage] = std::move(upRecord);
    // Comes last, so that the kind's hook already finds the record and its children through Child.
    OnRootBuilt(spRoot);
}

namespace {

bool ShowsTextureNamed(const libzarn::IImage& image, const TKtvString<char>& strId)
{
    std::string strName;
    image.GetTextureName(strName);
    return strName == strId.c_str();
}

} // namespace

void CKtvPokerLobbyPromoBannerPageBase::SetBannerBackgroundImage()
{
    SetBackgroundImageFor(DeviceOrientation());
}

// Shows the texture at once if the assets manager has it, otherwise starts a loading whose end
// comes back through HandleLoaderNotice and OnLoadingFinished to this method.
void CKtvPokerLobbyPromoBannerPageBase::SetBackgroundImageFor(int nOrientation)
{
    // The image is drawn by the render thread: it changes only under its stage's lock, whoever asks (a showing, a
    // theme's notice, the end of a loading).
    CKtvStageLock lock(m_pStage);
    libzarn::IImage* pImage = BackgroundImage();
    std::shared_ptr<const CKtvVariant> spDescriptor = pImage ? BackgroundDescriptor(nOrientation) : nullptr;
    if (!spDescriptor)
        return;
    const CKtvVariant* pId = dbread::Find(*spDescriptor, "id");
    const TKtvString<char> strId = dbread::String(pId);
    if (strId.empty())
        return;
    if (std::shared_ptr<libzarn::ITexture> spTexture = m_pAssetsManager ? m_pAssetsManager->GetTexture(strId) : nullptr) {
        // A recycled page often shows the image it showed before: it is set only when it changed.
        if (pImage->GetTexture() != spTexture || !ShowsTextureNamed(*pImage, strId))
            pImage->SetTexture(std::string(strId));
        // The texture is there, so the helper is let go. This can run inside HandleLoaderNotice,
        // which must not use m_upLoader after calling OnLoadingFinished.
        m_upLoader.reset();
        m_bLoading = false;
        return;
    }
    // An image that never arrives is asked for a bounded number of times.
    if (m_bLoading || m_mapLoadAttempts[strId] >= MAX_LOAD_ATTEMPTS)
        return;
    // Counted before the start, so a start that fails uses up an attempt too. With a limit of 3,
    // the counts 0, 1 and 2 let a loading through, and the fourth request for the id returns
    // above.
    ++m_mapLoadAttempts[strId];
    if (!m_upLoader)
        m_upLoader = std::make_unique<CCachedAssetsLoadingHelper>();
    m_pLoaderStage = m_pStage;
    m_upLoader->SetMessageOwnerObject(m_pStage);
    m_upLoader->SetAutoConfirmTransactionMode(IsAutoConfirmLoading());
    m_upLoader->SetTexturesList(CCachedAssetsLoadingHelper::AssetList{std::make_shared<CKtvVariant>(*spDescriptor)});
    // If the start answers false, no notice is awaited, and the next call may try again within the
    // limit.
    m_bLoading = m_upLoader->StartEnqueueAssetsByCachedFileService();
}

void CKtvPokerLobbyPromoBannerPageBase::OnLoadingFinished()
{
    // Cleared first: SetBackgroundImageFor returns early while m_bLoading is true, so a texture
    // that did not arrive would not be asked for again.
    m_bLoading = false;
    SetBannerBackgroundImage();
}

namespace {

bool IsAssetsManagerNoticeId(int nMessageId)
{
    return nMessageId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nMessageId == libzarn::ZRM_ASSETS_LOAD_CANCELED;
}

bool IsLoaderNoticeId(int nMessageId, bool bAutoConfirm)
{
    return nMessageId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE ||
           (bAutoConfirm && (nMessageId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_COMPLETED ||
                             nMessageId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_CANCELED));
}

} // namespace

// A notice with a sender is checked as a loader's, one without as the assets manager's, and each
// has its own proof of belonging to this page. SetBackgroundImageFor takes the stage's lock again
// on this path, so the lock has to allow nesting on one thread.
bool CKtvPokerLobbyPromoBannerPageBase::HandleLoaderNotice(libzarn::IDisplayObject* pSender, int nMessageId,
                                                            const CKtvVariant& payload)
{
    // Most messages are no loader's notice: those pass without waiting for the stage.
    if (pSender ? !IsLoaderNoticeId(nMessageId, IsAutoConfirmLoading()) : !IsAssetsManagerNoticeId(nMessageId))
        return false;
    // The loading's state and the objects are shared with the page's showing, which the page switch may ask for
    // on the render thread: both are read and changed under the stage's lock.
    CKtvStageLock lock(m_pStage);
    if (!m_upLoader || !m_bLoading)
        return false;
    if (pSender) {
        // The payload's address is only compared, not followed; it tells this page's loader from
        // those of other pages on the same stage.
        const bool bOwnLoader = payload.GetType() == CKtvVariant::Type::VOID_P &&
                                payload.AsVoidP() == static_cast<void*>(m_upLoader.get());
        const bool bLoaderStage = pSender == m_pLoaderStage || pSender->GetStage() == m_pLoaderStage;
        if (!bOwnLoader || !bLoaderStage)
            return false;
    } else {
        // An id of 0 or less is no transaction; without that test a payload of 0 would match a
        // loader whose id is 0.
        const int64_t llTransaction = m_upLoader->GetTransactionId();
        if (IsAutoConfirmLoading() || !dbread::IsNumber(&payload) || llTransaction <= 0 ||
            dbread::Int64(&payload) != llTransaction)
            return false;
        // Must come before OnLoadingFinished, which may destroy the loader.
        m_upLoader->ConfirmLoadingTransactionCompletion();
    }
    // A hidden page just drops the flag; the next SetBackgroundImageFor finds the texture in the
    // manager or loads again.
    if (m_bVisible && m_pRecord)
        OnLoadingFinished();
    else
        m_bLoading = false;
    return true;
}

} // namespace ktvpokerlib
