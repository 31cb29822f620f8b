// Fuzzes the sports predictor's server answers. The input is a JSON array of steps: {"tag": "promoInfo",
// "getcampaigns", "getLeg" or "setLeg", "payLoad": anything} as the connection hands them to the provider,
// {"read": a leg index} as a page reads under LockData, {"time": seconds} moving the clock and running the timers
// (at most 64 steps).
// Checks: no abort or UB; every leg's prizes are in descending order; a leg out of range answers nothing; the page's
// reads never wait on their own hold.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/services/promotions/providers/support/CSportsPredictorStepRunner.h"

namespace {

constexpr CFuzzCheck kCheck("fuzz_pokerlib_promo_sports");
constexpr size_t kMaxInput = 64 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > kMaxInput)
        return 0;
    static ktvpokertest::CHeadlessFramework* s_pFramework = new ktvpokertest::CHeadlessFramework();
    kCheck(s_pFramework->IsUp(), "the headless framework starts");
    CKtvVariant steps;
    ktvpokerlib::dbread::ParseJsonText(std::string(reinterpret_cast<const char*>(pData), nSize).c_str(), steps);
    {
        ktvpokertest::CSportsPredictorStepRunner runner([](bool bHolds, const char* pszWhat) { kCheck(bHolds, pszWhat); });
        runner.Run(steps);
    }
    ktvpokerlib::CDateTimeUtil::Reset();
    return 0;
}
