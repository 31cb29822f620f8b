/*
 * Plays a scene that presents one ticket from the database: an intro, a loop that waits for a
 * touch, an opening, then the ticket's own animation. Create takes the configuration,
 * SetShowParams picks the ticket, and Show(true) fills the layout; if assets are missing it starts
 * a load whose end notice calls Show(true) again. Once visible, the scene is driven by OnMessage:
 * stop notices and touches on the cover advance m_nSequenceStage until a touch hides it. Display
 * objects are kept in one set per stage, and m_pSet points at the set in use.
 */
#include "pokerlib/ui/lobby/CKtvPokerLobbyNewTicketGiftScene.h"

#include <algorithm>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "pokerlib/utils/CKtvPokerTicketHelper.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

// Compared with the device orientation as an int; any other value selects the portrait layout. It
// is also the fallback when there is no device.
constexpr int ORIENTATION_LANDSCAPE = 2;

int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : ORIENTATION_LANDSCAPE;
}

void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

void SetText(const std::shared_ptr<libzarn::CTextField>& spField, const TKtvString<char>& strText)
{
    if (spField)
        spField->SetText(strText);
}

libzarn::CAssetsManager* SharedAssets()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    return pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
}

// The descriptors of a list whose id the assets manager lacks; bMemory: memory files, else textures.
CCachedAssetsLoadingHelper::AssetList MissingAssets(const CKtvVariant* pList, bool bMemory)
{
    // Entries without an id are skipped, since they could be neither looked up nor loaded. Without
    // an assets manager nothing counts as loaded, so every entry that has an id is returned.
    CCachedAssetsLoadingHelper::AssetList vecOut;
    libzarn::CAssetsManager* pAssets = SharedAssets();
    if (!dbread::IsVector(pList))
        return vecOut;
    for (const auto& spEntry : pList->AsVector()) {
        const TKtvString<char> strId = spEntry && dbread::IsMap(spEntry.get()) ? dbread::String(dbread::Find(*spEntry, "id"))
                                                                               : TKtvString<char>();
        if (strId.empty())
            continue;
        const bool bLoaded = pAssets && (bMemory ? static_cast<bool>(pAssets->GetMemoryFile(strId))
                                                 : static_cast<bool>(pAssets->GetTexture(strId)));
        if (bLoaded)
            continue;
        // The loader gets a variant of its own, so the returned list does not share the entry
        // pointers of the stored configuration.
        auto spCopy = std::make_shared<CKtvVariant>();
        spCopy->CopyFrom(*spEntry);
        vecOut.push_back(std::move(spCopy));
    }
    return vecOut;
}

} // namespace

CKtvPokerLobbyNewTicketGiftScene::CKtvPokerLobbyNewTicketGiftScene()
{
    m_ticket.Reset();
    m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    void* pTable = nullptr;
    // If the query fails the scene still works as an object, but SetShowParams then finds no
    // ticket and Show(true) refuses.
    if (m_spDatabase && m_spDatabase->QueryAppDBTable(IKtvPokerDBCashGamesTicketsTable::IID, &pTable))
        m_pTicketsTable = static_cast<IKtvPokerDBCashGamesTicketsTable*>(pTable);
}

CKtvPokerLobbyNewTicketGiftScene::~CKtvPokerLobbyNewTicketGiftScene()
{
    DestroyAssetsLoaderHelper();
}

void CKtvPokerLobbyNewTicketGiftScene::ReadConfiguration(const CKtvVariant& map, __SConfigurationData__& config)
{
    // Only keys present in the map overwrite a field. That lets the same method read the full
    // defaults in Create and lay a theme's partial map over them in ApplyAppGlobalTheme.
    if (!dbread::IsMap(&map))
        return;
    auto text = [&](const char* pszKey, TKtvString<char>& strOut) {
        if (const CKtvVariant* p = dbread::Find(map, pszKey))
            strOut = dbread::String(p);
    };
    auto color = [&](const char* pszKey, uint32_t& uOut) {
        if (const CKtvVariant* p = dbread::Find(map, pszKey))
            uOut = dbread::UInt(p, uOut);
    };
    if (const CKtvVariant* p = dbread::Find(map, "unloadSpineAssetsOnHide"))
        config.bUnloadSpineAssetsOnHide = dbread::Bool(p, config.bUnloadSpineAssetsOnHide);
    if (const CKtvVariant* p = dbread::Find(map, "sceneOpenNotifyMessageId"))
        config.nSceneOpenNotifyMessageId = dbread::Int(p, config.nSceneOpenNotifyMessageId);
    if (const CKtvVariant* p = dbread::Find(map, "sceneCloseNotifyMessageId"))
        config.nSceneCloseNotifyMessageId = dbread::Int(p, config.nSceneCloseNotifyMessageId);
    text("textHeaderLangId", config.strHeaderLangId);
    text("textHeader", config.strHeader);
    color("colorTextHeader", config.uHeaderColor);
    text("textSubHeaderLangId", config.strSubHeaderLangId);
    text("textSubHeader", config.strSubHeader);
    color("colorTextSubHeader", config.uSubHeaderColor);
}

bool CKtvPokerLobbyNewTicketGiftScene::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                              CKtvObject* pDefinitions)
{
    // All checks come before the first member is written, so a failed Create leaves the object as
    // it was, without a stage, and Show keeps returning false if none was set before.
    if (!spContainer || !spContainer->GetStage() || !pDefinitions)
        return false;
    const TKtvString<char> strConfigId = dbread::String(dbread::Find(spContainer->GetTag(), "configurationDefId"));
    CKtvVariant configuration;
    if (strConfigId.empty() || !pDefinitions->GetParameter(strConfigId, configuration) || !dbread::IsMap(&configuration))
        return false;
    const char* pszId = spContainer->GetID();
    const CKtvVariant* pIds = dbread::Find(configuration, "spineMainAnimationIds");
    // Exactly three ids are required because StartSpineSequenceAnimation indexes this list with
    // the sequence number, 0 to 2.
    if (!pszId || !*pszId || dbread::VectorSize(pIds) != 3)
        return false;
    m_varConfiguration = configuration;
    m_varMainAnimationIds.CopyFrom(*pIds);
    if (const CKtvVariant* pAssets = dbread::Find(configuration, "sceneAssets"); dbread::IsMap(pAssets))
        m_varSceneAssets.CopyFrom(*pAssets);
    m_strLayoutPrefix = dbread::String(dbread::Find(configuration, "viewLayoutCreateDefIdPrefix"));
    ReadConfiguration(configuration, m_defaultConfig);
    m_strContainerId = pszId;
    // Kept as a raw pointer and used again by ReplaceLayout whenever a new stage gets its layout,
    // so the definitions must outlive the scene.
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    return true;
}

void CKtvPokerLobbyNewTicketGiftScene::SetShowParams(const CKtvVariant& params)
{
    // An empty map changes nothing and keeps the pending ticket. A map with content always drops
    // it first, so one that carries only newTicketsCount leaves no ticket and Show(true) will
    // refuse.
    if (!dbread::IsMap(&params) || params.AsMap().empty())
        return;
    m_ticket.Reset();
    // A new request gets the full number of load attempts again, whatever the previous one used
    // up.
    m_nLoadAttempts = 0;
    if (const CKtvVariant* pId = dbread::Find(params, "ticketId"); dbread::IsNumber(pId)) {
        // An id beyond the table's range names no ticket.
        const uint64_t nId = dbread::UInt64(pId);
        // The cast below would wrap larger numbers onto real ids: 4294967297 would become ticket
        // 1.
        if (nId > 0 && nId <= UINT32_MAX && m_pTicketsTable) {
            CCashGameTicketDBTableRecord record;
            if (m_pTicketsTable->GetTicketById(static_cast<uint32_t>(nId), record) && record.m_uId != 0)
                m_ticket = record;
        }
    }
    if (const CKtvVariant* pCount = dbread::Find(params, "newTicketsCount"); dbread::IsNumber(pCount))
        m_nNewTicketsCount = dbread::Int(pCount, m_nNewTicketsCount);
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerLobbyNewTicketGiftScene::Find(libzarn::IStage* pStage,
                                                                                const char* pszSuffix) const
{
    // Child ids are the container's id plus a fixed suffix; an empty suffix finds the container
    // itself.
    return pStage->GetDisplayObjectPtr(m_strContainerId + pszSuffix);
}

bool CKtvPokerLobbyNewTicketGiftScene::ReplaceLayout(libzarn::IStage* pStage, int nOrientation)
{
    // The placeholder is whatever object now has the container's id. The created layout has to use
    // the same id and prefix, because AssignObjects looks its parts up by them right after the
    // swap.
    std::shared_ptr<libzarn::IDisplayObject> spPlaceholder = Find(pStage, "");
    libzarn::IDisplayObject* pParent = spPlaceholder ? spPlaceholder->GetParent() : nullptr;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    CKtvVariant definition;
    const TKtvString<char> strName = m_strLayoutPrefix + (nOrientation == ORIENTATION_LANDSCAPE ? "Landscape" : "Portrait");
    // Every failure returns before the tree is touched. AssignObjects ignores the result, so the
    // scene then works with the objects already on the stage.
    if (!pParent || !pCreator || !m_pDefinitions || !m_pDefinitions->GetParameter(strName, definition) ||
        !dbread::IsMap(&definition))
        return false;
    std::shared_ptr<libzarn::IDisplayObject> spLayout = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spLayout)
        return false;
    pParent->ReplaceChild(spPlaceholder.get(), spLayout, true);
    return true;
}

void CKtvPokerLobbyNewTicketGiftScene::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    // A stage seen before keeps its layout and objects, and only m_pSet is switched. The layout
    // for an orientation is therefore built once per stage, on the first call for it.
    if (auto it = m_mapSets.find(pStage); it != m_mapSets.end()) {
        m_pSet = it->second.get();
        return;
    }
    // Has to run before the lookups below, or the set would hold objects of the placeholder that
    // was just replaced.
    if (!m_strLayoutPrefix.empty())
        ReplaceLayout(pStage, nOrientation);
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    auto text = [&](const char* pszSuffix) { return std::dynamic_pointer_cast<libzarn::CTextField>(Find(pStage, pszSuffix)); };
    auto spine = [&](const char* pszSuffix) { return std::dynamic_pointer_cast<CSpineAnimation>(Find(pStage, pszSuffix)); };
    set.spContainer = Find(pStage, "");
    set.spTouchCover = Find(pStage, "TouchCover");
    set.spMainAnimation = spine("MainSpineAnimation");
    set.spSubLoopAnimation = spine("SubLoopAnimation");
    set.spHeader = text("TextHeader");
    set.spSubHeader = text("TextSubHeader");
    set.spTicketAnimation = Find(pStage, "TicketAppearsAnimation");
    // The control pointer is taken only from an existing object, and the set holds that object
    // too. So a non-null pTicketAnimationControl implies a non-null spTicketAnimation, which
    // OnBeforeOrientationChanged relies on when it dereferences it.
    if (set.spTicketAnimation)
        set.pTicketAnimationControl = static_cast<libzarn::IAnimation*>(
            set.spTicketAnimation->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
    set.spTicketValue = text("TextTicketCurrentValue");
    set.spTicketExpiry = text("TextTicketExpiredDateValue");
    set.spTicketName = text("TextTicketName");
    set.spFlopsLeft = text("TextTicketFlopsLeftValue");
    set.spCounterContainer = Find(pStage, "ContainerTicketsCounter");
    set.spTicketsCount = text("TextTicketsCount");
    // The raw pointer stays valid after the move: the map owns the set through a unique_ptr, so
    // neither the move nor later insertions change the set's address.
    m_pSet = upSet.get();
    m_mapSets[pStage] = std::move(upSet);
}

void CKtvPokerLobbyNewTicketGiftScene::ApplyAppGlobalTheme()
{
    // Starting from the defaults each time keeps values of an earlier theme from surviving in keys
    // that the current theme does not set.
    m_activeConfig = m_defaultConfig;
    IKtvAppGlobalThemeService* pThemes = CKtvPokerLibHelpersCollection::GetAppGlobalThemeService();
    CKtvVariant* pProperty = nullptr;
    if (pThemes && pThemes->GetActiveThemeCustomProperty(THEME_PROPERTY, pProperty) && pProperty)
        ReadConfiguration(*pProperty, m_activeConfig);
}

void CKtvPokerLobbyNewTicketGiftScene::UpdateUIElements()
{
    if (!m_pSet)
        return;
    auto header = [](const std::shared_ptr<libzarn::CTextField>& spField, const TKtvString<char>& strLangId,
                     const TKtvString<char>& strText, uint32_t uColor) {
        if (!spField)
            return;
        // The language id wins over the plain text. A theme that sets only textHeader therefore
        // has no visible effect while the default configuration supplies a textHeaderLangId.
        if (!strLangId.empty())
            spField->SetTextLangId(strLangId);
        else
            spField->SetText(strText);
        spField->SetFontColor(libzarn::SColor(uColor));
    };
    header(m_pSet->spHeader, m_activeConfig.strHeaderLangId, m_activeConfig.strHeader, m_activeConfig.uHeaderColor);
    header(m_pSet->spSubHeader, m_activeConfig.strSubHeaderLangId, m_activeConfig.strSubHeader,
           m_activeConfig.uSubHeaderColor);
    // Headers are independent of the ticket and are already updated here; with no ticket loaded
    // the fields below keep their former contents.
    if (m_ticket.m_uId == 0)
        return;
    if (std::shared_ptr<CKtvPokerCurrencyFormatter> spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter())
        SetText(m_pSet->spTicketValue, spFormatter->FormatEuro(m_ticket.m_llAmount, libzarn::FORMAT_AMOUNT_AUTO));
    SetText(m_pSet->spTicketExpiry,
            CKtvPokerLibHelpersCollection::GetPokerTicketHelper().GetExpirationValueByTimestamp(m_ticket.m_ullExpires));
    SetText(m_pSet->spTicketName, m_ticket.m_strName);
    if (m_pSet->spFlopsLeft) {
        // Signed 64-bit arithmetic lets the difference fall below zero before it is clamped: 10
        // granted and 12 played give -2, shown as 0.
        const int64_t nLeft = std::max<int64_t>(0, static_cast<int64_t>(m_ticket.m_uFlopsGranted) -
                                                       static_cast<int64_t>(m_ticket.m_uFlopsPlayed));
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        libzarn::CLangLocalizer* pLocalizer =
            pBoss ? pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
        // Without a localizer the pattern is just the placeholder, so the field still shows the
        // bare number.
        const TKtvString<char> strPattern = pLocalizer ? pLocalizer->GetText("myProfile.ticketOverlay.flopsLeftWithNumber", true)
                                                       : TKtvString<char>("{0}");
        const std::string strLeft = std::to_string(nLeft);
        m_pSet->spFlopsLeft->SetText(FormatStringWithTags(strPattern.c_str(), strLeft.c_str()));
    }
    SetText(m_pSet->spTicketsCount, std::to_string(m_nNewTicketsCount).c_str());
    // The counter appears from two tickets on; for a single one it would say nothing new.
    SetVisible(m_pSet->spCounterContainer, m_nNewTicketsCount >= 2);
}

bool CKtvPokerLobbyNewTicketGiftScene::StartSpineSequenceAnimation(int32_t nSequence, int nFrame)
{
    // Restarts the main animation with the given step at nFrame. It does not touch
    // m_nSequenceStage: callers set that themselves, or, after a touch in the loop, leave it to
    // the loop's stop notice.
    if (!m_pSet || !m_pSet->spMainAnimation || nSequence < 0 || nSequence > 2)
        return false;
    const CKtvVariant* pId = dbread::At(m_varMainAnimationIds, static_cast<size_t>(nSequence));
    if (!pId || pId->GetType() != CKtvVariant::Type::STRING || pId->AsString().empty())
        return false;
    CSpineAnimation& animation = *m_pSet->spMainAnimation;
    // Stopping a running animation produces a stop notice that arrives later, when the new step
    // may already play. IsOvertakenStopNotice sorts those out.
    if (animation.IsPlaying())
        animation.Play(false);
    if (!animation.SetSpineAnimationId(pId->AsString()))
        return false;
    animation.SetRepeat(nSequence == SPINE_ANIMATION_SEQUENCE_LOOP ? 0 : 1);
    animation.ShowFrame(nFrame);
    animation.Play(true);
    animation.SetVisible(true);
    return true;
}

bool CKtvPokerLobbyNewTicketGiftScene::CheckAndLoadSceneAssets()
{
    // True lets Show go on, false ends that call. With no asset map in the configuration there is
    // nothing to check.
    if (!dbread::IsMap(&m_varSceneAssets) || m_upLoader)
        return true;
    CCachedAssetsLoadingHelper::AssetList vecTextures = MissingAssets(dbread::Find(m_varSceneAssets, "textures"), false);
    CCachedAssetsLoadingHelper::AssetList vecFiles = MissingAssets(dbread::Find(m_varSceneAssets, "sharedMemoryFiles"), true);
    if (vecTextures.empty() && vecFiles.empty())
        return true;
    // Each finished or cancelled load leads back here through Show(true). Without this limit an
    // asset that never becomes available would start loads forever.
    if (m_nLoadAttempts >= MAX_ASSET_LOAD_ATTEMPTS) {
        EndShowingWithoutScene();
        return false;
    }
    ++m_nLoadAttempts;
    m_upLoader = std::make_unique<CCachedAssetsLoadingHelper>();
    // Remembered separately because an orientation change can replace m_pStage while the load is
    // running, and the helper's notice is matched against the stage it was started with.
    m_pLoaderStage = m_pStage;
    m_upLoader->SetMessageOwnerObject(m_pStage);
    m_upLoader->SetTexturesList(std::move(vecTextures));
    m_upLoader->SetMemoryFilesList(std::move(vecFiles));
    m_upLoader->StartEnqueueAssetsByCachedFileService();
    return false;
}

void CKtvPokerLobbyNewTicketGiftScene::EndShowingWithoutScene()
{
    // Dropping the ticket makes further Show(true) calls return false until SetShowParams names a
    // new one. The values match those that hiding restores.
    m_ticket.Reset();
    m_nNewTicketsCount = 1;
    m_nLoadAttempts = 0;
}

void CKtvPokerLobbyNewTicketGiftScene::ApplySceneAssetsObjectsProperties()
{
    const CKtvVariant* pUpdates = dbread::Find(m_varSceneAssets, "objectsPropsUpdate");
    if (!m_pStage || !dbread::IsVector(pUpdates))
        return;
    for (const auto& spEntry : pUpdates->AsVector()) {
        const TKtvString<char> strId = spEntry && dbread::IsMap(spEntry.get()) ? dbread::String(dbread::Find(*spEntry, "id"))
                                                                               : TKtvString<char>();
        // These ids are looked up as they stand, without the container's prefix, so the entries
        // can address any object on the stage. The lookup uses m_pStage, which must already be the
        // new stage after an orientation change.
        if (std::shared_ptr<libzarn::IDisplayObject> spObject = strId.empty() ? nullptr : m_pStage->GetDisplayObjectPtr(strId))
            spObject->SetPropertiesAsVariant(*spEntry);
    }
}

// Removes the assets of both lists from the shared manager. The next Show(true) then finds them
// missing and loads them again.
void CKtvPokerLobbyNewTicketGiftScene::UnloadSceneAssets()
{
    libzarn::CAssetsManager* pAssets = SharedAssets();
    if (!pAssets)
        return;
    for (const char* pszList : {"textures", "sharedMemoryFiles"}) {
        const CKtvVariant* pList = dbread::Find(m_varSceneAssets, pszList);
        if (!dbread::IsVector(pList))
            continue;
        for (const auto& spEntry : pList->AsVector()) {
            const TKtvString<char> strId = spEntry && dbread::IsMap(spEntry.get()) ? dbread::String(dbread::Find(*spEntry, "id"))
                                                                                   : TKtvString<char>();
            if (strId.empty())
                continue;
            // The first letter tells the two list names apart: 't' for textures, otherwise the
            // memory files.
            if (pszList[0] == 't')
                pAssets->RemoveTexture(strId, true);
            else
                pAssets->RemoveMemoryFile(strId, true);
        }
    }
}

void CKtvPokerLobbyNewTicketGiftScene::DestroyAssetsLoaderHelper()
{
    m_upLoader.reset();
    m_pLoaderStage = nullptr;
}

void CKtvPokerLobbyNewTicketGiftScene::OnAssetsLoadedHandler()
{
    // The helper must go first, since CheckAndLoadSceneAssets skips its check while one exists.
    // With it gone, Show checks the lists afresh, and a load that brought only part of the assets
    // is followed by another attempt.
    DestroyAssetsLoaderHelper();
    Show(true);
}

void CKtvPokerLobbyNewTicketGiftScene::PlaySubLoop()
{
    // Runs beside the main sequence and never advances it: OnAnimationStopped does not count this
    // animation's stop notices as its own.
    if (!m_pSet || !m_pSet->spSubLoopAnimation)
        return;
    m_pSet->spSubLoopAnimation->ShowFrame(0);
    m_pSet->spSubLoopAnimation->Play(true);
    m_pSet->spSubLoopAnimation->SetVisible(true);
}

void CKtvPokerLobbyNewTicketGiftScene::SetCoverVisible(bool bVisible)
{
    if (m_pSet)
        SetVisible(m_pSet->spTouchCover, bVisible);
}

void CKtvPokerLobbyNewTicketGiftScene::StopAndHideSpine(const std::shared_ptr<CSpineAnimation>& spAnimation, bool bClearFiles)
{
    if (!spAnimation)
        return;
    spAnimation->Play(false);
    spAnimation->SetVisible(false);
    if (bClearFiles) {
        spAnimation->SetSpineDataFile(TKtvString<char>());
        spAnimation->SetSpineAtlasFile(TKtvString<char>());
    }
}

bool CKtvPokerLobbyNewTicketGiftScene::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage;
    // Asking for the state the scene is already in returns false and posts no message. This also
    // makes a late Show(true) from a load notice harmless once the scene is visible.
    if (!pStage || bShow == m_bVisible)
        return false;
    if (bShow) {
        {
            CKtvStageLock lock(pStage);
            if (m_ticket.m_uId == 0)
                return false;
            // Must come before the asset check, although the scene may not appear yet: OnMessage
            // drops everything while m_pSet is null, including the notice that the load has ended.
            AssignObjects(pStage, DeviceOrientation());
            ApplyAppGlobalTheme();
            UpdateUIElements();
            if (!CheckAndLoadSceneAssets())
                return false;
            ApplySceneAssetsObjectsProperties();
            if (m_pSet) {
                // If the intro cannot start, no stop notice will come to bring up the cover, so it
                // is shown at once and the user can still touch the scene.
                if (StartSpineSequenceAnimation(SPINE_ANIMATION_SEQUENCE_INTRO, 0))
                    m_nSequenceStage = SPINE_ANIMATION_SEQUENCE_INTRO;
                else
                    SetCoverVisible(true);
                PlaySubLoop();
                // The container is shown last, after texts, properties and animations are in
                // place.
                SetVisible(m_pSet->spContainer, true);
            }
            m_bVisible = true;
        }
        // Posted after the block above has released the stage lock. An id of 0 or below means no
        // notification.
        if (m_activeConfig.nSceneOpenNotifyMessageId > 0)
            pStage->PostFrameworkMessage(m_activeConfig.nSceneOpenNotifyMessageId, CKtvVariant());
        return true;
    }
    {
        CKtvStageLock lock(pStage);
        // Each showing uses up its ticket; another one needs new parameters through SetShowParams.
        m_ticket.Reset();
        m_nNewTicketsCount = 1;
        m_nLoadAttempts = 0;
        // This is the configuration chosen at the last Show(true), not a fresh reading of the
        // theme, so opening and closing follow the same settings.
        const bool bUnload = m_activeConfig.bUnloadSpineAssetsOnHide;
        if (m_pSet) {
            SetCoverVisible(false);
            StopAndHideSpine(m_pSet->spMainAnimation, bUnload);
            StopAndHideSpine(m_pSet->spSubLoopAnimation, bUnload);
            if (m_pSet->pTicketAnimationControl)
                m_pSet->pTicketAnimationControl->Play(false);
            SetVisible(m_pSet->spTicketAnimation, false);
        }
        // Comes after the animations have been stopped and their files cleared, so the assets are
        // removed only when this stage's set no longer plays them.
        if (bUnload)
            UnloadSceneAssets();
        if (m_pSet)
            SetVisible(m_pSet->spContainer, false);
        m_bVisible = false;
    }
    if (m_activeConfig.nSceneCloseNotifyMessageId > 0)
        pStage->PostFrameworkMessage(m_activeConfig.nSceneCloseNotifyMessageId, CKtvVariant());
    return true;
}

bool CKtvPokerLobbyNewTicketGiftScene::IsOvertakenStopNotice(libzarn::IDisplayObject* pSender) const
{
    // In the loop the one true notice is the loop's stop for the opening, which the touch that hid the cover made.
    if (pSender == m_pSet->spMainAnimation.get())
        return m_pSet->spMainAnimation->IsPlaying() &&
               (m_nSequenceStage != SPINE_ANIMATION_SEQUENCE_LOOP ||
                (m_pSet->spTouchCover && m_pSet->spTouchCover->GetVisible()));
    return m_pSet->pTicketAnimationControl && m_pSet->pTicketAnimationControl->IsPlaying();
}

int CKtvPokerLobbyNewTicketGiftScene::OnAnimationStopped(libzarn::IDisplayObject* pSender)
{
    // The caller has already dropped null senders; otherwise a null sender would match a missing
    // main animation here and be dereferenced below.
    const bool bOwn = pSender == m_pSet->spMainAnimation.get() ||
                      (m_pSet->spTicketAnimation && pSender == m_pSet->spTicketAnimation.get());
    if (!bOwn)
        return -1;
    CKtvStageLock lock(m_pStage);
    // The scene stops its animations itself for an orientation change or a hide and may start them again before
    // their notices arrive: a notice whose animation plays its step again is not the end of that step.
    if (IsOvertakenStopNotice(pSender))
        return 0;
    if (pSender == m_pSet->spMainAnimation.get()) {
        switch (m_nSequenceStage) {
        case SPINE_ANIMATION_SEQUENCE_INTRO:
            // If the loop cannot start, the stage stays at INTRO. The cover is shown in either
            // case, and a touch then closes the scene instead of starting the opening.
            if (StartSpineSequenceAnimation(SPINE_ANIMATION_SEQUENCE_LOOP, 0))
                m_nSequenceStage = SPINE_ANIMATION_SEQUENCE_LOOP;
            SetCoverVisible(true);
            break;
        case SPINE_ANIMATION_SEQUENCE_LOOP:
            // The opening is already playing, started by the touch; this notice only moves the
            // stage on, so that the next stop is read as the end of the opening.
            m_nSequenceStage = SPINE_ANIMATION_SEQUENCE_OPENING;
            break;
        case SPINE_ANIMATION_SEQUENCE_OPENING:
            if (m_pSet->pTicketAnimationControl) {
                m_pSet->pTicketAnimationControl->ShowFrame(0);
                m_pSet->pTicketAnimationControl->Play(true);
                SetVisible(m_pSet->spTicketAnimation, true);
            } else {
                SetCoverVisible(true);
            }
            break;
        default:
            break;
        }
        return 0;
    }
    // The ticket animation has ended. With the cover back and the stage at OPENING, the next touch
    // hides the scene.
    SetCoverVisible(true);
    return 0;
}

bool CKtvPokerLobbyNewTicketGiftScene::IsOwnLoaderNotice(libzarn::IDisplayObject* pSender, int nMessageId,
                                                         const CKtvVariant& payload) const
{
    if (!m_upLoader)
        return false;
    // The helper's own message names its sender and carries the helper's address. The address is
    // only compared, so a notice left over from a destroyed helper is not followed.
    if (nMessageId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE)
        return pSender && (pSender == m_pLoaderStage || pSender->GetStage() == m_pLoaderStage) &&
               payload.GetType() == CKtvVariant::Type::VOID_P && payload.AsVoidP() == static_cast<void*>(m_upLoader.get());
    // Framework load messages come without a sender and are matched by transaction id. A cancelled
    // load counts as well: the asset check in Show then decides whether to try again.
    return !pSender && (nMessageId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nMessageId == libzarn::ZRM_ASSETS_LOAD_CANCELED) &&
           dbread::IsNumber(&payload) && dbread::Int64(&payload) == m_upLoader->GetTransactionId();
}

int CKtvPokerLobbyNewTicketGiftScene::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (!m_pStage || !m_pSet)
        return -1;
    switch (nMessageId) {
    case ZRM_ANIMATION_STOPPED:
        // The stop notices of a hide arrive after it: a hidden scene starts nothing.
        if (!m_bVisible)
            return pSender && pSender == m_pSet->spMainAnimation.get() ? 0 : -1;
        return pSender ? OnAnimationStopped(pSender) : -1;
    case ZRM_LCLICK_END:
        if (!m_bVisible || !pSender || pSender != m_pSet->spTouchCover.get())
            return -1;
        // In the loop a touch starts the opening; in any other stage it closes the scene.
        if (m_nSequenceStage == SPINE_ANIMATION_SEQUENCE_LOOP) {
            CKtvStageLock lock(m_pStage);
            StartSpineSequenceAnimation(SPINE_ANIMATION_SEQUENCE_OPENING, 0);
            // Hiding the cover blocks further touches and also marks the coming notice: main
            // animation playing, stage LOOP and cover hidden is the one combination that
            // IsOvertakenStopNotice accepts as the loop's end.
            SetCoverVisible(false);
        } else {
            Show(false);
        }
        return 0;
    default:
        break;
    }
    if (IsOwnLoaderNotice(pSender, nMessageId, payload)) {
        OnAssetsLoadedHandler();
        return pSender ? 0 : -1;
    }
    return -1;
}

void CKtvPokerLobbyNewTicketGiftScene::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // m_bVisible stays true throughout the change; it tells OnOrientationChanged that there is a
    // scene to restore.
    if (!m_bVisible || !m_pSet)
        return;
    CKtvStageLock lock(m_pStage);
    const bool bUnload = m_activeConfig.bUnloadSpineAssetsOnHide;
    m_bSnapshotCover = m_pSet->spTouchCover && m_pSet->spTouchCover->GetVisible();
    if (libzarn::IAnimation* pTicket = m_pSet->pTicketAnimationControl) {
        m_bSnapshotTicketVisible = m_pSet->spTicketAnimation->GetVisible();
        // Has to be read before the stop below, which would otherwise always leave false in the
        // snapshot.
        m_bSnapshotTicketPlaying = pTicket->IsPlaying();
        if (m_bSnapshotTicketPlaying)
            pTicket->Play(false);
        m_nSnapshotTicketFrame = pTicket->GetCurrentFrame();
        m_pSet->spTicketAnimation->SetVisible(false);
    }
    if (m_pSet->spMainAnimation) {
        m_bSnapshotMainPlaying = m_pSet->spMainAnimation->IsPlaying();
        if (m_bSnapshotMainPlaying)
            m_pSet->spMainAnimation->Play(false);
        m_nSnapshotMainFrame = m_pSet->spMainAnimation->GetCurrentFrame();
    }
    // May clear the file settings of this stage's animations, but unlike a hide it leaves the
    // shared assets loaded, because the scene continues after the change.
    StopAndHideSpine(m_pSet->spMainAnimation, bUnload);
    StopAndHideSpine(m_pSet->spSubLoopAnimation, bUnload);
    SetVisible(m_pSet->spContainer, false);
}

void CKtvPokerLobbyNewTicketGiftScene::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                            libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Stored even while hidden, so that the next Show(true) works on the new stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(pStage);
    // With a non-null stage this always leaves m_pSet set, which is why it is used below without a
    // check.
    AssignObjects(pStage, static_cast<int>(eOrientation));
    ApplySceneAssetsObjectsProperties();
    UpdateUIElements();
    SetCoverVisible(m_bSnapshotCover);
    if (m_pSet->spMainAnimation) {
        // Resumes the step the scene was in, at the saved frame; a negative frame is raised to 0.
        StartSpineSequenceAnimation(m_nSequenceStage, std::max(0, m_nSnapshotMainFrame));
        m_pSet->spMainAnimation->SetVisible(true);
    }
    if (libzarn::IAnimation* pTicket = m_pSet->pTicketAnimationControl) {
        pTicket->ShowFrame(std::max(0, m_nSnapshotTicketFrame));
        if (m_bSnapshotTicketPlaying)
            pTicket->Play(true);
        SetVisible(m_pSet->spTicketAnimation, m_bSnapshotTicketVisible);
    }
    PlaySubLoop();
    SetVisible(m_pSet->spContainer, true);
}

} // namespace ktvpokerlib
