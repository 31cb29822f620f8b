// Fuzzes the wheel game's answer storage. The first byte chooses the input:
//   0  a JSON list of payloads (any shape), each parsed as a "login" answer then as a "play" answer
//   1  a JSON list of whole messages ({"tags", "payLoad"} of any shape), parsed in order
// After every answer the game's consumers read the storage: the win sector, the prize table of every tier and
// sector one beyond each end, the prize names and the results, popped one by one.
// Checks: no abort or UB; an answer refused with 2 changes neither the results nor the tiers; every stored result
// is a sector of the wheel; the tiers stay within the storage's bound; nothing is read outside a table.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromoGameDataStorage.h"

namespace {

constexpr CFuzzCheck Check("fuzz_pokerlib_promo_wheel");
using Storage = ketra_zentrix21::CZentrix21PromoGameDataStorage;
constexpr size_t kMaxInput = 64 * 1024;
constexpr size_t kMaxMessages = 64;

void Consume(Storage& storage)
{
    const int nTiers = storage.GetTiersCount();
    Check(nTiers >= 0 && static_cast<size_t>(nTiers) <= Storage::MAX_TIERS, "tiers within bound");
    for (int t = -1; t <= nTiers; ++t) {
        const int nItems = storage.GetPrizeTableItemsCount(t);
        Check(nItems >= 0, "prize table size");
        Check((t >= 0 && t < nTiers) || nItems == 0, "no table outside the tiers");
        Check(storage.GetPrizeTableItem(t, -1).empty() && storage.GetPrizeTableItem(t, nItems).empty(),
              "empty name outside a table");
        for (int i = 0; i < nItems; ++i)
            (void)storage.GetPrizeTableItem(t, i).size();
        (void)storage.GetAvailableTokensCount(t);
        (void)storage.GetEarnedTokensNumbers(t);
    }
    TKtvString<char> strMain;
    TKtvString<char> strRest;
    Storage::SplitPrizeName(storage.GetCurrentPrizeOriginalName(), strMain, strRest);
    Check(strMain == storage.GetCurrentPrizeMainName(), "prize main line");
    const int nWin = storage.GetWinSector();
    Check(nWin == -1 || (nWin >= 0 && nWin < Storage::SECTOR_COUNT), "win sector on the wheel");
}

void ParseAndCheck(Storage& storage, const CKtvVariant& message)
{
    const int nResultsBefore = storage.GetResultsCount();
    const int nTiersBefore = storage.GetTiersCount();
    const int nResult = storage.Parse(message);
    Check(nResult >= -2 && nResult <= Storage::PARSE_MALFORMED_PAYLOAD, "known answer code");
    if (nResult != Storage::PARSE_OK && (nResult < 0 || !storage.IsLoginCommand()))
        Check(storage.GetResultsCount() == nResultsBefore && storage.GetTiersCount() == nTiersBefore,
              "a refused play answer stores nothing");
    Consume(storage);
}

CKtvVariant Message(const char* pszCommand, const CKtvVariant& payload)
{
    CKtvVariant message;
    ktvpokerlib::dbread::ParseJsonText(std::string(R"({"tags": [")") + pszCommand + R"(", "ok"], "payLoad": {}})",
                                       message);
    message.AsMap()["payLoad"] = std::make_shared<CKtvVariant>(payload);
    return message;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > kMaxInput)
        return 0;
    CKtvVariant list;
    ktvpokerlib::dbread::ParseJsonText(TKtvString<char>(reinterpret_cast<const char*>(pData + 1), nSize - 1), list);
    const size_t nCount = std::min(ktvpokerlib::dbread::VectorSize(&list), kMaxMessages);
    Storage storage;
    for (size_t i = 0; i < nCount; ++i) {
        const CKtvVariant* pEntry = ktvpokerlib::dbread::At(list, i);
        if (!pEntry)
            continue;
        if (pData[0] % 2 == 0) {
            ParseAndCheck(storage, Message("login", *pEntry));
            ParseAndCheck(storage, Message("play", *pEntry));
        } else {
            ParseAndCheck(storage, *pEntry);
        }
    }
    for (int n = storage.PopResultValue(); n != -1; n = storage.PopResultValue())
        Check(n >= 0 && n < Storage::SECTOR_COUNT, "popped result on the wheel");
    Check(storage.GetWinSector() == -1 && storage.GetResultsCount() == 0, "results drained");
    return 0;
}
