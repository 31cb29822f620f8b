// Server messages routed into the database, and token answers into its token data. The first byte selects:
// even - a message {"tags", "payLoad"} (bit 1 flags it as a promo-game message) routed synchronously; odd - a token
// service answer. A malformed message changes no table, and a probe message still lands after every input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "client/db/CTalvekDB.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;

// Feeds one input to a database that is created once and kept for the whole process, so its tables
// carry values from one input to the next. The checks are therefore relative: a text snapshot
// taken before the message against one taken after, or a counter that has grown since the last
// probe. The token path overwrites the same shared token table on each odd input and then reads it
// back in many ways.
const CFuzzCheck Check("router");

CTalvekDB& Database()
{
    // Held through a pointer that is never deleted, so no database destructor runs when the
    // process exits.
    static CTalvekDB* s_pDb = new CTalvekDB();
    return *s_pDb;
}

template <typename T>
T& Table()
{
    // The check comes before the dereference, which lets callers use the reference without a null
    // test of their own.
    T* pTable = QueryAppDBTable<T>(Database());
    Check(pTable != nullptr, "table exists");
    return *pTable;
}

// Everything a message could change, as one text.
std::string Snapshot()
{
    auto& balance = Table<IKtvPokerDBBalanceTable>();
    auto& limit = Table<IKtvPokerDBTimeLimitFr>();
    auto& inbox = Table<IKtvPokerDBNotificationsListTable>();
    auto& profile = Table<IKtvPokerDBPlayerProfileTable>();
    // The separators keep neighbouring numbers apart: 1 and 23 give "1|23", while 12 and 3 give
    // "12|3".
    std::string str = balance.GetCurrency() + "|" + std::to_string(balance.GetEuros()) + "|" +
                      std::to_string(balance.GetNative()) + "|" + std::to_string(balance.GetOverdraftAmount()) + "|" +
                      std::to_string(balance.GetBonusPoints()) + "|" + std::to_string(limit.IsTimeLimitSet()) + "|" +
                      std::to_string(limit.GetTimeLimitValue()) + "|" + std::to_string(limit.GetTimeLeftValue()) +
                      "|" + std::to_string(inbox.GetNotificationsCount()) + "|" +
                      std::to_string(inbox.GetUnreadNotificationsCount()) + "|" + profile.GetPlayerNickname() + "|" +
                      std::to_string(profile.GetPlayerAvatarId()) + "|" +
                      std::to_string(profile.GetPlayerIdentitiesCount()) + "|" +
                      std::to_string(profile.GetRemainingIdentityCreations()) + "|" +
                      std::to_string(profile.GetExpiredPlayerProfiles().size());
    // The ids are added because the count alone would not show one notification being replaced by
    // another.
    for (int i = 0; i < inbox.GetNotificationsCount(); ++i)
        str += "|" + std::to_string(inbox.GetNotificationServerId(i));
    for (const auto& [nAvatar, strAlias] : profile.GetPlayerAliasesData())
        str += "|" + std::to_string(nAvatar) + strAlias;
    return str;
}

void RouteMessage(uint8_t nSelector, const uint8_t* pData, size_t nSize)
{
    // The message handler drops texts the reader refuses; such texts never reach the database.
    CKtvVariant message = CFuzzJson::Parse(pData, nSize);
    // Worked out before the message is moved into the record, as it cannot be relied on
    // afterwards.
    const bool bWellFormed = dbread::IsMap(&message) && dbread::IsVector(dbread::Find(message, "tags")) &&
                             dbread::Find(message, "payLoad") != nullptr;
    auto spRecord = std::make_shared<CKtvVariant>();
    spRecord->AddToMap("data", std::move(message));
    spRecord->AddToMap("tag", "fuzz");
    spRecord->AddToMap("handMsg", false);
    if (nSelector & 2)
        spRecord->AddToMap("promogameMsg", true);
    const std::string strBefore = Snapshot();
    Database().HandleXmppMessage(spRecord);
    if (!bWellFormed || (nSelector & 2))
        Check(Snapshot() == strBefore, "a malformed or promo-game message changes no table");
    // The router is not wedged: a probe lands.
    static long long s_nProbe = 0;
    // The counter grows across inputs, so a dropped probe cannot pass on the value its predecessor
    // left: after probe 7 the table holds 7 and the next one needs 8.
    ++s_nProbe;
    auto spProbe = std::make_shared<CKtvVariant>();
    static const char s_szProbe[] = R"({"tags":["notify","balance"],"payLoad":{"balance":{}}})";
    // The size is less one to leave out the terminating NUL of the literal.
    CKtvVariant probe = CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(s_szProbe), sizeof(s_szProbe) - 1);
    // Points into the probe, so the amount has to be added before the probe is moved away.
    CKtvVariant* pBalance = probe.GetFromMap("payLoad")->GetFromMap("balance");
    pBalance->AddToMap("eur", s_nProbe);
    spProbe->AddToMap("data", std::move(probe));
    Database().HandleXmppMessage(spProbe);
    Check(Table<IKtvPokerDBBalanceTable>().GetEuros() == s_nProbe, "probe landed");
}

void SetToken(const uint8_t* pData, size_t nSize)
{
    const CKtvVariant answer = CFuzzJson::Parse(pData, nSize);
    auto& token = Table<IKtvPokerTokenData>();
    token.SetTokenData(answer);
    // An earlier input may have left a valid token in the shared table; an answer without "ok"
    // must end that too.
    const CKtvVariant* pStatus = dbread::Find(answer, "status");
    if (!pStatus || dbread::String(pStatus) != "ok")
        Check(!token.IsValid(), "only an ok answer is valid");
    // The results are dropped: the calls are made so that each getter reads values of unexpected
    // kinds.
    token.GetErrorCode();
    token.GetRegistrationTicket();
    token.GetPlayerID();
    token.GetPassword();
    token.GetData();
    token.GetJurisdiction();
    token.GetCountry();
    for (const TKtvString<char>& strKey : CKtvPokerTokenData::ms_vecJIDNames) {
        token.GetString(strKey);
        token.GetInt(strKey);
        token.GetBoolean(strKey);
        CKtvVariant value;
        token.GetParameter(strKey, value);
        const TKtvString<char> strJID = token.GetJID(strKey);
        token.IsPromoGamesJID(strJID);
        token.IsServiceSenderJID(strJID.c_str());
    }
    Check(token.GetJID("unknown.key@x") == "unknown.key@x", "unknown keys pass through");
    Check(!token.IsPromoGamesJID(""), "the empty sender is no promo game");
    token.GetConnectionParams(false);
    token.GetConnectionParams(true);
    token.GetSpecialMissions();
    token.GetPromoEligibilityOriginalData();
    token.GetLeaderboards();
    Check(token.GetLoyaltyType() >= 0 && token.GetLoyaltyType() <= 2, "loyalty type");
    token.GetMaxIdentitiesAllowed();
    token.IsZenTrixEnabled();
    // Other inputs leave their token data in place for the next one to meet.
    if (nSize > 0 && pData[0] == 'c')
        token.Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    // With a single byte the rest is empty: the pointer is one past the end and the length is 0.
    if (pData[0] & 1)
        SetToken(pData + 1, nSize - 1);
    else
        RouteMessage(pData[0], pData + 1, nSize - 1);
    return 0;
}
