// The HUD service's life cycle, the display-mode settings, the framework messages it handles and the questions and
// requests of the HUD views.

#include "pokerlib/table/hud/CKtvPokerTableHUDService.h"

#include "framework/app/CBoss.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiHudRequests.h"
#include "pokerlib/connection/PokerApiJID.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;
using Type = CKtvVariant::Type;
using Lock = std::lock_guard<std::recursive_mutex>;

const char* const KEY_UI_MODE = "hudFeatureUIMode";
// Written only when the HUD is switched off, so that a later request can bring the earlier mode
// back.
const char* const KEY_LAST_UI_MODE = "hudFeatureLastKnownUIMode";
const char* const KEY_SHOW_ICON = "showHUDIconOnTable";

void Broadcast(int nId, const CKtvVariant& payload)
{
    // Without a CBoss instance the message is dropped.
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

// A user setting; false when the table or the key is missing.
bool ReadSetting(const char* pszKey, CKtvVariant& value)
{
    std::shared_ptr<IKtvCommonDBUserSettingsTable> spSettings = CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
    return spSettings && spSettings->GetValue(pszKey, value);
}

IKtvPokerTableHUDService::eHUDUIMode ModeOf(int64_t llValue)
{
    if (llValue == IKtvPokerTableHUDService::HUD_UI_MODE_OFF)
        return IKtvPokerTableHUDService::HUD_UI_MODE_OFF;
    if (llValue == IKtvPokerTableHUDService::HUD_UI_MODE_2)
        return IKtvPokerTableHUDService::HUD_UI_MODE_2;
    // Any other number counts as mode 1, so a stored or received value always maps to a known
    // mode.
    return IKtvPokerTableHUDService::HUD_UI_MODE_1;
}

// A switch: a bool, or a number read as one; absent for any other kind.
bool ReadSwitch(const CKtvVariant* pValue, bool& bOut)
{
    if (!pValue || (pValue->GetType() != Type::BOOL && !dbread::IsNumber(pValue)))
        return false;
    bOut = dbread::Bool(pValue);
    return true;
}

} // namespace

CKtvPokerTableHUDService::CKtvPokerTableHUDService() = default;

CKtvPokerTableHUDService::~CKtvPokerTableHUDService()
{
    // Ended before the rest is torn down: the resume listener reaches this object only through the
    // life token.
    m_life.End();
    StopService();
}

// Prepares the service without starting it. False means that the app config disables the feature,
// the config has no block for it, or it was initialized before.
bool CKtvPokerTableHUDService::InitializeService(const CKtvVariant& config)
{
    // The app config can veto the feature whatever the passed config says. A missing table or key
    // does not disable it.
    if (std::shared_ptr<IKtvCommonDBAppConfigTable> spConfig = CKtvPokerLibHelpersCollection::GetDBTableAppConfig()) {
        CKtvVariant disable;
        if (spConfig->GetValue("disableTableHUDFeature", disable) && dbread::Bool(&disable))
            return false;
    }
    const CKtvVariant* pBlock = dbread::Find(config, "tableHUDService");
    if (!dbread::IsMap(pBlock))
        return false;
    Lock lock(m_mutex);
    if (m_bInitialized)
        return false;
    m_vecTagColors.clear();
    if (const CKtvVariant* pColors = dbread::Find(*pBlock, "colorsProfileTags"); dbread::IsVector(pColors)) {
        // The position in the list is the tag number, so an entry that is not a number is kept as
        // 0 rather than skipped. From 10, "x", 30 the list becomes 10, 0, 30, and tag 2 still
        // finds 30.
        for (const auto& spColor : pColors->AsVector())
            m_vecTagColors.push_back(dbread::IsNumber(spColor.get()) ? dbread::UInt(spColor.get()) : 0u);
    }
    // The listener is shared and may be called after the service is gone, so it captures a weak
    // token and touches this only while the token is alive.
    CKtvLifeToken::Weak life = m_life.GetWeak();
    // Only created here; StartService registers it and StopService removes it.
    m_spAppResumeListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_APP_RESUME,
        [this, life](libzarn::IEvent* pEvent) {
            life.RunIfAlive([this, pEvent] { OnAppResumeEventHandler(pEvent); });
        });
    m_bInitialized = true;
    return true;
}

void CKtvPokerTableHUDService::DestroyService()
{
    // The initialized flag stays set, so StartService can be called again without another
    // InitializeService.
    StopService();
}

// A non-empty address is what counts as started. False is returned before initialization, when
// already started, and when no usable address is found.
bool CKtvPokerTableHUDService::StartService()
{
    std::shared_ptr<IKtvPokerTokenData> spToken = CKtvPokerLibHelpersCollection::GetDBTableToken();
    // The token answers a key it does not hold with the key itself: that is no address.
    const Str strKey(pokerapi::JID::HUD);
    // Read before the mutex is taken, so the lock is not held during the call to the token table.
    const Str strAddress = spToken ? BareJID(spToken->GetJID(strKey)) : Str();
    Lock lock(m_mutex);
    if (!m_bInitialized || !m_strHUDAddress.empty() || strAddress.empty() || strAddress == strKey)
        return false;
    m_strHUDAddress = strAddress;
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->AddEventListener(m_spAppResumeListener);
    return true;
}

bool CKtvPokerTableHUDService::StopService()
{
    Lock lock(m_mutex);
    if (m_strHUDAddress.empty())
        return false;
    // From here on IsStarted answers false, and the methods that ask the server check this same
    // field before sending.
    m_strHUDAddress.clear();
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance(); pBoss && m_spAppResumeListener)
        pBoss->RemoveEventListener(m_spAppResumeListener);
    // Statistics, notes and subscription counts belong to one run, so a restart begins empty. The
    // tag colors come from the config and are kept.
    m_mapTableStats.clear();
    m_mapNotes.clear();
    m_mapMTTSubscriptions.clear();
    return true;
}

bool CKtvPokerTableHUDService::IsInitialized()
{
    Lock lock(m_mutex);
    return m_bInitialized;
}

bool CKtvPokerTableHUDService::IsStarted()
{
    Lock lock(m_mutex);
    return !m_strHUDAddress.empty();
}

TKtvString<char> CKtvPokerTableHUDService::GetHUDAddress()
{
    Lock lock(m_mutex);
    return m_strHUDAddress;
}

// Returns a copy, which the caller can walk without the lock while the service goes on changing
// its map.
std::vector<uint64_t> CKtvPokerTableHUDService::GetTablesWithStats()
{
    Lock lock(m_mutex);
    std::vector<uint64_t> vecIds;
    for (const auto& [uTableId, players] : m_mapTableStats)
        vecIds.push_back(uTableId);
    return vecIds;
}

uint32_t CKtvPokerTableHUDService::GetMTTSubscriptionCount(uint64_t uTournamentId)
{
    Lock lock(m_mutex);
    const auto it = m_mapMTTSubscriptions.find(uTournamentId);
    return it == m_mapMTTSubscriptions.end() ? 0 : it->second;
}

size_t CKtvPokerTableHUDService::GetNotesCount()
{
    Lock lock(m_mutex);
    return m_mapNotes.size();
}

// Settings and mode messages are handled but still passed on with -1, so other receivers see them
// too. Only the XMPP handler decides its own result.
int CKtvPokerTableHUDService::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant& data)
{
    switch (nId) {
    case ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
        OnSettingsUpdated(data);
        return -1;
    case ZRM_KTVPOKERLIB_HUD_SET_MODE_REQUEST:
        OnSetModeRequest(data);
        return -1;
    case ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED:
        return OnMessageXmppMessageHandler(data);
    default:
        return -1;
    }
}

void CKtvPokerTableHUDService::OnSettingsUpdated(const CKtvVariant& changes)
{
    // A value of another kind counts as absent.
    if (const CKtvVariant* pMode = dbread::Find(changes, KEY_UI_MODE); dbread::IsNumber(pMode))
        Broadcast(ZRM_KTVPOKERLIB_HUD_MODE_CHANGED, CKtvVariant(static_cast<int32_t>(ModeOf(dbread::Int64(pMode)))));
    bool bShow = true;
    if (ReadSwitch(dbread::Find(changes, KEY_SHOW_ICON), bShow))
        Broadcast(ZRM_KTVPOKERLIB_HUD_AVAILABILITY_CHANGED, CKtvVariant(bShow));
}

void CKtvPokerTableHUDService::OnSetModeRequest(const CKtvVariant& data)
{
    // A number names the wanted mode. Any other payload means switching the HUD back on, which
    // does nothing when it is on already.
    if (dbread::IsNumber(&data)) {
        SetHUDUIMode(ModeOf(dbread::Int64(&data)));
        return;
    }
    if (GetHUDUIMode() != HUD_UI_MODE_OFF)
        return;
    CKtvVariant last;
    // A last mode that is missing or not a number falls back to mode 1.
    const eHUDUIMode eLast =
        ReadSetting(KEY_LAST_UI_MODE, last) && dbread::IsNumber(&last) ? ModeOf(dbread::Int64(&last)) : HUD_UI_MODE_1;
    // Switching back on never means off.
    SetHUDUIMode(eLast == HUD_UI_MODE_OFF ? HUD_UI_MODE_1 : eLast);
}

IKtvPokerTableHUDService::eHUDUIMode CKtvPokerTableHUDService::GetHUDUIMode()
{
    // Read from the settings on each call, with no copy kept in the service; a missing or
    // non-numeric value gives mode 1.
    CKtvVariant value;
    return ReadSetting(KEY_UI_MODE, value) && dbread::IsNumber(&value) ? ModeOf(dbread::Int64(&value))
                                                                         : HUD_UI_MODE_1;
}

void CKtvPokerTableHUDService::SetHUDUIMode(int32_t nMode)
{
    const eHUDUIMode eMode = ModeOf(nMode);
    const eHUDUIMode eCurrent = GetHUDUIMode();
    std::shared_ptr<IKtvCommonDBUserSettingsTable> spSettings = CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
    // Besides saving a write, this protects the last known mode: switching off twice would
    // otherwise store off as the mode to return to.
    if (eMode == eCurrent || !spSettings)
        return;
    CKtvVariant changes;
    // Going from HUD_UI_MODE_2 to off records mode 2 here, and a later mode request without a
    // number restores it. Both keys go out in one update.
    if (eMode == HUD_UI_MODE_OFF)
        changes.AddToMap(KEY_LAST_UI_MODE, static_cast<int32_t>(eCurrent));
    changes.AddToMap(KEY_UI_MODE, static_cast<int32_t>(eMode));
    spSettings->UpdateSettings(changes, false);
}

bool CKtvPokerTableHUDService::IsShowHUDIconOnTable()
{
    CKtvVariant value;
    bool bShow = true;
    // The icon is shown unless the setting holds a readable false; a missing value or one of
    // another kind counts as true.
    return ReadSetting(KEY_SHOW_ICON, value) && ReadSwitch(&value, bShow) ? bShow : true;
}

bool CKtvPokerTableHUDService::IsSubscribedToTable(uint64_t uTableId)
{
    Lock lock(m_mutex);
    // A table counts as subscribed once it has an entry in the statistics map, not when the
    // request is sent.
    return uTableId != 0 && m_mapTableStats.count(uTableId) > 0;
}

bool CKtvPokerTableHUDService::SubscribeToTable(uint64_t uTableId, const AliasList& vecAliases,
                                                const TKtvString<char>& strGameType)
{
    Lock lock(m_mutex);
    if (uTableId == 0 || m_strHUDAddress.empty())
        return false;
    // With statistics present nothing is sent. This method adds no entry itself, so a repeated
    // call before they exist sends the request again.
    if (m_mapTableStats.count(uTableId) > 0)
        return true;
    return pokerapi::hud::SubscribeToTable(uTableId, vecAliases, strGameType);
}

// Counts the subscribers of a tournament, so that only the first subscription and the last
// unsubscription reach the server. Two subscriptions and one unsubscription leave a count of 1 and
// one request sent; the second unsubscription sends the other.
bool CKtvPokerTableHUDService::SubscribeToMTT(uint64_t uTournamentId, bool bUnsubscribe)
{
    Lock lock(m_mutex);
    if (uTournamentId == 0 || m_strHUDAddress.empty())
        return false;
    auto it = m_mapMTTSubscriptions.find(uTournamentId);
    if (!bUnsubscribe) {
        if (it != m_mapMTTSubscriptions.end()) {
            ++it->second;
            return true;
        }
        m_mapMTTSubscriptions[uTournamentId] = 1;
        return pokerapi::hud::SubscribeToMTT(uTournamentId, false);
    }
    // An unsubscription without a matching subscription is refused, which also keeps the unsigned
    // count from going below 0.
    if (it == m_mapMTTSubscriptions.end())
        return false;
    if (--it->second > 0)
        return true;
    // The entry is removed rather than left at 0, because a found entry is taken as an active
    // subscription above.
    m_mapMTTSubscriptions.erase(it);
    return pokerapi::hud::SubscribeToMTT(uTournamentId, true);
}

// True means that the notes of all non-empty aliases are in memory, which also holds for an empty
// list. With three aliases and one of them known, the other two are requested and the result is
// false, so the caller has to ask again later.
bool CKtvPokerTableHUDService::RequestPlayersInfo(const AliasList& vecAliases)
{
    Lock lock(m_mutex);
    AliasList vecMissing;
    for (const Str& strAlias : vecAliases) {
        if (!strAlias.empty() && m_mapNotes.count(strAlias) == 0)
            vecMissing.push_back(strAlias);
    }
    if (vecMissing.empty())
        return true;
    // While stopped nothing is sent, but the result is still false.
    if (!m_strHUDAddress.empty())
        pokerapi::hud::GetNotes(vecMissing);
    return false;
}

bool CKtvPokerTableHUDService::GetPlayerStats(uint64_t uTableId, const TKtvString<char>& strAlias, bool bLevel2,
                                              SPlayerStats& statsOut)
{
    Lock lock(m_mutex);
    if (uTableId == 0 || strAlias.empty())
        return false;
    const auto itTable = m_mapTableStats.find(uTableId);
    if (itTable == m_mapTableStats.end())
        return false;
    const auto itPlayer = itTable->second.find(strAlias);
    if (itPlayer == itTable->second.end())
        return false;
    // The caller gets what is in memory now. The level 2 request below only asks for newer
    // figures, which cannot be in this copy.
    statsOut = itPlayer->second;
    if (bLevel2 && !m_strHUDAddress.empty())
        pokerapi::hud::GetLevel2Stats(uTableId, strAlias);
    return true;
}

bool CKtvPokerTableHUDService::GetPlayerNoteAndTag(const TKtvString<char>& strAlias, bool bRequest,
                                                   TKtvString<char>& strNoteOut, int32_t& nTagOut)
{
    Lock lock(m_mutex);
    if (strAlias.empty())
        return false;
    // A stored note is returned without asking the server, even with bRequest set. On false both
    // output values are left untouched.
    const auto it = m_mapNotes.find(strAlias);
    if (it != m_mapNotes.end()) {
        strNoteOut = it->second.strNote;
        nTagOut = it->second.nTag;
        return true;
    }
    if (bRequest && !m_strHUDAddress.empty())
        pokerapi::hud::GetNote(strAlias);
    return false;
}

bool CKtvPokerTableHUDService::SetPlayerTag(const TKtvString<char>& strAlias, int32_t nTag)
{
    Lock lock(m_mutex);
    // A tag can be set only for a player whose note entry is in memory. The entry is not changed
    // here; the tag is only sent.
    if (nTag < 0 || strAlias.empty() || m_mapNotes.count(strAlias) == 0 || m_strHUDAddress.empty())
        return false;
    return pokerapi::hud::SetTag(strAlias, nTag);
}

bool CKtvPokerTableHUDService::SetPlayerNote(const TKtvString<char>& strAlias, const TKtvString<char>& strNote)
{
    Lock lock(m_mutex);
    if (strAlias.empty() || m_strHUDAddress.empty())
        return false;
    // The stored tag goes along only when the note is being emptied: for a known player with tag
    // 3, an empty note is sent with 3, and any other text with -1.
    int32_t nTag = -1;
    if (const auto it = m_mapNotes.find(strAlias); strNote.empty() && it != m_mapNotes.end())
        nTag = it->second.nTag;
    return pokerapi::hud::SetNote(strAlias, strNote, nTag);
}

uint32_t CKtvPokerTableHUDService::GetProfileTagColor(int32_t nTag)
{
    Lock lock(m_mutex);
    // A tag outside the list gives 0, the same value as a list entry that was not a number, so the
    // caller cannot tell the two apart.
    return nTag >= 0 && static_cast<size_t>(nTag) < m_vecTagColors.size() ? m_vecTagColors[static_cast<size_t>(nTag)]
                                                                          : 0u;
}

} // namespace ktvpokerlib
