// Open-table requests as the lobby and the server-driven notices build them: the first byte picks the table type,
// the second how many fake tables are open already (0 to 21, with one more loading when it fits), the rest is the
// JSON parameter map. Never a crash; never more modules than the limit; a request without its required key
// answers -1 and creates nothing; the answer is one of the open codes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <standin/app.h>
#include <standin/headless.h>

#include "framework/app/CBoss.h"
#include "framework/app/MainAppThread.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/tests/support/CFakeTableModules.h"
#include "pokerlib/tests/table/support/CInstanceCounterDatabase.h"

namespace {

using Tables = ktvpokerlib::IKtvPokerTablesManager;
constexpr CFuzzCheck Check("fuzz_pokerlib_table_open");
constexpr int kTypes[] = {0, 1, 2, 3, 100, 101, 4, 102};

// Whether the keys the type cannot open without are present (in any kind); false for a type outside the list.
bool HasRequiredKeys(int nType, const CKtvVariant& params)
{
    auto Has = [&](const char* pszKey) { return ktvpokerlib::dbread::Find(params, pszKey) != nullptr; };
    switch (nType) {
    case 0:
        return Has("cashGameId");
    case 1:
    case 3:
        return Has("sngId");
    case 2:
        return Has("mttTournamentId");
    case 100:
        return Has("tableId") && Has("instance");
    case 101:
        return Has("handId");
    default:
        return false;
    }
}

size_t LiveModules(const ktvpokertest::CFakeTableModules& modules)
{
    size_t nLive = 0;
    for (const auto& wpModule : modules.Made())
        nLive += wpModule.expired() ? 0 : 1;
    return nLive;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    standin::headless::Reset();
    standin::ui::Application::CreateShared(standin::Backend::Headless);
    g_idLibzarneloMainAppThread = std::this_thread::get_id();
    libzarn::CBoss::GetInstance()->Initialize();
    CKtvPokerLibApplicationFactory::SetAppDatabase(std::make_shared<ktvpokertest::CInstanceCounterDatabase>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2)
        return 0;
    const int nType = kTypes[pData[0] % (sizeof(kTypes) / sizeof(kTypes[0]))];
    const int nOpen = pData[1] % 22;
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(std::string(reinterpret_cast<const char*>(pData + 2), nSize - 2).c_str(),
                                       params);

    {
        ktvpokertest::CFakeTableModules modules;
        ktvpokerlib::CKtvPokerTablesManager manager;
        Check(manager.InitializeService(CKtvVariant()), "initialised");
        for (int i = 0; i < nOpen; ++i) {
            const std::string strInstance = "open" + std::to_string(i);
            CKtvVariant open;
            open.AddToMap("cashGameId", CKtvVariant(1));
            open.AddToMap("instance", CKtvVariant(strInstance.c_str()));
            Check(manager.OpenNewTable(Tables::TABLE_TYPE_CASH_GAME, open) == 0, "a fake table opens");
            Check(modules.Find(strInstance.c_str())->MakeReady(), "a fake table is ready");
        }
        CKtvVariant loading;
        loading.AddToMap("sngId", CKtvVariant(2));
        loading.AddToMap("instance", CKtvVariant("loading"));
        manager.OpenNewTable(Tables::TABLE_TYPE_SNG, loading);

        const size_t nMadeBefore = modules.MadeCount();
        const size_t nLiveBefore = LiveModules(modules);
        const int32_t nResult = manager.OpenNewTable(static_cast<Tables::eTableType>(nType), params);
        const size_t nLiveAfter = LiveModules(modules);
        Check(nResult == -1 || nResult == 0 || nResult == 1 || nResult == 3 || nResult == 4, "an open code");
        Check(modules.MadeCount() <= nMadeBefore + 1, "one module at most");
        Check(nLiveAfter <= manager.GetMaxAllowedOpenedTablesLimit(), "never more modules than the limit");
        Check(nResult == 0 ? nLiveAfter <= nLiveBefore + 1 : nLiveAfter == nLiveBefore,
              "only a loading answer adds a module");
        if (!HasRequiredKeys(nType, params))
            Check(nResult == -1 && modules.MadeCount() == nMadeBefore,
                  "a request without its key answers -1 and creates nothing");
        manager.DestroyService();
    }
    // The main loop's pass that finishes the windows of the destroyed modules.
    libzarn::CBoss::GetInstance()->UpdateOnNextFrame();
    return 0;
}
