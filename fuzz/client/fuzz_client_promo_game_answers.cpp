// Fuzzes the mini-games' answer storages. The first byte picks the game's storage (one row per game in kGames);
// the rest is one JSON answer ({"tags", "payLoad"} of any shape) given to Parse after a known login answer, then
// every getter with every index the game's module uses, and a few beyond.
// Checks: no abort or UB; the result one of -2 to 2; no list above its cap; every getter in range for any index;
// a malformed or unknown answer changes nothing, a refused one only the error code, a malformed login payload
// leaves no tiers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/games/penalty/CKtvPenaltyPromoGameDataStorage.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPromoGameDataStorage.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

constexpr CFuzzCheck Check("fuzz_client_promo_game_answers");

CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

// What the penalty storage answers, read through every getter the module and its ladder use.
std::string PenaltySnapshot(ketra_penalty::CKtvPenaltyPromoGameDataStorage& storage, bool bWithErrorCode)
{
    using Storage = ketra_penalty::CKtvPenaltyPromoGameDataStorage;
    const int nTiers = storage.GetTiersCount();
    Check(nTiers >= 0 && static_cast<size_t>(nTiers) <= Storage::MAX_TIERS, "tiers above the cap");
    std::string str = std::to_string(nTiers);
    for (int t = -2; t <= nTiers + 2; ++t) {
        const int nPrizes = storage.GetPrizeTableItemsCount(t);
        Check(nPrizes >= 0 && nPrizes <= Storage::MAX_PRIZE_POSITION, "a prize table above the cap");
        Check(t >= 0 && t < nTiers ? true : nPrizes == 0 && storage.GetAvailableTokensCount(t) == 0 &&
                                                storage.GetEarnedTokensNumbers(t) == 0,
              "a count outside the known tiers");
        str += "|" + std::to_string(storage.GetAvailableTokensCount(t)) + ":" + std::to_string(nPrizes);
        for (int i = -1; i <= nPrizes + 1; ++i) {
            const TKtvString<char> strItem = storage.GetPrizeTableItem(t, i);
            Check(i >= 0 && i < nPrizes ? true : strItem.empty(), "a prize text outside the table");
            str += "," + std::string(strItem);
        }
    }
    const int nBroken = storage.GetBrokenGameTier();
    Check(nBroken == -1 || (nBroken >= 0 && nBroken < nTiers), "an unfinished round outside the tiers");
    Check(storage.IsBrokenGame() == (nBroken != -1), "the unfinished round's flag and tier disagree");
    Check(!storage.IsPlayActionAvailable() ||
              (storage.IsSubRoundWon() && storage.GetWonPrizePosition() > 0 &&
               storage.GetWonPrizePosition() < storage.GetPrizeTableItemsCount(storage.GetGameRoundTier())) ||
              storage.IsBrokenGame(),
          "a further kick beyond the ladder");
    Check(!storage.IsCashoutCommand() && !storage.IsCashoutActionAvailable() && !storage.IsUnknownCommand(),
          "a collect in a game without one");
    str += "|" + std::to_string(nBroken) + std::string(storage.GetBrokenGameState()) + "|" +
           std::to_string(storage.GetGameRoundTier()) + "|" + std::to_string(storage.GetGameRoundTierWithManualValue()) +
           "|" + std::to_string(storage.GetSelectedTarget()) + "|" + std::to_string(storage.GetWonPrizePosition()) + "|" +
           std::to_string(storage.GetReachedPrizePosition()) + "|" + std::to_string(storage.IsSubRoundWon()) +
           std::to_string(storage.IsPlayActionAvailable()) + std::to_string(storage.IsGameRoundEndedOnServer()) +
           std::to_string(storage.IsAvailableKicksChanged()) + "|" + std::string(storage.GetCurrentPrizeOriginalName()) +
           "|" + std::string(storage.GetCurrentPrizeMainName()) + "|" + std::string(storage.GetCurrentPrizeRestName());
    if (bWithErrorCode)
        str += "|" + std::to_string(storage.GetErrorCode());
    return str;
}

void Penalty(const std::string& strAnswer)
{
    ketra_penalty::CKtvPenaltyPromoGameDataStorage storage;
    Check(storage.Parse(Json(R"({"tags": ["login", "ok"], "payLoad": {"tokensAvailable": [3, 0, 1],
        "prizeTable": [{"prizes": [[1, "5 EUR"], [2, "10\nEUR"]]}, {"prizes": [[3, "A"]]}, {"prizes": []}],
        "refresh": [0, {"tier": 1, "target": 2, "newPosition": 1, "result": "win", "restoreState": "idle"}]}})")) == 0,
          "the known login answer is taken");
    storage.SetManualGameRoundTier(2);
    const std::string strBefore = PenaltySnapshot(storage, true);
    const std::string strBeforeWithoutError = PenaltySnapshot(storage, false);
    const bool bWasLogin = storage.IsLoginCommand();
    const int nResult = storage.Parse(Json(strAnswer));
    Check(nResult >= -2 && nResult <= 2, "a result outside -2 to 2");
    const std::string strAfter = PenaltySnapshot(storage, true);
    if (nResult == -1 || nResult == -2) {
        Check(strAfter == strBefore, "a malformed or unknown answer changed the data");
        Check(storage.IsLoginCommand() == bWasLogin, "an unknown answer changed the command flags");
    }
    if (nResult == 1) {
        Check(PenaltySnapshot(storage, false) == strBeforeWithoutError, "a refused answer changed the round");
        Check(storage.GetErrorCode() == -1, "a refused answer without its error code");
    }
    if (nResult == 2)
        Check(storage.GetTiersCount() == 0, "a malformed login payload left tiers");
    storage.ClearGameRoundData();
    Check(storage.GetWonPrizePosition() == 0 && !storage.IsPlayActionAvailable(), "the round data stay after clearing");
    storage.ClearAll();
    Check(storage.GetTiersCount() == 0, "tiers stay after clearing all");
}

// What the rags-to-riches storage answers, read through every getter the module uses.
std::string RagsSnapshot(ketra_ragstoriches::CKtvRagsToRichesPromoGameDataStorage& storage, bool bWithErrorCode)
{
    using Storage = ketra_ragstoriches::CKtvRagsToRichesPromoGameDataStorage;
    const int nTiers = storage.GetTiersCount();
    Check(nTiers >= 0 && static_cast<size_t>(nTiers) <= Storage::MAX_TIERS, "tiers above the cap");
    std::string str = std::to_string(nTiers);
    for (int t = -2; t <= nTiers + 2; ++t) {
        const int nPrizes = storage.GetPrizeTableItemsCount(t);
        Check(nPrizes >= 0 && nPrizes <= Storage::MAX_PRIZE_POSITION, "a prize table above the cap");
        Check(t >= 0 && t < nTiers ? true : nPrizes == 0 && storage.GetAvailableTokensCount(t) == 0 &&
                                                storage.GetEarnedTokensNumbers(t) == 0,
              "a count outside the known tiers");
        str += "|" + std::to_string(storage.GetAvailableTokensCount(t)) + ":" + std::to_string(nPrizes);
        for (int i = -1; i <= nPrizes + 1; ++i) {
            const TKtvString<char> strItem = storage.GetPrizeTableItem(t, i);
            Check(i >= 0 && i < nPrizes ? true : strItem.empty(), "a prize name outside the table");
            str += "," + std::string(strItem);
        }
    }
    const std::vector<bool>& vecWins = storage.GetLastLevelPossibleWins();
    Check(vecWins.size() <= Storage::MAX_LEVEL_ITEMS, "more winning items than the cap");
    for (bool bWin : vecWins)
        str += bWin ? "w" : "l";
    const int nBroken = storage.GetBrokenGameTier();
    Check(nBroken == -1 || (nBroken >= 0 && nBroken < nTiers), "an unfinished round outside the tiers");
    Check(storage.IsBrokenGame() == (nBroken != -1), "the unfinished round's flag and tier disagree");
    Check(!storage.IsPlayActionAvailable() ||
              (storage.IsSubRoundWon() && storage.GetWonPrizePosition() != 0 &&
               storage.GetWonPrizePosition() < storage.GetPrizeTableItemsCount(storage.GetGameRoundTier())) ||
              storage.IsBrokenGame(),
          "a further level beyond the ladder");
    Check(!storage.IsCashoutCommand() && !storage.IsCashoutActionAvailable() && !storage.IsUnknownCommand(),
          "a collect in a game without one");
    str += "|" + std::to_string(nBroken) + std::string(storage.GetBrokenGameState()) + "|" +
           std::to_string(storage.GetGameRoundTier()) + "|" + std::to_string(storage.GetGameRoundTierWithManualValue()) +
           "|" + std::to_string(storage.GetSelectedTarget()) + "|" + std::to_string(storage.GetWonPrizePosition()) + "|" +
           std::to_string(storage.GetReachedPrizePosition()) + "|" + std::to_string(storage.IsSubRoundWon()) +
           std::to_string(storage.IsPlayActionAvailable()) + std::to_string(storage.IsGameRoundEndedOnServer()) + "|" +
           std::string(storage.GetCurrentPrizeOriginalName()) + "|" + std::string(storage.GetCurrentPrizeMainName()) +
           "|" + std::string(storage.GetCurrentPrizeRestName());
    if (bWithErrorCode)
        str += "|" + std::to_string(storage.GetErrorCode());
    return str;
}

void RagsToRiches(const std::string& strAnswer)
{
    ketra_ragstoriches::CKtvRagsToRichesPromoGameDataStorage storage;
    Check(storage.Parse(Json(R"({"tags": ["login", "ok"], "payLoad": {"tokensAvailable": [3, 0, 1],
        "prizeTable": [{"prizes": [[1, "5 EUR"], [2, "10\nEUR"]]}, {"prizes": [[3, "A"]], "maxPosition": 3},
        {"prizes": []}], "refresh": [0, {"tier": 1, "target": 2, "restoreState": "play", "wins": [true, false]}]}})")) == 0,
          "the known login answer is taken");
    storage.SetManualGameRoundTier(2);
    const std::string strBefore = RagsSnapshot(storage, true);
    const std::string strBeforeWithoutError = RagsSnapshot(storage, false);
    const bool bWasLogin = storage.IsLoginCommand();
    const int nResult = storage.Parse(Json(strAnswer));
    Check(nResult >= -2 && nResult <= 2, "a result outside -2 to 2");
    const std::string strAfter = RagsSnapshot(storage, true);
    if (nResult == -1 || nResult == -2) {
        Check(strAfter == strBefore, "a malformed or unknown answer changed the data");
        Check(storage.IsLoginCommand() == bWasLogin, "an unknown answer changed the command flags");
    }
    if (nResult == 1) {
        Check(RagsSnapshot(storage, false) == strBeforeWithoutError, "a refused answer changed the round");
        Check(storage.GetErrorCode() == -1, "a refused answer without its error code");
    }
    if (nResult == 2)
        Check(storage.GetTiersCount() == 0, "a malformed login payload left tiers");
    if (nResult == 0 && storage.IsPlayCommand())
        Check(!storage.IsBrokenGame(), "a play answer made an unfinished round");
    storage.ClearGameRoundData();
    Check(storage.GetWonPrizePosition() == 0 && !storage.IsPlayActionAvailable(), "the round data stay after clearing");
    storage.ClearAll();
    Check(storage.GetTiersCount() == 0, "tiers stay after clearing all");
}

// One row per mini-game storage; later games add theirs.
struct SGame {
    const char* pszName;
    void (*fnAnswer)(const std::string& strAnswer);
};
constexpr SGame kGames[] = {
    {"penalty", &Penalty},
    {"ragstoriches", &RagsToRiches},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 65536)
        return 0;
    const SGame& game = kGames[pData[0] % (sizeof(kGames) / sizeof(kGames[0]))];
    game.fnAnswer(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1));
    return 0;
}
