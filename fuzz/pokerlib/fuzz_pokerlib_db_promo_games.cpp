// Promo-game campaign messages into the container. The input is a list of records split at 0x1E; each record's
// first byte selects the operation (low three bits: "promoInfo", "campaignUpdate", "promogameupdate", a server id
// taken from the record up to its first newline, a mini-game token message, a reset) and the server clock's
// offset (bits 4-6); the rest is the JSON payload. Every campaign's getters then run with tiers -1 .. n+1.
// Oracles: nothing aborts or throws; the available keys are exactly the keys created since the last reset, in key
// order; a tier outside the lists answers the empty values.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promogames/CKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;
using TIntPair = IKtvTokensTiersPromoGameTable::TIntPair;

// Plays the records of one input in turn through a container built anew for that input, so
// campaigns do not carry over from one input to the next. A set of created keys runs alongside as
// a simple model: updates add to it, a reset empties it. After each record the container's key
// list must match the set, and each campaign it lends is read in full. The clock is fixed again
// for each record, so campaigns can see time move forwards or backwards.
const CFuzzCheck Check("promo games");

CKtvVariant Parse(const char* pData, size_t nSize)
{
    CKtvVariant value;
    // The parser takes its length as an int, so a larger size must be turned away before the cast.
    // Empty and oversized text both give an empty value.
    if (nSize == 0 || nSize > static_cast<size_t>(INT32_MAX))
        return value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(pData, static_cast<int>(nSize), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        // A throw can leave the value half filled. Clearing it means the container gets an empty
        // payload, and a parser exception is not counted against the container.
        value.Clear();
    }
    return value;
}

void ReadEverything(IKtvTokensTiersPromoGameTable& campaign)
{
    const int nTiers = campaign.GetAvailableTiersCount();
    Check(nTiers >= 0, "tier count");
    // With two tiers this visits -1, 0, 1, 2 and 3, so one index below the range and two above it
    // are asked as well.
    for (int nTier = -1; nTier <= nTiers + 1; ++nTier) {
        const bool bAvailable = campaign.IsTierAvailable(nTier);
        // The rule runs one way: a tier outside the range must not be available, but a tier inside
        // it may be unavailable.
        Check(!(bAvailable && (nTier < 0 || nTier >= nTiers)), "tier outside available");
        const int nTokens = campaign.GetAvailableTokensByTier(nTier);
        const TIntPair earned = campaign.GetEarnedTokens(nTier);
        const TIntPair daily = campaign.GetDailyAttemptsByTier(nTier);
        const std::vector<int> vecMissions = campaign.GetMissionIdsByTier(nTier);
        for (int nType = -1; nType <= 3; ++nType) {
            for (int nVariant : {0, 2}) {
                const TIntPair progress = campaign.GetProgressForTableTypeByTier(
                    static_cast<ePokerTableTypes>(nType), static_cast<ePokerGameVariant>(nVariant), nTier);
                Check(nTier >= 0 || progress == TIntPair{0, 0}, "progress of tier -1");
            }
        }
        if (nTier < 0)
            Check(nTokens == 0 && earned == TIntPair{0, 0} && daily == TIntPair{0, 0} && vecMissions.empty(),
                  "tier -1 is empty");
    }
    const int nFound = campaign.GetTierByGameId(9, POKER_TABLE_TYPE_NONE);
    // -1 is an accepted answer, and with no tiers it is the only one that passes.
    Check(nFound >= -1 && nFound < nTiers, "found tier in range");
    campaign.GetCampaignId();
    Check(!campaign.GetTheme().empty(), "a theme");
    campaign.GetCustomData();
    campaign.GetDailyAttempts();
    campaign.GetPromotionActivePhaseEndTime();
    campaign.GetPromotionExpireDate();
    campaign.IsActive();
    campaign.GetProgressData();
    campaign.GetPromoPriority();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static const char* const SERVER_IDS[] = {"promoInfo", "campaignUpdate", "promogameupdate"};
    CKtvPokerDBPromoGamesContainerTable container(nullptr);
    std::set<std::string> setCreated;
    const char* const pBegin = reinterpret_cast<const char*>(pData);
    const char* const pEnd = pBegin + nSize;
    for (const char* pRecord = pBegin; pRecord < pEnd;) {
        // JSON requires control characters inside strings to be escaped, so a raw 0x1E never cuts
        // a valid document in two. The last record needs no separator.
        const char* pRecordEnd = static_cast<const char*>(std::memchr(pRecord, 0x1E, static_cast<size_t>(pEnd - pRecord)));
        if (!pRecordEnd)
            pRecordEnd = pEnd;
        const uint8_t nSelector = static_cast<uint8_t>(*pRecord);
        // Bits 4-6 give 0 to 7, so the offset runs from -3000 to +4000. A selector of 0x50 gives 5
        // and the time 1800002000.
        CDateTimeUtil::SetFixedTime(1'800'000'000 + (static_cast<int64_t>((nSelector >> 4) & 7) - 3) * 1000);
        const char* pJson = pRecord + 1;
        const int nOperation = nSelector & 7;
        TKtvString<char> strServerId;
        if (nOperation < 3) {
            strServerId = SERVER_IDS[nOperation];
        } else if (nOperation == 3) {
            const char* pLine = static_cast<const char*>(std::memchr(pJson, '\n', static_cast<size_t>(pRecordEnd - pJson)));
            // With no newline the whole rest of the record is the server id and the payload is
            // empty.
            pLine = pLine ? pLine : pRecordEnd;
            strServerId = TKtvString<char>(std::string(pJson, pLine));
            pJson = pLine < pRecordEnd ? pLine + 1 : pRecordEnd;
        }
        // For an empty record the selector is the separator itself, 0x1E, which is operation 6.
        // The length is then -1, which becomes a huge size_t that Parse answers with an empty
        // value.
        const CKtvVariant payload = Parse(pJson, static_cast<size_t>(pRecordEnd - pJson));
        if (nOperation <= 3 || nOperation == 6) {
            container.Update(payload, nOperation == 6 ? TKtvString<char>("promoInfo") : strServerId);
            // The model's rule: under whatever server id, each top-level key of a map payload
            // names a campaign. A key seen again leaves the set unchanged, as the container must
            // not list it twice.
            if (dbread::IsMap(&payload)) {
                for (const auto& entry : payload.AsMap())
                    setCreated.insert(std::string(entry.first.c_str(), entry.first.size()));
            }
        } else if (nOperation == 4 || nOperation == 7) {
            container.UpdateByGameMessage(payload);
        } else {
            container.Reset();
            setCreated.clear();
        }
        std::vector<TKtvString<char>> vecKeys;
        Check(container.GetAvailableGamesIDsList(vecKeys) == !setCreated.empty(), "list answer");
        Check(vecKeys.size() == setCreated.size(), "key count");
        size_t nIndex = 0;
        // The set iterates in byte order, so walking both lists in step checks the order as well
        // as the content.
        for (const std::string& strKey : setCreated) {
            Check(std::string(vecKeys[nIndex].c_str(), vecKeys[nIndex].size()) == strKey, "keys in key order");
            ++nIndex;
            std::shared_ptr<IKtvTokensTiersPromoGameTable> spCampaign;
            Check(container.RequestGameDataTable(TKtvString<char>(strKey), spCampaign) && spCampaign, "campaign lent");
            ReadEverything(*spCampaign);
        }
        pRecord = pRecordEnd + 1;
    }
    // Drops the last record's time so that it does not carry over into the next input.
    CDateTimeUtil::SetFixedTime(0);
    return 0;
}
