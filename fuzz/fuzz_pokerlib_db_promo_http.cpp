// Fuzzes the promotion documents fetched over HTTPS. The jackpot sit-and-go document: every input is read without
// an abort, the next fetch's delay stays between half a minute and a day, and a game once stored stays readable.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pokerlib/db/tables/CKtvPokerDBJPSNGAuxiliaryDataTable.h"

namespace {

void Check(bool bCondition, const char* pszWhat)
{
    if (!bCondition) {
        std::fprintf(stderr, "promotion document check failed: %s\n", pszWhat);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    using Table = ktvpokerlib::CKtvPokerDBJPSNGAuxiliaryDataTable;
    Table table(nullptr);
    const std::vector<unsigned char> vecBody(pData, pData + nSize);
    const bool bHadGame = [&] {
        table.ApplyAnswer(std::vector<unsigned char>{'{', '"', 'j', 'p', 's', 'n', 'g', 's', '"', ':', '{', '"', '7',
                                                     '"', ':', '{', '}', '}', '}'});
        return table.GetGameAuxiliaryData(7) != nullptr;
    }();
    Check(bHadGame, "the first game is stored");
    const long long nDelay = table.ApplyAnswer(vecBody);
    Check(nDelay >= Table::kMinIntervalMs && nDelay <= Table::kMaxIntervalMs, "delay within its bounds");
    const auto spGame = table.GetGameAuxiliaryData(7);
    Check(spGame && spGame->m_iGameId == 7, "a stored game stays readable");
    return 0;
}
