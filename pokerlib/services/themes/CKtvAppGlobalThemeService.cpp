// The theme schedule: the accepted themes, the search for the theme of now, the timer of the next change, the
// loading and unloading of theme textures, and the lookups.

#include "pokerlib/services/themes/CKtvAppGlobalThemeService.h"

#include <algorithm>
#include <cmath>

#include "framework/animation/IAnimateable.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBClock.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

// A second of a theme window: an integer, or an integral double, from 0 to below 2^53; false otherwise.
bool ReadSecond(const CKtvVariant* pValue, uint64_t& ullOut)
{
    // ullOut may already be written when the answer is false, so a caller uses it only after true.
    if (!pValue)
        return false;
    const int nKind = static_cast<int>(pValue->GetType());
    if (pValue->GetType() == CKtvVariant::Type::DOUBLE || pValue->GetType() == CKtvVariant::Type::FLOAT) {
        // The finite and range tests come before the cast because casting NaN or an out-of-range
        // double to an integer is undefined. 1700000000.0 is accepted, 1700000000.5 is refused.
        const double d = pValue->AsDouble();
        if (!std::isfinite(d) || d < 0 || d >= static_cast<double>(CKtvAppGlobalThemeService::kMaxThemeTime) ||
            d != std::floor(d))
            return false;
        ullOut = static_cast<uint64_t>(d);
        return true;
    }
    // Accepts the span of type values from BYTE to UINT64, so this test leans on the order of the
    // Type enum. BOOL is refused by name, wherever it sits in that order.
    if (pValue->GetType() == CKtvVariant::Type::BOOL || nKind < static_cast<int>(CKtvVariant::Type::BYTE) ||
        nKind > static_cast<int>(CKtvVariant::Type::UINT64))
        return false;
    // Read unsigned, so a value past the signed range meets the bound below instead of the
    // negative test.
    if (pValue->GetType() == CKtvVariant::Type::UINT64) {
        ullOut = pValue->AsUInt64();
    } else {
        const int64_t ll = pValue->AsInt64();
        if (ll < 0)
            return false;
        ullOut = static_cast<uint64_t>(ll);
    }
    // The bound also keeps sums such as ullEnd + 1 in FindTheme far from overflow.
    return ullOut < CKtvAppGlobalThemeService::kMaxThemeTime;
}

// Items that are not strings are skipped, so the result can be shorter than the list. The list is
// dereferenced only once VectorSize has reported elements.
std::vector<TKtvString<char>> Strings(const CKtvVariant* pList)
{
    std::vector<TKtvString<char>> vec;
    for (size_t i = 0; i < dbread::VectorSize(pList); ++i) {
        const CKtvVariant* pItem = dbread::At(*pList, i);
        if (pItem && pItem->GetType() == CKtvVariant::Type::STRING)
            vec.push_back(pItem->AsString());
    }
    return vec;
}

// The callers in this class hold m_mutex here. Without a boss the notice is dropped.
void Broadcast(int nId, const TKtvString<char>& strThemeId)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, CKtvVariant(strThemeId));
}

// Null as soon as one link of the chain from boss to stage is missing.
libzarn::IStage* RootStage()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::IWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
    libzarn::IWindow* pRoot = pWindows ? pWindows->GetRootWindow() : nullptr;
    return pRoot ? pRoot->GetPrimaryStage() : nullptr;
}

} // namespace

CKtvAppGlobalThemeService::CKtvAppGlobalThemeService() = default;

CKtvAppGlobalThemeService::~CKtvAppGlobalThemeService()
{
    // The token ends before the members go, so a delayed timer call that comes later finds it dead
    // and does not touch this object.
    m_life.End();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_spRestartTimer.reset();
    m_spLoader.reset();
}

// Builds the theme map from the app config table; the passed config only adds local settings per
// theme id. A second call is refused while themes are stored, until DestroyService empties the
// map. True needs at least one accepted theme.
bool CKtvAppGlobalThemeService::InitializeService(const CKtvVariant& config)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_mapThemes.empty())
        return false;
    std::shared_ptr<IKtvCommonDBAppConfigTable> spConfig = CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
    CKtvVariant themes;
    if (!spConfig || !spConfig->GetValue("appGlobalThemes", themes))
        return false;
    // May be null; IsCandidate then applies no exclusions.
    m_spToken = CKtvPokerLibHelpersCollection::GetDBTableToken();
    const CKtvVariant* pLocal = dbread::Find(config, "appGlobalThemeService");
    for (size_t i = 0; i < dbread::VectorSize(&themes); ++i) {
        const CKtvVariant* pEntry = dbread::At(themes, i);
        const CKtvVariant* pId = pEntry ? dbread::Find(*pEntry, "id") : nullptr;
        __SAppThemeData__ theme;
        // One bad field drops the entry and the loop goes on. pId is null whenever pEntry is, so
        // the short circuit keeps *pEntry from being reached. An end equal to the start is
        // refused: 100 to 100 is dropped, 100 to 101 is kept.
        if (!pId || pId->GetType() != CKtvVariant::Type::STRING || pId->AsString().empty() ||
            !ReadSecond(dbread::Find(*pEntry, "start"), theme.ullStart) ||
            !ReadSecond(dbread::Find(*pEntry, "end"), theme.ullEnd) || theme.ullEnd <= theme.ullStart)
            continue;
        theme.strId = pId->AsString();
        theme.vecExcludedJurisdictions = Strings(dbread::Find(*pEntry, "excludeJurisdictions"));
        theme.vecExcludedCountries = Strings(dbread::Find(*pEntry, "excludeCountries"));
        if (const CKtvVariant* pProperties = dbread::Find(*pEntry, "customProperties"))
            theme.varCustomProperties = *pProperties;
        // A repeated id replaces the earlier entry. The map's id order is also the priority order
        // in FindTheme.
        __SAppThemeData__& stored = m_mapThemes[theme.strId];
        stored = std::move(theme);
        stored.pLocalCustomProperties = nullptr;
        if (const CKtvVariant* pSettings = pLocal ? dbread::Find(*pLocal, stored.strId.c_str()) : nullptr) {
            // The settings are stored in the map's own entry before the pointer to their custom
            // properties is taken. Map nodes do not move, so the pointer holds until the entry is
            // overwritten or the map is cleared.
            stored.varLocalSettings = *pSettings;
            if (stored.varLocalSettings.GetType() == CKtvVariant::Type::MAP && stored.varLocalSettings.KeyExists("customProperties"))
                stored.pLocalCustomProperties = stored.varLocalSettings.GetFromMap("customProperties");
        }
    }
    return !m_mapThemes.empty();
}

void CKtvAppGlobalThemeService::DestroyService()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Has to come before the clearing, since it copies the active id into m_strRetainedId.
    StopLocked();
    m_mapThemes.clear();
    m_strRetainedId.clear();
}

bool CKtvAppGlobalThemeService::StartService()
{
    // Done before the mutex is taken, as in the timer's handler, so the service query never runs
    // under this lock by this path.
    LookUpCachedFilesService();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_bStarted || m_mapThemes.empty())
        return false;
    // Set ahead of the search because the lookups refuse while the service is stopped, and a
    // listener may ask for the active theme during the activation broadcast. The result then
    // replaces it: with no current or future theme the service counts as not started.
    m_bStarted = true;
    m_bStarted = ActivateNextTheme();
    // A theme kept from the last stop is over and none took its place. If another one did,
    // ActivateNextTheme has already unloaded the old textures.
    if (!m_strRetainedId.empty() && m_strActiveId.empty()) {
        UnloadAppThemeAssets(m_strRetainedId);
        m_strRetainedId.clear();
    }
    return m_bStarted;
}

bool CKtvAppGlobalThemeService::StopService()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return StopLocked();
}

// Needs m_mutex held. Unloads no textures: the active id moves to m_strRetainedId, and a restart
// within the same theme then skips the unload and the load.
bool CKtvAppGlobalThemeService::StopLocked()
{
    if (!m_bStarted)
        return false;
    DestroyAssetsLoaderHelper();
    m_spRestartTimer.reset();
    if (!m_strActiveId.empty())
        m_strRetainedId = m_strActiveId;
    m_strActiveId.clear();
    m_bStarted = false;
    return true;
}

uint64_t CKtvAppGlobalThemeService::Now()
{
    const int64_t llNow = CKtvPokerDBClock::Now();
    // A clock at or below zero reads as 0; a plain cast would turn a negative time into a huge
    // one.
    return llNow > 0 ? static_cast<uint64_t>(llNow) : 0;
}

// Both ends of the window count: a theme from 100 to 200 still holds at 200 and is over at 201.
// Jurisdiction and country are read anew at each search, so a change in them shows only when the
// next search runs.
bool CKtvAppGlobalThemeService::IsCandidate(const __SAppThemeData__& theme, uint64_t ullNow) const
{
    if (ullNow < theme.ullStart || ullNow > theme.ullEnd)
        return false;
    if (!m_spToken)
        return true;
    const TKtvString<char> strJurisdiction = m_spToken->GetJurisdiction();
    const TKtvString<char> strCountry = m_spToken->GetCountry();
    const auto& jurisdictions = theme.vecExcludedJurisdictions;
    const auto& countries = theme.vecExcludedCountries;
    return std::find(jurisdictions.begin(), jurisdictions.end(), strJurisdiction) == jurisdictions.end() &&
           std::find(countries.begin(), countries.end(), strCountry) == countries.end();
}

// The first candidate in id order wins, and ullNext is the next second at which the answer can
// change. 0 means nothing lies ahead; it cannot be a real result, as an end plus one and a start
// after now are both above 0.
void CKtvAppGlobalThemeService::FindTheme(uint64_t ullNow, TKtvString<char>& strActive, uint64_t& ullNext) const
{
    strActive.clear();
    ullNext = 0;
    // With now 150, theme a from 180 to 300 and theme b from 100 to 200: a sets ullNext to 180, b
    // becomes active and min(180, 201) keeps 180. At 180 the search finds a first. Themes after b
    // are not visited, since b outranks them until it ends.
    for (const auto& [strId, theme] : m_mapThemes) {
        if (IsCandidate(theme, ullNow)) {
            // A future theme earlier in id order may start before this one ends: the change is the earlier one.
            ullNext = ullNext == 0 ? theme.ullEnd + 1 : std::min(ullNext, theme.ullEnd + 1);
            strActive = strId;
            return;
        }
        // Exclusions are not checked for a future theme, so the timer may wake for one that is
        // then passed over.
        if (ullNow < theme.ullStart)
            ullNext = ullNext == 0 ? theme.ullStart : std::min(ullNext, theme.ullStart);
    }
}

// True means a theme is active or one is still to come; false means the schedule is exhausted, and
// the callers then leave the service stopped. Callers already hold the recursive mutex.
bool CKtvAppGlobalThemeService::ActivateNextTheme()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_mapThemes.empty())
        return false;
    const uint64_t ullNow = Now();
    uint64_t ullNext = 0;
    FindTheme(ullNow, m_strActiveId, ullNext);
    if (!m_strActiveId.empty()) {
        // After a restart within the same theme the ids match, and its textures are not requested
        // again. Otherwise the retained theme's group is removed before the new one loads.
        if (m_strRetainedId != m_strActiveId) {
            if (!m_strRetainedId.empty()) {
                UnloadAppThemeAssets(m_strRetainedId);
                m_strRetainedId.clear();
            }
            // The id comes from this map, so the subscript finds an entry and never inserts one.
            const __SAppThemeData__& theme = m_mapThemes[m_strActiveId];
            if (const CKtvVariant* pAssets = dbread::Find(theme.varLocalSettings, "assets"))
                LoadAppThemeAssets(m_strActiveId, *pAssets);
        }
    }
    if (ullNext == 0)
        return false;
    ArmTimer(ullNow, ullNext);
    if (!m_strActiveId.empty())
        Broadcast(ZRM_KTVPOKERLIB_APP_THEME_ACTIVATED, m_strActiveId);
    return true;
}

void CKtvAppGlobalThemeService::ArmTimer(uint64_t ullNow, uint64_t ullNext)
{
    // With now 1000 and next 1060 the wait is 60 seconds, passed on as 60000 ms. A longer wait
    // than kMaxDelaySeconds is cut to it, and the handler searches again and arms the rest. The
    // comparison keeps the unsigned subtraction from wrapping.
    const uint64_t ullSeconds = std::clamp<uint64_t>(ullNext > ullNow ? ullNext - ullNow : 1, 1, kMaxDelaySeconds);
    CKtvLifeToken::Weak life = m_life.GetWeak();
    // The weak token guards the captured this, as the scheduler may call after the service is
    // gone. The assignment replaces the previous timer.
    m_spRestartTimer = CKtvPokerDBScheduler::DelayCall(
        [this, life](const CKtvVariant&) { life.RunIfAlive([this] { OnThemeRestartDelayCallFunc(); }); },
        static_cast<long long>(ullSeconds * 1000));
}

void CKtvAppGlobalThemeService::LookUpCachedFilesService()
{
    void* pService = nullptr;
    const bool bFound = CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvCachedFilesService::IID, &pService);
    // A failed query clears the earlier pointer rather than keeping a stale one.
    m_pCachedFiles = bFound ? static_cast<IKtvCachedFilesService*>(pService) : nullptr;
}

void CKtvAppGlobalThemeService::OnThemeRestartDelayCallFunc()
{
    LookUpCachedFilesService();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The service may have been stopped between the timer firing and the lock being taken.
    if (!m_bStarted)
        return;
    m_spRestartTimer.reset();
    const uint64_t ullNow = Now();
    if (!m_strActiveId.empty()) {
        // A wait cut to a day, or a clock that moved back: the same theme is still the one of now.
        TKtvString<char> strNow;
        uint64_t ullNext = 0;
        FindTheme(ullNow, strNow, ullNext);
        // Only the timer is renewed here; nothing is reloaded or broadcast. If a theme earlier in
        // id order has started, the ids differ and the change goes ahead below.
        if (strNow == m_strActiveId && ullNext != 0) {
            ArmTimer(ullNow, ullNext);
            return;
        }
        // Copied because the member is cleared before the broadcast, so listeners told of the end
        // already find no active theme. The loader goes before the group it loads into is removed.
        const TKtvString<char> strEnded = m_strActiveId;
        DestroyAssetsLoaderHelper();
        UnloadAppThemeAssets(strEnded);
        m_strActiveId.clear();
        m_strRetainedId.clear();
        Broadcast(ZRM_KTVPOKERLIB_APP_THEME_RESTARTED, strEnded);
    }
    // Also reached directly when the service was only waiting for a future theme.
    if (!ActivateNextTheme())
        StopLocked();
}

void CKtvAppGlobalThemeService::LoadAppThemeAssets(const TKtvString<char>& strThemeId, const CKtvVariant& assets)
{
    const CKtvVariant* pTextures = dbread::Find(assets, "textures");
    CCachedAssetsLoadingHelper::AssetList vecTextures;
    for (size_t i = 0; i < dbread::VectorSize(pTextures); ++i) {
        const CKtvVariant* pRecord = dbread::At(*pTextures, i);
        if (!dbread::IsMap(pRecord))
            continue;
        auto spRecord = std::make_shared<CKtvVariant>(*pRecord);
        // Each record gets the theme's group, replacing any group it had, because
        // UnloadAppThemeAssets removes the textures by that group name alone.
        spRecord->AsMap()["group"] = std::make_shared<CKtvVariant>(GroupName(strThemeId));
        vecTextures.push_back(spRecord);
    }
    // A theme without textures makes no loader, so no assets-loaded notice follows its activation.
    if (vecTextures.empty())
        return;
    if (!m_spLoader) {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        IKtvCachedFilesService* pFiles = m_pCachedFiles.load();
        // The root window's stage: its messages reach the services, whichever window is in front.
        m_pOwnerStage = RootStage();
        m_spLoader = std::make_unique<CCachedAssetsLoadingHelper>(pBoss ? pBoss->GetSharedAssetsManager() : nullptr,
                                                                  pFiles);
        // Set before the start, since OnMessage checks the sender of the loader's notice against
        // this stage.
        m_spLoader->SetMessageOwnerObject(m_pOwnerStage);
    }
    m_spLoader->SetTexturesList(vecTextures);
    m_spLoader->StartEnqueueAssetsByCachedFileService();
}

void CKtvAppGlobalThemeService::UnloadAppThemeAssets(const TKtvString<char>& strThemeId)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (libzarn::CAssetsManager* pAssets = pBoss ? pBoss->GetSharedAssetsManager() : nullptr)
        pAssets->RemoveGroupResources(GroupName(strThemeId), false);
}

int CKtvAppGlobalThemeService::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    // Filtered before locking, so unrelated messages do not wait for the mutex. 0 is returned only
    // for the loader's own notice; the other paths return -1.
    if (nId != CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE &&
        nId != libzarn::ZRM_ASSETS_LOAD_COMPLETED && nId != libzarn::ZRM_ASSETS_LOAD_CANCELED)
        return -1;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bStarted || !m_spLoader)
        return -1;
    if (pSender) {
        // The loader's own notice: from the owner stage (or an object on it), naming this loader.
        if (nId != CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE || !m_pOwnerStage ||
            (pSender != m_pOwnerStage && pSender->GetStage() != m_pOwnerStage) ||
            data.GetType() != CKtvVariant::Type::VOID_P || data.AsVoidP() != m_spLoader.get())
            return -1;
        OnAssetsLoadedHandler();
        return 0;
    }
    // The assets manager's word on the loader's transaction goes on to the other listeners as well.
    const int64_t llTransaction = m_spLoader->GetTransactionId();
    // A transaction id of 0 or below matches nothing, so a loader without a transaction is not
    // ended by another's message. Completed and canceled take the same path.
    if (nId != CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE && llTransaction > 0 &&
        dbread::IsNumber(&data) && dbread::Int64(&data) == llTransaction)
        OnAssetsLoadedHandler();
    return -1;
}

void CKtvAppGlobalThemeService::OnAssetsLoadedHandler()
{
    // Dropped before the broadcast: a further message about the same load finds no loader in
    // OnMessage and is not announced twice.
    DestroyAssetsLoaderHelper();
    if (m_bStarted && !m_strActiveId.empty())
        Broadcast(ZRM_KTVPOKERLIB_APP_THEME_ASSETS_LOADED, m_strActiveId);
}

void CKtvAppGlobalThemeService::DestroyAssetsLoaderHelper()
{
    // m_pOwnerStage may stay as it is: it is read only while a loader exists and is set anew with
    // each one.
    m_spLoader.reset();
}

// The app config's properties win over the local ones, and a key present there with a null value
// ends the search with false. pValue points into the stored theme, so it is good only until
// DestroyService clears the map, and writing through it changes the theme itself. With the key in
// neither place it is left untouched.
bool CKtvAppGlobalThemeService::LookUp(const __SAppThemeData__& theme, const TKtvString<char>& strKey,
                                       CKtvVariant*& pValue)
{
    auto& properties = const_cast<CKtvVariant&>(theme.varCustomProperties);
    if (properties.GetType() == CKtvVariant::Type::MAP && properties.KeyExists(strKey)) {
        pValue = properties.GetFromMap(strKey.c_str());
        return pValue != nullptr;
    }
    CKtvVariant* pLocal = theme.pLocalCustomProperties;
    if (pLocal && pLocal->GetType() == CKtvVariant::Type::MAP && pLocal->KeyExists(strKey)) {
        pValue = pLocal->GetFromMap(strKey.c_str());
        return pValue != nullptr;
    }
    return false;
}

bool CKtvAppGlobalThemeService::GetActiveThemeId(TKtvString<char>& strId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bStarted || m_strActiveId.empty())
        return false;
    strId = m_strActiveId;
    return true;
}

// Goes by time alone: neither exclusions nor the started state count, so a theme barred for this
// user's country is still returned and the answer can differ from the active theme. Where windows
// overlap, the first in id order wins.
bool CKtvAppGlobalThemeService::GetThemeIdByTime(uint64_t ullTime, TKtvString<char>& strId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const auto& [strThemeId, theme] : m_mapThemes) {
        if (theme.ullStart <= ullTime && ullTime <= theme.ullEnd) {
            strId = strThemeId;
            return true;
        }
    }
    return false;
}

bool CKtvAppGlobalThemeService::GetActiveThemeCustomProperty(const TKtvString<char>& strKey, CKtvVariant*& pValue)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bStarted || m_strActiveId.empty())
        return false;
    auto it = m_mapThemes.find(m_strActiveId);
    return it != m_mapThemes.end() && LookUp(it->second, strKey, pValue);
}

// Serves stored themes whether past, current or future, but only while the service is started.
bool CKtvAppGlobalThemeService::GetThemeCustomProperty(const TKtvString<char>& strThemeId,
                                                       const TKtvString<char>& strKey, CKtvVariant*& pValue)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bStarted || strThemeId.empty())
        return false;
    auto it = m_mapThemes.find(strThemeId);
    return it != m_mapThemes.end() && LookUp(it->second, strKey, pValue);
}

bool CKtvAppGlobalThemeService::GetThemeCustomProperty(uint64_t ullTime, const TKtvString<char>& strKey,
                                                       CKtvVariant*& pValue)
{
    // Held over both steps, so the id found is still in the map when at() looks it up; the nested
    // call locks again, which the recursive mutex allows. Unlike the lookup by id, this one also
    // answers while the service is stopped.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    TKtvString<char> strId;
    if (!GetThemeIdByTime(ullTime, strId))
        return false;
    return LookUp(m_mapThemes.at(strId), strKey, pValue);
}

} // namespace ktvpokerlib
