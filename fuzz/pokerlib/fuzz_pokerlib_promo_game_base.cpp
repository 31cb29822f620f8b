// Fuzzes the mini-game base through the test game on the headless framework. The first byte chooses the input:
//   0  server answers: a start state byte (0 to 15), a loading byte, then a JSON list of messages ({"tags",
//      "payLoad"} of any shape); each is queued as the games manager hands it over and the queue is emptied on 112199
//   1  a definition text (the downloaded file): parsed with the brand symbol, then Initialize, Load and the start-up
//      messages to the layout ("designedViewportVars", "window", "serverResponseTimeout", asset lists,
//      "game_debug_options", "variables"), and a resize of the window
//   2  a storage's counts into the tier selector: tiers count, round tier and per-tier tokens and prize-table
//      sizes as int32 values, then tiers to activate
// Checks: no abort or UB; every queued answer handled once; the state always one the handlers can accept; the
// response time-out within 1 to 120 s; no request but the login (the debug channel is off); the active tier is
// -1 or one with a button.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/tests/game/promo/support/CTestPromotionGame.h"
#include "pokerlib/tests/game/promo/support/TestPromotionGameDefinition.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"

namespace {

constexpr CFuzzCheck Check("fuzz_pokerlib_promo_game_base");
using Game = ktvpokertest::CTestPromotionGame;
constexpr size_t kMaxMessages = 64;

std::string g_strFixedDefinition;
std::string g_strFuzzedDefinition;

struct SStage {
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    libzarn::CStage* pStage = pWindow ? dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage()) : nullptr;
    ~SStage()
    {
        if (pStage)
            pWindow->RemoveStage(pStage);
    }
};

// The state the game was put in, or one that a handler accepts.
void CheckState(Game& game, int nStart = Game::STATE_NONE)
{
    const int nState = game.GetCurrentGameState();
    Check(nState == nStart || (nState >= 0 && nState <= Game::STATE_FIRST_GAME_STATE), "a state no handler accepts");
}

void ServerAnswers(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2)
        return;
    const int nStart = pData[0] % 16;
    const bool bLoading = pData[1] & 1;
    CKtvVariant messages;
    ktvpokerlib::dbread::ParseJsonText(std::string(reinterpret_cast<const char*>(pData + 2), nSize - 2), messages);
    SStage stage;
    if (!stage.pStage)
        return;
    Game game(g_strFixedDefinition);
    ktvpokerlib::SPromotionGameModuleInitData record{"testgame", 77};
    Check(game.Initialize(stage.pStage, &record), "the test game starts");
    game.SetLoading(bLoading);
    game.ForceStates(0, 0, nStart);
    size_t nQueued = 0;
    if (ktvpokerlib::dbread::IsVector(&messages)) {
        for (const auto& spMessage : messages.AsVector()) {
            if (nQueued == kMaxMessages)
                break;
            game.HandlePromotionGameModuleMessage(spMessage ? *spMessage : CKtvVariant());
            ++nQueued;
        }
    } else {
        game.HandlePromotionGameModuleMessage(messages);
        ++nQueued;
    }
    Check(game.QueuedMessages() == nQueued, "every answer queued");
    game.OnMessage(stage.pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_SERVER_MESSAGE, CKtvVariant());
    Check(game.QueuedMessages() == 0, "every answer handled");
    CheckState(game, nStart);
    game.OnMessage(game.GetResponseTimerObject(), 275, CKtvVariant());
    CheckState(game, nStart);
}

void DefinitionText(const uint8_t* pData, size_t nSize)
{
    {
        std::ofstream out(g_strFuzzedDefinition, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
    }
    Game::ForgetCachedDefinitionForTesting(g_strFuzzedDefinition);
    SStage stage;
    if (!stage.pStage)
        return;
    Game game(g_strFuzzedDefinition);
    ktvpokerlib::SPromotionGameModuleInitData record{"testgame", 78};
    if (!game.Initialize(stage.pStage, &record))
        return;
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"tier": 1}})", params);
    if (game.Load({}, &params)) {
        for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED})
            game.OnMessage(stage.pStage, nId, CKtvVariant());
        game.OnStageResize(nullptr);
        game.SetTileableGameModuleArea(libzarn::TRect<int>(0, 0, 640, 0));
    }
    const int nTimeout = game.GetServerResponseTimeoutMs();
    Check(nTimeout >= 1000 && nTimeout <= 120000, "the response time-out out of range");
    Check(!game.SendDebugForceOutcome(), "a forced outcome sent");
    for (const auto& request : game.Provider()->Requests())
        Check(request.strOperation == "login", "a request the definition asked for");
    CheckState(game);
}

int32_t ReadInt(const uint8_t*& p, const uint8_t* pEnd)
{
    int32_t n = 0;
    if (pEnd - p >= 4) {
        std::memcpy(&n, p, 4);
        p += 4;
    } else {
        p = pEnd;
    }
    return n;
}

class CFuzzedStorage : public ktvpokertest::CTestPromotionGameStorage {
public:
    int GetAvailableTokensCount(int nTier) override { return At(m_vecTokens, nTier); }
    int GetTiersCount() override { return m_nTiers; }
    int GetGameRoundTier() override { return m_nRoundTier; }
    int GetPrizeTableItemsCount(int nTier) override { return At(m_vecPrizes, nTier); }
    static int At(const std::vector<int32_t>& vec, int n) { return n >= 0 && size_t(n) < vec.size() ? vec[size_t(n)] : 0; }
    int32_t m_nTiers = 0;
    int32_t m_nRoundTier = -1;
    std::vector<int32_t> m_vecTokens;
    std::vector<int32_t> m_vecPrizes;
};

void TierSelector(const uint8_t* pData, size_t nSize)
{
    SStage stage;
    if (!stage.pStage)
        return;
    Game game(g_strFixedDefinition);
    ktvpokerlib::SPromotionGameModuleInitData record{"testgame", 79};
    if (!game.Initialize(stage.pStage, &record))
        return;
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText("{}", params);
    if (!game.Load({}, &params))
        return;
    for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED})
        game.OnMessage(stage.pStage, nId, CKtvVariant());
    const auto& spSelector = game.GetTierSelector();
    Check(spSelector != nullptr, "the layout has its tier selector");
    const uint8_t* p = pData;
    const uint8_t* pEnd = pData + nSize;
    CFuzzedStorage storage;
    storage.m_nTiers = ReadInt(p, pEnd);
    storage.m_nRoundTier = ReadInt(p, pEnd);
    for (int i = 0; i < 8 && p < pEnd; ++i) {
        storage.m_vecTokens.push_back(ReadInt(p, pEnd));
        storage.m_vecPrizes.push_back(ReadInt(p, pEnd));
    }
    const int nButtons = static_cast<int>(spSelector->GetTierButtonsCount());
    spSelector->UpdateData(&storage);
    Check(spSelector->GetActiveTier() >= -1 && spSelector->GetActiveTier() < nButtons, "an active tier without button");
    while (p < pEnd) {
        const int32_t nTier = ReadInt(p, pEnd);
        const int nBefore = spSelector->GetActiveTier();
        const bool bChanged = spSelector->SetActiveTier(nTier, true, true);
        Check(bChanged == (nTier >= 0 && nTier < nButtons && nTier != nBefore), "SetActiveTier's answer");
        Check(spSelector->GetActiveTier() >= -1 && spSelector->GetActiveTier() < nButtons, "an active tier without button");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    static ktvpokertest::CHeadlessFramework* s_pFramework = new ktvpokertest::CHeadlessFramework();
    Check(s_pFramework->IsUp(), "the headless framework starts");
    const std::filesystem::path dir =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / ("fuzz-promo-game-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    static const std::filesystem::path s_dir = dir;
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(s_dir, error);
    });
    g_strFixedDefinition = (dir / "fixed.def").string();
    g_strFuzzedDefinition = (dir / "fuzzed.def").string();
    std::ofstream(g_strFixedDefinition) << ktvpokertest::TestPromotionGameDefinitionText();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 65536)
        return 0;
    switch (pData[0] % 3) {
    case 0: ServerAnswers(pData + 1, nSize - 1); break;
    case 1: DefinitionText(pData + 1, nSize - 1); break;
    default: TierSelector(pData + 1, nSize - 1); break;
    }
    return 0;
}
