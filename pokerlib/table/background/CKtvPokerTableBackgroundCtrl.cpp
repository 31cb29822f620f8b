/*
 * Fills the image layers of a table's background container with textures that may arrive on
 * another thread, and keeps the container placed on the stage. SetBackgroundId records the wanted
 * id and a pending callback, CompleteLoad accepts an answer while that callback is still pending,
 * and SetupBackgroundTextures fills the layers, recentres and posts the ready message. Portrait
 * and landscape have separate layer sets, chosen by the container's tag; after a turn
 * OnOrientationChanged finds the container again by id and may refill its layers by texture name.
 * The stage lock covers display objects, m_mutex the load ids and callback.
 */
#include "pokerlib/table/background/CKtvPokerTableBackgroundCtrl.h"

#include <cstdio>
#include <utility>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

libzarn::CAssetsManager* Assets()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    return pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
}

TKtvString<char> LayerName(const char* pszFormat, int nId)
{
    // An int takes at most 11 characters, so 32 bytes hold it with the short suffixes used here:
    // "%d-0p" with 12 gives "12-0p".
    char sz[32];
    std::snprintf(sz, sizeof sz, pszFormat, nId);
    return sz;
}

// A tag that is not a map, or whose "orientation" is missing or not the string "portrait", counts
// as landscape.
bool IsPortraitTag(const CKtvVariant& tag)
{
    if (tag.GetType() != CKtvVariant::Type::MAP)
        return false;
    const CKtvVariant* pOrientation = tag.GetFromMap("orientation");
    return pOrientation && pOrientation->GetType() == CKtvVariant::Type::STRING &&
           pOrientation->AsString() == "portrait";
}

} // namespace

CKtvPokerTableBackgroundCtrl::CKtvPokerTableBackgroundCtrl()
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTextureServices::IID, &pService))
        m_pTextureServices = static_cast<IKtvPokerTextureServices*>(pService);
}

CKtvPokerTableBackgroundCtrl::~CKtvPokerTableBackgroundCtrl()
{
    // Ended before the stage lock is taken, because a completion that is already running may need
    // that lock to finish.
    m_lifeToken.End();
    LockStage();
    for (auto& [eOrientation, set] : m_mapSets) {
        if (set.wpContainer.expired())
            continue;
        for (const auto& spLayer : set.aLayers)
            if (spLayer)
                spLayer->SetTexture(TexturePtr());
    }
    UnlockStage();
    // Given back after the layers were emptied. The id is -1 until a first load completes, and
    // then there is nothing to give back.
    const int32_t nCurrent = GetCurrentBackgroundId();
    if (nCurrent > 0 && m_pTextureServices)
        m_pTextureServices->RemoveBackground(nCurrent);
}

bool CKtvPokerTableBackgroundCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                          CKtvObject* /*pDefinitions*/)
{
    // The id is required because OnOrientationChanged looks the container up by it on the stage.
    if (!container || !container->GetStage() || !container->GetID() || !*container->GetID())
        return false;
    m_strContainerId = container->GetID();
    // Set before LockStage, which does nothing while there is no stage.
    m_pStage = container->GetStage();
    LockStage();
    m_bVisible = container->GetVisible();
    AssignObjects(container);
    UnlockStage();
    OnStageResizedNotify();
    return true;
}

bool CKtvPokerTableBackgroundCtrl::GetVisible() const
{
    return m_bVisible;
}

// Returns true if the visibility really changed. Without a live container in the current set
// m_bVisible keeps its old value too, so it stays in step with what was last put on a container.
bool CKtvPokerTableBackgroundCtrl::Show(bool bShow)
{
    LockStage();
    bool bChanged = false;
    if (__SDisplayObjectsSet__* pSet = CurrentSet()) {
        auto spContainer = pSet->wpContainer.lock();
        if (spContainer && m_bVisible != bShow) {
            spContainer->SetVisible(bShow);
            m_bVisible = bShow;
            bChanged = true;
        }
    }
    UnlockStage();
    return bChanged;
}

void CKtvPokerTableBackgroundCtrl::SetAssetsGroupName(const TKtvString<char>& strName)
{
    m_strAssetsGroupName = strName;
}

void CKtvPokerTableBackgroundCtrl::SetTableHighlightColor(const libzarn::SColor& color)
{
    LockStage();
    // Kept even when there is no layer to colour yet; OnOrientationChanged puts it on the layer
    // set that a turn brings in.
    m_colorHighlight = color;
    if (__SDisplayObjectsSet__* pSet = CurrentSet(); pSet && !pSet->wpContainer.expired() && pSet->aLayers[2])
        pSet->aLayers[2]->SetColor(color);
    UnlockStage();
}

void CKtvPokerTableBackgroundCtrl::AssignObjects(const std::shared_ptr<libzarn::IDisplayObject>& spContainer)
{
    if (!spContainer)
        return;
    m_eLayoutOrientation = IsPortraitTag(spContainer->GetTag()) ? ORIENTATION_PORTRAIT : ORIENTATION_LANDSCAPE;
    // The first container seen for a layout stays registered, so turning back and forth reuses its
    // layers; the layout orientation above is updated in either case.
    if (m_mapSets.count(m_eLayoutOrientation))
        return;
    __SDisplayObjectsSet__& set = m_mapSets[m_eLayoutOrientation];
    set.wpContainer = spContainer;
    const int nChildren = spContainer->GetChildrenCount();
    // Children past the third are ignored. A child that is not an image leaves its slot null,
    // which is why the layers are tested before use.
    for (int i = 0; i < 3 && i < nChildren; ++i) {
        set.aLayers[i] = std::dynamic_pointer_cast<libzarn::CImage>(spContainer->GetChildAt(i));
        if (set.aLayers[i])
            set.aLayers[i]->SetKeepTextureStrongRef(true);
    }
}

void CKtvPokerTableBackgroundCtrl::SetBackgroundId(int32_t nBackgroundId)
{
    std::shared_ptr<TextureCallback> spCallback;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (nBackgroundId == m_nCurrentBackgroundId) {
            // The table goes on as if the textures had just been put on the layers.
            PostReady();
            return;
        }
        // A repeated request for the id already being loaded is dropped, so the pending callback
        // stays the one the texture services were given.
        if (nBackgroundId == 0 || (m_nDelayedLoadBackgroundId > 0 && m_nDelayedLoadBackgroundId == nBackgroundId))
            return;
        m_nDelayedLoadBackgroundId = nBackgroundId;
        CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
        // The callback must recognise itself in CompleteLoad but does not exist until make_shared
        // returns, so it reads its own address from this slot, filled just below. The slot is weak
        // because a strong pointer would make the callback own itself and never be freed.
        auto spSlot = std::make_shared<std::weak_ptr<TextureCallback>>();
        spCallback = std::make_shared<TextureCallback>([this, wpToken, spSlot](const std::vector<TexturePtr>& vec) {
            wpToken.RunIfAlive([&] {
                // A callback already replaced by a newer request has lost its receiver.
                if (std::shared_ptr<TextureCallback> spMine = spSlot->lock())
                    CompleteLoad(spMine.get(), vec);
            });
        });
        *spSlot = spCallback;
        m_spPendingCallback = spCallback;
    }
    if (!m_pTextureServices)
        return;
    // Called with m_mutex released, since CompleteLoad takes that non-recursive mutex and may run
    // during the call. Textures returned at once go through the same callback, so the life token
    // and pending checks apply to them as well; if the answer was already taken, the second one
    // finds nothing pending.
    std::vector<TexturePtr> vecLoaded = m_pTextureServices->RequestBackground(nBackgroundId, spCallback);
    if (!vecLoaded.empty())
        (*spCallback)(vecLoaded);
}

void CKtvPokerTableBackgroundCtrl::DelayedTextureLoadReady(const std::vector<TexturePtr>& vecTextures)
{
    CompleteLoad(nullptr, vecTextures);
}

void CKtvPokerTableBackgroundCtrl::CompleteLoad(const TextureCallback* pExpected,
                                                const std::vector<TexturePtr>& vecTextures)
{
    int32_t nPrevious = -1, nNew = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A null pExpected accepts whichever load is pending. With ids 5 and then 8 requested, a
        // late answer for 5 carries the replaced callback and ends here, leaving 8 pending.
        if (!m_spPendingCallback || (pExpected && m_spPendingCallback.get() != pExpected))
            return;
        // Released here whatever the list holds; the callee may still be running it.
        std::shared_ptr<TextureCallback> spDone = std::move(m_spPendingCallback);
        if (vecTextures.empty())
            return;
        nPrevious = m_nCurrentBackgroundId;
        nNew = m_nCurrentBackgroundId = m_nDelayedLoadBackgroundId;
        m_nDelayedLoadBackgroundId = 0;
    }
    // Run after m_mutex is released because it takes the stage lock. The previous background is
    // given back below, once the new textures have replaced it on the layers.
    SetupBackgroundTextures(vecTextures);
    if (nPrevious != nNew && nPrevious > 0 && m_pTextureServices)
        m_pTextureServices->RemoveBackground(nPrevious);
}

void CKtvPokerTableBackgroundCtrl::SetupBackgroundTextures(const std::vector<TexturePtr>& vecTextures)
{
    const size_t nCount = vecTextures.size();
    // An entry that is not available becomes a null texture, which clears the layer instead of
    // leaving the old background's picture there.
    auto entry = [&](size_t i, bool bAvailable) { return bAvailable && i < nCount ? vecTextures[i] : TexturePtr(); };
    LockStage();
    for (auto& [eOrientation, set] : m_mapSets) {
        TexturePtr aTextures[3];
        // Portrait layers start at index 3. Six textures fill both layouts; five fill portrait
        // layer 0 and clear the other two; three fill landscape and clear portrait.
        if (eOrientation == ORIENTATION_PORTRAIT) {
            aTextures[0] = entry(3, nCount >= 5);
            aTextures[1] = entry(4, nCount >= 6);
            aTextures[2] = entry(5, nCount >= 6);
        } else {
            aTextures[0] = entry(0, nCount > 0);
            aTextures[1] = entry(1, nCount >= 2);
            aTextures[2] = entry(2, nCount >= 2);
        }
        for (int i = 0; i < 3; ++i)
            if (set.aLayers[i])
                set.aLayers[i]->SetTexture(aTextures[i]);
    }
    m_bTexturesApplied = true;
    // Remembers the layout shown at this moment, so that ReapplyByName can tell whether a later
    // turn really changes it.
    m_bAppliedInLandscape = m_eLayoutOrientation == ORIENTATION_LANDSCAPE;
    UnlockStage();
    OnStageResizedNotify();
    PostReady();
}

void CKtvPokerTableBackgroundCtrl::OnOrientationChanged(eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    if (pStage)
        m_pStage = pStage;
    if (!m_pStage)
        return;
    LockStage();
    std::shared_ptr<libzarn::IDisplayObject> spContainer = m_pStage->GetDisplayObjectPtr(m_strContainerId.c_str());
    if (!spContainer) {
        UnlockStage();
        return;
    }
    AssignObjects(spContainer);
    // AssignObjects has just made sure this entry exists, so the lookup does not create an empty
    // one.
    __SDisplayObjectsSet__& set = m_mapSets[m_eLayoutOrientation];
    if (set.aLayers[2])
        set.aLayers[2]->SetColor(m_colorHighlight);
    if (m_bTexturesApplied)
        ReapplyByName(eOrientation, set);
    spContainer->SetVisible(m_bVisible);
    UnlockStage();
    OnStageResizedNotify();
}

void CKtvPokerTableBackgroundCtrl::ReapplyByName(eDeviceOrientation eOrientation, __SDisplayObjectsSet__& set)
{
    const bool bToPortrait = eOrientation == ORIENTATION_PORTRAIT && m_bAppliedInLandscape;
    const bool bToLandscape = eOrientation == ORIENTATION_LANDSCAPE && !m_bAppliedInLandscape;
    std::vector<int> vecIds;
    libzarn::CAssetsManager* pAssets = Assets();
    // GetCurrentBackgroundId takes m_mutex while the stage lock is held here. Taking the stage
    // lock under m_mutex elsewhere would reverse that order and could deadlock.
    if ((!bToPortrait && !bToLandscape) || !m_pTextureServices || !pAssets ||
        !m_pTextureServices->GetCombinedBackgroundIds(GetCurrentBackgroundId(), vecIds) || vecIds.size() < 6) {
        // Cleared on this path as on the normal one: there is one attempt per load, and later
        // turns leave the textures alone until SetupBackgroundTextures sets the flag again.
        m_bTexturesApplied = false;
        return;
    }
    const char* aFormats[3] = {"%d-0", "%d-1", "%d-2"};
    const char* aPortraitFormats[3] = {"%d-0p", "%d-1p", "%d-2p"};
    size_t nFirst = 0;
    if (bToPortrait) {
        nFirst = 3;
        // The first portrait texture stands for the whole trio. If it is not found, all three ids
        // become the default one, so layers of two backgrounds are not mixed.
        if (!pAssets->GetTexture(LayerName("%d-0p", vecIds[3]))) {
            const int nDefault = m_pTextureServices->GetDefaultBackgroundId();
            vecIds[3] = vecIds[4] = vecIds[5] = nDefault;
        }
    }
    // With vecIds {7, 7, 7, 9, 9, 9} a turn to portrait asks for "9-0p", "9-1p" and "9-2p", and a
    // turn to landscape for "7-0", "7-1" and "7-2".
    for (size_t i = 0; i < 3; ++i)
        if (set.aLayers[i])
            set.aLayers[i]->SetTexture(
                pAssets->GetTexture(LayerName(bToPortrait ? aPortraitFormats[i] : aFormats[i], vecIds[nFirst + i])));
    m_bTexturesApplied = false;
}

void CKtvPokerTableBackgroundCtrl::OnStageResizedNotify()
{
    if (!m_pStage)
        return;
    LockStage();
    __SDisplayObjectsSet__* pSet = CurrentSet();
    std::shared_ptr<libzarn::IDisplayObject> spContainer = pSet ? pSet->wpContainer.lock() : nullptr;
    if (spContainer) {
        const int nStageW = m_pStage->GetWidth();
        const int nStageH = m_pStage->GetHeight();
        int w = spContainer->GetWidth();
        int h = spContainer->GetHeight();
        // A container that reports no size borrows the height of its first layer.
        if ((w == 0 || h == 0) && pSet->aLayers[0])
            h = pSet->aLayers[0]->GetHeight();
        const int x = nStageW >> 1;
        // On a 720 by 1280 stage the container goes to (360, 640). On 1280 by 720 with height 600
        // and pivot 300, y is 300 + ((360 - 300) >> 1) = 330. A square stage takes the second
        // form.
        const int y = nStageW < nStageH ? nStageH >> 1
                                        : spContainer->GetPivotY() + (((nStageH >> 1) - (h >> 1)) >> 1);
        spContainer->SetPos(x, y);
    }
    UnlockStage();
}

int32_t CKtvPokerTableBackgroundCtrl::GetCurrentBackgroundId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nCurrentBackgroundId;
}

int32_t CKtvPokerTableBackgroundCtrl::GetDelayedLoadBackgroundId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nDelayedLoadBackgroundId;
}

CKtvPokerTableBackgroundCtrl::__SDisplayObjectsSet__* CKtvPokerTableBackgroundCtrl::CurrentSet()
{
    // Uses find, not operator[]: an empty entry made here would make AssignObjects believe the
    // layout is already registered.
    auto it = m_mapSets.find(m_eLayoutOrientation);
    return it == m_mapSets.end() ? nullptr : &it->second;
}

void CKtvPokerTableBackgroundCtrl::LockStage() const
{
    if (m_pStage)
        m_pStage->Lock();
}

void CKtvPokerTableBackgroundCtrl::UnlockStage() const
{
    if (m_pStage)
        m_pStage->Unlock();
}

void CKtvPokerTableBackgroundCtrl::PostReady()
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_BACKGROUND_TEXTURES_READY, CKtvVariant());
}

} // namespace ktvpokerlib
