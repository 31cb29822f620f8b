// The mini-game storages' shared helpers.

#include "pokerlib/game/promo/CKtvPromoGameStorageTools.h"

#include "pokerlib/db/tables/promogames/IKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/db/tables/promogames/IKtvTokensTiersPromoGameTable.h"
#include "pokerlib/services/promotions/providers/PromotionProviderLookups.h"

namespace ktvpokerlib {

// Static helpers that cut a prize text in two, fill a caller's token list from the database table,
// and pack two counts into one integer. They keep no state: the table pointer that is reused
// between calls belongs to the caller, as do the output variables.
void CKtvPromoGameStorageTools::SplitPrizeName(const TKtvString<char>& strName, TKtvString<char>& strMain,
                                               TKtvString<char>& strRest)
{
    const size_t nBreak = strName.find('\n');
    if (nBreak == TKtvString<char>::npos) {
        strMain = strName;
        return;
    }
    strMain.assign(strName.data(), nBreak);
    // "Gold\n" gives the main part "Gold" and does not touch strRest, so a caller that reuses the
    // variable must clear it first.
    if (nBreak + 1 < strName.size())
        strRest.assign(strName.data() + nBreak + 1, strName.size() - nBreak - 1);
}

bool CKtvPromoGameStorageTools::ReadTokensFromPokerDB(const char* pszGameKey,
                                                      std::shared_ptr<IKtvTokensTiersPromoGameTable>& spTable,
                                                      std::vector<int32_t>& vecTokens)
{
    if (!spTable) {
        auto* pContainer = promolookup::AppTable<IKtvPokerDBPromoGamesContainerTable>(
            IKtvPokerDBPromoGamesContainerTable::IID);
        if (!pContainer || !pContainer->RequestGameDataTable(pszGameKey, spTable) || !spTable)
            return false;
    }
    // The caller sizes the vector beforehand. This test comes after the lookup, so spTable may
    // already be filled when the call fails here.
    if (vecTokens.size() != 3)
        return false;
    for (size_t t = 0; t < 3; ++t)
        vecTokens[t] = spTable->GetAvailableTokensByTier(static_cast<int>(t));
    return true;
}

int64_t CKtvPromoGameStorageTools::PackEarnedTokens(const std::pair<int32_t, int32_t>& pair)
{
    // Going through uint32_t stops a negative second value from spreading its sign bits over the
    // first: {1, -1} packs to 0x00000001FFFFFFFF, and {3, 5} to 3 * 2^32 + 5.
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(pair.first)) << 32) |
                                static_cast<uint32_t>(pair.second));
}

} // namespace ktvpokerlib
