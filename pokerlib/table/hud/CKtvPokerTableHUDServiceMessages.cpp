// The HUD server's messages: statistics of open tables, notes and tags, the tables left, and the resubscription
// when the application comes back to the foreground.

#include <cfloat>
#include <cmath>

#include "framework/app/CBoss.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiHudRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/hud/CKtvPokerTableHUDService.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;
using Type = CKtvVariant::Type;
using Lock = std::lock_guard<std::recursive_mutex>;

// Without a CBoss instance the message is dropped. StoreStats and StoreNotes call this after their
// lock block has closed, so a listener that calls back into the service does not run under a lock
// they took.
void Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

// A string value, or empty for a missing value or another kind.
Str Text(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() == Type::STRING ? pValue->AsString() : Str();
}

// A positive table or tournament id; 0 for anything else.
uint64_t Id(const CKtvVariant* pValue)
{
    // The comparison runs on the double before the conversion, so a negative number, 0.5 or NaN
    // gives 0, which the handlers below read as "no table".
    return dbread::IsNumber(pValue) && dbread::Double(pValue) >= 1.0 ? dbread::UInt64(pValue) : 0;
}

// A ratio of the server: its number as a float (kept inside the float range), -1.0 for no number.
float Ratio(const CKtvVariant& entry, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(entry, pszKey);
    if (!dbread::IsNumber(pValue))
        return -1.0f;
    const double dValue = dbread::Double(pValue);
    // NaN has to be caught here: std::fmin ignores a NaN argument, so the clamp below would turn
    // it into FLT_MAX instead of "no value".
    if (std::isnan(dValue))
        return -1.0f;
    const double dLimit = static_cast<double>(FLT_MAX);
    // Clamped while still a double, because casting a value outside the float range is undefined.
    // 1e300 becomes FLT_MAX and -1e300 becomes -FLT_MAX.
    return static_cast<float>(std::fmax(-dLimit, std::fmin(dValue, dLimit)));
}

// Keep this list in step with the dispatch in OnMessageXmppMessageHandler. Its last return takes
// whatever tag is left as "setNote", so a tag added only here would be stored as a note answer.
bool IsOwnTag(const Str& strTag)
{
    return strTag == "hudStatsUpdate" || strTag == "getLevel2Stats" || strTag == "getNotes" ||
           strTag == "subscribeToMttLobby" || strTag == "mttNotesUpdate" || strTag == "setNote" || strTag == "leave";
}

CKtvVariant AliasesVariant(const IKtvPokerTableHUDService::AliasList& vecAliases)
{
    return CKtvPokerLibHelpersCollection::ConvertStringVectorToVariant(vecAliases);
}

} // namespace

// Cuts at the first slash: "hud@host/abc" gives "hud@host", and an address without a slash comes
// back whole. The result never holds a slash, so m_strHUDAddress can only match it when stored
// without one.
TKtvString<char> CKtvPokerTableHUDService::BareJID(const TKtvString<char>& strJID)
{
    const size_t nSlash = strJID.find('/');
    return nSlash == Str::npos ? strJID : Str(strJID.substr(0, nSlash));
}

// Filters by tag, then payload, then sender, and hands the payload to one handler. 0 comes only
// from the statistics and notes handlers; -1 covers foreign messages, rejected payloads and every
// "leave".
int32_t CKtvPokerTableHUDService::OnMessageXmppMessageHandler(const CKtvVariant& record)
{
    // The record is either the map itself or a variant pointing at one; a null pointer leaves pTag
    // null and ends in the -1 below.
    const CKtvVariant* pRecord = record.GetType() == Type::MAP ? &record : record.AsVariantPtr().get();
    const CKtvVariant* pTag = pRecord ? dbread::Find(*pRecord, "tag") : nullptr;
    // Every root-window message comes here: anything not of the HUD is turned away by its tag first.
    if (!pTag || pTag->GetType() != Type::STRING || !IsOwnTag(pTag->AsString()))
        return -1;
    const CKtvVariant* pData = dbread::Find(*pRecord, "data");
    const CKtvVariant* pPayLoad = dbread::IsMap(pData) ? dbread::Find(*pData, "payLoad") : nullptr;
    if (!pPayLoad)
        return -1;
    bool bFromHUD = false;
    {
        // The lock covers only the address check, since the handlers lock for themselves. The
        // empty test matters: a message without "fromjid" yields an empty sender, which would
        // otherwise equal an empty HUD address.
        Lock lock(m_mutex);
        if (m_strHUDAddress.empty())
            return -1;
        bFromHUD = BareJID(Text(dbread::Find(*pData, "fromjid"))) == m_strHUDAddress;
    }
    const Str& strTag = pTag->AsString();
    // A table's own "leave" comes from the table's address: it only makes the service forget.
    if (strTag == "leave")
        return HandleLeave(*pPayLoad);
    if (!bFromHUD)
        return -1;
    if (strTag == "hudStatsUpdate")
        return HandleHudStatsUpdateServerMessage(*pPayLoad);
    if (strTag == "getLevel2Stats")
        return HandleGetLevel2StatsServerMessage(*pPayLoad);
    if (strTag == "getNotes")
        return HandleGetNotesServerMessage(*pPayLoad);
    if (strTag == "subscribeToMttLobby" || strTag == "mttNotesUpdate")
        return HandleSubscribeToMttLobby(*pPayLoad);
    return HandleSetNoteServerResponse(*pPayLoad);
}

// Looked up on first use and then kept. A failed lookup is not remembered, so the next call tries
// again.
IKtvPokerTablesManager* CKtvPokerTableHUDService::TablesManager()
{
    if (IKtvPokerTablesManager* pTables = m_pTablesManager.load())
        return pTables;
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTablesManager::IID, &pService) || !pService)
        return nullptr;
    m_pTablesManager = static_cast<IKtvPokerTablesManager*>(pService);
    return m_pTablesManager.load();
}

// Without a tables manager the answer is true: statistics are refused only when the manager is
// there and does not know the table.
bool CKtvPokerTableHUDService::IsTableOpen(uint64_t uTableId)
{
    IKtvPokerTablesManager* pTables = TablesManager();
    return !pTables || pTables->GetTable(uTableId) != nullptr;
}

int32_t CKtvPokerTableHUDService::HandleHudStatsUpdateServerMessage(const CKtvVariant& payLoad)
{
    const CKtvVariant* pUpdates = dbread::Find(payLoad, "hudUpdates");
    const uint64_t uTableId = Id(dbread::Find(payLoad, "tid"));
    if (!dbread::IsVector(pUpdates) || uTableId == 0 || !IsTableOpen(uTableId))
        return -1;
    // Passing false marks these as level-1 entries, so level-2 figures already held for the same
    // players stay as they are.
    return StoreStats(uTableId, *pUpdates, false);
}

int32_t CKtvPokerTableHUDService::HandleGetLevel2StatsServerMessage(const CKtvVariant& payLoad)
{
    const uint64_t uTableId = Id(dbread::Find(payLoad, "tid"));
    // A late answer for a table that has gone would make it look subscribed again.
    if (uTableId == 0 || Text(dbread::Find(payLoad, "alias")).empty() || !IsTableOpen(uTableId))
        return -1;
    // This answer carries one player's fields directly in the payload, so it is wrapped in a
    // vector of one to go through the same path as the pushed updates.
    CKtvVariant entries;
    entries.Reset(Type::VECTOR);
    entries.AddToVector(payLoad);
    return StoreStats(uTableId, entries, true);
}

// Writes the figures under the lock, then broadcasts the aliases it touched. When no entry names
// an alias it still returns 0, but nothing is broadcast.
int32_t CKtvPokerTableHUDService::StoreStats(uint64_t uTableId, const CKtvVariant& entries, bool bLevel2)
{
    AliasList vecAliases;
    {
        Lock lock(m_mutex);
        // The message handler released the lock after its own check, so the address is tested
        // again before anything is stored.
        if (m_strHUDAddress.empty())
            return -1;
        // operator[] creates the table's entry even if no update below has an alias, and
        // OnAppResumeEventHandler then subscribes to that table again.
        PlayersStats& players = m_mapTableStats[uTableId];
        for (const auto& spEntry : entries.AsVector()) {
            const Str strAlias = spEntry ? Text(dbread::Find(*spEntry, "alias")) : Str();
            if (strAlias.empty())
                continue;
            // A new alias starts from the defaults of SPlayerStats. If an alias comes twice in one
            // message, the later entry is applied over the earlier one and the alias is listed
            // twice in the broadcast.
            FillPlayerStatsData(*spEntry, bLevel2, players[strAlias]);
            vecAliases.push_back(strAlias);
        }
    }
    if (!vecAliases.empty()) {
        CKtvVariant payload;
        payload.AddToMap("tid", CKtvVariant(static_cast<unsigned long long>(uTableId)));
        payload.AddToMap("aliases", AliasesVariant(vecAliases));
        Broadcast(ZRM_KTVPOKERLIB_HUD_STATS_UPDATED, payload);
    }
    return 0;
}

// Missing fields are treated in two ways: hands and profile tag keep their stored value, while a
// missing ratio is reset to -1.0. An entry with only "hands" therefore clears fVpip but leaves
// nProfileTag alone.
void CKtvPokerTableHUDService::FillPlayerStatsData(const CKtvVariant& entry, bool bLevel2, SPlayerStats& stats)
{
    if (const CKtvVariant* pHands = dbread::Find(entry, "hands"); dbread::IsNumber(pHands))
        stats.uHands = dbread::UInt(pHands);
    if (const CKtvVariant* pTag = dbread::Find(entry, "profileTag"); dbread::IsNumber(pTag))
        stats.nProfileTag = dbread::Int(pTag);
    stats.fVpip = Ratio(entry, "vpip");
    stats.fPfr = Ratio(entry, "pfr");
    stats.fXbet = Ratio(entry, "xbet");
    stats.fAl = Ratio(entry, "al");
    stats.f3bet = Ratio(entry, "3bet");
    // A level-1 update stops here; going on would reset the level-2 figures to -1.0, as such
    // entries need not carry them.
    if (!bLevel2)
        return;
    stats.fAts = Ratio(entry, "ats");
    stats.fF3b = Ratio(entry, "f3b");
    stats.fCb = Ratio(entry, "cb");
    stats.fFcb = Ratio(entry, "fcb");
    stats.fTcb = Ratio(entry, "tcb");
    stats.fFtcb = Ratio(entry, "ftcb");
    stats.fRcb = Ratio(entry, "rcb");
    stats.fWsd = Ratio(entry, "wsd");
}

int32_t CKtvPokerTableHUDService::HandleGetNotesServerMessage(const CKtvVariant& payLoad)
{
    const CKtvVariant* pNotes = dbread::Find(payLoad, "notes");
    if (!dbread::IsVector(pNotes))
        return -1;
    StoreNotes(pNotes, nullptr);
    return 0;
}

// The subscription's answer and the later "mttNotesUpdate" are both read as a "notes" list, just
// like the answer to "getNotes".
int32_t CKtvPokerTableHUDService::HandleSubscribeToMttLobby(const CKtvVariant& payLoad)
{
    return HandleGetNotesServerMessage(payLoad);
}

// Here the payload itself is the single entry, with "alias", "note" and "tag" at its top level.
int32_t CKtvPokerTableHUDService::HandleSetNoteServerResponse(const CKtvVariant& payLoad)
{
    if (Text(dbread::Find(payLoad, "alias")).empty())
        return -1;
    StoreNotes(nullptr, &payLoad);
    return 0;
}

// Takes a list, a single entry or both; either pointer may be null. As in StoreStats, the
// broadcast waits until the lock is released.
void CKtvPokerTableHUDService::StoreNotes(const CKtvVariant* pEntries, const CKtvVariant* pSingle)
{
    AliasList vecAliases;
    auto store = [this, &vecAliases](const CKtvVariant& entry) {
        const Str strAlias = Text(dbread::Find(entry, "alias"));
        if (strAlias.empty())
            return;
        const CKtvVariant* pTag = dbread::Find(entry, "tag");
        // Note and tag are replaced together: an entry without "note" stores an empty text, and
        // one without a numeric "tag" stores 0. The alias then counts as having an entry in
        // m_mapNotes.
        m_mapNotes[strAlias] = {Text(dbread::Find(entry, "note")), dbread::IsNumber(pTag) ? dbread::Int(pTag) : 0};
        vecAliases.push_back(strAlias);
    };
    {
        Lock lock(m_mutex);
        if (m_strHUDAddress.empty())
            return;
        if (pSingle)
            store(*pSingle);
        // The pEntries test in the condition lets a null list skip the loop, and null elements are
        // passed over.
        for (size_t i = 0; pEntries && i < pEntries->AsVector().size(); ++i) {
            if (const CKtvVariant* pEntry = pEntries->AsVector()[i].get())
                store(*pEntry);
        }
    }
    if (!vecAliases.empty()) {
        CKtvVariant payload;
        payload.AddToMap("aliases", AliasesVariant(vecAliases));
        Broadcast(ZRM_KTVPOKERLIB_HUD_NOTES_UPDATED, payload);
    }
}

// Forgets the statistics of one table; notes stay, since they are kept per alias and not per
// table. The result is -1 even after an erase.
int32_t CKtvPokerTableHUDService::HandleLeave(const CKtvVariant& payLoad)
{
    uint64_t uTableId = Id(dbread::Find(payLoad, "tid"));
    if (uTableId == 0) {
        // The table's own "leave" names its instance only.
        const Str strInstance = Text(dbread::Find(payLoad, "instance"));
        // The manager is asked before m_mutex is taken, so this function does not hold the lock
        // while calling into it. An unknown instance leaves the id 0 and nothing is erased.
        IKtvPokerTablesManager* pTables = strInstance.empty() ? nullptr : TablesManager();
        if (std::shared_ptr<IKtvPokerTable> spTable = pTables ? pTables->GetTable(strInstance) : nullptr)
            uTableId = spTable->GetTableParameters().m_uTableId;
    }
    if (uTableId != 0) {
        Lock lock(m_mutex);
        m_mapTableStats.erase(uTableId);
    }
    return -1;
}

// Sends one subscription for each table with an entry in m_mapTableStats, naming the aliases held
// there. Two tables with 6 and 9 players give two requests; a table with no players yet is sent
// with an empty list. The stored figures are kept meanwhile.
void CKtvPokerTableHUDService::OnAppResumeEventHandler(libzarn::IEvent*)
{
    Lock lock(m_mutex);
    if (m_strHUDAddress.empty())
        return;
    for (const auto& [uTableId, players] : m_mapTableStats) {
        AliasList vecAliases;
        for (const auto& [strAlias, stats] : players)
            vecAliases.push_back(strAlias);
        pokerapi::hud::SubscribeToTable(uTableId, vecAliases, Str());
    }
}

} // namespace ktvpokerlib
