// Fuzzes the pick-a-card game's round queue and what the game reads from it. The first byte chooses the input:
//   0  a JSON list of payloads (any shape), each parsed as a "login" answer then as a "play" answer
//   1  a JSON list of whole messages ({"tags", "payLoad"} of any shape), parsed in order
// The game runs on a headless stage with five selection cards, three prize cards and four digit cells. After the
// answers its consumers read the front round: prize faces and texts, selection faces, the win text, the countdown
// digits, the automatic pick and the interrupted-round handling.
// Checks: no abort or UB; never two queued rounds with one token nor a queued round without one; the digit cells
// show digits only; a pick always falls on a card of the layout; the decision time of a resumed round is never
// negative.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/bonustime/CBonusTimePromotionGame.h"
#include "pokerlib/services/promotions/IBonusTimePromotionProviderItem.h"
#include "pokerlib/tests/game/promo/support/TestBonusTimeGameDefinition.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"

namespace {

constexpr CFuzzCheck Check("fuzz_pokerlib_promo_pickcard");
using Storage = ketra_bonustime::CBonusTimePromoGameDataStorage;
constexpr size_t kMaxInput = 64 * 1024;
constexpr size_t kMaxMessages = 64;

class CFuzzItem : public ktvpokerlib::IBonusTimePromotionProviderItem {
public:
    TKtvString<char> GetTheme() override { return "Fuzz"; }
};

class CFuzzGame : public ketra_bonustime::CBonusTimePromotionGame {
public:
    CFuzzGame(ktvpokerlib::IBonusTimePromotionProviderItem* pItem, const std::string& strPath) : CBonusTimePromotionGame(pItem)
    {
        m_strDefinitionFilePath = strPath;
        SetRandomSeed(11);
    }
    void StartUp(libzarn::CStage* pStage)
    {
        ktvpokerlib::SPromotionGameModuleInitData record{"bonustime", 9900};
        Check(Initialize(pStage, &record), "the game initializes");
        CKtvVariant params;
        Check(Load({}, &params), "the game loads");
        for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED})
            OnMessage(m_pMainStage, nId, CKtvVariant());
        Check(GetGameStageSet() && GetLayoutStageSet(), "the layout is built");
    }
    // A new round queue, and the game as it is while the player may pick.
    Storage& Fresh()
    {
        auto upStorage = std::make_unique<Storage>();
        m_pBonusTimeStorage = upStorage.get();
        m_pDataStorage = std::move(upStorage);
        ResetRoundProgress();
        m_bFirstRound = false;
        return *m_pBonusTimeStorage;
    }
    void AtState(int nState) { m_nCurrentGameState = nState; }
};

CFuzzItem g_item;
CFuzzGame* g_pGame = nullptr;

void CheckQueue(const Storage& storage)
{
    std::set<std::string> setTokens;
    for (const auto& strToken : storage.GetQueuedGameRoundTokens()) {
        Check(!strToken.empty(), "every queued round has a token");
        Check(setTokens.insert(std::string(strToken)).second, "one queued round per token");
    }
    Check(storage.GetQueuedGameRoundTokens().size() <= Storage::MAX_QUEUED_ROUNDS, "the queue is bounded");
}

void Consume(Storage& storage)
{
    CFuzzGame& game = *g_pGame;
    Storage::SBonusTimeGameRoundData round;
    if (!storage.GetCurrentGameRoundData(round))
        return;
    game.SetPrizeCardsTextures();
    game.SetPrizeCardsTexts();
    game.SetSelectionCardsTextures();
    game.SetInfoPanelWinText(round.winPrizeIndex, round.prizes);
    for (int nSeconds : {round.timeDecision, round.maxPlayerCards, round.target, round.winPrizeIndex}) {
        game.UpdatePickCardTimeLeftDigits(nSeconds);
        const auto& vecDigits = game.GetLayoutStageSet()->vecDigits;
        Check(vecDigits.size() == 4, "four cells");
        for (auto* pCell : vecDigits)
            Check(std::isdigit(static_cast<unsigned char>(pCell->GetDigit())) != 0, "a digit in every cell");
    }
    game.AtState(ketra_bonustime::CBonusTimePromotionGame::STATE_PICK_CARD);
    game.PickCardRandomly();
    const int nPicked = game.GetPickedCardIndex();
    Check(nPicked == -1 || (nPicked >= 0 && size_t(nPicked) < game.GetGameStageSet()->vecSelectionBacks.size()),
          "a pick falls on a card");
    Check(nPicked == -1 || round.maxPlayerCards <= 0 || nPicked < round.maxPlayerCards, "a pick among the round's cards");
    const bool bPickCardState = std::string(round.restoreState).rfind("pick_card", 0) == 0;
    game.AtState(ktvpokerlib::CKtvPokerPromotionGameBase::STATE_LOGIN_RECEIVED);
    game.HandleBrokenGameState();
    Storage::SBonusTimeGameRoundData after;
    Check(!storage.GetCurrentGameRoundData(after) || after.restoreState.empty(), "the restore state is used once");
    Check(!bPickCardState || after.timeDecision >= 0, "a resumed countdown is not negative");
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

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static ktvpokertest::CHeadlessFramework* s_pFramework = new ktvpokertest::CHeadlessFramework();
    Check(s_pFramework->IsUp(), "the headless framework starts");
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (!pCreator->IsObjectRegisteredByType("digitaldigit"))
        pCreator->Register("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    // Requests go nowhere: the game's sends succeed without a connection.
    pokerapi::helpers::SetRequestSink([](const CKtvObject&, const TKtvString<char>&, bool) { return true; });
    auto* pStage = dynamic_cast<libzarn::CStage*>(ktvpokertest::CHeadlessFramework::RootWindow()->CreateWindowStage());
    Check(pStage != nullptr, "a stage");
    // The definition goes beside the program (the build folder), removed at the exit.
    const std::filesystem::path dir =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / ("fuzz-pickcard-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    static const std::filesystem::path s_dir = dir;
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(s_dir, error);
    });
    const std::string strPath = (dir / "bonustime.def").string();
    std::ofstream(strPath) << ktvpokertest::TestBonusTimeGameDefinitionText();
    g_pGame = new CFuzzGame(&g_item, strPath);
    g_pGame->StartUp(pStage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > kMaxInput)
        return 0;
    CKtvVariant list;
    ktvpokerlib::dbread::ParseJsonText(TKtvString<char>(reinterpret_cast<const char*>(pData + 1), nSize - 1), list);
    const size_t nCount = std::min(ktvpokerlib::dbread::VectorSize(&list), kMaxMessages);
    Storage& storage = g_pGame->Fresh();
    for (size_t i = 0; i < nCount; ++i) {
        const CKtvVariant* pEntry = ktvpokerlib::dbread::At(list, i);
        if (!pEntry)
            continue;
        if (pData[0] % 2 == 0) {
            storage.Parse(Message("login", *pEntry));
            CheckQueue(storage);
            storage.Parse(Message("play", *pEntry));
        } else {
            storage.Parse(*pEntry);
        }
        CheckQueue(storage);
    }
    Consume(storage);
    return 0;
}
