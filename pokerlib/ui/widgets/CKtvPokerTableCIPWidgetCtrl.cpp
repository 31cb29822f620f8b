/*
 * Shows one casino game as a tile and loads the textures it lacks. SetCIPGameId and Show run
 * UpdateWidgetUI, which copies the game's data to the screen, and then SetupGameIconImage, which
 * puts on textures already loaded and hands the rest to StartLoad. That order matters, because
 * UpdateWidgetUI sets the m_bGameIsNew that decides whether the label's texture is wanted. The end
 * of a load returns through OnMessage to OnLoadEnded, which after a completed load runs
 * SetupGameIconImage again to put the new textures on. m_bIconLoading and m_bLoadStarted keep this
 * circle from asking without end.
 */
#include "pokerlib/ui/widgets/CKtvPokerTableCIPWidgetCtrl.h"

#include <cstdio>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/cip/IKtvPokerCIPService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/loyalty/LoyaltyViewHelpers.h"

namespace ktvpokerlib {

using loyaltyview::SetVisible;

namespace {

constexpr size_t kMaxGameIdLength = 128;

// The id is the same name that TextureOrDescriptor asks the assets manager for. With the default
// folder, "cip_gameicon_table_new" gives the file
// "cache:app:/assets/table/cip/cip_gameicon_table_new.png".
std::shared_ptr<CKtvVariant> TextureDescriptor(const TKtvString<char>& strName, const TKtvString<char>& strFolder)
{
    auto spDescriptor = std::make_shared<CKtvVariant>();
    spDescriptor->AddToMap("smoothing", 1);
    spDescriptor->AddToMap("mipmaps", 1);
    spDescriptor->AddToMap("duplicate", 1);
    spDescriptor->AddToMap("id", strName);
    spDescriptor->AddToMap("file", TKtvString<char>((std::string(strFolder.c_str()) + strName.c_str() + ".png").c_str()));
    return spDescriptor;
}

} // namespace

CKtvPokerTableCIPWidgetCtrl::CKtvPokerTableCIPWidgetCtrl()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // Without a boss the manager stays null, and TextureOrDescriptor then treats a missing texture
    // as one still to be loaded.
    m_pSharedAssetsManager = pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
}

CKtvPokerTableCIPWidgetCtrl::~CKtvPokerTableCIPWidgetCtrl() = default;

bool CKtvPokerTableCIPWidgetCtrl::IsSafeGameId(const TKtvString<char>& strGameId)
{
    // Built with its size, so a zero byte inside the id stays in the string and is refused below
    // instead of cutting the id short.
    const std::string strId(strGameId.c_str(), strGameId.size());
    // A dot at either end would put ".." into the file name or hide it: "slot." makes "slot..png".
    if (strId.empty() || strId.size() > kMaxGameIdLength || strId.find("..") != std::string::npos ||
        strId.front() == '.' || strId.back() == '.')
        return false;
    // "slot_7.v2" passes and "a/b" fails at the slash. Comparing plain ranges keeps the result
    // independent of the locale, and bytes outside ASCII are refused.
    for (const char c : strId) {
        const bool bAllowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                              c == '_' || c == '.' || c == '-';
        if (!bAllowed)
            return false;
    }
    return true;
}

bool CKtvPokerTableCIPWidgetCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerCIPService::IID, &pService) || !pService)
        return false;
    m_pCIPService = static_cast<IKtvPokerCIPService*>(pService);
    if (!container || !container->GetStage() || !container->GetID() || !*container->GetID())
        return false;
    m_pStage = container->GetStage();
    m_strContainerId = container->GetID();
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    return true;
}

void CKtvPokerTableCIPWidgetCtrl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    SDisplayObjectsSet& set = m_sets.Select(pStage);
    m_pDisplayObjectsSet = &set;
    // A stage bound before keeps its record. If the container was not found the record is still
    // empty, and the next call looks again.
    if (set.spContainer)
        return;
    set.spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    if (!set.spContainer)
        return;
    libzarn::IDisplayObject* pContainer = set.spContainer.get();
    // A child that is missing or is not a CImage becomes null here, and the later steps skip it.
    set.spImageGameIcon = std::dynamic_pointer_cast<libzarn::CImage>(loyaltyview::ByPattern(pContainer, "imageGameIcon"));
    set.spImageNewLabel = std::dynamic_pointer_cast<libzarn::CImage>(loyaltyview::ByPattern(pContainer, "imageNewLabel"));
    set.spFreeSpinsCounterContainer = loyaltyview::ByPattern(pContainer, "containerFreeSpinsCounter");
    set.spFreeSpinsCounterText = loyaltyview::ByPattern(pContainer, "textFreeSpinsCounter");
    // Dropping a child that is not a text field also keeps the counter's container hidden, since
    // UpdateWidgetUI wants a text object before it shows the counter.
    if (!loyaltyview::IsTextField(set.spFreeSpinsCounterText))
        set.spFreeSpinsCounterText.reset();
}

// Setting the same id again does nothing, so it is no way to retry a failed icon. On a hidden tile
// the id is just stored, and Show does the rest. An empty id on a visible tile hides the container
// but leaves m_bVisible true, so the next known game appears without another Show.
void CKtvPokerTableCIPWidgetCtrl::SetCIPGameId(const TKtvString<char>& strGameId)
{
    if (strGameId == m_strCIPGameId)
        return;
    m_strCIPGameId = strGameId;
    m_bLoadStarted = false;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    // Detached first, because TextureOrDescriptor leaves an image that already has a texture
    // alone: the former game's icon would stay on the tile.
    DetachTexturesFromImageObjects();
    UpdateWidgetUI();
    SetupGameIconImage();
}

bool CKtvPokerTableCIPWidgetCtrl::Show(bool bShow)
{
    if (!m_pStage || !m_pDisplayObjectsSet || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        if (m_strCIPGameId.empty())
            return false;
        AssignObjects(m_pStage);
        // An opening allows one new load, which is how an icon that failed earlier gets another
        // try.
        m_bLoadStarted = false;
        UpdateWidgetUI();
        SetupGameIconImage();
        SetVisible(m_pDisplayObjectsSet->spContainer, true);
    } else {
        SetVisible(m_pDisplayObjectsSet->spContainer, false);
        DetachTexturesFromImageObjects();
        // UpdateWidgetUI writes this flag only for a game it finds. Left set, it could make
        // SetupGameIconImage ask for the label's texture on behalf of another game.
        m_bGameIsNew = false;
    }
    m_bVisible = bShow;
    return true;
}

void CKtvPokerTableCIPWidgetCtrl::UpdateWidgetUI()
{
    if (!m_pDisplayObjectsSet)
        return;
    SDisplayObjectsSet& set = *m_pDisplayObjectsSet;
    IKtvPokerCIPService::SGameData game;
    // The order of the tests matters: the service is asked for the game only once it is known to
    // exist, to be available and to have an id to look up.
    const bool bFound = m_pCIPService && m_pCIPService->IsAvailable() && !m_strCIPGameId.empty() &&
                        m_pCIPService->GetGameData(m_strCIPGameId, game);
    if (bFound) {
        m_bGameIsNew = game.m_bNew;
        const bool bCounter = game.m_nFreeSpinsCount > 0 && set.spFreeSpinsCounterText;
        if (bCounter) {
            char szCount[16];
            // The longest 32-bit count, 4294967295, takes ten digits and a terminator, 11 of the
            // 16 bytes.
            std::snprintf(szCount, sizeof(szCount), "%u", game.m_nFreeSpinsCount);
            loyaltyview::SetText(set.spFreeSpinsCounterText.get(), TKtvString<char>(szCount));
        }
        SetVisible(set.spFreeSpinsCounterContainer, bCounter);
        if (set.spImageNewLabel)
            set.spImageNewLabel->SetVisible(m_bGameIsNew);
    }
    // An unknown game hides the container but not the tile's logical state: m_bVisible is
    // untouched, so OnMessage still handles the next games update, which can show the container
    // again.
    SetVisible(set.spContainer, bFound);
}

void CKtvPokerTableCIPWidgetCtrl::TextureOrDescriptor(libzarn::CImage& image, const TKtvString<char>& strName,
                                                      CKtvVariant::VariantVector& vecList)
{
    // Keeping a texture already in place lets SetupGameIconImage run repeatedly, as it does after
    // a load, and collect just what is still missing.
    if (image.GetTexture())
        return;
    if (std::shared_ptr<libzarn::ITexture> spTexture =
            m_pSharedAssetsManager ? m_pSharedAssetsManager->GetTexture(strName) : nullptr) {
        image.SetTexture(spTexture);
        return;
    }
    vecList.push_back(TextureDescriptor(strName, m_strTexturesLoadPath));
}

void CKtvPokerTableCIPWidgetCtrl::SetupGameIconImage()
{
    if (m_strCIPGameId.empty() || !m_pDisplayObjectsSet)
        return;
    SDisplayObjectsSet& set = *m_pDisplayObjectsSet;
    CKtvVariant::VariantVector vecList;
    // A game id outside the safe names gets no texture and no file: the tile shows without its icon.
    if (set.spImageGameIcon && IsSafeGameId(m_strCIPGameId))
        TextureOrDescriptor(*set.spImageGameIcon,
                            TKtvString<char>((std::string(ICON_TEXTURE_PREFIX) + m_strCIPGameId.c_str()).c_str()),
                            vecList);
    // The label's texture has a fixed name, so it needs no check of the game id and can load even
    // when the icon is refused.
    if (set.spImageNewLabel && m_bGameIsNew)
        TextureOrDescriptor(*set.spImageNewLabel, TKtvString<char>(NEW_LABEL_TEXTURE), vecList);
    if (vecList.empty()) {
        m_pAssetsLoader.reset();
        return;
    }
    StartLoad(std::move(vecList));
}

void CKtvPokerTableCIPWidgetCtrl::StartLoad(CKtvVariant::VariantVector&& vecList)
{
    // If the game changes during a load, m_bLoadStarted is false again but m_bIconLoading still
    // holds the new request back. When the running load completes, OnLoadEnded calls
    // SetupGameIconImage, and the new game's textures are requested then.
    if (m_bIconLoading || m_bLoadStarted)
        return;
    if (!m_pAssetsLoader) {
        m_pAssetsLoader = std::make_unique<CCachedAssetsLoadingHelper>();
        // The container is the loader's message owner, which is why OnMessage expects the loader's
        // own notice with the container as its target. SetupGameIconImage has already checked
        // m_pDisplayObjectsSet.
        m_pAssetsLoader->SetMessageOwnerObject(m_pDisplayObjectsSet->spContainer.get());
    }
    // Copied before the move on the next line, which leaves vecList without dependable contents.
    m_vecLastRequested = vecList;
    m_pAssetsLoader->SetTexturesList(std::move(vecList));
    // Both flags are set before the start, so an end reported from within that call would not be
    // overwritten afterwards. After a failed start m_bLoadStarted stays set, and so the load is
    // not tried again at once.
    m_bIconLoading = true;
    m_bLoadStarted = true;
    if (!m_pAssetsLoader->StartEnqueueAssetsByCachedFileService())
        m_bIconLoading = false;
}

bool CKtvPokerTableCIPWidgetCtrl::IsOwnTransaction(const CKtvVariant& data) const
{
    if (!m_pAssetsLoader || !dbread::IsNumber(&data))
        return false;
    const int64_t llTransaction = m_pAssetsLoader->GetTransactionId();
    // The fallback of -1 can never match, because a transaction id must be above zero to count.
    return llTransaction > 0 && dbread::Int64(&data, -1) == llTransaction;
}

void CKtvPokerTableCIPWidgetCtrl::OnLoadEnded(bool bCompleted)
{
    // Cleared before SetupGameIconImage runs, since StartLoad refuses while it is set.
    m_bIconLoading = false;
    // The confirmation has to come before SetupGameIconImage, which destroys the loader once no
    // texture is missing.
    if (m_pAssetsLoader)
        m_pAssetsLoader->ConfirmLoadingTransactionCompletion();
    // What arrived is set now; a failed part is asked for again only at the next opening or game change.
    if (bCompleted)
        SetupGameIconImage();
}

void CKtvPokerTableCIPWidgetCtrl::DetachTexturesFromImageObjects()
{
    if (!m_pDisplayObjectsSet)
        return;
    for (libzarn::CImage* pImage : {m_pDisplayObjectsSet->spImageGameIcon.get(), m_pDisplayObjectsSet->spImageNewLabel.get()})
        if (pImage)
            pImage->SetTexture(std::shared_ptr<libzarn::ITexture>());
}

void CKtvPokerTableCIPWidgetCtrl::LaunchPostedGame(IKtvPokerCIPService* pService, const CKtvVariant& data)
{
    // The game the tile showed at the click, should it have changed since.
    if (pService && pService->IsAvailable() && data.GetType() == CKtvVariant::Type::STRING && !data.AsString().empty())
        pService->LaunchGame(data.AsString());
}

// Messages fall into two groups: those aimed at the tile's container (click, posted launch, loader
// notice) and those without a target (asset transactions, games updates). A hidden tile passes all
// of them on, so a launch still queued when the tile closes is not carried out here.
int CKtvPokerTableCIPWidgetCtrl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    if (!m_bVisible || !m_pDisplayObjectsSet || !m_pDisplayObjectsSet->spContainer)
        return MESSAGE_PASSED_ON;
    libzarn::IDisplayObject* pContainer = m_pDisplayObjectsSet->spContainer.get();
    if (pTarget == pContainer && nId == libzarn::ZRM_LCLICK_END) {
        // A click arrives under the stage's lock, and a launch makes a window, which takes the windows' lock: the
        // launch goes back to the window's queue, to run without the stage's lock.
        libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
        if (pWindow && m_pCIPService && m_pCIPService->IsAvailable() && !m_strCIPGameId.empty())
            pWindow->PostDisplayObjectMessage(m_pDisplayObjectsSet->spContainer, ZRM_KTVPOKERLIB_CIP_TILE_LAUNCH,
                                              CKtvVariant(m_strCIPGameId));
        // The click is consumed even when nothing was posted, for instance while the service is
        // unavailable.
        return MESSAGE_CONSUMED;
    }
    if (pTarget == pContainer && nId == ZRM_KTVPOKERLIB_CIP_TILE_LAUNCH) {
        LaunchPostedGame(m_pCIPService, data);
        return MESSAGE_CONSUMED;
    }
    // The loader tells its owner when nothing arrived (a missing file): the load ended without a transaction.
    if (pTarget == pContainer && nId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE &&
        m_pAssetsLoader && data.GetType() == CKtvVariant::Type::VOID_P &&
        data.AsVoidP() == static_cast<void*>(m_pAssetsLoader.get())) {
        // The payload's address is compared with the current loader and never dereferenced, so a
        // notice carrying another loader's address is passed over.
        CKtvStageLock lock(m_pStage);
        OnLoadEnded(false);
        return MESSAGE_CONSUMED;
    }
    if (pTarget)
        return MESSAGE_PASSED_ON;
    if ((nId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nId == libzarn::ZRM_ASSETS_LOAD_CANCELED) &&
        IsOwnTransaction(data)) {
        CKtvStageLock lock(m_pStage);
        // A cancelled load clears the loading flag but puts on no textures and starts no new load.
        OnLoadEnded(nId == libzarn::ZRM_ASSETS_LOAD_COMPLETED);
        return nId == libzarn::ZRM_ASSETS_LOAD_COMPLETED ? MESSAGE_CONSUMED : MESSAGE_PASSED_ON;
    }
    if (nId == ZRM_KTVPOKERLIB_CIP_GAMES_LIST_UPDATED || nId == ZRM_KTVPOKERLIB_CIP_GAMES_DATA_UPDATED) {
        CKtvStageLock lock(m_pStage);
        // Show takes the stage lock again inside this one, so the lock must allow nesting. A tile
        // hidden here stays hidden through later updates until Show(true) is called.
        if (m_pCIPService->IsAvailable())
            UpdateWidgetUI();
        else
            Show(false);
    }
    return MESSAGE_PASSED_ON;
}

void CKtvPokerTableCIPWidgetCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pDisplayObjectsSet)
        return;
    CKtvStageLock lock(m_pStage);
    // The images belong to the stage being left, so they give up their textures. m_bVisible stays
    // true to tell OnOrientationChanged that the tile must return.
    DetachTexturesFromImageObjects();
    SetVisible(m_pDisplayObjectsSet->spContainer, false);
}

void CKtvPokerTableCIPWidgetCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    // The order is the same as in Show, but m_bLoadStarted is not reset: rotating the device does
    // not give a failed icon another try. Textures already loaded are taken straight from the
    // assets manager.
    AssignObjects(m_pStage);
    UpdateWidgetUI();
    SetupGameIconImage();
    SetVisible(m_pDisplayObjectsSet->spContainer, true);
}

} // namespace ktvpokerlib
