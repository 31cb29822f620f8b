// Routing of server table messages: hand and event messages to the open tables, the missed messages of tables not
// open yet, and the server's notices about the player's tables (buy-ins, hello, leave, queues, railing) turned into
// active table records and open requests.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "framework/app/CBoss.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/connection/PokerApiTableInstances.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/table/TablesManagerMessageIds.h"
#include "pokerlib/table/TablesManagerNoticeIds.h"

namespace ktvpokerlib {

namespace {

using Type = CKtvVariant::Type;

// A missing value and one that is no number both give the default, so callers read optional fields
// without a test of their own.
uint64_t UNum(const CKtvVariant* pValue, uint64_t nDefault = 0)
{
    return dbread::IsNumber(pValue) ? pValue->AsUInt64() : nDefault;
}

int32_t INum(const CKtvVariant* pValue, int32_t nDefault)
{
    return dbread::IsNumber(pValue) ? pValue->AsInt() : nDefault;
}

// A value that is no text is treated as absent, so one null test covers both cases.
const CKtvVariant* Text(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() == Type::STRING ? pValue : nullptr;
}

// Strict on the type: a number 1 or a text "true" does not count as true.
bool IsTrue(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() == Type::BOOL && pValue->AsBool();
}

// Returns a reference into the message, which must outlive it. A missing or wrongly typed payload
// gives the shared empty value, so fields can be searched without a test first.
const CKtvVariant& PayloadOf(const CKtvVariant& message)
{
    const CKtvVariant* pPayload = dbread::Find(message, "payLoad");
    return dbread::IsMap(pPayload) ? *pPayload : CKtvVariant::ms_varEmpty;
}

// The "tags" are exactly two texts, the second one given.
bool IsAnswerOf(const CKtvVariant& message, const char* pszSecond, const char* pszFirst = nullptr)
{
    const CKtvVariant* pTags = dbread::Find(message, "tags");
    if (dbread::VectorSize(pTags) != 2)
        return false;
    const CKtvVariant* pFirst = Text(dbread::At(*pTags, 0));
    const CKtvVariant* pSecond = Text(dbread::At(*pTags, 1));
    // The tags "hello" and "init" are an answer of "init" whatever the first text is; only a
    // caller that passes pszFirst has the first one compared too.
    return pFirst && pSecond && pSecond->AsString() == pszSecond && (!pszFirst || pFirst->AsString() == pszFirst);
}

// The object's parameter of that name, read in place; null when absent.
const CKtvVariant* ParameterOf(const CKtvObject& object, const char* pszName)
{
    const CKtvObject::ParameterMap& parameters = object.GetParameters();
    const auto it = parameters.find(TKtvString<char>(pszName));
    // The pointer refers into the object, so it may be used only while the object lives.
    return it == parameters.end() ? nullptr : it->second.get();
}

// True for "rl12m34", false for "tt34" and for texts shorter than two characters. Railed instances
// take their own path: their messages are not kept as missed.
bool StartsWithRail(const TKtvString<char>& strInstance)
{
    return strInstance.size() >= 2 && strInstance[0] == 'r' && strInstance[1] == 'l';
}

// The decimal number at the start of the text; 0 without digits.
uint64_t LeadingNumber(const std::string& strText)
{
    uint64_t nValue = 0;
    for (char c : strText) {
        if (c < '0' || c > '9')
            break;
        // For "12m34" the value goes from 1 to 1 * 10 + 2 = 12 and the loop ends at the "m". The
        // arithmetic is unsigned, so a number too long for 64 bits wraps round.
        nValue = nValue * 10 + static_cast<uint64_t>(c - '0');
    }
    return nValue;
}

void Broadcast(int nId, const CKtvVariant& payload)
{
    libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(nId, payload);
}

CKtvVariant UVal(uint64_t nValue)
{
    // uint64_t is unsigned long on some platforms; the cast names one integer type for the
    // variant's constructor everywhere.
    return CKtvVariant(static_cast<unsigned long long>(nValue));
}

} // namespace

// Acts only on framework messages without a sender and returns -1 in every case, whatever the
// handlers return.
int CKtvPokerTablesManager::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (pSender)
        return -1;
    switch (nId) {
    case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED:
        // The service is stopped before the connection's state is dropped, and started again
        // before the login handler below sends its requests.
        StopService();
        OnMessageXmppUserDisconnectedHandler(data);
        break;
    case ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN:
        StartService();
        OnMessageXmppUserLoggedInHandler(data);
        break;
    case ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE:
        OnMessageXmppMasterConnectionStateHandler(data);
        break;
    case ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED:
        OnMessageXmppMessageHandler(data);
        break;
    case ZRM_KTVPOKERLIB_VALID_USER_STARTUP_FINISHED:
        // If the startup ends while the connection is down nothing is requested; the next login
        // asks for the lists itself.
        if (IsMasterConnectionLoggedIn())
            RequestUnfinishedGamesLists();
        break;
    case ZRM_KTVPOKERLIB_OPERATOR_WEB_VIEW_BLOCK_STATE:
        // A missing or non-boolean "block" leaves the present block state unchanged.
        if (const CKtvVariant* pBlock = dbread::Find(data, "block"); pBlock && pBlock->GetType() == Type::BOOL)
            m_bPriorityQueueBlocked = pBlock->AsBool();
        break;
    default:
        // The one window is looked up again on every use, so its initialisation needs nothing here.
        break;
    }
    return -1;
}

// Sorts one server message: buy-ins first, then hand messages, then events. An event reaches the
// tables before its tag is looked at, so a notice about the player's tables serves both the table
// and the records kept here.
int CKtvPokerTablesManager::OnMessageXmppMessageHandler(const CKtvVariant& payload)
{
    const std::shared_ptr<CKtvVariant>& spRecord = payload.AsVariantPtr();
    // The record may come behind a shared pointer or be the payload itself; both forms are read
    // through the one reference.
    const CKtvVariant& record = spRecord ? *spRecord : payload;
    if (IsTrue(dbread::Find(record, "promogameMsg")) || IsTrue(dbread::Find(record, "tableChatMsg")))
        return -1;
    const CKtvVariant* pData = dbread::Find(record, "data");
    if (!dbread::IsMap(pData))
        return -1;
    const bool bHand = IsTrue(dbread::Find(record, "handMsg"));
    const TKtvString<char> strTag = dbread::String(Text(dbread::Find(record, "tag")));
    const CKtvVariant& data = *pData;
    // This answer concerns the records only, so it is handled before a shared copy of the message
    // is made and no table receives it.
    if (strTag == "getbuyins") {
        // The answer marks the buy-ins received just before it replays the held queue notices.
        HandleServerGetBuyInsMsg(data);
        return -1;
    }
    // Tournament updates stop here unless they are flagged as hand messages, which still go to
    // their table.
    if (strTag == "trnupdate" && !bHand)
        return -1;
    // Made once: the table (or every table) queues this very object.
    const auto spMessage = std::make_shared<const CKtvObject>(&data.AsMap());
    if (bHand) {
        HandleHandMessage(spMessage, strTag);
        return -1;
    }
    HandleEventMessage(spMessage);
    if (strTag == "hello") {
        HandleServerHelloInitMsg(data, dbread::String(Text(dbread::Find(data, "fromjid"))));
        BroadcastOpenTablesButtonIfChanged();
    } else if (strTag == "leave") {
        HandleServerLeaveMsg(data);
        BroadcastOpenTablesButtonIfChanged();
    } else if (strTag == "notify") {
        // A notice held for the buy-ins answer changes nothing the lobby shows until it is replayed.
        const uint64_t nHeldBefore = HeldQueueNoticesSoFar();
        // The second handler is tried only if the first did not recognise the notice. A held
        // notice raises the counter, from 3 to 4 for instance, and the differing values then
        // suppress the broadcast.
        if ((HandleServerNotifyQueueMsg(data, false) || HandleServerNotifySNGQueueMsg(data, false)) &&
            HeldQueueNoticesSoFar() == nHeldBefore)
            BroadcastOpenTablesButtonIfChanged();
    } else if (strTag == "rail") {
        HandleServerRailMsg(data);
    } else if (strTag == "unrail") {
        HandleServerUnrailMsg(data);
        BroadcastOpenTablesButtonIfChanged();
    } else if (strTag == "getrailinfo") {
        HandleServerGetRailInfoMsg(data);
    } else if (strTag == "gettopstacklist") {
        HandleServerTopStackListMsg(data);
    } else {
        HandleOtherUnhandledMessage(strTag, data);
    }
    return -1;
}

// Other tags need no action here, since HandleEventMessage has already routed the message to the
// tables.
bool CKtvPokerTablesManager::HandleOtherUnhandledMessage(const TKtvString<char>&, const CKtvVariant&)
{
    return false;
}

void CKtvPokerTablesManager::DeliverToTable(const TKtvString<char>& strInstance,
                                            const std::shared_ptr<const CKtvObject>& spMessage)
{
    // Called with m_mutexTables held; a table's queue has its own lock and only posts to the table's window.
    CheckAndCleanMissedTableMessagesMap();
    auto it = m_mapTables.find(strInstance);
    if (it != m_mapTables.end()) {
        // An entry whose table object is gone swallows the message: it is not stored as missed,
        // because the instance still counts as open.
        if (std::shared_ptr<IKtvPokerTable> spTable = it->second->pTable.lock())
            spTable->PushSharedServerMessage(spMessage);
        return;
    }
    // A message for a table not open yet waits until OnTableModuleReady hands it over. Railed
    // instances are left out.
    if (!StartsWithRail(strInstance))
        AddMessageIntoMissedTableMessagesMap(strInstance, spMessage);
}

// Finds the one table a hand message belongs to. Unlike an event, a hand message without a
// readable instance goes to no table at all.
void CKtvPokerTablesManager::HandleHandMessage(const std::shared_ptr<const CKtvObject>& spMessage,
                                               const TKtvString<char>& strTag)
{
    const CKtvVariant* pPayload = ParameterOf(*spMessage, "payLoad");
    if (!dbread::IsMap(pPayload))
        return;
    const CKtvVariant& payload = *pPayload;
    // Every hand message names its table first in "p", except "lowbb", which has "instance".
    const CKtvVariant* pInstance = strTag == "lowbb" ? dbread::Find(payload, "instance")
                                                     : dbread::At(dbread::Find(payload, "p") ? *dbread::Find(payload, "p")
                                                                                              : CKtvVariant::ms_varEmpty,
                                                                  0);
    // With "p" starting with the text "tt34" the message goes to the instance "tt34"; a missing or
    // empty "p", or a first element that is no text, ends here.
    if (!Text(pInstance))
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    DeliverToTable(pInstance->AsString(), spMessage);
}

// An event without "instance" goes to all open tables, one with a text goes to that instance, and
// one whose instance is of another type is dropped rather than sent to everybody.
void CKtvPokerTablesManager::HandleEventMessage(const std::shared_ptr<const CKtvObject>& spMessage)
{
    const CKtvObject& message = *spMessage;
    const CKtvVariant* pPayload = ParameterOf(message, "payLoad");
    if (!dbread::IsMap(pPayload))
        return;
    const CKtvVariant* pInstance = dbread::Find(*pPayload, "instance");
    if (!pInstance) {
        // Every table gets the one message, which none of them changes.
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        for (const auto& entry : m_mapTables)
            if (std::shared_ptr<IKtvPokerTable> spTable = entry.second->pTable.lock())
                spTable->PushSharedServerMessage(spMessage);
        return;
    }
    if (!Text(pInstance))
        return;
    const TKtvString<char> strInstance = pInstance->AsString();
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    CheckAndCleanMissedTableMessagesMap();
    // Only a railed instance without an open table goes on to the opening below; its message is
    // not stored for the table that may follow.
    if (m_mapTables.count(strInstance) != 0 || !StartsWithRail(strInstance)) {
        DeliverToTable(strInstance, spMessage);
        return;
    }
    OpenRailedTableFromEvent(message, strInstance);
}

bool CKtvPokerTablesManager::OpenRailedTableFromEvent(const CKtvObject& message, const TKtvString<char>& strInstance)
{
    // Called with m_mutexTables held, for a railed instance that has no open table.
    if (!m_bBuyInsReceived || m_mapActiveTableRecords.count(strInstance) != 0 ||
        GetMaxAllowedOpenedTablesLimit() == GetOpenedTablesCount(false, false) || IsTableExistsByInstance(strInstance))
        return false;
    CKtvVariant payload;
    message.GetParameter("payLoad", payload);
    TKtvString<char> strFrom;
    message.GetParameter("fromjid", strFrom);
    // "rl<table id>m<tournament id>".
    const std::string strRest(strInstance.c_str() + 2);
    const size_t nM = strRest.find('m');
    __SActiveTableRecord__ record;
    record.nTableKind = ACTIVE_RECORD_KIND_RAILED;
    record.strInstance = strInstance;
    record.strTableJid = strFrom;
    const CKtvVariant* pTid = dbread::Find(payload, "tid");
    // A numeric "tid" in the payload wins over the number in the name. From "12m34" the part
    // before the "m" gives table 12; without an "m" the whole rest is read.
    record.nTableId = dbread::IsNumber(pTid) ? pTid->AsUInt64() : LeadingNumber(strRest.substr(0, nM));
    // The part after the "m" gives tournament 34, used as the game id too; a name without an "m"
    // leaves both at 0.
    record.nGameId = record.nTournamentId = nM == std::string::npos ? 0 : LeadingNumber(strRest.substr(nM + 1));
    // The record is stored before the open is requested, so the next event of the same instance
    // finds it above and does not ask for the table a second time.
    AddActivatedTableRecord(strInstance, record);
    return OpenTableByActiveRecordData(record);
}

void CKtvPokerTablesManager::AddMessageIntoMissedTableMessagesMap(const TKtvString<char>& strInstance,
                                                                  const std::shared_ptr<const CKtvObject>& spMessage)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    // The message is kept shared as it came: it is never changed after its parse.
    std::vector<std::shared_ptr<const CKtvObject>>& vecMessages = m_missedTableMessages.Touch(strInstance, NowNanoseconds());
    // Room is made before the new message is added. With a cap of 3 and 3 stored, the oldest is
    // erased, 2 remain and the new one makes 3 again, so the latest messages survive.
    if (vecMessages.size() >= MISSED_MESSAGES_PER_INSTANCE)
        vecMessages.erase(vecMessages.begin(),
                          vecMessages.end() - static_cast<std::ptrdiff_t>(MISSED_MESSAGES_PER_INSTANCE - 1));
    vecMessages.push_back(spMessage);
}

void CKtvPokerTablesManager::CheckAndCleanMissedTableMessagesMap()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    // Every routed message comes here: the instances are kept in the order of their last message, so only those
    // that are due are looked at.
    m_missedTableMessages.DropTouchedUntil(NowNanoseconds() - MISSED_MESSAGES_MAX_AGE_NS);
}

// An unknown instance gives 0, and asking neither creates an entry nor renews its time.
size_t CKtvPokerTablesManager::GetMissedTableMessagesCount(const TKtvString<char>& strInstance)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    const auto* pMessages = m_missedTableMessages.Find(strInstance);
    return pMessages ? pMessages->size() : 0;
}

size_t CKtvPokerTablesManager::GetHeldQueueNoticesCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    return m_heldQueueNotices.Size();
}

// A null clock returns the manager to the steady clock. Times already stored are compared with the
// new clock's readings, so the clock is best set before messages or notices are kept.
void CKtvPokerTablesManager::SetMonotonicClock(std::shared_ptr<const libzarn::IMonotonicClock> spClock)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    m_spClock = std::move(spClock);
}

// Called with m_mutexTables held, which guards m_spClock. Both ages measured here need a clock
// that a change of the system time cannot move.
int64_t CKtvPokerTablesManager::NowNanoseconds() const
{
    if (m_spClock)
        return m_spClock->GetNowNanoseconds();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// False means that no table place was used: either the round already asked for the instance or the
// request was refused. The callers lower their free count only on true.
bool CKtvPokerTablesManager::OpenRecordOnce(const __SActiveTableRecord__& record,
                                            std::vector<TKtvString<char>>& vecOpened)
{
    // An open is asynchronous: the instance still has no table when the same round names it again.
    if (std::find(vecOpened.begin(), vecOpened.end(), record.strInstance) != vecOpened.end())
        return false;
    // Noted before the attempt, so an instance whose open was refused is not tried again in the
    // same round.
    vecOpened.push_back(record.strInstance);
    return OpenTableByActiveRecordData(record);
}

// Reads one positional entry: 0 is the instance, 3 the kind, 4 the table, 5 the tournament, 6 the
// hand, 7 and 8 the jids. The record is written only after the checks have passed, so a rejected
// entry leaves it untouched.
bool CKtvPokerTablesManager::ReadBuyInEntry(const CKtvVariant& entry, __SActiveTableRecord__& record)
{
    const size_t nSize = dbread::VectorSize(&entry);
    const int32_t nKind = INum(dbread::At(entry, 3), -1);
    const bool bSng = nKind == POKER_TABLE_TYPE_SNG || nKind == POKER_TABLE_TYPE_ZENTRIX;
    const CKtvVariant* pInstance = Text(dbread::At(entry, 0));
    // An entry too short for its kind or with values of the wrong kinds is skipped whole.
    if (nSize < (bSng ? 12u : 9u) || !pInstance || pInstance->AsString().empty() || !dbread::IsNumber(dbread::At(entry, 3)))
        return false;
    for (size_t nIndex : {4u, 5u, 6u})
        if (!dbread::IsNumber(dbread::At(entry, nIndex)))
            return false;
    if (!Text(dbread::At(entry, 7)) || !Text(dbread::At(entry, 8)) || (bSng && !dbread::IsNumber(dbread::At(entry, 11))))
        return false;
    record.strInstance = pInstance->AsString();
    record.nTableKind = nKind;
    record.nTableId = UNum(dbread::At(entry, 4));
    record.nGameId = record.nTournamentId = UNum(dbread::At(entry, 5));
    record.nHandId = UNum(dbread::At(entry, 6));
    record.strTableJid = dbread::At(entry, 7)->AsString();
    record.strHandJid = dbread::At(entry, 8)->AsString();
    // In these kinds the game has an id of its own in element 11, while element 5 stays the
    // tournament id; for the other kinds both ids are element 5.
    if (bSng)
        record.nGameId = UNum(dbread::At(entry, 11));
    // Element 13 is optional: a shorter tournament entry is still accepted and keeps the record's
    // default. Only the lowest bit counts, so 5 sets the flag and 4 clears it.
    if (nKind == POKER_TABLE_TYPE_MTT && nSize >= 14)
        record.bMysteryProgressive = (UNum(dbread::At(entry, 13)) & 1u) != 0;
    return true;
}

// Called for a table that already exists after a restore or a resumed connection. A Zentrix table
// is announced as back to the server, a sit-and-go table may need its missing ids, and other kinds
// need nothing.
void CKtvPokerTablesManager::ResumeBuyInEntry(const __SActiveTableRecord__& record)
{
    if (record.nTableKind == POKER_TABLE_TYPE_ZENTRIX) {
        pokerapi::ImBack(record.nTableId, record.strInstance, record.strTableJid, {});
        return;
    }
    if (record.nTableKind != POKER_TABLE_TYPE_SNG)
        return;
    std::shared_ptr<IKtvPokerTable> spTable = GetTable(record.strInstance);
    // A sit-and-go table opened while it waited in the queue has no tournament yet: it gets the answer to its
    // hello as if the server had sent it.
    if (!spTable || spTable->GetTableParameters().m_uSngTournamentId != 0)
        return;
    // The made-up answer carries the ids the waiting table could not know: "sngid" is the game and
    // "refid" the tournament of the buy-in. It is queued on the table like a message that came
    // from the server.
    CKtvVariant payload;
    payload.AddToMap("tabletype", CKtvVariant(static_cast<int>(POKER_TABLE_TYPE_SNG)));
    payload.AddToMap("instance", CKtvVariant(record.strInstance));
    payload.AddToMap("tid", UVal(record.nTableId));
    payload.AddToMap("sngid", UVal(record.nGameId));
    payload.AddToMap("refid", UVal(record.nTournamentId));
    CKtvVariant::VariantVector tags{std::make_shared<CKtvVariant>("hello"), std::make_shared<CKtvVariant>("ok")};
    CKtvObject message;
    message.AddParameter("payLoad", payload);
    message.AddParameter("tags", CKtvVariant(std::move(tags)));
    spTable->PushServerMessage(message);
}

// Turns the buy-ins into records and open requests, then releases the held queue notices and arms
// the check. The order matters: the buy-ins get the free places first and the queue seats what is
// left.
bool CKtvPokerTablesManager::HandleServerGetBuyInsMsg(const CKtvVariant& message)
{
    const CKtvVariant* pBuyIns = dbread::Find(PayloadOf(message), "buyins");
    const bool bHasBuyIns = pBuyIns != nullptr;
    if (dbread::VectorSize(pBuyIns) > 0) {
        // Counted once and lowered by hand, because an accepted open is asynchronous. With 2 free
        // places and 3 closed tables the first two are requested and the third stays a record
        // until a place is free.
        int32_t nFree = FreeTableSlots();
        std::vector<TKtvString<char>> vecOpened;
        for (const std::shared_ptr<CKtvVariant>& spEntry : pBuyIns->AsVector()) {
            __SActiveTableRecord__ record;
            if (!spEntry || !ReadBuyInEntry(*spEntry, record))
                continue;
            Broadcast(ZRM_KTVPOKERLIB_GET_BUYINS_ENTRY, UVal(record.nGameId));
            // The record is stored even if no place is free, since it is what
            // CheckForUnopenedTablesInWaiting later opens the table from.
            AddActivatedTableRecord(record.strInstance, record);
            if (IsTableExistsByInstance(record.strInstance)) {
                // In an ordinary session an existing table is already up to date; only a restore
                // or a resumed connection can have left it behind.
                if (m_bAppRestored || m_bReconnected)
                    ResumeBuyInEntry(record);
            } else if (nFree > 0) {
                std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
                nFree -= OpenRecordOnce(record, vecOpened) ? 1 : 0;
            }
            std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
            // The instance counts as reported whether or not it was opened, so the later check
            // does not close its table.
            m_vecServerTableInstances.push_back(record.strInstance);
        }
    }
    // An empty list is still an answer and is announced as processed; only a message without
    // "buyins" is not.
    if (bHasBuyIns)
        Broadcast(ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED, CKtvVariant());
    {
        // The mark and the replay under the lock a queue notice takes to decide whether it waits: a notice that
        // arrives meanwhile on another connection is either replayed here or handled after, never held for good.
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        m_bBuyInsReceived = true;
        ReplayHeldQueueNotices();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        // The waiting time starts anew for this answer, so earlier postponements do not shorten
        // it.
        m_nUnopenedCheckWaitedMs = 0;
    }
    // Armed even without buy-ins, because an open table may be finished exactly when the list is
    // empty. It follows the replay, so the replayed notices are already in the list the check
    // compares with.
    ArmUnopenedTablesCheck(UNOPENED_TABLES_CHECK_DELAY_MS);
    return bHasBuyIns;
}

// Keeps a record for each instance the server says hello for, and opens the table itself only for
// a tournament. True means the message was recognised, even when it has no instance and nothing is
// done.
bool CKtvPokerTablesManager::HandleServerHelloInitMsg(const CKtvVariant& message, const TKtvString<char>& strSender)
{
    if (!IsAnswerOf(message, "init"))
        return false;
    const CKtvVariant& payload = PayloadOf(message);
    const CKtvVariant* pInstance = Text(dbread::Find(payload, "instance"));
    if (!pInstance)
        return true;
    const TKtvString<char> strInstance = pInstance->AsString();
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    // One descent finds the record or the place of the new one.
    const auto it = m_mapActiveTableRecords.lower_bound(strInstance);
    if (it != m_mapActiveTableRecords.end() && it->first == strInstance) {
        // A known instance needs no new record; the hello shows that its table was opened, so the
        // waiting check leaves it alone.
        it->second.bWasOpened = true;
        return true;
    }
    __SActiveTableRecord__ record;
    record.strInstance = strInstance;
    record.nTableKind = INum(dbread::Find(payload, "tabletype"), -1);
    record.nTableId = UNum(dbread::Find(payload, "tid"));
    record.nGameId = record.nTournamentId = UNum(dbread::Find(payload, "refid"));
    // Sit-and-go and Zentrix games have their own id in "sngid"; when it is missing the "refid"
    // already stored is kept as the game id.
    if (record.nTableKind == POKER_TABLE_TYPE_SNG || record.nTableKind == POKER_TABLE_TYPE_ZENTRIX)
        record.nGameId = UNum(dbread::Find(payload, "sngid"), record.nGameId);
    if (!strSender.empty())
        record.strTableJid = strSender;
    // The answer to the hello of a table that is already open: the table was opened.
    const bool bExists = IsTableExistsByInstance(strInstance);
    record.bWasOpened = bExists;
    // The position found above is still valid as the hint because the lock has been held since the
    // search.
    m_mapActiveTableRecords.emplace_hint(it, strInstance, record);
    // At the limit the record waits: the unopened-tables check opens it once a place is free.
    if (bExists || record.nTableKind != POKER_TABLE_TYPE_MTT || FreeTableSlots() <= 0)
        return true;
    CKtvVariant params;
    params.AddToMap("mttTournamentId", UVal(record.nTournamentId));
    params.AddToMap("tableId", UVal(record.nTableId));
    if (!strSender.empty())
        params.AddToMap("tableJid", CKtvVariant(strSender));
    params.AddToMap("instance", CKtvVariant(strInstance));
    params.AddToMap("resumeInstance", CKtvVariant(strInstance));
    if (const CKtvVariant* pBackground = dbread::Find(payload, "background"); dbread::IsNumber(pBackground))
        params.AddToMap("mttBackgroundId", *pBackground);
    // The request is noted before it is broadcast, so the note exists when a receiver acts on the
    // message.
    NoteOpenAsked(strInstance);
    Broadcast(ZRM_KTVPOKERLIB_OPEN_MTT_TABLE, params);
    return true;
}

// Removing the record first keeps the waiting check from reopening a table the player has left,
// and lets the button's visibility be worked out without it. A message without an instance changes
// nothing.
bool CKtvPokerTablesManager::HandleServerLeaveMsg(const CKtvVariant& message)
{
    const CKtvVariant& payload = PayloadOf(message);
    const CKtvVariant* pInstance = Text(dbread::Find(payload, "instance"));
    if (!pInstance)
        return false;
    RemoveActivatedTableRecordByInstance(pInstance->AsString());
    SendMessageToUpdateVisibilityOfOpenActivatedTablesButton();
    Broadcast(ZRM_KTVPOKERLIB_TABLE_LEFT, payload);
    return true;
}

// True means the notice was stored and the caller must stop; false means it is to be handled now.
// Handling it before the buy-ins answer would let a queue seat take a place that a table with a
// buy-in needs.
bool CKtvPokerTablesManager::HoldQueueNotice(const CKtvVariant& message, const TKtvString<char>& strKind)
{
    // Each notice carries the whole list of its instance, so only the latest of an instance and kind is kept.
    const TKtvString<char> strKey =
        strKind + TKtvString<char>("/") + dbread::String(Text(dbread::Find(PayloadOf(message), "instance")));
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    if (m_bBuyInsReceived)
        return false;
    const int64_t nNow = NowNanoseconds();
    // The wait is measured from the first held notice, and later ones do not extend it. After an
    // overdue replay the store is empty, so the next notice starts a new wait if the answer is
    // still missing.
    if (m_heldQueueNotices.Empty()) {
        m_nFirstHeldQueueNoticeNs = nNow;
    } else if (nNow - m_nFirstHeldQueueNoticeNs >= HELD_QUEUE_NOTICES_MAX_WAIT_NS) {
        // The answer is long overdue: what waits is handled now, and so is this notice.
        ReplayHeldQueueNotices();
        return false;
    }
    m_heldQueueNotices.Touch(strKey, nNow) = message;
    // Counts notices and not entries: one that replaces an older notice leaves the store's size
    // unchanged, yet the caller must still see that it was held.
    ++m_nHeldQueueNoticesSoFar;
    return true;
}

// The running total lets OnMessageXmppMessageHandler compare before and after a notice. It is not
// lowered by a replay, so it is no measure of how many still wait.
uint64_t CKtvPokerTablesManager::HeldQueueNoticesSoFar()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    return m_nHeldQueueNoticesSoFar;
}

void CKtvPokerTablesManager::ReplayHeldQueueNotices()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    // The notices are taken out before they are handled. Passing true keeps the handlers from
    // holding them again, which matters for an overdue replay, when m_bBuyInsReceived is still
    // false.
    for (const auto& held : m_heldQueueNotices.TakeAll())
        if (!HandleServerNotifyQueueMsg(held.second, true))
            HandleServerNotifySNGQueueMsg(held.second, true);
}

// Returns true for any message of its kind, held or incomplete ones included; false tells the
// caller to try the sit-and-go queue handler.
bool CKtvPokerTablesManager::HandleServerNotifyQueueMsg(const CKtvVariant& message, bool bReplayed)
{
    if (!IsAnswerOf(message, "queue", "notify") || !dbread::IsMap(dbread::Find(message, "payLoad")))
        return false;
    if (!bReplayed && HoldQueueNotice(message, "queue"))
        return true;
    const CKtvVariant& payload = PayloadOf(message);
    const CKtvVariant* pInstance = Text(dbread::Find(payload, "instance"));
    const CKtvVariant* pGames = dbread::Find(payload, "games");
    if (!pInstance || !dbread::IsVector(pGames))
        return true;
    const TKtvString<char> strInstance = pInstance->AsString();
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    // Set for an empty list too: the server has answered, and the check need not wait for this
    // notice any longer.
    m_bQueueNoticeArrived = true;
    std::vector<uint64_t> vecGames;
    for (const std::shared_ptr<CKtvVariant>& spGame : pGames->AsVector()) {
        const CKtvVariant* pId = spGame ? dbread::At(*spGame, 0) : nullptr;
        if (dbread::IsNumber(pId))
            vecGames.push_back(pId->AsUInt64());
    }
    // No readable game means no seat is waited for any more, so the record goes and the instance
    // is not opened from it.
    if (vecGames.empty()) {
        RemoveActivatedTableRecordByInstance(strInstance);
    } else {
        int32_t nFree = FreeTableSlots();
        std::vector<TKtvString<char>> vecOpened;
        for (uint64_t nGameId : vecGames) {
            __SActiveTableRecord__ record;
            // The mark makes CheckForUnopenedTablesInWaiting pass over the record; a queue seat is
            // opened by the request below and not as a table with a buy-in.
            record.bQueueSeat = true;
            record.nTableKind = POKER_TABLE_TYPE_CASH;
            record.strInstance = strInstance;
            record.nGameId = nGameId;
            AddActivatedTableRecord(strInstance, record);
            // The games of one notice share the instance, so at most one table is requested. With
            // the games 7 and 9, a free place and no table yet, the request carries cash game 7
            // and 9 only updates the record.
            if (nFree <= 0 || IsTableExistsByInstance(strInstance) ||
                std::find(vecOpened.begin(), vecOpened.end(), strInstance) != vecOpened.end())
                continue;
            vecOpened.push_back(strInstance);
            CKtvVariant params;
            params.AddToMap("resumeInstance", CKtvVariant(strInstance));
            params.AddToMap("cashGameId", UVal(nGameId));
            Broadcast(ZRM_KTVPOKERLIB_OPEN_CASH_TABLE, params);
            --nFree;
        }
    }
    // The instance waits in a list: its stored buy-in stays, and after a restore its table stays open.
    m_vecServerTableInstances.push_back(strInstance);
    // A replayed notice starts no check. HandleServerGetBuyInsMsg arms one after the replay, and
    // after an overdue replay the notice that triggered it comes through here itself.
    if (!bReplayed)
        RunUnopenedTablesCheckIfComplete();
    return true;
}

// The sit-and-go counterpart of HandleServerNotifyQueueMsg, with the same holding, the same return
// values and the same single open per instance. Here the kind of table comes with each queue
// entry.
bool CKtvPokerTablesManager::HandleServerNotifySNGQueueMsg(const CKtvVariant& message, bool bReplayed)
{
    if (!IsAnswerOf(message, "sngqueue", "notify") || !dbread::IsMap(dbread::Find(message, "payLoad")))
        return false;
    if (!bReplayed && HoldQueueNotice(message, "sngqueue"))
        return true;
    const CKtvVariant& payload = PayloadOf(message);
    const CKtvVariant* pInstance = Text(dbread::Find(payload, "instance"));
    const CKtvVariant* pQueues = dbread::Find(payload, "queues");
    if (!pInstance || !dbread::IsVector(pQueues))
        return true;
    const TKtvString<char> strInstance = pInstance->AsString();
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    m_bSngQueueNoticeArrived = true;
    std::vector<std::pair<uint64_t, int32_t>> vecQueues;
    for (const std::shared_ptr<CKtvVariant>& spQueue : pQueues->AsVector()) {
        // The id is element 0 and the kind element 3, so an entry needs at least four elements.
        // Unreadable entries are skipped and the others still count.
        if (!spQueue || dbread::VectorSize(spQueue.get()) < 4 || !dbread::IsNumber(dbread::At(*spQueue, 0)) ||
            !dbread::IsNumber(dbread::At(*spQueue, 3)))
            continue;
        vecQueues.emplace_back(dbread::At(*spQueue, 0)->AsUInt64(), dbread::At(*spQueue, 3)->AsInt());
    }
    if (vecQueues.empty()) {
        RemoveActivatedTableRecordByInstance(strInstance);
    } else {
        int32_t nFree = FreeTableSlots();
        // Plays the part of vecOpened in the cash handler: a single instance needs only a flag.
        bool bOpened = false;
        for (const auto& [nSngId, nKind] : vecQueues) {
            __SActiveTableRecord__ record;
            record.bQueueSeat = true;
            record.nTableKind = nKind;
            record.strInstance = strInstance;
            record.nGameId = nSngId;
            AddActivatedTableRecord(strInstance, record);
            if (nFree <= 0 || bOpened || IsTableExistsByInstance(strInstance))
                continue;
            bOpened = true;
            CKtvVariant params;
            params.AddToMap("resumeInstance", CKtvVariant(strInstance));
            params.AddToMap("sngId", UVal(nSngId));
            // The kind chooses the request, while the parameters are the same for both: the
            // instance to resume and the queue's id.
            Broadcast(nKind == POKER_TABLE_TYPE_ZENTRIX ? ZRM_KTVPOKERLIB_OPEN_ZENTRIX_TABLE
                                                        : ZRM_KTVPOKERLIB_OPEN_SNG_TABLE,
                      params);
            --nFree;
        }
    }
    m_vecServerTableInstances.push_back(strInstance);
    if (!bReplayed)
        RunUnopenedTablesCheckIfComplete();
    return true;
}

// Only the answer "ok" creates a record; a refused railing returns false and leaves the records as
// they are.
bool CKtvPokerTablesManager::HandleServerRailMsg(const CKtvVariant& message)
{
    if (!IsAnswerOf(message, "ok"))
        return false;
    AddActivatedTableRecordByInstanceFromPayload(CKtvObject(&message.AsMap()), false);
    return true;
}

// The tags are not examined: whatever the answer says, the record named in the payload is removed.
bool CKtvPokerTablesManager::HandleServerUnrailMsg(const CKtvVariant& message)
{
    RemoveActivatedTableRecordByInstanceFromPayload(CKtvObject(&message.AsMap()));
    return true;
}

// Opens the table the answer describes, as a railed one if "rail" is true and as the player's own
// tournament table otherwise. A "rail" that is missing or no boolean gives no choice and returns
// false.
bool CKtvPokerTablesManager::HandleServerGetRailInfoMsg(const CKtvVariant& message)
{
    const CKtvVariant& payload = PayloadOf(message);
    const CKtvVariant* pRail = dbread::Find(payload, "rail");
    if (!IsAnswerOf(message, "ok") || !pRail || pRail->GetType() != Type::BOOL)
        return false;
    const uint64_t nTableId = UNum(dbread::Find(payload, "tid"));
    const uint64_t nTournamentId = UNum(dbread::Find(payload, "tourid"));
    const TKtvString<char> strJid = dbread::String(Text(dbread::Find(payload, "tbotjid")));
    // A missing id reads as 0, so this rejects absent ids and real zeros alike; both ids are
    // needed to name and open the table.
    if (nTableId == 0 || nTournamentId == 0)
        return false;
    const bool bRailing = pRail->AsBool();
    // For table 12 of tournament 34 the player's own table is "tt34", without the table number; a
    // railed instance is built from both ids.
    const TKtvString<char> strInstance =
        bRailing ? pokerapi::GenerateRailingTableInstanceId(nTableId, nTournamentId)
                 : TKtvString<char>(("tt" + std::to_string(nTournamentId)).c_str());
    CKtvVariant params;
    params.AddToMap("mttTournamentId", UVal(nTournamentId));
    params.AddToMap("resumeInstance", CKtvVariant(strInstance));
    params.AddToMap("instance", CKtvVariant(strInstance));
    params.AddToMap("tableId", UVal(nTableId));
    if (!strJid.empty())
        params.AddToMap("tableJid", CKtvVariant(strJid));
    Broadcast(bRailing ? ZRM_KTVPOKERLIB_OPEN_RAILING_TABLE : ZRM_KTVPOKERLIB_OPEN_MTT_TABLE, params);
    return true;
}

// Replaces the stored top scores as a whole. A message without the list keeps the old scores,
// while a list that is no map replaces them with none.
void CKtvPokerTablesManager::HandleServerTopStackListMsg(const CKtvVariant& message)
{
    const CKtvVariant* pList = dbread::Find(PayloadOf(message), "topstacklist");
    if (!pList)
        return;
    std::map<uint32_t, std::vector<int64_t>> mapScores;
    if (dbread::IsMap(pList)) {
        for (const auto& [strKey, spValue] : pList->AsMap()) {
            // The key's leading decimal digits, an optional sign first; keys that are not positive are skipped.
            const char cFirst = strKey.empty() ? '\0' : strKey[0];
            // The first character is tested because strtoll would skip leading spaces: " 5" is
            // refused here, while "12abc" is read as 12.
            const bool bNumeric = (cFirst >= '0' && cFirst <= '9') || cFirst == '-' || cFirst == '+';
            const long long nKey = bNumeric ? std::strtoll(strKey.c_str(), nullptr, 10) : 0;
            // The upper bound protects the cast to 32 bits. A number too long for strtoll comes
            // back as its largest value and is skipped here as well.
            if (nKey <= 0 || nKey > static_cast<long long>(UINT32_MAX) || !spValue)
                continue;
            std::vector<int64_t> vecScores;
            if (spValue->GetType() == Type::VECTOR)
                for (const std::shared_ptr<CKtvVariant>& spScore : spValue->AsVector())
                    if (dbread::IsNumber(spScore.get()))
                        vecScores.push_back(spScore->AsInt64());
            // A value that is no vector leaves an empty score list under its key. Keys that read
            // as the same number, such as "5" and "+5", share one entry and the later one wins.
            mapScores[static_cast<uint32_t>(nKey)] = std::move(vecScores);
        }
    }
    {
        // The new scores are built without the lock and swapped in under it, so readers wait only
        // for the swap; the old map is destroyed at the end of the method, after the lock is
        // released.
        std::lock_guard<std::recursive_mutex> lock(m_mutexTopScores);
        m_mapCashGamesTopScores.swap(mapScores);
    }
    // Sent after the unlock, so a receiver that reads the scores at once gets the new ones without
    // meeting a held lock.
    Broadcast(ZRM_KTVPOKERLIB_HIGH_SCORES_UPDATED, CKtvVariant());
}

} // namespace ktvpokerlib
