/*
 * Keeps the application configuration and a language-dependent set of links as shared maps, and
 * answers key lookups from them. Defaults fill gaps in the configuration; a downloaded JSON text
 * then replaces it, starts an HTTP request for the links and broadcasts a loaded message. Writers
 * build a new map and swap the pointer under one mutex, so a reader works on its snapshot without
 * holding the lock. The mutex is not recursive, so the links request and the broadcast run after
 * it is released.
 */
#include "pokerlib/db/tables/settings/CKtvCommonDBAppConfigTable.h"

#include <cstdio>
#include <utility>

#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokerlib {

namespace {

using Lock = std::lock_guard<std::mutex>;

// The parsed map of a JSON text, or null when it holds no key.
std::shared_ptr<CKtvVariant> ParseObject(const TKtvString<char>& strJson)
{
    auto spValue = std::make_shared<CKtvVariant>();
    dbread::ParseJsonText(strJson, *spValue);
    // The value alone decides: an array, a bare number or {} gives null, which the callers take as
    // "keep the current map".
    if (!dbread::IsMap(spValue.get()) || spValue->AsMap().empty())
        return nullptr;
    return spValue;
}

// A missing key and a null entry both give null. The pointer is borrowed, so a caller keeps its
// snapshot of the map in a local while using it.
const CKtvVariant* Lookup(const CKtvVariant& map, const TKtvString<char>& strKey)
{
    const auto it = map.AsMap().find(strKey);
    return it == map.AsMap().end() ? nullptr : it->second.get();
}

// Adds the key unless the map holds it already.
void AddMissing(CKtvVariant& map, const TKtvString<char>& strKey, const std::shared_ptr<CKtvVariant>& spValue)
{
    map.AsMap().emplace(strKey, spValue);
}

} // namespace

CKtvCommonDBAppConfigTable::~CKtvCommonDBAppConfigTable()
{
    // No callback runs from here on (one running is waited for); then the request goes back to its pool.
    m_life.End();
    std::shared_ptr<CKtvHttpListener2> spRequest;
    {
        // Taken only after m_life.End(): a callback being waited for may itself need this mutex.
        Lock lock(m_mutex);
        spRequest = std::move(m_spLinksRequest);
    }
}

std::shared_ptr<const CKtvVariant> CKtvCommonDBAppConfigTable::Configuration()
{
    Lock lock(m_mutex);
    return m_spConfiguration;
}

void CKtvCommonDBAppConfigTable::Configure(const CKtvVariant& block)
{
    Lock lock(m_mutex);
    m_defaults = CKtvVariant(CKtvVariant::VariantMap());
    if (!dbread::IsMap(&block))
        return;
    // Keys already configured win here, yet m_defaults records the block's own values. With {a:1}
    // configured, a block {a:5, b:2} gives {a:1, b:2}, while a later download without "a" gets a =
    // 5.
    auto spNew = std::make_shared<CKtvVariant>(m_spConfiguration->AsMap());
    for (const auto& [strKey, spValue] : block.AsMap()) {
        if (!spValue)
            continue;
        AddMissing(m_defaults, strKey, spValue);
        AddMissing(*spNew, strKey, spValue);
    }
    m_spConfiguration = std::move(spNew);
}

// Replaces the configuration instead of merging into it. With defaults {a:1, b:2}, a download of
// {b:3} gives {a:1, b:3}; a second download of {b:4}, with no Configure between, gives {b:4}. A
// text without keys changes nothing and broadcasts nothing.
bool CKtvCommonDBAppConfigTable::Update(const TKtvString<char>& strJson)
{
    std::shared_ptr<CKtvVariant> spNew = ParseObject(strJson);
    if (!spNew)
        return false;
    int nLoadedId = 0;
    std::shared_ptr<CKtvVariant> spOld;
    {
        Lock lock(m_mutex);
        // The downloaded values win; the defaults only fill gaps, and only this once.
        for (const auto& [strKey, spValue] : m_defaults.AsMap()) {
            if (spValue)
                AddMissing(*spNew, strKey, spValue);
        }
        m_defaults = CKtvVariant(CKtvVariant::VariantMap());
        // The old configuration is freed outside the lock.
        spOld = std::exchange(m_spConfiguration, std::move(spNew));
        // Copied under the lock so that the broadcast can run without it; a listener calling a
        // getter here would otherwise deadlock.
        nLoadedId = m_nLoadedId;
    }
    UpdateLinks();
    CKtvPokerDBAnnouncer::Broadcast(nLoadedId);
    return true;
}

// The user's own language setting comes first, then the app's default, then an empty text when
// there is no app. Runs without m_mutex held.
TKtvString<char> CKtvCommonDBAppConfigTable::LinksLanguage()
{
    if (m_pOwner) {
        if (IKtvCommonDBUserSettingsTable* pSettings = QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*m_pOwner)) {
            CKtvVariant language;
            if (pSettings->GetValue("language", language) && !dbread::String(&language).empty())
                return dbread::String(&language);
        }
    }
    CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp();
    return pApp ? TKtvString<char>(pApp->GetAppDefaultLanguage()) : TKtvString<char>();
}

void CKtvCommonDBAppConfigTable::UpdateLinks()
{
    const std::shared_ptr<const CKtvVariant> spConfiguration = Configuration();
    const TKtvString<char> strBase = dbread::String(Lookup(*spConfiguration, "linksconfig"));
    if (strBase.empty())
        return;
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IHttpListenerPoolService::IID, &pService) || !pService)
        return;
    std::shared_ptr<CKtvHttpListener2> spListener = static_cast<IHttpListenerPoolService*>(pService)->GetHttpListener();
    if (!spListener)
        return;
    // The callbacks hold a raw this, so each goes through the weak life token and does nothing
    // once the table has ended.
    const CKtvLifeToken::Weak life = m_life.GetWeak();
    spListener->SetHttpRequestCompleteCallback([this, life](CKtvHttpListener2* pListener, int nHttpCode) {
        life.RunIfAlive([&] { OnHttpOperationCompleted(pListener, nHttpCode); });
    });
    spListener->SetHttpRequestErrorCallback([this, life](CKtvHttpListener2* pListener, int nTransfer, int nHttpCode) {
        life.RunIfAlive([&] { OnHttpOperationError(pListener, nTransfer, nHttpCode); });
    });
    spListener->SetFailOnError(false);
    const TKtvString<char> strUrl = strBase + "/" + LinksLanguage() + ".json";
    std::shared_ptr<CKtvHttpListener2> spReplaced;
    {
        // The request in progress is replaced: its answer, should it still come, is ignored.
        Lock lock(m_mutex);
        // Stored before HttpGet, because the callbacks accept only the listener held in
        // m_spLinksRequest; an answer arriving before the store would be dropped.
        spReplaced = std::exchange(m_spLinksRequest, spListener);
    }
    spReplaced.reset();
    if (!spListener->HttpGet(strUrl)) {
        Lock lock(m_mutex);
        // Another thread may have stored a newer request since the lock was released, so only this
        // call's own listener is withdrawn.
        if (m_spLinksRequest == spListener)
            spReplaced = std::move(m_spLinksRequest);
    }
}

void CKtvCommonDBAppConfigTable::OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpCode)
{
    std::shared_ptr<CKtvHttpListener2> spDone;
    std::shared_ptr<CKtvVariant> spLinks;
    {
        Lock lock(m_mutex);
        if (!pListener || pListener != m_spLinksRequest.get())
            return;
        // Clears the slot but keeps the listener alive in spDone, since the response body is read
        // by reference from it after the lock is gone.
        spDone = std::move(m_spLinksRequest);
    }
    if (nHttpCode == 200) {
        const std::vector<unsigned char>& body = pListener->GetResponseData();
        spLinks = ParseObject(TKtvString<char>(body.begin(), body.end()));
    }
    // A body that holds no address leaves the links as they were.
    if (spLinks) {
        Lock lock(m_mutex);
        m_spLinks = std::move(spLinks);
    }
}

void CKtvCommonDBAppConfigTable::OnHttpOperationError(CKtvHttpListener2* pListener, int, int)
{
    // Declared before the lock so that it is destroyed after it: the listener is released with the
    // mutex free. The links stay as they were.
    std::shared_ptr<CKtvHttpListener2> spDone;
    Lock lock(m_mutex);
    if (pListener && pListener == m_spLinksRequest.get())
        spDone = std::move(m_spLinksRequest);
}

void CKtvCommonDBAppConfigTable::ApplyLinks(const TKtvString<char>& strBody)
{
    if (std::shared_ptr<CKtvVariant> spLinks = ParseObject(strBody)) {
        Lock lock(m_mutex);
        m_spLinks = std::move(spLinks);
    }
}

bool CKtvCommonDBAppConfigTable::HasLinksRequest()
{
    Lock lock(m_mutex);
    return m_spLinksRequest != nullptr;
}

bool CKtvCommonDBAppConfigTable::GetValue(const TKtvString<char>& strKey, CKtvVariant& value)
{
    const std::shared_ptr<const CKtvVariant> spConfiguration = Configuration();
    const CKtvVariant* pValue = Lookup(*spConfiguration, strKey);
    if (!pValue)
        return false;
    value = *pValue;
    return true;
}

bool CKtvCommonDBAppConfigTable::GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValue)
{
    const std::shared_ptr<const CKtvVariant> spConfiguration = Configuration();
    const auto it = spConfiguration->AsMap().find(strKey);
    if (it == spConfiguration->AsMap().end() || !it->second)
        return false;
    pValue = it->second.get();
    return true;
}

// The downloaded links take precedence over a configuration value of the same key; value stays
// untouched when neither has it.
bool CKtvCommonDBAppConfigTable::GetLink(const TKtvString<char>& strKey, CKtvVariant& value)
{
    std::shared_ptr<const CKtvVariant> spLinks;
    {
        Lock lock(m_mutex);
        spLinks = m_spLinks;
    }
    if (const CKtvVariant* pValue = Lookup(*spLinks, strKey)) {
        value = *pValue;
        return true;
    }
    return GetValue(strKey, value);
}

// False only when "disabledsnggametypes" lists both "2seat" and "5seat"; listing just one leaves
// sit-and-go enabled.
bool CKtvCommonDBAppConfigTable::IsSngEnabled() { return IsSngTypeEnabled("2seat") || IsSngTypeEnabled("5seat"); }

bool CKtvCommonDBAppConfigTable::IsSngTypeEnabled(const TKtvString<char>& strGameType)
{
    const std::shared_ptr<const CKtvVariant> spConfiguration = Configuration();
    const CKtvVariant* pDisabled = Lookup(*spConfiguration, "disabledsnggametypes");
    // Dereferencing pDisabled in the loop relies on VectorSize giving 0 for an absent list, which
    // leaves the type enabled. Entries that are not scalars are skipped.
    for (size_t i = 0; i < dbread::VectorSize(pDisabled); ++i) {
        const CKtvVariant* pType = dbread::At(*pDisabled, i);
        if (dbread::IsScalar(pType) && dbread::String(pType) == strGameType)
            return false;
    }
    return true;
}

bool CKtvCommonDBAppConfigTable::IsVortanEnabled()
{
    const std::shared_ptr<const CKtvVariant> spConfiguration = Configuration();
    return !dbread::Bool(Lookup(*spConfiguration, "vortandisabled"), false);
}

void CKtvCommonDBAppConfigTable::AddCustomParameter(const TKtvString<char>& strKey, const CKtvVariant& value)
{
    Lock lock(m_mutex);
    // Works on a copy so that snapshots already handed out keep their keys. The parameter is not
    // added to m_defaults, so the next successful Update does not carry it over.
    auto spNew = std::make_shared<CKtvVariant>(m_spConfiguration->AsMap());
    spNew->AddToMap(strKey.c_str(), value);
    m_spConfiguration = std::move(spNew);
}

void CKtvCommonDBAppConfigTable::SetBroadcastLoadedMessageId(int nId)
{
    Lock lock(m_mutex);
    // Update reads the id while swapping the configuration, so a change made after that point
    // applies from the next Update.
    m_nLoadedId = nId;
}

} // namespace ktvpokerlib
