// Fuzzes a mini-game module's flow on the headless framework. The first byte picks the game (one row per game in
// kGames); the module starts with its controls, takes a login answer, then each following pair of bytes is one
// event: a kick-zone click, the start button, a module timer tick, the end of an animation, a play answer of a
// fuzzed shape, an error answer, the response time-out, a background notice, a tier change, the info popup
// hidden, a resize, or (penalty) new goalie, exclusion and ball lists and zone delays built from the next bytes;
// (rags-to-riches) item clicks, reveal and level ends, play answers with any level, pick and "wins", the game's own
// messages, the result view and ladder ends and a re-layout; (flip) the same events played on a game without a
// prize display, on one with a prize ladder and on one with a prize table.
// Checks: no abort or UB; the state always one of the game's; at most one "play" per accepted start press (one
// made in Idle with a zone selected), and none otherwise; the penalty goalie's draw for a goal ends and never gives
// the zone's own action nor an excluded one; the rags-to-riches reveal always ends; the flip ladder stands on one
// of its tickets or none.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/games/penalty/CKtvPenaltyPromoGameDataStorage.h"
#include "client/games/tumblo/CKtvTumbloPrizeLadderCtrl.h"
#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "client/games/tumblo/TumbloGameMessageIds.h"
#include "client/tests/games/tumblo/support/CTestTumbloGame.h"
#include "client/tests/games/tumblo/support/TumbloTestDefinition.h"
#include "client/games/ragstoriches/CKtvRagsToRichesGameRoundResultView.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPrizeLadderCtrl.h"
#include "client/games/ragstoriches/RagsToRichesGameMessageIds.h"
#include "client/tests/games/ragstoriches/support/CTestRagsToRichesGame.h"
#include "client/games/penalty/PenaltyGameMessageIds.h"
#include "client/tests/games/penalty/support/CTestPenaltyGame.h"
#include "client/tests/games/penalty/support/PenaltyTestDefinition.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/CTweenAnimation.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameBackgroundCtrl.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"

namespace {

// Each check in the flows below goes through this one object, so a failed rule is reported under
// the fuzzer's own name together with the text given at the call.
constexpr CFuzzCheck Check("fuzz_client_promo_game_flow");
// Limits how far into the input the event loops go. They test i / 2 rather than a count of events,
// so with i = 1, 3, 5 and so on the last pair read starts at i = 511. An event that skips extra
// bytes uses up this range faster and leaves fewer events.
constexpr size_t kMaxEvents = 256;

// Paths of the definition files, not their contents. LLVMFuzzerInitialize fills them once, and
// each flow builds its game from one of them, so they must be set before the first input runs.
std::string g_strPenaltyDefinition;
std::string g_strTumbloDefinition;
std::string g_strTumbloLadderDefinition;
std::string g_strTumbloTableDefinition;
std::string g_strRagsDefinition;

// Owns one stage of the shared root window for the length of one flow. pWindow must stay declared
// before pStage, because the second initializer reads the first. Each flow declares its SStage
// before the settings and the game, so the stage is removed only after both of those are
// destroyed. When there is no stage, pStage is null and the flow returns without playing anything.
struct SStage {
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    libzarn::CStage* pStage = pWindow ? dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage()) : nullptr;
    ~SStage()
    {
        if (pStage)
            pWindow->RemoveStage(pStage);
    }
};

CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

// Counts over the whole record of the provider, not since the last call. Callers therefore take
// the number before an event and subtract it afterwards.
int Plays(ktvpokertest::CRecordingPromotionGameProvider* pProvider)
{
    int n = 0;
    for (const auto& request : pProvider->Requests())
        n += request.strOperation == "play" ? 1 : 0;
    return n;
}

// A play answer built from two bytes: result, positions, tier, end and kicks of any value the server may send.
CKtvVariant PenaltyPlayAnswer(uint8_t a, uint8_t b)
{
    // The offsets push values below zero and past the real ranges: positions run from -2 to 13,
    // the tier from -1 to 6, the target from -4 to 11. The low bits of b serve several fields at
    // once. With a = 0x25 and b = 0x57 the answer has newPosition 3, tier 1, target 1, result
    // "win", reachedPosition 4, ended true and 3 tokens.
    const int nWon = (a & 0x0F) - 2;
    const int nTier = ((a >> 4) & 0x07) - 1;
    const std::string strResult = (b & 1) ? "win" : "loose";
    return Json(R"({"tags": ["play", "ok"], "payLoad": {"gameId": "penalty", "tier": )" + std::to_string(nTier) +
                R"(, "target": )" + std::to_string(int(b >> 4) - 4) + R"(, "result": ")" + strResult +
                R"(", "newPosition": )" + std::to_string(nWon) + R"(, "reachedPosition": )" +
                std::to_string(nWon + ((b >> 1) & 1)) + R"(, "ended": )" + ((b & 4) ? "true" : "false") +
                R"(, "availablePrize": "5 EUR\nbonus", "tokensAvailable": [)" + std::to_string(b & 3) + R"(, 0, 1]}})");
}

// Goalie, exclusion and ball lists of fuzzed lengths (zones beyond the kick buttons, lists shorter than them) and
// the zones' delays, read from at most kListBytes bytes; the exclusions are kept for the draw's check.
constexpr size_t kListBytes = 16;

// Each byte has a fixed place: 0 the number of actions, 1 their kinds, 2 the number of exclusion
// lists, 3 to 10 one bit mask per list, 11 and 12 the tweens, 13 the zones that get delays, 14 and
// 15 the two delays. That is exactly kListBytes, so a new field needs a larger constant as well.
// vecExclusions is an output that mirrors what the text says, for CheckGoalieDraw to compare with.
CKtvVariant PenaltyVariables(const uint8_t* pData, size_t nSize, std::vector<std::vector<int>>& vecExclusions)
{
    // Bytes past the end read as 0, so an input cut short still gives well-formed text, only with
    // shorter lists and no delays.
    const auto fnByte = [&](size_t n) { return n < nSize ? pData[n] : uint8_t(0); };
    std::string strActions, strExclusions, strTweens, strDelays;
    const int nActions = fnByte(0) % 9;
    // A set bit puts the number 7 where an action name would stand, so the list mixes strings and
    // numbers. With a count of 3 and a mask of 0x02 the list is "a0", 7, "a2".
    for (int n = 0; n < nActions; ++n)
        strActions += std::string(n ? ", " : "") + ((fnByte(1) >> (n % 8)) & 1 ? "7" : "\"a" + std::to_string(n) + "\"");
    vecExclusions.assign(fnByte(2) % 9, {});
    for (size_t z = 0; z < vecExclusions.size(); ++z) {
        const uint8_t nBits = fnByte(3 + z);
        strExclusions += std::string(z ? ", [" : "[");
        // Ten zone numbers share eight bits, so -2 comes together with 6 and -1 with 7. A mask of
        // 0x05 has bits 0 and 2 set and gives the list -2, 0, 6.
        for (int n = -2; n < 8; ++n)
            if ((nBits >> ((n + 2) % 8)) & 1) {
                // The comma depends on the recorded list still being empty, so the text has to be
                // extended before the number is pushed.
                strExclusions += std::string(vecExclusions[z].empty() ? "" : ", ") + std::to_string(n);
                vecExclusions[z].push_back(n);
            }
        strExclusions += "]";
    }
    // One text is used for both the win and the loose tweens. A set bit gives an entry of two
    // tracks, the first empty and the second with two key frames; a clear bit gives a plain 0
    // where a list would stand.
    const int nTweens = fnByte(11) % 9;
    for (int n = 0; n < nTweens; ++n)
        strTweens += std::string(n ? ", " : "") +
                     ((fnByte(12) >> (n % 8)) & 1 ? R"([[], [{"time": 0, "x": 1}, {"time": 50, "x": 9}]])" : "0");
    // Only the zones whose bit is set get the two delay keys; for the others the keys are absent.
    // All chosen zones share the same two values, each from -20 to 235, so negative delays occur
    // too.
    for (int n = 0; n < 8; ++n)
        if ((fnByte(13) >> n) & 1)
            strDelays += R"(, "goal_showwin_animation_delay_target)" + std::to_string(n) + R"(": )" +
                         std::to_string(int(fnByte(14)) - 20) + R"(, "ketra_penalty_miss_sound_delay_target)" +
                         std::to_string(n) + R"(": )" + std::to_string(int(fnByte(15)) - 20);
    // The top bit of byte 1 replaces the whole exclusion list with the string "none". The record
    // must then be cleared too, or the draw's check would demand exclusions that the game was
    // never given. The same bit also sets the kind of the eighth action when there are eight.
    const bool bExclusionsList = (fnByte(1) & 0x80) == 0;
    if (!bExclusionsList)
        vecExclusions.clear();
    return Json(R"({"stageTypeAuxPrefix": "stageTypeAux", "ketra_penalty_whistle_sound_length": 500,
        "goalie_action_animations": [)" + strActions + R"(], "goalie_animations_exclusion": )" +
                (bExclusionsList ? "[" + strExclusions + "]" : std::string(R"("none")")) +
                R"(, "ball_animation_win_tweens": [)" + strTweens + R"(], "ball_animation_loose_tweens": [)" + strTweens +
                "]" + strDelays + "}");
}

// Must run right after SetVariables with the lists from the same call, since it compares the
// game's draw with that record. The zone runs from -2 to 7, so it also covers zones without a
// list: a value of 25 asks for zone 3 and seeds the draw with 25. Seeding from the input makes a
// failing draw repeatable.
void CheckGoalieDraw(ktvpokertest::CTestPenaltyGame& game, const std::vector<std::vector<int>>& vecExclusions,
                     uint8_t nValue)
{
    const int nZone = int(nValue % 10) - 2;
    game.SetGoalieRandomSeed(nValue);
    const int nAction = game.DrawGoalieAction(nZone);
    // -1 stands for no action drawn, which is accepted for any zone; the rules below hold only for
    // a real action.
    if (nAction == -1)
        return;
    Check(nAction >= 0 && nAction < ketra_penalty::CKtvPenaltyPromotionGame::KICK_ZONES, "a goalie action out of range");
    Check(nAction != nZone, "the goalie plays the zone's own action for a goal");
    // A negative zone, or one past the end of the lists, has no exclusions to test. The sign is
    // tested first because the cast to size_t would turn a negative zone into a huge index.
    if (nZone >= 0 && size_t(nZone) < vecExclusions.size())
        for (int n : vecExclusions[size_t(nZone)])
            Check(n != nAction, "the goalie plays an excluded action");
}

// Plays one input on a new penalty game: start, load, start-up notices and login, then the event
// loop. Byte 0 only shapes the login answer, and events are read from byte 1 on. The state and the
// number of recorded plays are checked after each event, so a failure points at the event that
// caused it.
void Penalty(const uint8_t* pData, size_t nSize)
{
    using Game = ketra_penalty::CKtvPenaltyPromotionGame;
    SStage stage;
    if (!stage.pStage)
        return;
    // Declared before the game that is given its address, so the table outlives the game.
    ktvpokertest::CPenaltySettingsTable settings;
    ktvpokertest::CTestPenaltyGame game(g_strPenaltyDefinition);
    game.UseSettings(&settings);
    ktvpokerlib::SPromotionGameModuleInitData record{"penalty", 182};
    Check(game.Initialize(stage.pStage, &record), "the penalty game starts");
    CKtvVariant params = Json(R"({"promoGameData": {"tier": 0}, "pokerAppParams": {"language": "en_US"}})");
    Check(game.Load({}, &params), "the penalty game loads");
    // The start-up notices are handed over directly, in this order and before the login answer, so
    // the events below meet a game that has been through its whole start.
    for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED})
        game.OnMessage(stage.pStage, nId, CKtvVariant());
    // An odd first byte adds a round to restore to the login answer. Its target of 9 is fixed,
    // while the zones used elsewhere here stop at 7. With no bytes at all the login goes out
    // without a round.
    const std::string strRefresh =
        nSize > 0 && (pData[0] & 1) ? R"(, "refresh": [{"tier": 0, "target": 9, "newPosition": 1, "result": "win",
                                       "reachedPosition": 1, "restoreState": "play"}])"
                                    : "";
    game.Handle(Json(R"({"tags": ["login", "ok"], "payLoad": {"gameId": "penalty", "tokensAvailable": [3, 0, 1],
        "prizeTable": [{"prizes": [[1, "5 EUR"], [2, "10 EUR"], [3, "50 EUR"]]}, {"prizes": []},
        {"prizes": [[1, "x"]]}])" + strRefresh + "}}"));
    // Shared by the start and the loop, so a bad state left by the login or the restored round is
    // caught before the first event can hide it.
    const auto fnCheckState = [&game] {
        const int nState = game.GetCurrentGameState();
        Check((nState >= 1 && nState <= 9) || nState == 12 || nState == Game::eGameStateShowWin ||
                  nState == Game::eGameStateShowWinMainPrize,
              "a state outside the penalty game's");
    };
    fnCheckState();
    // The test i + 1 < nSize guarantees a whole pair, so an odd last byte is never taken as an
    // event. It also keeps nSize - i - 2 in the default case from wrapping below zero.
    for (size_t i = 1; i + 1 < nSize && i / 2 < kMaxEvents; i += 2) {
        const uint8_t nKind = pData[i] % 13;
        const uint8_t nValue = pData[i + 1];
        // Both sets are fetched again for each event, so no pointer is carried over an event that
        // may have replaced the objects. State, zone and play count are also read here, because
        // handling the event can change all three.
        const auto* pSet = game.GetCurrentGameStageObjects();
        const auto* pAux = game.GetCurrentAuxStageObjects();
        const int nStateBefore = game.GetCurrentGameState();
        const int nZoneBefore = game.GetSelectedKickZone();
        const int nPlaysBefore = Plays(game.Provider());
        switch (nKind) {
        case 0:
            // The test for an empty list also guards the modulo, which would otherwise divide by
            // zero.
            if (pSet && !pSet->vecKickButtons.empty())
                game.OnMessage(pSet->vecKickButtons[nValue % pSet->vecKickButtons.size()], libzarn::ZRM_LCLICK_END,
                               CKtvVariant());
            break;
        case 1: game.OnMessage(game.GetStartButton(), libzarn::ZRM_LCLICK_END, CKtvVariant()); break;
        case 2: game.OnMessage(game.TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()); break;
        case 3:
            if (pSet && pSet->pBall)
                game.OnMessage(pSet->pBall, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
            break;
        case 4:
            if (pAux && pAux->pFade)
                game.OnMessage(pAux->pFade, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
            break;
        // The second byte of the answer is read ahead but not skipped, so it is also the kind byte
        // of the next event.
        case 5: game.Handle(PenaltyPlayAnswer(nValue, i + 2 < nSize ? pData[i + 2] : 0)); break;
        case 6: game.Handle(Json(R"({"tags": ["play", "error"], "payLoad": {"gameId": "penalty"}})")); break;
        case 7: game.OnMessage(game.GetResponseTimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()); break;
        case 8:
            game.OnMessage(stage.pStage,
                           (nValue & 1) ? ktvpokerlib::CKtvPromoGameBackgroundCtrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY
                                        : ktvpokerlib::CKtvPromoGameBackgroundCtrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_EVENT,
                           CKtvVariant());
            break;
        case 9:
            // Tiers run from -1 to 3, while the login answer lists three of them, so tiers without
            // tokens or prizes are chosen too.
            game.OnMessage(stage.pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED,
                           CKtvVariant(int(nValue % 5) - 1));
            break;
        case 10: game.OnMessage(stage.pStage, ketra_penalty::ZRM_KETRA_PENALTY_INFO_POPUP_HIDDEN, CKtvVariant()); break;
        case 11: game.RefreshGameStageObjectsPositions(1.0f); break;
        default: {
            std::vector<std::vector<int>> vecExclusions;
            // Takes up to kListBytes bytes after the pair; with none left, the lists come out
            // empty. The new variables stay in the game, so later events in the same input run on
            // them.
            game.SetVariables(PenaltyVariables(pData + i + 2, std::min(nSize - i - 2, kListBytes), vecExclusions));
            CheckGoalieDraw(game, vecExclusions, nValue);
            // Steps over the bytes used for the lists, so they are not played as events. With the
            // loop's own step the next pair starts 18 bytes on, and if that is past the end the
            // loop stops.
            i += kListBytes;
            break;
        }
        }
        fnCheckState();
        // An accepted press must add exactly one play, so a press in Idle with a zone selected
        // that sends nothing fails as well. Any other event must add none. The state and zone
        // taken before the event decide which applies, because the press itself may move the game
        // on.
        const int nNewPlays = Plays(game.Provider()) - nPlaysBefore;
        const bool bAcceptedStart = nKind == 1 && nStateBefore == Game::STATE_IDLE && nZoneBefore >= 0;
        Check(nNewPlays == (bAcceptedStart ? 1 : 0) || (nNewPlays == 0 && !bAcceptedStart),
              "a play request without an accepted start press");
        Check(nNewPlays <= 1, "more than one play request for one press");
    }
}

// A rags-to-riches play answer from three bytes: reached level, pick and "wins" of any value or length the server
// may send (levels and items beyond the pictures included).
CKtvVariant RagsPlayAnswer(uint8_t a, uint8_t b, uint8_t c)
{
    // The count in the low bits of b and the flags in c build "wins" with 0 to 7 entries, whatever
    // number of items the level shows. Bit 0x40 of a leaves the target out altogether. With a =
    // 0x1D, b = 0x4B and c = 0x05 the answer has reachedPosition 3, target 1, result "win",
    // newPosition 1, ended false, an empty prize, wins true, false, true, and 1 token.
    std::string strWins;
    for (int n = 0; n < (b & 7); ++n)
        strWins += std::string(n ? ", " : "") + (((c >> n) & 1) ? "true" : "false");
    const std::string strTarget = (a & 0x40) ? "" : R"(, "target": )" + std::to_string(int((a >> 3) & 7) - 2);
    return Json(R"({"tags": ["play", "ok"], "payLoad": {"tier": 0, "reachedPosition": )" +
                std::to_string(int(a & 7) - 2) + strTarget + R"(, "result": ")" + ((b & 8) ? "win" : "loose") +
                R"(", "newPosition": )" + std::to_string(int(b >> 5) - 1) + R"(, "ended": )" +
                ((b & 16) ? "true" : "false") + R"(, "availablePrize": ")" + ((c & 0x80) ? "x\ny" : "") +
                R"(", "wins": [)" + strWins + R"(], "tokensAvailable": [)" + std::to_string(c & 3) + R"(, 0, 1]}})");
}

// Follows the same start as the penalty flow, but an input can also restore a broken round before
// its events. After the events it drives a reveal still in progress to its end. Answers may name
// levels that the game has no objects for, so each lookup of a level or item allows for finding
// nothing.
void RagsToRiches(const uint8_t* pData, size_t nSize)
{
    using Game = ketra_ragstoriches::CKtvRagsToRichesPromotionGame;
    SStage stage;
    if (!stage.pStage)
        return;
    ktvpokertest::CRagsSettingsTable settings;
    ktvpokertest::CTestRagsToRichesGame game(g_strRagsDefinition);
    game.UseSettings(&settings);
    ktvpokerlib::SPromotionGameModuleInitData record{"ragstoriches", 183};
    Check(game.Initialize(stage.pStage, &record), "the rags-to-riches game starts");
    CKtvVariant params = Json(R"({"promoGameData": {"tier": 0}, "pokerAppParams": {"language": "en_US"}})");
    Check(game.Load({}, &params), "the rags-to-riches game loads");
    for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED})
        game.OnMessage(stage.pStage, nId, CKtvVariant());
    // One byte sets the whole restored round, and its bits overlap. 0x93 gives target 5,
    // reachedPosition -1 and restoreState "result". Since "result" needs the top bit, it always
    // comes with a target of 4 or more.
    const uint8_t nFirst = nSize > 0 ? pData[0] : 0;
    const std::string strRefresh =
        (nFirst & 1) ? R"(, "refresh": [{"tier": 0, "target": )" + std::to_string(int(nFirst >> 4) - 4) +
                           R"(, "newPosition": 1, "result": "win", "reachedPosition": )" +
                           std::to_string(int((nFirst >> 1) & 7) - 2) + R"(, "restoreState": ")" +
                           ((nFirst & 0x80) ? "result" : "play") + R"(", "wins": [true, false, true, false]}])"
                     : "";
    game.Handle(ktvpokertest::RagsLogin("[3, 0, 1]", strRefresh));
    const auto fnCheckState = [&game] {
        const int nState = game.GetCurrentGameState();
        Check((nState >= 1 && nState <= 9) || nState == Game::eGameStatePick ||
                  nState == Game::eGameStateLevelTransition || nState == Game::eGameStateShowRoundResult,
              "a state outside the rags-to-riches game's");
        Check(game.GetCurrentLevel() >= 0, "a negative level in play");
    };
    // Finds an item of the level in play by wrapping the value around the number of items. It
    // returns null when there are no objects, when the level lies past the pictures or when the
    // level has no items, and callers skip the message then. It looks the level up on each call
    // because a message may have changed it.
    const auto fnItemResult = [&game](uint8_t nValue) -> libzarn::IDisplayObject* {
        const auto* pSet = game.GetCurrentLevelObjects();
        const int nLevel = game.GetCurrentLevel();
        if (!pSet || nLevel < 0 || size_t(nLevel) >= pSet->vecLevels.size() || pSet->vecLevels[size_t(nLevel)].vecItemResults.empty())
            return nullptr;
        const auto& vec = pSet->vecLevels[size_t(nLevel)].vecItemResults;
        return vec[nValue % vec.size()];
    };
    // The restore is asked for only when the login carried a round, and only after that login was
    // handled.
    if (nFirst & 1)
        game.HandleBrokenGameState();
    fnCheckState();
    for (size_t i = 1; i + 1 < nSize && i / 2 < kMaxEvents; i += 2) {
        const uint8_t nKind = pData[i] % 12;
        const uint8_t nValue = pData[i + 1];
        const int nPlaysBefore = Plays(game.Provider());
        // Read again for each event and not used after the switch, since the re-layout in case 10
        // may replace the objects it points to.
        const auto* pSet = game.GetCurrentLevelObjects();
        switch (nKind) {
        case 0:
            if (pSet && !pSet->vecLevels.empty()) {
                // The whole byte picks the level and its upper half the item, so clicks also land
                // on items of levels that are not in play.
                const auto& level = pSet->vecLevels[nValue % pSet->vecLevels.size()];
                if (!level.vecItemButtons.empty())
                    game.OnMessage(level.vecItemButtons[(nValue >> 4) % level.vecItemButtons.size()],
                                   libzarn::ZRM_LCLICK_END, CKtvVariant());
            }
            break;
        case 1: game.OnMessage(game.TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()); break;
        case 2:
            if (libzarn::IDisplayObject* p = fnItemResult(nValue))
                game.OnMessage(p, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
            break;
        case 3:
            // The end of an animation may come from the container of any level, not only the
            // current one, so level ends arrive out of turn.
            if (pSet && !pSet->vecLevels.empty())
                game.OnMessage(pSet->vecLevels[nValue % pSet->vecLevels.size()].pContainer,
                               libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
            break;
        case 4:
            game.Handle(RagsPlayAnswer(nValue, i + 2 < nSize ? pData[i + 2] : 0, i + 3 < nSize ? pData[i + 3] : 0));
            // Unlike the answers of the other two games, this one uses its two extra bytes up, so
            // they are not played as an event afterwards.
            i += 2;
            break;
        case 5: game.Handle(Json(R"({"tags": ["play", "error"], "payLoad": {"gameId": "ragstoriches"}})")); break;
        case 6: {
            // One of the game's own messages as its stage hands it back; a new round with a tier of any value.
            const int nId = ketra_ragstoriches::ZRM_RAGSTORICHES_PLAY_RESULT + nValue % 5;
            const CKtvVariant payload = (nValue & 0x80) ? Json(R"({"tier": )" + std::to_string(int(nValue >> 3 & 7) - 2) + "}")
                                                        : CKtvVariant();
            game.OnMessage(stage.pStage, nId, payload);
            break;
        }
        case 7:
            game.OnMessage(stage.pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED,
                           CKtvVariant(int(nValue % 5) - 1));
            break;
        case 8:
            // Odd values press the exit button and even ones end the tier selector's animation.
            // Without a view or its objects the event does nothing.
            if (auto* pView = game.GetRoundResultView(); pView && pView->GetCurrentObjects())
                game.OnMessage((nValue & 1) ? pView->GetCurrentObjects()->pButtonExit
                                            : pView->GetCurrentObjects()->tierSelectorPart.pObject,
                               (nValue & 1) ? libzarn::ZRM_LCLICK_END : libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
            break;
        case 9:
            if (auto* pLadder = game.GetPrizeLadder(); pLadder && pLadder->GetCurrentObjects() &&
                                                       !pLadder->GetCurrentObjects()->vecItems.empty()) {
                const auto& vec = pLadder->GetCurrentObjects()->vecItems;
                game.OnMessage(vec[nValue % vec.size()].pProgress, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
            }
            break;
        case 10:
            // The two calls form a pair, the notice before the change and then the change itself,
            // on the same game stage. The orientation is landscape each time, so repeated events
            // lay the same layout out again.
            game.OnBeforeOrientationChangedGameStageObjects(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE,
                                                            game.GameStage());
            game.OnOrientationChangedGameStageObjects(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, game.GameStage());
            break;
        default: game.OnMessage(stage.pStage, libzarn::ZRM_MOUSE_MOVE, CKtvVariant()); break;
        }
        fnCheckState();
        // An upper bound only: it does not tie the play to a state or a kind of event as the
        // penalty check does.
        Check(Plays(game.Provider()) - nPlaysBefore <= 1, "more than one play request for one event");
    }
    // The reveal always ends: every item result of the level ended, the level opened and the timer fired.
    for (int nRound = 0; nRound < 4 && game.GetCurrentGameState() == Game::STATE_PLAY; ++nRound) {
        // Sixteen steps reach every item of a level with up to sixteen of them. With fewer items
        // the index wraps and the same item ends more than once, which the game must bear.
        for (int n = 0; n < 16; ++n)
            if (libzarn::IDisplayObject* p = fnItemResult(uint8_t(n)))
                game.OnMessage(p, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
        // The pick message follows the item ends, and the timer follows the pick, so each round
        // offers the game all it needs to leave the reveal. The loop stops as soon as the state is
        // no longer STATE_PLAY, and after four rounds at most.
        game.OnMessage(stage.pStage, ketra_ragstoriches::ZRM_RAGSTORICHES_PICK, CKtvVariant());
        game.OnMessage(game.TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    }
    Check(game.GetCurrentGameState() != Game::STATE_PLAY, "a reveal that never ends");
    fnCheckState();
}

// One row per mini-game module; later games add theirs.
int Requests(ktvpokertest::CRecordingPromotionGameProvider* pProvider, const char* pszOperation)
{
    int n = 0;
    for (const auto& request : pProvider->Requests())
        n += request.strOperation == pszOperation ? 1 : 0;
    return n;
}

// The flip game: a play answer of a fuzzed shape (cards of any count, result, actions, position, tier), deck
// notices, step and response timer ticks, flip and collect presses (the collect confirmed at once), popup and
// celebration closes and tier changes in any order. Checks: the state stays in 1..22; "play" only from a flip in
// Idle or SubIdle; "cashout" only from a collect in SubIdle with the cash-out offered.
CKtvVariant TumbloPlayAnswer(uint8_t a, uint8_t b)
{
    // The card count runs from 0 to 7 and repeats one card, the equities include 1.5 and -3, and
    // the house has fewer of them than the player. With a = 0x8D and b = 0x0E the answer has five
    // table cards, result "loose", action "cashout", tier 1 and reachedPosition 3. The modulo and
    // the mask must match the sizes of the two tables.
    static const char* const s_apszResults[] = {"win", "tie", "loose", "", "draw"};
    static const char* const s_apszActions[] = {"[]", R"(["play"])", R"(["cashout"])", R"(["play", "cashout"])"};
    std::string strCards = "[";
    for (int n = 0; n < (a & 7); ++n)
        strCards += std::string(n ? "," : "") + R"("2s")";
    strCards += "]";
    return Json(R"({"tags": ["play", "ok"], "payLoad": {"tier": )" + std::to_string(int(b % 4) - 1) +
                R"(, "playerCards": ["As", "Kd"], "houseCards": ["Qh", "Qc"], "tableCards": )" + strCards +
                R"(, "playerEquities": [0.5, 0.2, 1.5, -3], "houseEquities": [0.5], "result": ")" +
                s_apszResults[(a >> 3) % 5] + R"(", "action": )" + s_apszActions[(a >> 6) & 3] +
                R"(, "reachedPosition": )" + std::to_string(int(b >> 2) % 5) + "}}");
}

// Runs one input on a new flip game built from the given definition. The prize display is the only
// planned difference between calls, so the checks must hold with a ladder, with a table and with
// neither.
void TumbloFlow(const std::string& strDefinition, const uint8_t* pData, size_t nSize)
{
    using Game = ketra_tumblo::CKtvTumbloPromotionGame;
    SStage stage;
    if (!stage.pStage)
        return;
    ktvpokertest::CTumbloSettingsTable settings;
    ktvpokertest::CTestTumbloGame game(strDefinition);
    game.UseSettings(&settings);
    ktvpokerlib::SPromotionGameModuleInitData record{"tumblo", 183};
    Check(game.Initialize(stage.pStage, &record), "the flip game starts");
    CKtvVariant params = Json(R"({"promoGameData": {"tier": 0}, "pokerAppParams": {"language": "en_US"}})");
    Check(game.Load({}, &params), "the flip game loads");
    for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED})
        game.OnMessage(stage.pStage, nId, CKtvVariant());
    // Bit 0 of the first byte switches the restored round on and the bits above it choose where it
    // resumes: 0x0B gives 11 >> 1 = 5, which is "subidle". The last entry, "other", tries a name
    // apart from the rest. The modulo has to follow the length of this table.
    static const char* const s_apszRestores[] = {"preflop", "flop", "turn", "river", "showdown", "subidle", "other"};
    const std::string strRefresh =
        nSize > 0 && (pData[0] & 1)
            ? R"(, "refresh": [0, {"playerCards": ["As", "Kd"], "houseCards": ["Qh", "Qc"], "tableCards": ["2s", "7d",
                 "Jc", "Ks", "3h"], "result": "win", "action": ["play"], "reachedPosition": 1, "restoreState": ")" +
                  std::string(s_apszRestores[(pData[0] >> 1) % 7]) + R"("}])"
            : "";
    game.Handle(Json(R"({"tags": ["login", "ok"], "payLoad": {"tokensAvailable": [3, 1, 0], "prizeTable": [
        {"maxPosition": 3, "prizes": [[1, "5 EUR"], [2, "10 EUR"], [3, "Ticket\nMain"]]},
        {"maxPosition": 1, "prizes": [[1, "1 EUR"]]}, {"maxPosition": 1, "prizes": [[1, "x"]]}],
        "houseScreenname": "King", "playerScreenname": "Ann")" + strRefresh + "}}"));
    // Case 3 indexes this with nValue & 3, so it needs exactly four entries for each one to be
    // reachable and none to be read past the end.
    static const int s_anDeck[] = {109236, 109224, 109225, 109226};
    for (size_t i = 1; i + 1 < nSize && i / 2 < kMaxEvents; i += 2) {
        const uint8_t nKind = pData[i] % 11;
        const uint8_t nValue = pData[i + 1];
        const int nStateBefore = game.GetCurrentGameState();
        // Read before the event, because a collect press may itself withdraw the offer; the check
        // below needs to know whether it stood when the press came.
        const bool bCashoutOffered = game.GetTumbloStorage()->IsCashoutActionAvailable();
        const int nPlaysBefore = Requests(game.Provider(), "play");
        const int nCollectsBefore = Requests(game.Provider(), "collect");
        switch (nKind) {
        case 0: game.OnMessage(game.GetFlipButton(), libzarn::ZRM_LCLICK_END, CKtvVariant()); break;
        case 1:
            game.OnMessage(game.GetCollectButton(), libzarn::ZRM_LCLICK_END, CKtvVariant());
            // Confirming within the same event keeps the request and the press that caused it in
            // one step. If the box were left for case 9 to answer, a rightful "collect" would be
            // counted against an event that is no collect press.
            if (game.MessageBox())
                game.MessageBox()->OnButtonReleased(0);
            break;
        case 2: game.OnMessage(game.TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()); break;
        case 3: game.OnMessage(stage.pStage, s_anDeck[nValue & 3], CKtvVariant()); break;
        case 4: game.Handle(TumbloPlayAnswer(nValue, i + 2 < nSize ? pData[i + 2] : 0)); break;
        case 5:
            game.Handle(Json((nValue & 1) ? R"({"tags": ["cashout", "ok"], "payLoad": {"tier": 0, "prize": "5 EUR"}})"
                                          : R"({"tags": ["play", "error"], "payLoad": {}})"));
            break;
        case 6: game.OnMessage(game.GetResponseTimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()); break;
        case 7:
            game.OnMessage(stage.pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED,
                           CKtvVariant(int(nValue % 5) - 1));
            break;
        case 8:
            game.OnMessage(stage.pStage,
                           (nValue & 1) ? ketra_tumblo::ZRM_KETRA_TUMBLO_PRIZE_WIN_POPUP_HIDDEN
                                        : ketra_tumblo::ZRM_KETRA_TUMBLO_MAIN_PRIZE_CLOSED,
                           CKtvVariant());
            break;
        case 9:
            if (game.MessageBox())
                game.MessageBox()->OnButtonReleased(nValue & 1);
            break;
        default: game.RefreshGameStageObjectsPositions(1.0f); break;
        }
        const int nState = game.GetCurrentGameState();
        Check(nState >= 1 && nState <= Game::eTumbloStateShowdownMainPrize, "a state outside the flip game's");
        const bool bFlipTaken =
            nKind == 0 && (nStateBefore == Game::STATE_IDLE || nStateBefore == Game::eTumbloStateSubIdle);
        // A flip taken in Idle or SubIdle may send one play or none; any other event must send
        // none. The bound is looser than in the penalty flow, where an accepted press has to send
        // one.
        Check(Requests(game.Provider(), "play") - nPlaysBefore <= (bFlipTaken ? 1 : 0),
              "a play request outside Idle and SubIdle");
        const bool bCollectTaken = nKind == 1 && nStateBefore == Game::eTumbloStateSubIdle && bCashoutOffered;
        Check(Requests(game.Provider(), "collect") - nCollectsBefore <= (bCollectTaken ? 1 : 0),
              "a cash-out request outside SubIdle with the cash-out offered");
        // Only a game with a ladder is tested. -1 means no ticket, so with three tickets -1 to 2
        // are allowed. The lower limit of 1 for the count also lets 0 pass while the ladder has no
        // tickets. The count is cast to int so that the comparison with -1 stays signed.
        if (const auto& spLadder = game.GetPrizeLadder())
            Check(spLadder->GetReached() >= -1 &&
                      spLadder->GetReached() < std::max(1, static_cast<int>(spLadder->GetTicketsCount())),
                  "the ladder stands on a ticket it does not have");
    }
}

// The same events on a game without a prize display, on one with a ladder and on one with a prize table.
void Tumblo(const uint8_t* pData, size_t nSize)
{
    // Each call makes its own stage, settings and game, so the three runs share the input bytes
    // but no game state.
    TumbloFlow(g_strTumbloDefinition, pData, nSize);
    TumbloFlow(g_strTumbloLadderDefinition, pData, nSize);
    TumbloFlow(g_strTumbloTableDefinition, pData, nSize);
}

struct SGame {
    const char* pszName;
    void (*fnFlow)(const uint8_t* pData, size_t nSize);
};
// The first input byte picks the row by its remainder: with three rows, 7 gives 7 % 3 = 1, the
// rags-to-riches game. Adding or moving a row changes which game saved inputs reach.
constexpr SGame kGames[] = {
    {"penalty", &Penalty},
    {"ragstoriches", &RagsToRiches},
    {"tumblo", &Tumblo},
};

} // namespace

// libFuzzer calls this once before the first input. It brings the framework up and writes the
// definition files that all later inputs read.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Has to come before the framework is created, so that OpenAL Soft finds its null output when
    // sound starts and needs no audio device.
    setenv("ALSOFT_DRIVERS", "null", 1);
    // Kept through a static pointer and never deleted, so the framework and its root window live
    // for all inputs and no destructor of it runs at exit.
    static ktvpokertest::CHeadlessFramework* s_pFramework = new ktvpokertest::CHeadlessFramework();
    Check(s_pFramework->IsUp(), "the headless framework starts");
    // The directory lies next to the executable, found through Linux's /proc, and carries the
    // process id so that fuzzers running side by side do not overwrite each other's files.
    const std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                      ("fuzz-promo-game-flow-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The exit handler captures nothing, as std::atexit takes a plain function pointer, so it can
    // reach the path only through a static. The static must be built before the handler is
    // registered: exit work runs in reverse order, and the path is then still alive when the
    // handler uses it.
    static const std::filesystem::path s_dir = dir;
    std::atexit([] {
        std::error_code error;
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the exit handler.
        std::filesystem::remove_all(s_dir, error);
    });
    g_strPenaltyDefinition = (dir / "penalty.def").string();
    // The stream is a temporary, so the file is flushed and closed at the end of the statement and
    // is complete before any game loads it.
    std::ofstream(g_strPenaltyDefinition) << ktvpokertest::PenaltyTestDefinitionText();
    g_strRagsDefinition = (dir / "ragstoriches.def").string();
    std::ofstream(g_strRagsDefinition) << ktvpokertest::RagsToRichesTestDefinitionText();
    g_strTumbloDefinition = (dir / "tumblo.def").string();
    std::ofstream(g_strTumbloDefinition) << ktvpokertest::TumbloTestDefinitionText();
    g_strTumbloLadderDefinition = (dir / "tumblo-ladder.def").string();
    std::ofstream(g_strTumbloLadderDefinition) << ktvpokertest::TumbloTestDefinitionWithLadderText();
    g_strTumbloTableDefinition = (dir / "tumblo-table.def").string();
    std::ofstream(g_strTumbloTableDefinition) << ktvpokertest::TumbloTestDefinitionWithTableText();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The lower limit protects the read of pData[0] below; the upper one keeps a single run short.
    if (nSize < 1 || nSize > 4096)
        return 0;
    const SGame& game = kGames[pData[0] % (sizeof(kGames) / sizeof(kGames[0]))];
    // The flow does not see the byte that chose it. A one-byte input therefore reaches it with
    // size 0, which is why each flow tests nSize before it reads its own first byte.
    game.fnFlow(pData + 1, nSize - 1);
    return 0;
}
