// Fuzzes the wheel game's answer storage, its spin timeline and restore, and the mini-game background. The first
// byte chooses the input:
//   0  a JSON list of payloads (any shape), each parsed as a "login" answer then as a "play" answer
//   1  a JSON list of whole messages ({"tags", "payLoad"} of any shape), parsed in order
//   2  a background configuration ("tiers" with "levels", "textures", "assetsGroupName" of any shape) for a
//      background control on a headless stage, then identified, set, prepared and hidden for tiers and levels
//      around the lists
//   3  a spin: {"variables": settings, "tweens": {role name: key list}, "result": [...], "draws": [start,
//      direction, parity, time, battles]} of any shape, into the wheel game started on a headless stage; its spin
//      is built as keys, then its win highlight and level-up
//   4  an unfinished round: {"restoreState", "tier", "result"} of any shape in a login answer, restored, then
//      every awaited animation ended and the module timer run a few times
// After every answer the game's consumers read the storage: the win sector, the prize table of every tier and
// sector one beyond each end, the prize names and the results, popped one by one.
// Checks: no abort or UB; an answer refused with 2 changes neither the results nor the tiers; every stored result
// is a sector of the wheel; the tiers stay within the storage's bound; nothing is read outside a table; a
// negative tier or level is never identified; a spin's key lists stay bounded with finite times in range; a
// restored round is in a state the wheel's table allows, at a known tier, and finishes at most once.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/CStage.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameBackgroundCtrl.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromoGameDataStorage.h"
#include "pokerlib/tests/game/promo/support/CTestZentrix21Game.h"
#include "pokerlib/tests/game/promo/support/Zentrix21TestDefinition.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "shared/variant/CKtvObject.h"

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

libzarn::IStage* g_pStage = nullptr;

void FuzzBackground(const CKtvVariant& configuration)
{
    static int s_nContainer = 0;
    const std::string strId = "bg" + std::to_string(s_nContainer++);
    CKtvVariant tree;
    ktvpokerlib::dbread::ParseJsonText(
        (R"({"type": "group", "id": ")" + strId + R"(", "tag": {"configurationDefId": "cfg"}, "children": [
            {"type": "image", "id": ")" + strId + R"(MainImage"}]})").c_str(),
        tree);
    auto spContainer =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(tree);
    Check(spContainer != nullptr, "the container is made");
    g_pStage->Lock();
    g_pStage->AddChild(spContainer, false);
    g_pStage->Unlock();
    {
        CKtvObject definitions;
        definitions.AddParameter("cfg", configuration);
        ktvpokerlib::CKtvPromoGameBackgroundCtrl ctrl(nullptr);
        if (ctrl.Create(spContainer, &definitions)) {
            for (int nTier = -1; nTier <= 4; ++nTier) {
                for (int nLevel = -1; nLevel <= 4; ++nLevel) {
                    TKtvString<char> strTextureId;
                    int nBackgroundId = 0;
                    const bool bFound = ctrl.GetBackgroundTextureIndentification(nTier, nLevel, strTextureId,
                                                                                 nBackgroundId);
                    Check(!bFound || (nTier >= 0 && nLevel >= 0), "negative tier or level refused");
                    ctrl.SetBackground(nTier, nLevel, nLevel % 2 == 0);
                    ctrl.PrepareBackgroundReplacement(nTier, nLevel);
                }
            }
            ctrl.Show(false);
            ctrl.Show(true);
        }
    }
    g_pStage->Lock();
    g_pStage->RemoveChild(spContainer, false);
    g_pStage->Unlock();
}


using Wheel = ktvpokertest::CTestZentrix21Game;
using ketra_zentrix21::CZentrix21PromotionGame;
std::string g_strWheelDefinition;
constexpr const char* kWheelLogin = R"({"tags": ["login", "ok"], "payLoad": {"gameId": "zentrix21",
    "tokensAvailable": [3, 3, 3], "prizeTable": [["a\nb", "c", "", "d", "e", "f"], ["g", "h", "i", "j", "k", "l"],
    ["m", "n", "o", "p", "q", "r"]]}})";

// One wheel for every input (its start-up is the costly part); each input begins with a fresh login.
Wheel* g_pWheel = nullptr;

// The wheel through its loading messages; false when it does not start.
bool StartWheel(Wheel& game, libzarn::CStage* pStage)
{
    ktvpokerlib::SPromotionGameModuleInitData record{"zentrix21", 167};
    if (!game.Initialize(pStage, &record))
        return false;
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"tier": 0}})", params);
    if (!game.Load({}, &params))
        return false;
    for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED})
        game.OnMessage(pStage, nId, CKtvVariant());
    return !game.IsLoading();
}

void CheckSpinKeys(const CZentrix21PromotionGame::SSpinKeys& keys)
{
    Check(keys.vecHighlight.empty() || keys.vecHighlight.size() == 6, "one list per sector");
    for (const auto* pLists : {&keys.vecHighlight, &keys.vecEdges, &keys.vecRunning, &keys.vecRunning2})
        for (const auto& list : *pLists) {
            Check(list.size() <= CZentrix21PromotionGame::MAX_KEYS_PER_LIST, "key list bounded");
            for (const auto& spKey : list) {
                const double t = spKey->GetFromMap("time")->AsDouble();
                Check(std::isfinite(t) && t >= 0 && t <= CZentrix21PromotionGame::MAX_KEY_TIME_MS, "key time in range");
            }
        }
    for (int n : {keys.nFinalSector, keys.nOtherSector, keys.nLastSector})
        Check(n >= -1 && n < 6, "sector index in range");
}

CKtvVariant WheelMessage(const std::string& strJson)
{
    CKtvVariant message;
    ktvpokerlib::dbread::ParseJsonText(strJson.c_str(), message);
    return message;
}

// A login answer as the first answer of a launch.
int LogIn(Wheel& game, const CKtvVariant& login)
{
    game.ForceStates(1, 2);
    return game.Handle(login);
}

void FuzzSpin(const CKtvVariant& input)
{
    Wheel& game = *g_pWheel;
    Check(LogIn(game, WheelMessage(kWheelLogin)) == 0, "the login answer is taken");
    const CKtvVariant* pVariables = ktvpokerlib::dbread::Find(input, "variables");
    game.SetVariables(ktvpokerlib::dbread::IsMap(pVariables) ? *pVariables : WheelMessage("{}"));
    game.ReloadTweens();
    if (const CKtvVariant* pTweens = ktvpokerlib::dbread::Find(input, "tweens"); ktvpokerlib::dbread::IsMap(pTweens))
        for (int i = 0; i < CZentrix21PromotionGame::TW_COUNT; ++i)
            if (const CKtvVariant* pList = pTweens->GetFromMap(CZentrix21PromotionGame::TWEEN_PARAMETER_NAMES[i]))
                game.SetTweens(static_cast<CZentrix21PromotionGame::eTweens>(i),
                               ktvpokerlib::dbread::IsVector(pList) ? pList : nullptr);
    CKtvVariant play = WheelMessage(R"({"tags": ["play", "ok"], "payLoad": {"gameId": "zentrix21", "tier": 0}})");
    if (const CKtvVariant* pResult = ktvpokerlib::dbread::Find(input, "result"))
        play.GetFromMap("payLoad")->AddToMap("result", *pResult);
    game.ForceStates(5, 6);
    game.Handle(play);
    const CKtvVariant* pDraws = ktvpokerlib::dbread::Find(input, "draws");
    if (ktvpokerlib::dbread::VectorSize(pDraws) == 5) {
        auto draw = [&](size_t i) { return ktvpokerlib::dbread::Int(ktvpokerlib::dbread::At(*pDraws, i), -1); };
        // Only values the draws could give: a start sector, a direction, a parity, a time and a count in range.
        const auto& config = game.GetConfig();
        game.SetDraws(std::clamp(draw(0), 0, 5), draw(1) < 0 ? -1 : 1, draw(2) & 1,
                      std::clamp(draw(3), config.nTimeMinSpinLimit, config.nTimeMaxSpinLimit),
                      std::clamp(draw(4), config.nBattlesMin, config.nBattlesMax));
    }
    game.PrepareAndStartSpinAnimations(false, false);
    CheckSpinKeys(game.GetLastSpinKeys());
    game.PrepareAndStartHighlightWinSectorAnimations(false, true);
    game.PrepareAndStartLevelUpAnimations(game.GetWheelTier() + 1, false);
    game.SwitchTearOnWheel(game.GetWheelTier() + 1, true);
}

int FinishRequests(Wheel& game)
{
    int n = 0;
    for (const auto& request : game.Provider()->Requests())
        n += request.strOperation == "finishGame" ? 1 : 0;
    return n;
}

void CheckWheelState(Wheel& game)
{
    const int nState = game.GetCurrentGameState();
    Check(nState == 2 || nState == 3 || nState == 5 || (nState >= 7 && nState <= 9) || (nState >= 13 && nState <= 15),
          "a state the wheel's table allows");
    const int nTiers = game.GetWheelStorage()->GetTiersCount();
    Check(game.GetWheelTier() >= -1 && game.GetWheelTier() < std::max(1, nTiers), "a known tier on the wheel");
    Check(game.GetSpinCounter() >= 0, "spin counter");
}

void FuzzRestore(const CKtvVariant& round)
{
    Wheel& game = *g_pWheel;
    game.SetVariables(WheelMessage("{}"));
    game.ReloadTweens();
    const int nFinishedBefore = FinishRequests(game);
    CKtvVariant login = WheelMessage(kWheelLogin);
    auto spRefresh = std::make_shared<CKtvVariant>();
    spRefresh->Reset(CKtvVariant::Type::VECTOR);
    spRefresh->AddToVector(round);
    login.GetFromMap("payLoad")->AsMap()["refresh"] = spRefresh;
    LogIn(game, login);
    game.HandleBrokenGameState();
    CheckWheelState(game);
    for (int nStep = 0; nStep < 12; ++nStep) {
        const auto* pSet = game.GetCurrentGameStageRecord();
        libzarn::IDisplayObject* pTicket = nullptr;
        const int nWin = game.GetWheelStorage()->GetWinSector();
        if (pSet && nWin >= 0 && static_cast<size_t>(nWin) < pSet->vecSectors.size())
            pTicket = pSet->vecSectors[size_t(nWin)].ticket.pObject;
        for (libzarn::IDisplayObject* pObject :
             {game.GetAwaitedWinHighlight(), game.GetAwaitedSpiralSlice(), game.GetAwaitedLevelUpHighlight(), pTicket,
              pSet ? pSet->ticketText.pObject : nullptr, pSet ? pSet->ticketText.pObject : nullptr})
            if (pObject)
                game.OnMessage(pObject, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
        game.OnMessage(game.TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
        CheckWheelState(game);
        Check(FinishRequests(game) - nFinishedBefore <= 1, "a round finished once");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static ktvpokertest::CHeadlessFramework* s_pFramework = new ktvpokertest::CHeadlessFramework();
    Check(s_pFramework->IsUp(), "the headless framework starts");
    g_pStage = ktvpokertest::CHeadlessFramework::RootWindow()->CreateWindowStage();
    Check(g_pStage != nullptr, "a stage");
    // Beside the program, in the build folder, removed at exit.
    static const std::filesystem::path s_file = std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                                ("fuzz-wheel-" + std::to_string(getpid()) + ".def");
    std::ofstream(s_file, std::ios::trunc) << ktvpokertest::Zentrix21TestDefinitionText();
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove(s_file, error);
    });
    g_strWheelDefinition = s_file.string();
    auto* pWheelStage = dynamic_cast<libzarn::CStage*>(ktvpokertest::CHeadlessFramework::RootWindow()->CreateWindowStage());
    g_pWheel = new Wheel(g_strWheelDefinition);
    Check(pWheelStage && StartWheel(*g_pWheel, pWheelStage), "the wheel starts");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > kMaxInput)
        return 0;
    CKtvVariant list;
    ktvpokerlib::dbread::ParseJsonText(TKtvString<char>(reinterpret_cast<const char*>(pData + 1), nSize - 1), list);
    switch (pData[0] % 5) {
    case 2: FuzzBackground(list); return 0;
    case 3: FuzzSpin(list); return 0;
    case 4: FuzzRestore(list); return 0;
    default: break;
    }
    const size_t nCount = std::min(ktvpokerlib::dbread::VectorSize(&list), kMaxMessages);
    Storage storage;
    for (size_t i = 0; i < nCount; ++i) {
        const CKtvVariant* pEntry = ktvpokerlib::dbread::At(list, i);
        if (!pEntry)
            continue;
        if (pData[0] % 5 == 0) {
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
