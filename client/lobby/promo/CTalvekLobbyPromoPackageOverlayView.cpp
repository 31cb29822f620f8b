/*
 * Shows and hides a promo package overlay inside a host display object and manages the textures
 * its configuration names. SetCreationParams and then Create have to run first, as they supply the
 * stage, the host and the definition names. Show(true) reads the active package from the service,
 * settles the textures, finds or builds the display objects of the stage and fills them;
 * Show(false) drops the configuration and unloads at once or after a delay. Delayed work and
 * loader results come back through OnMessage, next to clicks and language changes. The asset group
 * name links loading, unloading and the decision whether a new showing needs either.
 */
#include "client/lobby/promo/CTalvekLobbyPromoPackageOverlayView.h"

#include <algorithm>
#include <cstring>

#include "framework/animation/CTween.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/filters/IFragmentFilter.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/displayobject/layout/CRepeatedObjectLayout.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/IPromotionsPackageService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvActingMessageIds.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CCachedAssetsLoadingHelper;
using ktvpokerlib::CKtvStageLock;

namespace {

// Compared with orientation values cast from the device's enum, so it has to stay equal to the
// enum's landscape value.
constexpr int ORIENTATION_LANDSCAPE = 2;
// ReadAssetsParameters treats a shorter delay as none: 1 second becomes 0 and the assets are
// unloaded on hiding.
constexpr int64_t MIN_KEPT_UNLOAD_DELAY_S = 2;

int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : ORIENTATION_LANDSCAPE;
}

bool IsDesktop()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device object the desktop texture list is used.
    return !pDevice || pDevice->GetDeviceType() == libzarn::IDevice::DEVICE_TYPE_DESKTOP;
}

bool HasFlag(const CKtvVariant& record, const char* pszKey)
{
    return dbread::Bool(dbread::Find(record, pszKey));
}

bool Lists(const CKtvVariant* pList, const TKtvString<char>& strValue)
{
    if (!dbread::IsVector(pList))
        return false;
    return std::any_of(pList->AsVector().begin(), pList->AsVector().end(), [&](const auto& spEntry) {
        // Null entries are passed over, and the comparison is exact, including upper and lower
        // case.
        return spEntry && dbread::String(spEntry.get()) == strValue;
    });
}

// Whether a record passes an include list, else an exclude list, for the player's value.
bool PassesFilter(const CKtvVariant& record, const char* pszInclude, const char* pszExclude,
                  const TKtvString<char>& strValue)
{
    // An include list decides alone; the exclude list is read only when there is none. A value
    // that is not a list matches nothing, so as an include it refuses the record and as an exclude
    // it lets the record pass. For example include [A, B] refuses C even if no exclude list names
    // it.
    if (const CKtvVariant* pInclude = dbread::Find(record, pszInclude))
        return Lists(pInclude, strValue);
    if (const CKtvVariant* pExclude = dbread::Find(record, pszExclude))
        return !Lists(pExclude, strValue);
    return true;
}

bool IsLoadableFile(const CKtvVariant* pFile)
{
    // Callers check pFile for null first; it is dereferenced here at once.
    if (pFile->GetType() != CKtvVariant::Type::STRING)
        return false;
    const TKtvString<char> strFile = pFile->AsString();
    return strFile.compare(0, 4, "app:") == 0 || strFile.compare(0, 8, "https://") == 0;
}

// A record's files come from the package service: only bundled files and https downloads are loaded.
bool HasOnlyLoadableFiles(const CKtvVariant& record)
{
    const CKtvVariant* pFile = dbread::Find(record, "file");
    // The file is required, while the atlas and the mipmaps may be absent. One that is present but
    // not loadable refuses the whole record, and so does a single bad mipmap entry.
    if (!pFile || !IsLoadableFile(pFile))
        return false;
    if (const CKtvVariant* pAtlas = dbread::Find(record, "atlas"); pAtlas && !IsLoadableFile(pAtlas))
        return false;
    if (const CKtvVariant* pMipmaps = dbread::Find(record, "mipmaps")) {
        if (!dbread::IsVector(pMipmaps))
            return false;
        for (const auto& spEntry : pMipmaps->AsVector()) {
            if (!spEntry || !IsLoadableFile(spEntry.get()))
                return false;
        }
    }
    return true;
}

} // namespace

bool CTalvekLobbyPromoPackageOverlayView::IsRefusedDetailsMessageId(int64_t nId)
{
    return ktvpokerlib::CKtvActingMessageIds::IsRefused(nId);
}

CTalvekLobbyPromoPackageOverlayView::CTalvekLobbyPromoPackageOverlayView()
{
    // Either service may be unavailable and leave its pointer null. Create refuses to go on
    // without the package service, but not without the promotions helper.
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IPromotionsPackageService::IID, &pService))
        m_pPackageService = static_cast<ktvpokerlib::IPromotionsPackageService*>(pService);
    pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IPromotionsHelperService::IID, &pService))
        m_pPromotionsHelper = static_cast<ktvpokerlib::IPromotionsHelperService*>(pService);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance()) {
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        m_pAssetsManager = pBoss->GetSharedAssetsManager();
    }
    ResetStatuses();
}

CTalvekLobbyPromoPackageOverlayView::~CTalvekLobbyPromoPackageOverlayView()
{
    // A pending call is removed through the juggler of m_pStage's window, so the stage has to be
    // alive still if a call is pending.
    CancelDelayedCall();
    StopTweens();
    DestroyAssetsLoaderHelper();
}

void CTalvekLobbyPromoPackageOverlayView::SetCreationParams(const CKtvVariant& params)
{
    // Create reads the definition prefix, the properties key and the glow filters from these
    // parameters, so they have to be set before it.
    m_varCreationParams.CopyFrom(params);
}

void CTalvekLobbyPromoPackageOverlayView::SetShowParams(const CKtvVariant& params)
{
    m_varShowParams.CopyFrom(params);
}

bool CTalvekLobbyPromoPackageOverlayView::Create(const std::shared_ptr<libzarn::IDisplayObject>& spHost,
                                                 CKtvObject* pDefinitions)
{
    // m_pDefinitions doubles as the mark of a finished Create: a second call is refused, while a
    // call that failed may be repeated because the pointer is set only at the end.
    if (!spHost || !pDefinitions || m_pDefinitions || !m_pPackageService || !spHost->GetStage())
        return false;
    const char* pszHostId = spHost->GetID();
    const TKtvString<char> strPrefix = dbread::String(dbread::Find(m_varCreationParams, "pageContainerDefPrefix"));
    // AssignObjects later looks the host up by its ID and the layout by the prefix, so neither can
    // be empty.
    if (!pszHostId || !*pszHostId || strPrefix.empty())
        return false;
    m_strHostId = pszHostId;
    m_strDefPrefix = strPrefix;
    m_strPropsKey = dbread::String(dbread::Find(m_varCreationParams, "servicePropsKey"));
    if (const CKtvVariant* pGlow = dbread::Find(m_varCreationParams, "glowFilterDataSelectedItem")) {
        // A list gives each of the two glow slots its own filter, and an entry that is no map
        // leaves its slot as it was. A single map gives one filter shared by both slots.
        if (dbread::IsVector(pGlow)) {
            for (size_t n = 0; n < 2; ++n) {
                if (const CKtvVariant* pFilter = dbread::At(*pGlow, n); dbread::IsMap(pFilter))
                    m_aGlow[n] = libzarn::CDisplayObject::CreateFilterFromDef(*pFilter);
            }
        } else if (dbread::IsMap(pGlow)) {
            m_aGlow[0] = libzarn::CDisplayObject::CreateFilterFromDef(*pGlow);
            m_aGlow[1] = m_aGlow[0];
        }
    }
    m_pDefinitions = pDefinitions;
    m_pStage = spHost->GetStage();
    // Held weakly, so the overlay does not keep its host alive; a delayed call that finds the host
    // gone does nothing.
    m_wpHost = spHost;
    return true;
}

const CKtvVariant* CTalvekLobbyPromoPackageOverlayView::Config(const char* pszKey) const
{
    // Null also while the overlay is hidden, since the configuration is kept only during a
    // showing.
    return m_pPackageConfig ? dbread::Find(*m_pPackageConfig, pszKey) : nullptr;
}

void CTalvekLobbyPromoPackageOverlayView::ResetStatuses()
{
    // The order is coming, live, finished, the same as NAMES in ReadStatuses; both index
    // m_aStatus.
    static constexpr uint32_t DEFAULT_COLORS[3] = {0xFFCCCCCC, 0xFFFFFFFF, 0xFF777777};
    for (int n = 0; n < 3; ++n)
        m_aStatus[n] = {TKtvString<char>(), TKtvString<char>(), DEFAULT_COLORS[n]};
}

void CTalvekLobbyPromoPackageOverlayView::ReadStatuses()
{
    static constexpr const char* NAMES[3] = {"Coming", "Live", "Finished"};
    for (int n = 0; n < 3; ++n) {
        const std::string strName = NAMES[n];
        const CKtvVariant* pLang = Config(("langIdItemStatus" + strName).c_str());
        // A language ID takes precedence over a fixed text, and only one of the two is written.
        // The other keeps its value, which is why hiding resets the statuses before another
        // package is read. For the second entry the keys end in StatusLive.
        if (pLang)
            m_aStatus[n].strLangId = dbread::String(pLang);
        else if (const CKtvVariant* pText = Config(("textItemStatus" + strName).c_str()))
            m_aStatus[n].strText = dbread::String(pText);
        if (const CKtvVariant* pColor = Config(("colorItemStatus" + strName).c_str()))
            m_aStatus[n].uColor = dbread::UInt(pColor, m_aStatus[n].uColor);
    }
}

// Returns false when there is no active package or no usable asset description, and Show then
// refuses to open. The configuration is a pointer obtained from the service, not a copy, so Show
// clears it on failure and on hiding.
bool CTalvekLobbyPromoPackageOverlayView::ReadPackageConfiguration()
{
    const CKtvVariant* pConfig = nullptr;
    if (!m_pPackageService || m_strPropsKey.empty() ||
        !m_pPackageService->GetActivePackageParamValue(m_strPropsKey, pConfig) || !pConfig)
        return false;
    m_pPackageConfig = pConfig;
    // A missing key leaves the member as it is, and a value out of range is moved to the nearest
    // limit: a scale of 250 becomes 100.
    if (const CKtvVariant* p = Config("scaleFactorItemNormal"))
        m_fScaleNormal = static_cast<float>(std::clamp(dbread::Double(p, m_fScaleNormal), 0.0, 100.0));
    if (const CKtvVariant* p = Config("scaleFactorItemSelected"))
        m_fScaleSelected = static_cast<float>(std::clamp(dbread::Double(p, m_fScaleSelected), 0.0, 100.0));
    if (const CKtvVariant* p = Config("localZOrderNormal"))
        m_nZOrderNormal = dbread::Int(p, m_nZOrderNormal);
    if (const CKtvVariant* p = Config("localZOrderSelected"))
        m_nZOrderSelected = dbread::Int(p, m_nZOrderSelected);
    // Milliseconds, held between 0 and one minute.
    if (const CKtvVariant* p = Config("timeTweenItemSelect"))
        m_nSelectTimeMs = std::clamp(dbread::Int(p, m_nSelectTimeMs), 0, 60000);
    ReadStatuses();
    // The lower limit of 1 keeps zero and negative day counts out of the timeline settings.
    if (const CKtvVariant* p = Config("timelineScaleDateTextRemoveOverlapDaysValue"))
        m_nOverlapDays = std::clamp<int64_t>(dbread::Int64(p, m_nOverlapDays), 1, MAX_DAYS_VALUE);
    if (const CKtvVariant* p = Config("timelineUnitDaysValue"))
        m_nUnitDays = std::clamp<int64_t>(dbread::Int64(p, m_nUnitDays), 1, MAX_DAYS_VALUE);
    const CKtvVariant* pAssets = Config("assets");
    // The package's own assets come first; the ones from the creation parameters are the fallback
    // when the package has none or they are incomplete.
    if (dbread::IsMap(pAssets) && ReadAssetsParameters(*pAssets))
        return true;
    const CKtvVariant* pCreationAssets = dbread::Find(m_varCreationParams, "assets");
    return dbread::IsMap(pCreationAssets) && ReadAssetsParameters(*pCreationAssets);
}

bool CTalvekLobbyPromoPackageOverlayView::ReadAssetsParameters(const CKtvVariant& assets)
{
    const CKtvVariant* pTextures = dbread::Find(assets, "textures");
    const TKtvString<char> strGroup = dbread::String(dbread::Find(assets, "groupName"));
    // Checked before anything is stored, so a failed first attempt leaves the members untouched
    // for the fallback and for the group comparison in Show.
    if (!pTextures || strGroup.empty())
        return false;
    m_varTextures.CopyFrom(*pTextures);
    m_strGroupName = strGroup;
    m_bKeepAssetsOnLogout = dbread::Bool(dbread::Find(assets, "keepAssetsOnLogout"));
    m_nUnloadDelay = std::clamp<int64_t>(dbread::Int64(dbread::Find(assets, "delayAssetsUnloading")), 0,
                                         MAX_UNLOAD_DELAY_S);
    // With no delay the assets go when the overlay hides, so there is nothing left to keep over a
    // logout and that flag is dropped too.
    if (m_nUnloadDelay < MIN_KEPT_UNLOAD_DELAY_S) {
        m_nUnloadDelay = 0;
        m_bKeepAssetsOnLogout = false;
    }
    return true;
}

bool CTalvekLobbyPromoPackageOverlayView::IsJurisdictionMonetary() const
{
    return ktvpokerlib::CKtvPokerLibHelpersCollection::IsPromotionsJurisdictionMonetary();
}

bool CTalvekLobbyPromoPackageOverlayView::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage;
    // Asking for the state the overlay is already in returns false and posts no message.
    if (!pStage || bShow == m_bVisible)
        return false;
    if (bShow) {
        {
            CKtvStageLock lock(pStage);
            // Both are saved before ReadPackageConfiguration overwrites the group name; the choice
            // below compares the last showing with this one.
            const TKtvString<char> strOldGroup = m_strGroupName;
            const bool bOldMonetary = m_bLastMonetary;
            if (!ReadPackageConfiguration()) {
                // The overlay stays hidden and a pending delayed call is left in place, so an
                // unload scheduled earlier still runs.
                m_pPackageConfig = nullptr;
                return false;
            }
            const bool bMonetary = IsJurisdictionMonetary();
            // The answer is stored before any load, so that the records are filtered by this showing's answer.
            if (!strOldGroup.empty() && strOldGroup == m_strGroupName && bMonetary == bOldMonetary) {
                // Same group and same monetary answer: nothing is loaded or unloaded, and only a
                // pending delayed call is dropped so that it cannot remove the group while the
                // overlay is open.
                CancelDelayedCall();
                m_bLastMonetary = bMonetary;
            } else if (!strOldGroup.empty()) {
                // The old group is passed by name because m_strGroupName may already be the new
                // one. The parameters are not cleared, since they now describe what has to be
                // loaded.
                UnloadAssets(false, strOldGroup);
                // Has to follow UnloadAssets, which sets m_bLastMonetary back to true; the delayed
                // load filters its records by this value.
                m_bLastMonetary = bMonetary;
                ScheduleDelayed(true, RELOAD_DELAY_MS);
            } else {
                m_bLastMonetary = bMonetary;
                LoadAssets();
            }
            const int nOrientation = DeviceOrientation();
            AssignObjects(pStage, nOrientation);
            UpdateUIStaticElements(nOrientation);
            UpdateUIDynamicElements();
            // AssignObjects can fail to build a set, so the pointers are checked. The root is
            // shown last, when its contents are filled in.
            if (m_pSet && m_pSet->spRoot)
                m_pSet->spRoot->SetVisible(true);
            m_bVisible = true;
        }
        // Posted after the block that holds the stage lock has ended; the hidden message below is
        // handled the same way.
        pStage->PostFrameworkMessage(GM_KTVPOKER_PROMO_PACKAGE_OVERLAY_VIEW_SHOWN, CKtvVariant());
        return true;
    }
    {
        CKtvStageLock lock(pStage);
        if (m_pSet && m_pSet->spRoot)
            m_pSet->spRoot->SetVisible(false);
        // The selection is cleared while the configuration is still set, so that a lookup through
        // Config during it still finds the package.
        SelectItem(-1, true);
        m_pPackageConfig = nullptr;
        ResetStatuses();
        m_bVisible = false;
        if (m_upLoader) {
            m_upLoader->AbortLoadingProcess();
            DestroyAssetsLoaderHelper();
        } else if (!m_strGroupName.empty()) {
            // A delay of 0 unloads now. Otherwise the seconds become milliseconds, 30 giving
            // 30000, and the group stays loaded so that an early reopening can cancel the call.
            if (m_nUnloadDelay < 1)
                UnloadAssets(true, TKtvString<char>());
            else
                ScheduleDelayed(false, static_cast<long long>(m_nUnloadDelay) * 1000);
        }
    }
    pStage->PostFrameworkMessage(GM_KTVPOKER_PROMO_PACKAGE_OVERLAY_VIEW_HIDDEN, CKtvVariant());
    return true;
}

// Appends to vecOut the records that are worth loading for this player, so one list can be filled
// from several calls. Records without an ID or with files that cannot be loaded are dropped
// without notice.
void CTalvekLobbyPromoPackageOverlayView::FillTexturesListForLoad(const CKtvVariant& records,
                                                                  std::vector<std::shared_ptr<CKtvVariant>>& vecOut)
{
    if (!dbread::IsVector(&records))
        return;
    std::shared_ptr<ktvpokerlib::IKtvPokerTokenData> spToken = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableToken();
    // Without a token both values are empty strings and still go through the filters, so an
    // include list that does not contain an empty entry refuses the record.
    const TKtvString<char> strJurisdiction = spToken ? spToken->GetJurisdiction() : TKtvString<char>();
    const TKtvString<char> strCountry = spToken ? spToken->GetCountry() : TKtvString<char>();
    for (const auto& spRecord : records.AsVector()) {
        if (!spRecord || !dbread::IsMap(spRecord.get()))
            continue;
        const TKtvString<char> strId = dbread::String(dbread::Find(*spRecord, "id"));
        if (strId.empty() || !HasOnlyLoadableFiles(*spRecord))
            continue;
        // What is already in the assets manager under this ID, as a texture or as an atlas, is not
        // loaded again. Without a manager nothing is skipped here.
        if (m_pAssetsManager && (m_pAssetsManager->GetTexture(strId) || m_pAssetsManager->GetTextureAtlas(strId)))
            continue;
        const bool bMonetaryOnly = HasFlag(*spRecord, "monetaryOnly");
        const bool bNonMonetaryOnly = HasFlag(*spRecord, "nonMonetaryOnly");
        // Each flag counts only when the other is not set; a record with both is loaded in either
        // case. A record marked only monetaryOnly is skipped when m_bLastMonetary is false.
        if ((bNonMonetaryOnly && !bMonetaryOnly && m_bLastMonetary) ||
            (bMonetaryOnly && !bNonMonetaryOnly && !m_bLastMonetary))
            continue;
        if (!PassesFilter(*spRecord, "jurisdictions", "excludeJurisdictions", strJurisdiction) ||
            !PassesFilter(*spRecord, "countries", "excludeCountries", strCountry))
            continue;
        auto spCopy = std::make_shared<CKtvVariant>();
        // The group name is added to a copy, so the package's own record is not changed.
        // UnloadAssets later removes the textures by this group.
        spCopy->CopyFrom(*spRecord);
        if (!m_strGroupName.empty())
            spCopy->AddToMap("group", m_strGroupName);
        vecOut.push_back(std::move(spCopy));
    }
}

void CTalvekLobbyPromoPackageOverlayView::LoadAssets()
{
    if (!dbread::IsMap(&m_varTextures) || m_varTextures.AsMap().empty())
        return;
    std::vector<std::shared_ptr<CKtvVariant>> vecList;
    // The common records are added before those for the device type. If nothing is left after
    // filtering, no loader is created.
    if (const CKtvVariant* pAll = dbread::Find(m_varTextures, "all"))
        FillTexturesListForLoad(*pAll, vecList);
    if (const CKtvVariant* pDevice = dbread::Find(m_varTextures, IsDesktop() ? "desktop" : "mobile"))
        FillTexturesListForLoad(*pDevice, vecList);
    if (vecList.empty())
        return;
    if (!m_upLoader) {
        m_upLoader = std::make_unique<CCachedAssetsLoadingHelper>();
        // The loader's stage is remembered apart from m_pStage, which an orientation change may
        // replace while the load is running; IsOwnLoaderNotice compares with this one.
        m_pLoaderStage = m_pStage;
        m_upLoader->SetMessageOwnerObject(m_pStage);
    }
    m_upLoader->SetTexturesList(std::move(vecList));
    m_upLoader->StartEnqueueAssetsByCachedFileService();
}

void CTalvekLobbyPromoPackageOverlayView::UnloadAssets(bool bClearParameters, const TKtvString<char>& strGroup)
{
    // An empty strGroup stands for the current group. If that is empty too, nothing is removed and
    // a pending call is kept.
    const TKtvString<char> strName = strGroup.empty() ? m_strGroupName : strGroup;
    if (!strName.empty()) {
        // Whatever the pending call was going to do is overtaken by this unload.
        CancelDelayedCall();
        if (m_pAssetsManager)
            m_pAssetsManager->RemoveGroupResources(strName, true);
    }
    if (bClearParameters) {
        // With the group name cleared, the next Show takes the branch for a first load.
        m_strGroupName.clear();
        m_varTextures = CKtvVariant();
        m_nUnloadDelay = 0;
        m_bKeepAssetsOnLogout = false;
    }
    m_bLastMonetary = true;
}

void CTalvekLobbyPromoPackageOverlayView::DestroyAssetsLoaderHelper()
{
    m_upLoader.reset();
    m_pLoaderStage = nullptr;
}

libzarn::IJuggler* CTalvekLobbyPromoPackageOverlayView::GetDelayJuggler() const
{
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    // Null without a stage or a window; callers then have no way to schedule or remove a call.
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

void CTalvekLobbyPromoPackageOverlayView::CancelDelayedCall()
{
    if (!m_spDelayedCall)
        return;
    if (libzarn::IJuggler* pJuggler = GetDelayJuggler())
        pJuggler->Remove(m_spDelayedCall);
    m_spDelayedCall.reset();
    // Makes a message that was already posted outdated. With token 4 pending, cancelling gives 5
    // and a new call gets 6, so a late message carrying 4 is ignored.
    ++m_nDelayedToken;
}

void CTalvekLobbyPromoPackageOverlayView::ScheduleDelayed(bool bLoad, long long llDelayMs)
{
    // At most one delayed call is pending, which is why the single flag m_bDelayedLoad can tell
    // what it is for.
    CancelDelayedCall();
    libzarn::IJuggler* pJuggler = GetDelayJuggler();
    if (!pJuggler)
        return;
    // The call runs out on the render thread; the work is done when its message reaches the message thread.
    const int64_t nToken = ++m_nDelayedToken;
    m_bDelayedLoad = bLoad;
    // The lambda captures the weak host and the token but not this view, so it touches no member
    // even if it runs after the view is gone.
    std::weak_ptr<libzarn::IDisplayObject> wpHost = m_wpHost;
    m_spDelayedCall = pJuggler->DelayCall(
        [wpHost, nToken](const CKtvVariant&) {
            if (const auto spHost = wpHost.lock())
                spHost->PostFrameworkMessage(GM_KTVPOKER_PROMO_PACKAGE_OVERLAY_DELAYED_ASSETS, CKtvVariant(nToken));
        },
        llDelayMs, CKtvVariant());
}

void CTalvekLobbyPromoPackageOverlayView::OnDelayedAssets(const CKtvVariant& payload)
{
    // Accepts only the message of the call that is still pending: there has to be one, and its
    // token has to match.
    if (!m_spDelayedCall || !dbread::IsNumber(&payload) || dbread::Int64(&payload) != m_nDelayedToken)
        return;
    CKtvStageLock lock(m_pStage);
    // Cleared before the work starts, so that the CancelDelayedCall inside UnloadAssets finds
    // nothing to remove.
    m_spDelayedCall.reset();
    if (m_bDelayedLoad)
        LoadAssets();
    else
        UnloadAssets(true, TKtvString<char>());
}

// Tells whether a message reports the end of this view's own load, since other loaders can send
// the same messages. A true result makes OnMessage destroy the loader.
bool CTalvekLobbyPromoPackageOverlayView::IsOwnLoaderNotice(libzarn::IDisplayObject* pSender, int nMessageId,
                                                            const CKtvVariant& payload) const
{
    if (!m_upLoader)
        return false;
    if (nMessageId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE) {
        // The helper's own message is recognised by the loader's address in the payload, and its
        // sender has to be the loader's stage or an object on it.
        const bool bOwn = payload.GetType() == CKtvVariant::Type::VOID_P &&
                          payload.AsVoidP() == static_cast<void*>(m_upLoader.get());
        return bOwn && pSender && (pSender == m_pLoaderStage || pSender->GetStage() == m_pLoaderStage);
    }
    // The framework's completed and cancelled messages come without a sender and are recognised by
    // the transaction ID.
    return !pSender && (nMessageId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nMessageId == libzarn::ZRM_ASSETS_LOAD_CANCELED) &&
           dbread::IsNumber(&payload) && dbread::Int64(&payload) == m_upLoader->GetTransactionId();
}

int CTalvekLobbyPromoPackageOverlayView::OnHiddenMessage(int nMessageId)
{
    if (nMessageId == ktvpokerlib::IPromotionsPackageService::ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_DEACTIVATED) {
        CKtvStageLock lock(m_pStage);
        // Clears the parameters as well, so a later showing starts with a fresh load. OnMessage
        // sends this message here while the overlay is visible too.
        UnloadAssets(true, TKtvString<char>());
    } else if (nMessageId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED && m_bKeepAssetsOnLogout) {
        CKtvStageLock lock(m_pStage);
        // Dropping the pending unload is what keeps the assets loaded over a logout.
        CancelDelayedCall();
    }
    // Returned even after acting, just as for a language change.
    return -1;
}

bool CTalvekLobbyPromoPackageOverlayView::IsItemRoot(libzarn::IDisplayObject* pSender, int& nIndexOut) const
{
    // Finds the item by pointer identity and writes nIndexOut only on a match. m_pSet has to be
    // set, which OnMessage checks before.
    for (size_t n = 0; n < m_pSet->vecItems.size(); ++n) {
        if (m_pSet->vecItems[n].spRoot.get() == pSender) {
            nIndexOut = static_cast<int>(n);
            return true;
        }
    }
    return false;
}

int CTalvekLobbyPromoPackageOverlayView::OnDetailsClicked()
{
    const CKtvVariant* pItem = ItemConfig(m_nSelectedItem);
    if (m_nSelectedItem < 0 || !pItem)
        return 0;
    const CKtvVariant* pId = dbread::Find(*pItem, "messageIdViewDetails");
    const int64_t nId = dbread::IsNumber(pId) ? dbread::Int64(pId) : 0;
    // A positive message ID in the item's configuration takes precedence over its promotion. If
    // that ID is refused, the click ends here and does not fall back to the promotion.
    if (nId > 0) {
        if (IsRefusedDetailsMessageId(nId))
            return 0;
        CKtvVariant param;
        if (const CKtvVariant* pParam = dbread::Find(*pItem, "messageParamViewDetails"))
            param.CopyFrom(*pParam);
        m_pStage->PostFrameworkMessage(static_cast<int>(nId), param);
        return 0;
    }
    const TKtvString<char> strPromotion = ItemPromotionId(m_nSelectedItem);
    // The promotions view is asked to open only if the item names a promotion and that promotion
    // is found.
    if (!strPromotion.empty() && ItemPromotion(m_nSelectedItem, true)) {
        CKtvVariant param;
        param.AddToMap("showProviderItem", strPromotion);
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_ITEM, param);
    }
    return 0;
}

int CTalvekLobbyPromoPackageOverlayView::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                                   const CKtvVariant& payload)
{
    if (nMessageId == GM_KTVPOKER_PROMO_PACKAGE_OVERLAY_DELAYED_ASSETS) {
        // ScheduleDelayed posts through the host, so a message from any other sender is not ours.
        // Testing pSender first keeps a missing sender from matching a host that no longer exists.
        if (!pSender || pSender != m_wpHost.lock().get())
            return -1;
        OnDelayedAssets(payload);
        return 0;
    }
    // Comes before the visibility check, because Show can succeed without a display object set and
    // the finished loader has to be released in that case too.
    if (IsOwnLoaderNotice(pSender, nMessageId, payload)) {
        CKtvStageLock lock(m_pStage);
        DestroyAssetsLoaderHelper();
        return 0;
    }
    if (!m_bVisible || !m_pStage || !m_pSet)
        return OnHiddenMessage(nMessageId);
    switch (nMessageId) {
    case ZRM_LCLICK_END: {
        // Without this check a missing sender would equal the null pointer of a button that the
        // layout does not have.
        if (!pSender)
            return -1;
        if (pSender == m_pSet->spClose.get()) {
            // The close button only announces the event; the view does not hide itself here.
            m_pStage->PostFrameworkMessage(GM_KTVPOKER_PROMO_PACKAGE_OVERLAY_EVENT, CKtvVariant());
            return 0;
        }
        if (pSender == m_pSet->spDetailsButton.get())
            return OnDetailsClicked();
        int nIndex = -1;
        if (!IsItemRoot(pSender, nIndex))
            return -1;
        CKtvStageLock lock(m_pStage);
        // A click on the selected item deselects it: with item 2 selected, a click on 2 passes -1
        // and a click on 0 passes 0.
        SelectItem(nIndex == m_nSelectedItem ? -1 : nIndex, false);
        return 0;
    }
    case ZRM_LANGUAGE_CHANGED:
        // Only the message without a sender is acted on. Texts that depend on the language are
        // then written again for the current orientation.
        if (!pSender) {
            CKtvStageLock lock(m_pStage);
            UpdateUIStaticElements(DeviceOrientation());
        }
        return -1;
    case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED:
    case ktvpokerlib::IPromotionsPackageService::ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_DEACTIVATED:
        return OnHiddenMessage(nMessageId);
    default:
        return -1;
    }
}

std::shared_ptr<libzarn::IDisplayObject> CTalvekLobbyPromoPackageOverlayView::Find(libzarn::IStage* pStage,
                                                                                 const TKtvString<char>& strSuffix) const
{
    // The objects of a layout share the root's ID as a prefix, so only the suffix differs between
    // lookups.
    return pStage->GetDisplayObjectPtr(m_strRootId + strSuffix);
}

void CTalvekLobbyPromoPackageOverlayView::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    // Each stage has its own set, built on first use and reused afterwards, so returning to an
    // earlier stage creates no objects.
    if (auto it = m_mapSets.find(pStage); it != m_mapSets.end()) {
        m_pSet = it->second.get();
        return;
    }
    CKtvVariant definition;
    // Every orientation other than landscape uses the portrait layout.
    const TKtvString<char> strName = m_strDefPrefix + (nOrientation == ORIENTATION_LANDSCAPE ? "Landscape" : "Portrait");
    std::shared_ptr<libzarn::IDisplayObject> spHost = pStage->GetDisplayObjectPtr(m_strHostId);
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!m_pDefinitions || !m_pDefinitions->GetParameter(strName, definition) || !dbread::IsMap(&definition) ||
        definition.AsMap().empty() || !spHost || !pCreator)
        return;
    std::shared_ptr<libzarn::IDisplayObject> spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spRoot)
        return;
    // Taken from the first root only, so the landscape and the portrait definitions have to use
    // the same root ID for their children to be found.
    if (m_strRootId.empty() && spRoot->GetID())
        m_strRootId = spRoot->GetID();
    spRoot->SetVisible(false);
    // The root has to be on the stage before the lookups below, which search the stage by ID. It
    // is added hidden, so that the unfilled layout does not appear.
    spHost->AddChild(spRoot, true);
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    set.spRoot = spRoot;
    // A missing object and one of another type both give null, so code that uses the set has to
    // check each pointer.
    auto image = [&](const char* pszSuffix) { return std::dynamic_pointer_cast<libzarn::CImage>(Find(pStage, pszSuffix)); };
    auto text = [&](const char* pszSuffix) { return std::dynamic_pointer_cast<libzarn::CTextField>(Find(pStage, pszSuffix)); };
    auto scale = [&](const char* pszSuffix) {
        return std::dynamic_pointer_cast<ktvpokerlib::CRepeatedObjectLayout>(Find(pStage, pszSuffix));
    };
    set.spClose = Find(pStage, "ButtonClose");
    set.spHeaderImage = image("ImageHeader");
    set.spHeaderText = text("TextHeader");
    set.spBackground = image("ImageBackground");
    set.spInfoTip = text("TextInfoTip");
    set.spTimelines = Find(pStage, "ContainerTimelines");
    set.spToday = Find(pStage, "IndicatorToday");
    set.spScale = scale("TimelineScale");
    set.spDetails = Find(pStage, "ItemDetailsContainer");
    set.spDetailsButton = Find(pStage, "ItemDetailsButtonView");
    set.spDetailsName = text("ItemDetailsTextPromoName");
    set.spDetailsScale = scale("ItemDetailsTimelineScale");
    set.spDetailsBar = Find(pStage, "ItemDetailsTimeline");
    set.spDetailsStart = Find(pStage, "ItemDetailsIndicatorPromoStart");
    set.spDetailsStartText = text("ItemDetailsTextIndicatorPromoStart");
    set.spDetailsEnd = Find(pStage, "ItemDetailsIndicatorPromoEnd");
    set.spDetailsEndText = text("ItemDetailsTextIndicatorPromoEnd");
    set.spDetailsToday = Find(pStage, "ItemDetailsIndicatorToday");
    FindItems(pStage, set, nOrientation);
    FindIndexed(pStage, set);
    // The raw pointer is taken before the move, which empties upSet. The set itself does not move
    // and stays owned by the map.
    m_pSet = upSet.get();
    m_mapSets[pStage] = std::move(upSet);
}

void CTalvekLobbyPromoPackageOverlayView::FindItems(libzarn::IStage* pStage, __SDisplayObjectsSet__& set, int nOrientation)
{
    const CKtvVariant* pPatterns = dbread::Find(m_varCreationParams, "itemChildrenPatterns");
    // An item's children are found by index paths, which the creation parameters give separately
    // for each orientation. Without them an item has its root but no banner or texts.
    const CKtvVariant* pOriented =
        pPatterns ? dbread::Find(*pPatterns, nOrientation == ORIENTATION_LANDSCAPE ? "landscape" : "portrait") : nullptr;
    auto child = [pOriented](libzarn::IDisplayObject* pRoot, const char* pszKey) -> std::shared_ptr<libzarn::IDisplayObject> {
        const TKtvString<char> strPath = pOriented ? dbread::String(dbread::Find(*pOriented, pszKey)) : TKtvString<char>();
        return strPath.empty() ? nullptr : libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, strPath);
    };
    for (int n = 0; n < 1000; ++n) {
        std::shared_ptr<libzarn::IDisplayObject> spRoot =
            pStage->GetDisplayObjectPtr(m_strRootId + "PromoItem" + std::to_string(n).c_str());
        // Items are numbered from 0 without gaps: with 0, 1 and 3 in the layout only two are
        // found.
        if (!spRoot)
            break;
        __SItemDisplayObjectsSet__ item;
        item.spRoot = spRoot;
        libzarn::IDisplayObject* pParent = spRoot->GetParent();
        // The parent is kept only if it supports animation; otherwise spAnimationParent stays
        // null.
        if (pParent && pParent->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
            item.spAnimationParent = pParent->GetSelfDisplayObjectPtr();
        item.spBanner = std::dynamic_pointer_cast<libzarn::CImage>(child(spRoot.get(), "imageBanner"));
        item.spBannerHeader = std::dynamic_pointer_cast<libzarn::CImage>(child(spRoot.get(), "imageBannerHeader"));
        item.spStatus = std::dynamic_pointer_cast<libzarn::CTextField>(child(spRoot.get(), "textBannerHeader"));
        item.spTitle = std::dynamic_pointer_cast<libzarn::CTextField>(child(spRoot.get(), "textBannerTitle"));
        item.spDescription = std::dynamic_pointer_cast<libzarn::CTextField>(child(spRoot.get(), "textBannerDescription"));
        if (const CKtvVariant* pLines = pOriented ? dbread::Find(*pOriented, "imageDecorativeLines") : nullptr;
            dbread::IsVector(pLines)) {
            for (const auto& spPath : pLines->AsVector()) {
                const TKtvString<char> strPath = dbread::String(spPath.get());
                // A path that is empty or leads to no image is left out, so the list can be
                // shorter than the configured one.
                if (auto spLine = std::dynamic_pointer_cast<libzarn::CImage>(
                        strPath.empty() ? nullptr : libzarn::CDisplayObject::GetChildByIndexPattern(spRoot.get(), strPath)))
                    item.vecDecorativeLines.push_back(spLine);
            }
        }
        set.vecItems.push_back(std::move(item));
    }
}

void CTalvekLobbyPromoPackageOverlayView::FindIndexed(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    auto collect = [&](const char* pszPattern, auto& vecOut) {
        using Element = typename std::decay_t<decltype(vecOut)>::value_type::element_type;
        for (int n = 0; n < 1000; ++n) {
            auto spObject = std::dynamic_pointer_cast<Element>(
                pStage->GetDisplayObjectPtr(m_strRootId + pszPattern + std::to_string(n).c_str()));
            // An object of the wrong type ends the list just like a missing number. Each list ends
            // on its own, so their lengths may differ and an index valid in one need not be valid
            // in another.
            if (!spObject)
                break;
            vecOut.push_back(spObject);
        }
    };
    collect("PromoItemTimeline", set.vecBars);
    collect("IndicatorPromoStart", set.vecStartMarkers);
    collect("TextIndicatorPromoStart", set.vecStartTexts);
    collect("IndicatorPromoEnd", set.vecEndMarkers);
    collect("TextIndicatorPromoEnd", set.vecEndTexts);
    collect("ItemDetailsTextInfo", set.vecDetailsInfo);
}

void CTalvekLobbyPromoPackageOverlayView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pSet)
        return;
    CKtvStageLock lock(m_pStage);
    // The glow is taken off the old layout's item, but m_nSelectedItem is kept so that
    // OnOrientationChanged can select the same item in the new layout. The range check covers an
    // index the set has no item for.
    if (m_nSelectedItem >= 0 && m_nSelectedItem < static_cast<int>(m_pSet->vecItems.size()))
        ApplyGlow(m_pSet->vecItems[static_cast<size_t>(m_nSelectedItem)], false);
    if (m_pSet->spDetails)
        m_pSet->spDetails->SetVisible(false);
    if (m_pSet->spRoot)
        m_pSet->spRoot->SetVisible(false);
}

void CTalvekLobbyPromoPackageOverlayView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                               libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Stored even while hidden, so that the next Show uses the new stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage, static_cast<int>(eOrientation));
    UpdateUIStaticElements(static_cast<int>(eOrientation));
    UpdateUIDynamicElements();
    // Runs after the new set is assigned and filled, and before the root is shown, so the
    // selection is already in place when the layout appears.
    SelectItem(m_nSelectedItem, true);
    if (m_pSet && m_pSet->spRoot)
        m_pSet->spRoot->SetVisible(true);
}
