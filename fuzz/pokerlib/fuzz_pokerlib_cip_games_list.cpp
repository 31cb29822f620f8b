// Fuzzes the casino games list through the casino games service: byte 0 picks the HTTP status (200 seven times in
// eight, else 500), the rest is the answer's body. The body goes through the completion and, when it holds a
// "games" array, the parse on the work thread; then every category is asked for both ordered lists, and the body
// itself is handed over as the payload of a free-spins notice. The listener is a scripted one.
// Checks: no abort or UB; 109012 exactly when a games array arrived with status 200; categories sorted and unique;
// both lists of a category agree, name known games only and hold each game once, in ascending order value; the
// overall free spins are the saturated sum of the games' counts and GetFreespinsCount agrees.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cip/CKtvPokerCIPService.h"
#include "pokerlib/tests/services/jurisdiction/support/CJurisdictionTestService.h"
#include "pokerlib/tests/services/jurisdiction/support/CScriptedHttpPool.h"
#include "pokerlib/tests/support/TBroadcastRecorder.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using Str = TKtvString<char>;
using Service = ktvpokerlib::CKtvPokerCIPService;

const CFuzzCheck Check("cip games list");
constexpr size_t MAX_INPUT_BYTES = 64 * 1024;

class CFuzzCIPService : public ktvpokertest::TBroadcastRecorder<Service> {
public:
    ~CFuzzCIPService() override
    {
        EndCallbacks();
        StopService();
    }

protected:
    void WriteLog(const TKtvString<char>&) override {}
    void RequestFreeSpins() override {}
    void RequestBalance() override {}
    void PostToRootStage(int, const CKtvVariant&) override {}
};

// The game ids of the answer's "games" array, as the service reads them.
std::set<Str> GameIdsOf(const CKtvVariant& answer)
{
    std::set<Str> ids;
    const CKtvVariant* pGames = dbread::IsMap(&answer) ? dbread::Find(answer, "games") : nullptr;
    for (size_t i = 0; i < dbread::VectorSize(pGames); ++i) {
        const CKtvVariant* pGame = dbread::At(*pGames, i);
        const CKtvVariant* pId = dbread::IsMap(pGame) ? dbread::Find(*pGame, "gameid") : nullptr;
        if (pId && pId->GetType() == CKtvVariant::Type::STRING)
            ids.insert(pId->AsString());
    }
    return ids;
}

// The order value of the game in the category: its first two-entry tag of that name.
int32_t OrderOf(const ktvpokerlib::IKtvPokerCIPService::SGameData& game, const Str& strCategory)
{
    for (size_t t = 0; t < dbread::VectorSize(&game.m_varTags); ++t) {
        const CKtvVariant* pPair = dbread::At(game.m_varTags, t);
        if (dbread::VectorSize(pPair) == 2 && dbread::String(dbread::At(*pPair, 0)) == strCategory)
            return dbread::Int(dbread::At(*pPair, 1));
    }
    Check(false, "a listed game has a tag of its category");
    return 0;
}

void CheckCategories(CFuzzCIPService& service)
{
    std::vector<Str> vecCategories;
    service.GetGamesCategoriesList(vecCategories);
    Check(std::is_sorted(vecCategories.begin(), vecCategories.end()), "categories sorted");
    Check(std::adjacent_find(vecCategories.begin(), vecCategories.end()) == vecCategories.end(), "categories unique");
    for (const Str& strCategory : vecCategories) {
        std::vector<ktvpokerlib::IKtvPokerCIPService::SGameEntry> vecShort;
        std::vector<ktvpokerlib::IKtvPokerCIPService::SGameData> vecFull;
        const bool bShort = service.GetShortGamesListByCategoryOrdered(strCategory, vecShort);
        const bool bFull = service.GetGamesListByCategoryOrdered(strCategory, vecFull);
        Check(bShort == !strCategory.empty() && bFull == bShort, "a named category is answered");
        Check(vecShort.size() == vecFull.size(), "both lists agree in length");
        std::set<Str> seen;
        int32_t nLast = std::numeric_limits<int32_t>::min();
        for (size_t i = 0; i < vecShort.size(); ++i) {
            Check(vecShort[i].first == vecFull[i].m_strGameId, "both lists agree in order");
            Check(seen.insert(vecShort[i].first).second, "a game once per category");
            ktvpokerlib::IKtvPokerCIPService::SGameData game;
            Check(service.GetGameData(vecShort[i].first, game), "a listed game is known");
            const int32_t nOrder = OrderOf(game, strCategory);
            Check(nOrder >= nLast, "ascending order values");
            nLast = nOrder;
        }
    }
}

void CheckFreeSpins(CFuzzCIPService& service, const CKtvVariant& answer, const std::set<Str>& ids)
{
    CKtvVariant notice(CKtvVariant::VariantMap{});
    CKtvVariant tags(CKtvVariant::VariantVector{});
    tags.AddToVector(Str("notify"));
    tags.AddToVector(Str("cipfreespins"));
    notice.AddToMap("tags", tags);
    notice.AddToMap("payLoad", answer);
    CKtvVariant message(CKtvVariant::VariantMap{});
    message.AddToMap("data", notice);
    Check(service.OnMessage(nullptr, Service::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, message) == 0, "consumed");
    uint64_t nSum = 0;
    const uint32_t nOverall = service.GetOverallFreeSpinsCount();
    for (const Str& strId : ids) {
        ktvpokerlib::IKtvPokerCIPService::SGameData game;
        if (!service.GetGameData(strId, game))
            continue;
        nSum = std::min<uint64_t>(nSum + game.m_nFreeSpinsCount, std::numeric_limits<uint32_t>::max());
        uint32_t nCount = 0;
        Check(service.GetFreespinsCount(strId, nCount) == (nOverall != 0), "counts answered while any are held");
        Check(nOverall == 0 || nCount == game.m_nFreeSpinsCount, "the game's count");
    }
    Check(nOverall == nSum, "the overall count is the saturated sum");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > MAX_INPUT_BYTES)
        return 0;
    const int nStatus = (pData[0] & 7) == 7 ? 500 : 200;
    auto spDatabase = std::make_shared<ktvpokertest::CJurisdictionDatabase>();
    spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
    spDatabase->m_config.m_values.AsMap()["pokercapi"] =
        std::make_shared<CKtvVariant>(TKtvString<char>("https://cip.example"));
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    ktvpokertest::CScriptedHttpPool pool;
    CKtvPokerLibApplicationFactory::SetServiceQuery([&](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&pool);
        return true;
    });
    auto spService = std::make_unique<CFuzzCIPService>();
    Check(spService->InitializeService(CKtvVariant()) && spService->StartService(), "the service starts");

    const Str strBody(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    pool.m_spListener->m_vecBody.assign(pData + 1, pData + nSize);
    CKtvVariant answer;
    dbread::ParseJsonText(strBody, answer);
    const bool bGames = nStatus == 200 && dbread::IsMap(&answer) && dbread::IsVector(dbread::Find(answer, "games"));
    spService->OnHttpOperationCompleted(pool.m_spListener.get(), nStatus);
    const auto vecOutcomes = spService->WaitFor(bGames ? 1 : 0, std::chrono::milliseconds(0));
    Check(vecOutcomes.size() == (bGames ? 1u : 0u), "announced exactly after a games array");
    Check(!bGames || vecOutcomes[0].nId == Service::ZRM_KTVPOKERLIB_CIP_GAMES_LIST_UPDATED, "as 109012");
    const std::set<Str> ids = GameIdsOf(answer);
    CheckCategories(*spService);
    CheckFreeSpins(*spService, answer, ids);
    spService.reset();
    CKtvPokerLibApplicationFactory::Reset();
    return 0;
}
