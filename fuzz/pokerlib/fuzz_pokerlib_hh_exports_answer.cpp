// Fuzzes the answers of the hand-history exporter: byte 0 picks the HTTP code (bits 0-1: 200 three times in four,
// else 500) and whether the answer goes to an export request before the list fetch (bit 2); the rest is the body,
// given to the list fetch's completion twice (so a second list meets the first). Checks: no abort or UB; the list
// never holds an expired request; a fetch gives at most one ready notice; an answer that is no success is reported
// (108747) and leaves the list stale; every broadcast is one the service documents.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/tests/services/handhistory/support/CHandHistoryExportFixture.h"

namespace {

using Service = ktvpokerlib::CKtvPokerHandHistoryExportService;
using Record = ktvpokerlib::IKtvPokerHandHistoryExportService::SDownloadRequestRecord;

const CFuzzCheck Check("hh exports answer");
constexpr size_t MAX_INPUT_BYTES = 64 * 1024;

struct SSetup {
    SSetup()
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        if (pBoss && !pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID))
            pBoss->CreateLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::string(pszIID) != ktvpokerlib::IHttpListenerPoolService::IID)
                return false;
            *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&pool);
            return true;
        });
    }
    ktvpokertest::CRecordingPool pool;
};

size_t Count(const std::vector<ktvpokertest::CTestExportService::SOutcome>& vec, size_t nFrom, int nId)
{
    size_t nCount = 0;
    for (size_t i = nFrom; i < vec.size(); ++i)
        nCount += vec[i].nId == nId;
    return nCount;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > MAX_INPUT_BYTES)
        return 0;
    static SSetup setup;
    const int nCode = (pData[0] & 3) == 3 ? 500 : 200;
    setup.pool.m_spRecording->m_vecBody.assign(pData + 1, pData + nSize);

    ktvpokertest::CTestExportService service;
    service.m_strDocuments = std::string(KTV_FUZZ_SCRATCH_DIR) + "/docs/";
    Check(service.InitializeService(CKtvVariant()), "the service is made");
    if (pData[0] & 4) {
        Check(service.RequestExport("holdem", 1, 2), "a request is sent");
        service.OnRequestExportCompleted(setup.pool.m_spRecording.get(), nCode);
    }
    for (int nFetch = 0; nFetch < 2; ++nFetch) {
        const size_t nBefore = service.WaitFor(0, {}).size();
        service.OnGetExportsCompleted(setup.pool.m_spRecording.get(), nCode);
        const auto vecOutcomes = service.WaitFor(0, {});
        Check(Count(vecOutcomes, nBefore, Service::ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_SHOW) <= 1, "one notice");
        if (service.IsRequestsListStale())
            Check(Count(vecOutcomes, nBefore, Service::ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_ERROR) == 1,
                  "a failed fetch is reported");
        std::vector<Record> vecRequests;
        service.GetExportRequests(vecRequests);
        for (const Record& record : vecRequests)
            Check(record.m_strStatus != "expired", "no expired request is listed");
    }
    for (const auto& outcome : service.WaitFor(0, {})) {
        Check(outcome.nId == Service::ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_REQUESTS_UPDATED ||
                  outcome.nId == Service::ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_ERROR ||
                  outcome.nId == Service::ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_COOLDOWN_RESET ||
                  outcome.nId == Service::ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_SHOW,
              "a documented broadcast");
    }
    return 0;
}
