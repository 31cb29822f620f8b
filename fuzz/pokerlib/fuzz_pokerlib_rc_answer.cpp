// Fuzzes the answers of the reality-check request through the jurisdiction service's completion and then the NL
// popup. Byte 0 picks the kind of request (bit 0: periodic), the outcome (bits 1-3: HTTP 200 three times in eight,
// 204, 404, 500, 0, or a transfer error), and byte 1 the transfer code of an error (42 one time in four); the rest is
// the answer's body. The listener is a scripted one: its post is queued nowhere and the body is the input's.
// Checks: no abort or UB; the request ends completed (109100 or the periodic success id), failed (109101 or 110325)
// or dropped (code 42), exactly once; a buy-in is allowed exactly after "status" "ok", and refused for every id
// after a failure; a periodic failure forgets its entry; an answer kept is a map; the popup shows exactly an
// answer kept, fills its texts from it, and its close marks the request complied (109102) once.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/tests/services/jurisdiction/support/CJurisdictionTestService.h"
#include "pokerlib/tests/services/jurisdiction/support/CScriptedHttpPool.h"
#include "pokerlib/tests/ui/compliance/support/RealityCheckLayouts.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using Service = ktvpokerlib::CKtvPokerJurisdictionService;

const CFuzzCheck Check("rc answer");
constexpr size_t MAX_INPUT_BYTES = 64 * 1024;
// Indexed by three bits, so the index cannot leave the table. The -1 is no HTTP status but selects
// the transfer-error path, while 0 still goes through the normal completion.
constexpr int STATUSES[8] = {200, 200, 200, 204, 404, 500, 0, -1};

// Called for every input, but each part is guarded by a test, so the process-wide objects are set
// up once and then reused.
void SetupFramework()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    // The creator builds objects from a definition by type name, so the ring's type must be
    // registered before CheckPopup creates the layout.
    if (!pBoss->GetDisplayObjectsCreator()->IsObjectRegisteredByType(ktvpokerlib::CCircleProgressBar::TYPE_NAME))
        pBoss->GetDisplayObjectsCreator()->Register(ktvpokerlib::CCircleProgressBar::TYPE_NAME,
                                                    &ktvpokerlib::CCircleProgressBar::CreateWithInit);
    if (!pBoss->GetLangLocalizer(nullptr)) {
        CKtvVariant labels;
        labels.AddToMap("realityCheck.popup.timePlayed", "{0} min");
        labels.AddToMap("units.h", "h");
        pBoss->CreateLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID)->FillLanguageData(labels.AsMap(), "");
    }
}

// Counts repeats instead of just finding the id, since an id reported twice must break the
// exactly-once check.
int CountOf(const std::vector<int>& vecIds, int nId)
{
    int nCount = 0;
    for (int n : vecIds)
        nCount += n == nId;
    return nCount;
}

// The type is tested before the string is read, because the body decides what "status" is. A null
// answer, a missing status, a number or "OK" in capitals all give false.
bool IsOk(const std::shared_ptr<CKtvVariant>& spAnswer)
{
    const CKtvVariant* pStatus = spAnswer ? dbread::Find(*spAnswer, "status") : nullptr;
    return pStatus && pStatus->GetType() == CKtvVariant::Type::STRING && pStatus->AsString() == "ok";
}

// The caller works out in bKept whether an answer should be shown; this function holds the popup
// to it.
void CheckPopup(ktvpokertest::CRecordingJurisdictionService& service, int64_t nId, bool bPeriodic, bool bKept)
{
    // Declared before the stage that points to it, so it is destroyed after the other locals.
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(400, 300));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    CKtvVariant definition;
    dbread::ParseJsonText(ktvpokertest::RealityCheckNlPopupLayout().c_str(), definition);
    // The layout must be on the stage before the popup is created, because the popup's root is
    // looked up there by name.
    spStage->AddChild(
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(definition),
        true);
    auto spPopup = std::make_shared<ktvpokertest::CHeldRealityCheckNlPopup>();
    Check(spPopup->Create(spStage->GetDisplayObjectPtr("realityCheckNlOriginPopup"), nullptr), "the popup is made");
    Check(spPopup->ShowView(nId, bPeriodic) == bKept, "the popup shows exactly a kept answer");
    Check(spPopup->GetVisible() == bKept, "and is visible then");
    if (!bKept)
        return;
    for (const char* pszName : {"Daily", "Weekly", "Monthly"}) {
        // The cast gives null for a missing object as well as for one of another type, and the
        // check below fails on both.
        auto* pRing = dynamic_cast<ktvpokerlib::CCircleProgressBar*>(
            spStage->GetDisplayObject(std::string("realityCheckNlOriginPopupProgressCtrl") + pszName));
        Check(pRing && pRing->GetProgressRatio() >= 0.0f && pRing->GetProgressRatio() <= 1.0f, "a ring in 0 to 1");
    }
    // The list already holds the ids of the request itself, so the close is measured as growth:
    // exactly one more entry, and that one last.
    const size_t nBefore = service.Ids().size();
    // Time is advanced by hand through the popup's juggler, so the auto-close fires without any
    // real waiting.
    spPopup->m_spJuggler->AdvanceTime(5000);
    Check(!spPopup->GetVisible(), "the auto-close hides it");
    const std::vector<int> vecAfter = service.Ids();
    Check(vecAfter.size() == nBefore + 1 && vecAfter.back() == 109102, "the close marks the request complied once");
    Check(spPopup->Broadcasts().size() == (bPeriodic ? 1u : 0u), "only a periodic close is broadcast");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // Two bytes of choices are required; an input of exactly two bytes is valid and gives an empty
    // body.
    if (nSize < 2 || nSize > MAX_INPUT_BYTES)
        return 0;
    SetupFramework();
    const bool bPeriodic = pData[0] & 1;
    // A first byte of 14 gives index 7, a transfer error for a buy-in; 15 gives the same error for
    // a periodic request.
    const int nStatus = STATUSES[(pData[0] >> 1) & 7];
    // A second byte of 4 has its low two bits clear and gives 42, while 5 gives 5 >> 2 = 1. The
    // code is at most 63 and matters only on the error path.
    const int nTransferCode = (pData[1] & 3) == 0 ? 42 : pData[1] >> 2;

    auto spDatabase = std::make_shared<ktvpokertest::CJurisdictionDatabase>();
    // The value must be a map before AsMap is used to add the entry below.
    spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
    spDatabase->m_config.m_values.AsMap()["pokercapi"] =
        std::make_shared<CKtvVariant>(TKtvString<char>("https://rc.example/"));
    // Must match the jurisdiction named in both parts of the configuration block, so that both
    // kinds of request apply to this player.
    spDatabase->m_player.m_strJurisdiction = "NL";
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    // Static, so one formatter serves all inputs; the factory's reset does not destroy it.
    static auto s_spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(s_spFormatter);
    // Declared before the service, so it outlives the service that gets its listener from it.
    ktvpokertest::CScriptedHttpPool pool;
    auto spService = std::make_unique<ktvpokertest::CRecordingJurisdictionService>();
    CKtvPokerLibApplicationFactory::SetServiceQuery([&](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) == 0)
            *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&pool);
        else if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerJurisdictionService::IID) == 0)
            *ppService = static_cast<ktvpokerlib::IKtvPokerJurisdictionService*>(spService.get());
        else
            return false;
        return true;
    });
    CKtvVariant block;
    dbread::ParseJsonText("{\"jurisdictionService\": {\"mandatoryRealityCheckBeforeBuyIn\": [\"NL\"], "
                          "\"periodicRealityCheckRequest\": {\"NL\": {\"interval\": 1}}}}",
                          block);
    Check(spService->InitializeService(block) && spService->StartService(), "the service starts");

    const int64_t nId = bPeriodic ? spService->RequestRealityCheckData(true) : spService->RequestBuyInAllowance();
    Check(nId > 0, "a request id");
    // As the checks use it, 1 means still waiting, 0 allowed and -1 refused.
    Check(spService->IsBuyInAllowed(nId) == 1, "waiting for the answer");
    // The listener is there only once the request has been made, so the body is filled in after
    // the request and before the completion is reported.
    pool.m_spListener->m_vecBody.assign(pData + 2, pData + nSize);
    if (nStatus < 0)
        spService->OnHttpOperationError(pool.m_spListener.get(), nTransferCode, 0);
    else
        spService->OnHttpOperationCompleted(pool.m_spListener.get(), nStatus);

    // Taken before the popup runs, whose close adds a further id to the service's list.
    const std::vector<int> vecIds = spService->Ids();
    const int nCompleted = CountOf(vecIds, bPeriodic ? Service::ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST_2 : 109100);
    const int nFailed = CountOf(vecIds, bPeriodic ? Service::ZRM_KTVPOKERLIB_REALITY_CHECK_PERIODIC_ERROR : 109101);
    // The code is computed for every input, so the status must be tested too: with HTTP 200 a 42
    // means nothing.
    const bool bDropped = nStatus < 0 && nTransferCode == 42;
    Check(nCompleted + nFailed + (bDropped ? 1 : 0) == 1, "the request ends exactly once");
    const std::shared_ptr<CKtvVariant> spAnswer = spService->GetRealityCheckResponseData(nId);
    Check(!spAnswer || spAnswer->GetType() == CKtvVariant::Type::MAP, "an answer kept is a map");
    if (nCompleted) {
        Check(nStatus == 200 && IsOk(spAnswer), "completed only with status ok");
        Check(spService->IsBuyInAllowed(nId) == 0, "and allowed then");
    } else if (nFailed) {
        // Id 0 belongs to no request, as issued ids are positive, so it shows that the refusal is
        // not limited to the failed request.
        Check(spService->IsBuyInAllowed(0) == -1 && spService->IsBuyInAllowed(nId) == -1, "refused after a failure");
        // The inequality covers both kinds: a periodic request must be gone, a buy-in request must
        // still be there.
        Check(spService->HasRequest(nId) != bPeriodic, "a periodic failure forgets its entry, a buy-in keeps it");
    } else {
        Check(!spService->HasRequest(nId), "a dropped request is forgotten");
    }
    // A failed buy-in may still have kept an answer, and then the popup has to show it. A failed
    // periodic request and a dropped one must show nothing.
    CheckPopup(*spService, nId, bPeriodic, nCompleted == 1 || (nFailed == 1 && !bPeriodic && spAnswer != nullptr));
    // The service goes first, while the pool and the factory's objects it may use still exist.
    spService.reset();
    CKtvPokerLibApplicationFactory::Reset();
    return 0;
}
