#pragma once
// What the mini-games' answer storages share: the split of a prize text at its first line feed, the tokens of a
// three-tier campaign read from the promo games table, and the packing of a tier's earned-tokens pair.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvTokensTiersPromoGameTable;

class CKtvPromoGameStorageTools {
public:
    // main: the text before the first line feed (the whole name without one); rest: the text after it when
    // anything follows, else left as it was.
    static void SplitPrizeName(const TKtvString<char>& strName, TKtvString<char>& strMain, TKtvString<char>& strRest);
    // The tokens of exactly three tiers from the campaign pszGameKey of the promo games container (its table is
    // looked up once and kept in spTable); false without the table or when vecTokens does not hold three tiers.
    static bool ReadTokensFromPokerDB(const char* pszGameKey, std::shared_ptr<IKtvTokensTiersPromoGameTable>& spTable,
                                      std::vector<int32_t>& vecTokens);
    // The pair as one value: the first in the high 32 bits.
    static int64_t PackEarnedTokens(const std::pair<int32_t, int32_t>& pair);
};

} // namespace ktvpokerlib
