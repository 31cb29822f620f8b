// Fuzzes the mini-games' answer storages. The first byte picks the game's storage (one row per game in kGames);
// the rest is one JSON answer ({"tags", "payLoad"} of any shape) given to Parse after a known login answer, then
// every getter with every index the game's module uses, and a few beyond.
// Checks: no abort or UB; the result one of -2 to 2; no list above its cap; every getter in range for any index;
// a malformed or unknown answer changes nothing, a refused one only the error code, a malformed login payload
// leaves no tiers.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/games/penalty/CKtvPenaltyPromoGameDataStorage.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPromoGameDataStorage.h"
#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

// Gives one fuzzed answer to one of three game storages and compares text snapshots of the storage
// from before and after Parse. Each game function starts a fresh storage, loads a known login
// answer, takes its snapshots, parses the fuzzed text and then judges the change by the result
// code. The snapshot functions do two jobs: they check each getter's range and join the answers
// into one string. A value left out of that string can change without the comparison noticing, so
// a new getter belongs there too.
constexpr CFuzzCheck Check("fuzz_client_promo_game_answers");

// Passes on whatever value the reader leaves, also for text that is not JSON, so Parse has to cope
// with it. The reader gets a pointer without a length, so input after a first zero byte has no
// effect.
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
    // Checked before the loop below, whose length depends on this count.
    Check(nTiers >= 0 && static_cast<size_t>(nTiers) <= Storage::MAX_TIERS, "tiers above the cap");
    std::string str = std::to_string(nTiers);
    // Goes two below and three past the known tiers: with 3 tiers, t runs from -2 to 5, and only
    // 0, 1 and 2 may have content.
    for (int t = -2; t <= nTiers + 2; ++t) {
        const int nPrizes = storage.GetPrizeTableItemsCount(t);
        Check(nPrizes >= 0 && nPrizes <= Storage::MAX_PRIZE_POSITION, "a prize table above the cap");
        // The conditional binds more loosely than &&, so a known tier passes at once and any other
        // tier must have no prizes, no available tokens and no earned ones.
        Check(t >= 0 && t < nTiers ? true : nPrizes == 0 && storage.GetAvailableTokensCount(t) == 0 &&
                                                storage.GetEarnedTokensNumbers(t) == 0,
              "a count outside the known tiers");
        str += "|" + std::to_string(storage.GetAvailableTokensCount(t)) + ":" + std::to_string(nPrizes);
        // Reads one index below the table and two past its end; with 2 prizes, i runs from -1 to 3
        // and the texts at -1, 2 and 3 must be empty.
        for (int i = -1; i <= nPrizes + 1; ++i) {
            const TKtvString<char> strItem = storage.GetPrizeTableItem(t, i);
            Check(i >= 0 && i < nPrizes ? true : strItem.empty(), "a prize text outside the table");
            str += "," + std::string(strItem);
        }
    }
    const int nBroken = storage.GetBrokenGameTier();
    Check(nBroken == -1 || (nBroken >= 0 && nBroken < nTiers), "an unfinished round outside the tiers");
    // The flag and the tier are separate getters for one fact, with -1 standing for no unfinished
    // round.
    Check(storage.IsBrokenGame() == (nBroken != -1), "the unfinished round's flag and tier disagree");
    // Reads as "if a further kick is offered, then": either the last one was won at a position
    // above zero and below the tier's prize count, or a round is unfinished. With 2 prizes only
    // position 1 allows another kick after a win, as position 2 is the top.
    Check(!storage.IsPlayActionAvailable() ||
              (storage.IsSubRoundWon() && storage.GetWonPrizePosition() > 0 &&
               storage.GetWonPrizePosition() < storage.GetPrizeTableItemsCount(storage.GetGameRoundTier())) ||
              storage.IsBrokenGame(),
          "a further kick beyond the ladder");
    // Holds in each snapshot, so a fuzzed answer must not switch on a collect or leave the
    // unknown-command flag set.
    Check(!storage.IsCashoutCommand() && !storage.IsCashoutActionAvailable() && !storage.IsUnknownCommand(),
          "a collect in a game without one");
    str += "|" + std::to_string(nBroken) + std::string(storage.GetBrokenGameState()) + "|" +
           std::to_string(storage.GetGameRoundTier()) + "|" + std::to_string(storage.GetGameRoundTierWithManualValue()) +
           "|" + std::to_string(storage.GetSelectedTarget()) + "|" + std::to_string(storage.GetWonPrizePosition()) + "|" +
           std::to_string(storage.GetReachedPrizePosition()) + "|" + std::to_string(storage.IsSubRoundWon()) +
           std::to_string(storage.IsPlayActionAvailable()) + std::to_string(storage.IsGameRoundEndedOnServer()) +
           std::to_string(storage.IsAvailableKicksChanged()) + "|" + std::string(storage.GetCurrentPrizeOriginalName()) +
           "|" + std::string(storage.GetCurrentPrizeMainName()) + "|" + std::string(storage.GetCurrentPrizeRestName());
    // Kept apart from the rest because a refused answer may change the error code and nothing
    // else, which needs a comparison without it.
    if (bWithErrorCode)
        str += "|" + std::to_string(storage.GetErrorCode());
    return str;
}

// The storage is local, so nothing carries over from one input to the next and a failing input can
// be replayed alone.
void Penalty(const std::string& strAnswer)
{
    ketra_penalty::CKtvPenaltyPromoGameDataStorage storage;
    // Fills the storage with something to lose, since a wrongly cleared field would go unnoticed
    // in an empty one. The three tiers have two, one and no prizes, and the refresh list carries a
    // round for tier 1. In this raw string \n is a JSON escape, so the prize name itself holds a
    // line break.
    Check(storage.Parse(Json(R"({"tags": ["login", "ok"], "payLoad": {"tokensAvailable": [3, 0, 1],
        "prizeTable": [{"prizes": [[1, "5 EUR"], [2, "10\nEUR"]]}, {"prizes": [[3, "A"]]}, {"prizes": []}],
        "refresh": [0, {"tier": 1, "target": 2, "newPosition": 1, "result": "win", "restoreState": "idle"}]}})")) == 0,
          "the known login answer is taken");
    // Differs from tier 1 of the refresh entry, so a mix-up of the manual tier and the round's own
    // tier can show in the snapshot.
    storage.SetManualGameRoundTier(2);
    // Both forms are taken before Parse because the result code, which decides the one to compare,
    // is not known yet.
    const std::string strBefore = PenaltySnapshot(storage, true);
    const std::string strBeforeWithoutError = PenaltySnapshot(storage, false);
    // The login flag is not part of the snapshot text, so it is remembered separately.
    const bool bWasLogin = storage.IsLoginCommand();
    const int nResult = storage.Parse(Json(strAnswer));
    Check(nResult >= -2 && nResult <= 2, "a result outside -2 to 2");
    const std::string strAfter = PenaltySnapshot(storage, true);
    // These two results promise an untouched storage, so the error code is compared as well.
    if (nResult == -1 || nResult == -2) {
        Check(strAfter == strBefore, "a malformed or unknown answer changed the data");
        Check(storage.IsLoginCommand() == bWasLogin, "an unknown answer changed the command flags");
    }
    if (nResult == 1) {
        Check(PenaltySnapshot(storage, false) == strBeforeWithoutError, "a refused answer changed the round");
        Check(storage.GetErrorCode() == -1, "a refused answer without its error code");
    }
    // Unlike -1, this result does not keep the earlier data: the three tiers of the known login
    // answer must be gone.
    if (nResult == 2)
        Check(storage.GetTiersCount() == 0, "a malformed login payload left tiers");
    // Clearing comes last because it destroys what the checks above read, and the narrower clear
    // runs first because ClearAll would leave it nothing to prove.
    storage.ClearGameRoundData();
    Check(storage.GetWonPrizePosition() == 0 && !storage.IsPlayActionAvailable(), "the round data stay after clearing");
    storage.ClearAll();
    Check(storage.GetTiersCount() == 0, "tiers stay after clearing all");
}

// What the flip storage answers, read through every getter the module, its seats, deck and ladders use.
std::string TumbloSnapshot(ketra_tumblo::CKtvTumbloPromoGameDataStorage& storage, bool bWithErrorCode)
{
    using Storage = ketra_tumblo::CKtvTumbloPromoGameDataStorage;
    const int nTiers = storage.GetTiersCount();
    Check(nTiers >= 0 && static_cast<size_t>(nTiers) <= Storage::MAX_TIERS, "tiers above the cap");
    std::string str = std::to_string(nTiers);
    for (int t = -2; t <= nTiers + 2; ++t) {
        const int nPrizes = storage.GetPrizeTableItemsCount(t);
        Check(nPrizes >= 0 && nPrizes <= Storage::MAX_PRIZE_POSITION, "a prize ladder above the cap");
        Check(t >= 0 && t < nTiers ? true : nPrizes == 0 && storage.GetAvailableTokensCount(t) == 0 &&
                                                storage.GetEarnedTokensNumbers(t) == 0,
              "a count outside the known tiers");
        // Avatar ids are read for tiers out of range as well; no value is demanded there, but they
        // enter the text and so must survive an answer that is not taken.
        str += "|" + std::to_string(storage.GetAvailableTokensCount(t)) + ":" + std::to_string(nPrizes) + ":" +
               std::to_string(storage.GetPlayerAvatarId(t)) + std::to_string(storage.GetDealerAvatarId(t)) +
               std::to_string(storage.GetDealerDefaultAvatarId(t));
        for (int i = -1; i <= nPrizes + 1; ++i) {
            const auto record = storage.GetPrizeTableItem(t, i);
            // Index i stands for step i + 1, so a valid record at index 1 must say position 2. A
            // step without a prize comes back as not valid and is exempt.
            Check(!record.bValid || record.nPosition == i + 1, "a prize at another step than its position");
            Check(i >= 0 && i < nPrizes ? true : !record.bValid && record.strName.empty(), "a prize off the ladder");
            str += "," + std::string(record.strName) + record.strPayoutType + record.strTemplateName;
        }
    }
    const auto vecPlayer = storage.GetPlayerCardsVector(), vecHouse = storage.GetDealerCardsVector();
    const auto vecDeck = storage.GetPreFlopCardsForUseInCardsDeck();
    // Each seat contributes equally, up to the shorter hand: two player cards and one house card
    // make a deck list of 2 * 1 = 2 cards.
    Check(vecDeck.size() == 2 * std::min(vecPlayer.size(), vecHouse.size()), "the deck's cards past a seat's cards");
    for (const auto& strCard : vecDeck)
        str += strCard + ",";
    // One loop serves three lists with different ends: four streets, five table cards and as many
    // hole cards as the hand holds. The range -2 to 7 passes both ends of the two fixed lists.
    for (int i = -2; i <= 7; ++i) {
        const bool bStreet = i >= 0 && i < 4;
        const float fPlayer = storage.GetPlayerEquity(i), fHouse = storage.GetDealerEquity(i);
        // -1 is the fixed answer for a street that does not exist, so comparing floats exactly is
        // right here.
        Check(bStreet || (fPlayer == -1.0f && fHouse == -1.0f && storage.GetPlayerHandStrength(i).empty() &&
                          storage.GetDealerHandStrength(i).empty()),
              "street data outside the streets");
        // Applies inside the streets too, so an equity taken from the answer must not come out as
        // infinity or NaN.
        Check(std::isfinite(fPlayer) && std::isfinite(fHouse), "an equity that is no number");
        Check((i >= 0 && i < 5) || storage.GetTableCard(i).empty(), "a table card outside the board");
        Check((i >= 0 && static_cast<size_t>(i) < vecPlayer.size()) || storage.GetPlayerCard(i).empty(),
              "a hole card outside the hand");
        str += "|" + std::string(storage.GetTableCard(i)) + std::string(storage.GetPlayerCard(i)) +
               std::string(storage.GetPlayerHandStrength(i)) + std::string(storage.GetDealerHandStrength(i)) +
               std::to_string(fPlayer) + std::to_string(fHouse);
    }
    const int nBroken = storage.GetBrokenGameTier();
    Check(nBroken == -1 || (nBroken >= 0 && nBroken < nTiers), "an unfinished round outside the tiers");
    Check(storage.IsBrokenGame() == (nBroken != -1), "the unfinished round's flag and tier disagree");
    // Both may be false, for a lost flip or when none was played, but a result cannot be both.
    Check(!(storage.IsSubRoundWon() && storage.IsSubRoundTie()), "a flip both won and tied");
    str += "|" + std::to_string(nBroken) + std::string(storage.GetBrokenGameState()) + "|" +
           std::to_string(storage.GetGameRoundTier()) + "|" + std::to_string(storage.GetGameRoundTierWithManualValue()) +
           "|" + std::to_string(storage.GetWonPrizePosition()) + std::to_string(storage.IsSubRoundWon()) +
           std::to_string(storage.IsSubRoundTie()) + std::to_string(storage.IsPlayActionAvailable()) +
           std::to_string(storage.IsCashoutActionAvailable()) + std::to_string(storage.IsGameRoundEndedOnServer()) +
           std::to_string(storage.IsPlayerDataChanged()) + std::to_string(storage.IsDealerDataChanged()) +
           std::to_string(storage.IsAvailableFlipsChanged()) + "|" + std::string(storage.GetPlayerNickname()) + "|" +
           std::string(storage.GetDealerNickname()) + "|" + std::string(storage.GetDealerDefaultNickname()) + "|" +
           std::string(storage.GetPlayerWinningCards()) + "|" + std::string(storage.GetDealerWinningCards()) + "|" +
           std::string(storage.GetCurrentPrizeOriginalName()) + "|" + std::string(storage.GetCurrentPrizeMainName()) +
           "|" + std::string(storage.GetCurrentPrizeRestName());
    if (bWithErrorCode)
        str += "|" + std::to_string(storage.GetErrorCode());
    return str;
}

// Follows the same course as Penalty, with an added check for an accepted flip and another test of
// the cleared round.
void Tumblo(const std::string& strAnswer)
{
    ketra_tumblo::CKtvTumbloPromoGameDataStorage storage;
    // Uneven on purpose of coverage: the middle tier has no prize table although the refresh entry
    // belongs to it, the house has one card against the player's two, and the board has a single
    // card. The last prize carries an extra map with a payout type.
    Check(storage.Parse(Json(R"({"tags": ["login", "ok"], "payLoad": {"tokensAvailable": [3, 0, 1],
        "prizeTable": [{"maxPosition": 2, "prizes": [[1, "5 EUR"], [2, "10\nEUR"]]}, null,
        {"maxPosition": 1, "prizes": [[1, "A", {"payouttype": "cash"}]]}], "houseAvatar": [3, 4],
        "houseScreenname": "King", "playerAvatar": 7, "refresh": [0, {"tier": 1, "playerCards": ["As", "Kd"],
        "houseCards": ["Qh"], "tableCards": ["2c"], "playerEquities": [0.5, 0.5, 0.5, 0.5],
        "restoreState": "turn"}]}})")) == 0,
          "the known login answer is taken");
    storage.SetManualGameRoundTier(2);
    const std::string strBefore = TumbloSnapshot(storage, true);
    const std::string strBeforeWithoutError = TumbloSnapshot(storage, false);
    const bool bWasLogin = storage.IsLoginCommand();
    const int nResult = storage.Parse(Json(strAnswer));
    Check(nResult >= -2 && nResult <= 2, "a result outside -2 to 2");
    const std::string strAfter = TumbloSnapshot(storage, true);
    // Covers the cards, equities and nicknames too, as they are all part of the snapshot text.
    if (nResult == -1 || nResult == -2) {
        Check(strAfter == strBefore, "a malformed or unknown answer changed the data");
        Check(storage.IsLoginCommand() == bWasLogin, "an unknown answer changed the command flags");
    }
    if (nResult == 1) {
        Check(TumbloSnapshot(storage, false) == strBeforeWithoutError, "a refused answer changed the round");
        Check(storage.GetErrorCode() == -1, "a refused answer without its error code");
    }
    if (nResult == 2)
        Check(storage.GetTiersCount() == 0, "a malformed login payload left tiers");
    // An accepted flip must be complete. Four deck cards mean at least two for each seat, because
    // the deck takes twice the shorter hand, and table card 4 is the fifth and last of the board.
    // The tier must be a known one, as it is used to look up the prize ladder.
    if (nResult == 0 && storage.IsPlayCommand())
        Check(storage.GetPreFlopCardsForUseInCardsDeck().size() >= 4 && !storage.GetTableCard(4).empty() &&
                  storage.GetGameRoundTier() >= 0 && storage.GetGameRoundTier() < storage.GetTiersCount(),
              "a flip taken without its cards or tier");
    // With the round cleared, its tier must equal that of the unfinished round, which is -1 if
    // there is none, and the player's hand must be empty.
    storage.ClearGameRoundData();
    Check(storage.GetGameRoundTier() == storage.GetBrokenGameTier() && storage.GetPlayerCardsVector().empty(),
          "the round data stay after clearing");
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
        // Bounds the inner loop below as well as the table itself.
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
    // This is a reference, not a copy, so it must not be used after a later Parse or clear; here
    // it is read before the storage changes.
    const std::vector<bool>& vecWins = storage.GetLastLevelPossibleWins();
    Check(vecWins.size() <= Storage::MAX_LEVEL_ITEMS, "more winning items than the cap");
    // Writes one letter per item, so true, false becomes "wl" and a change in either length or
    // order shows up in the comparison.
    for (bool bWin : vecWins)
        str += bWin ? "w" : "l";
    const int nBroken = storage.GetBrokenGameTier();
    Check(nBroken == -1 || (nBroken >= 0 && nBroken < nTiers), "an unfinished round outside the tiers");
    Check(storage.IsBrokenGame() == (nBroken != -1), "the unfinished round's flag and tier disagree");
    // A further level needs a won one with a position other than zero and below the tier's prize
    // count, or an unfinished round. In a tier whose count is 3, a win at position 3 therefore
    // offers nothing more.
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
    // The second tier lists a single prize at position 3 with a maxPosition of 3, so steps 1 and 2
    // have no prize of their own. The refresh entry for that tier adds a list of two wins, which
    // gives the item list something to keep or lose.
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
    // Includes the list of winning items, so an answer that is not taken must leave that list as
    // it was.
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
    // The known login answer carries a refresh entry for tier 1, so this also demands that an
    // accepted play answer leaves no unfinished round behind from before.
    if (nResult == 0 && storage.IsPlayCommand())
        Check(!storage.IsBrokenGame(), "a play answer made an unfinished round");
    storage.ClearGameRoundData();
    Check(storage.GetWonPrizePosition() == 0 && !storage.IsPlayActionAvailable(), "the round data stay after clearing");
    storage.ClearAll();
    Check(storage.GetTiersCount() == 0, "tiers stay after clearing all");
}

// One row per mini-game storage, picked by the input's first byte (the seeds' first byte names their row): a later
// game adds its row at the end.
struct SGame {
    const char* pszName;
    // Takes the answer text without the selector byte and builds its own storage, so a row needs
    // no setup from the entry point.
    void (*fnAnswer)(const std::string& strAnswer);
};
constexpr SGame kGames[] = {
    {"penalty", &Penalty},
    {"tumblo", &Tumblo},
    {"ragstoriches", &RagsToRiches},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The selector byte is required; an input of just that byte is valid and tests an empty answer
    // text.
    if (nSize < 1 || nSize > 65536)
        return 0;
    // The modulus follows the table's length: with three rows byte 4 picks tumblo (4 % 3 = 1), and
    // byte 3 wraps to penalty until a fourth row takes it. Seeds that use their row's own index
    // keep their game when a row is added at the end.
    const SGame& game = kGames[pData[0] % (sizeof(kGames) / sizeof(kGames[0]))];
    game.fnAnswer(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1));
    return 0;
}
