// Fuzzes the theme service with the server's "appGlobalThemes" of any shape and a start time, then moves the clock
// (and the timer's juggler) to the starts and ends of the listed themes. No crash or undefined conversion, and at
// any time at most one theme is active: one whose window holds now.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/db/CKtvPokerDBClock.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/themes/CKtvAppGlobalThemeService.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"

namespace {

const CFuzzCheck Check("app themes");

int64_t g_llNow = 0;

// The active theme, when there is one, is the first theme in id order whose window holds now.
void CheckActive(ktvpokerlib::CKtvAppGlobalThemeService& service)
{
    TKtvString<char> strActive;
    if (!service.GetActiveThemeId(strActive))
        return;
    Check(!strActive.empty(), "an active theme has an id");
    TKtvString<char> strByTime;
    Check(service.GetThemeIdByTime(static_cast<uint64_t>(g_llNow), strByTime), "the active theme's window holds now");
    Check(strByTime <= strActive, "no smaller id holds now unless excluded");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 4)
        return 0;
    static const bool s_bSetUp = [] {
        ktvpokerlib::CKtvPokerDBClock::SetClock([] { return g_llNow; });
        return true;
    }();
    (void)s_bSetUp;
    auto spJuggler = std::make_shared<libzarn::CJuggler>();
    ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(spJuggler);
    g_llNow = static_cast<int64_t>(pData[0] << 16 | pData[1] << 8 | pData[2]);
    const CKtvVariant themes = CFuzzJson::Parse(pData + 4, nSize - 4);
    auto spDatabase = std::make_shared<ktvpokertest::CFakeHelpersDatabase>();
    spDatabase->m_token.m_strJurisdiction = pData[3] & 1 ? "xx" : "";
    spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
    spDatabase->m_config.m_values.AsMap()["appGlobalThemes"] = std::make_shared<CKtvVariant>(themes);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    {
        ktvpokerlib::CKtvAppGlobalThemeService service;
        if (service.InitializeService(CKtvVariant()) && service.StartService()) {
            CheckActive(service);
            // The moments that matter: each listed start and the second after each end.
            std::vector<int64_t> vecTimes;
            for (size_t i = 0; i < ktvpokerlib::dbread::VectorSize(&themes) && vecTimes.size() < 8; ++i) {
                const CKtvVariant* pEntry = ktvpokerlib::dbread::At(themes, i);
                for (const char* pszKey : {"start", "end"}) {
                    const double d = ktvpokerlib::dbread::Double(pEntry ? ktvpokerlib::dbread::Find(*pEntry, pszKey)
                                                                        : nullptr,
                                                                 -1.0);
                    if (d >= 0 && d < 1e12)
                        vecTimes.push_back(static_cast<int64_t>(d) + (pszKey[0] == 'e' ? 1 : 0));
                }
            }
            std::sort(vecTimes.begin(), vecTimes.end());
            for (int64_t llTime : vecTimes) {
                if (llTime <= g_llNow)
                    continue;
                // Stepped by at most a day, as the timer waits.
                while (g_llNow < llTime) {
                    const int64_t llStep = std::min<int64_t>(llTime - g_llNow, 86400);
                    g_llNow += llStep;
                    spJuggler->AdvanceTime(llStep * 1000);
                    CheckActive(service);
                    if (llTime - g_llNow > 10 * 86400)
                        break;
                }
            }
        }
        service.DestroyService();
    }
    ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
    CKtvPokerLibApplicationFactory::Reset();
    return 0;
}
