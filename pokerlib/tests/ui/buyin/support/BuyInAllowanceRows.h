#pragma once
// The one table of buy-in allowance cases every buy-in popup is held to, and the runner that drives a popup through
// it: the service's answers on opening, then the broadcasts of the popup's own request and of others, in order.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/tests/support/CFakeJurisdictionService.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

// What a popup's test gives the runner: one popup at a time, opened afresh by open.
struct SAllowancePopup {
    std::function<void()> open;
    // The popup looks at its controls again without anything else changing (a timer tick, a balance update).
    std::function<void()> refresh;
    std::function<bool()> buyInEnabled;
    std::function<int64_t()> requestId;
    // A broadcast handed to the popup; its answer (0 consumed, -1 passed on).
    std::function<int(int nId, const CKtvVariant& data)> deliver;
    std::function<bool()> visible;
    std::function<bool()> close;
    std::function<void()> release;
    CViewHarnessModule* pHarness = nullptr;
};

// The calls every popup answers alike, on the popup the test holds in spPopup (made afresh by open): its request,
// a broadcast handed to it directly, its visibility, closing and letting go of it.
template <typename TPopup>
SAllowancePopup AllowancePopupOf(std::shared_ptr<TPopup>& spPopup, CViewHarnessModule* pHarness)
{
    SAllowancePopup popup;
    popup.requestId = [&spPopup] { return spPopup->GetComplianceRequestId(); };
    popup.deliver = [&spPopup](int nId, const CKtvVariant& data) { return spPopup->OnMessage(nullptr, nId, data); };
    popup.visible = [&spPopup] { return spPopup->GetVisible(); };
    popup.close = [&spPopup] { return spPopup->Show(false); };
    popup.release = [&spPopup] { spPopup.reset(); };
    popup.pHarness = pHarness;
    return popup;
}

struct SAllowanceOpening {
    const char* pszWhat;
    int nAnswer;
    bool bServiceIssuesIds;
    bool bEnabled;
    int64_t nRequestId;
    int64_t nRequests;
};

inline const std::vector<SAllowanceOpening>& AllowanceOpenings()
{
    using J = ktvpokerlib::IKtvPokerJurisdictionService;
    static const std::vector<SAllowanceOpening> rows = {
        {"allowed", J::BUYIN_ALLOWED, true, true, 0, 0},
        {"service not ready", J::BUYIN_SERVICE_NOT_READY, true, false, 0, 0},
        {"allowance needed: one request", J::BUYIN_ALLOWANCE_NEEDED, true, false, 41, 1},
        {"allowance needed, the service hands out no id: still one request", J::BUYIN_ALLOWANCE_NEEDED, false, false,
         0, 1},
        {"an answer the service does not give", 2, true, false, 0, 0},
        {"a negative answer other than not ready", -7, true, false, 0, 0},
    };
    return rows;
}

struct SAllowanceBroadcast {
    const char* pszWhat;
    int nId;
    CKtvVariant payload;
    // The service's answer from this broadcast on.
    int nAnswerNow;
    int nResult;
    bool bForwarded;
    bool bEnabled;
    bool bVisible;
    bool bErrorBox;
};

// In order, for a popup whose pending request is 41.
inline std::vector<SAllowanceBroadcast> AllowanceBroadcasts()
{
    using J = ktvpokerlib::IKtvPokerJurisdictionService;
    const int NEEDED = J::BUYIN_ALLOWANCE_NEEDED;
    const int ALLOWED = J::BUYIN_ALLOWED;
    return {
        {"another request started", J::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED, CKtvVariant(99LL), NEEDED,
         -1, false, false, true, false},
        {"another request completed", J::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED, CKtvVariant(99LL),
         ALLOWED, -1, false, false, true, false},
        {"another request failed", J::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED, CKtvVariant(99LL), NEEDED, -1,
         false, false, true, false},
        {"the own id as text", J::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED, CKtvVariant("41"), NEEDED, -1,
         false, false, true, false},
        {"no id", J::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED, CKtvVariant(), NEEDED, -1, false, false, true,
         false},
        {"the own request started", J::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED, CKtvVariant(41LL), NEEDED, 0,
         true, false, true, false},
        {"the own request completed", J::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED, CKtvVariant(41LL),
         ALLOWED, 0, false, true, true, false},
        {"the own request failed", J::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED, CKtvVariant(41LL), ALLOWED, 0,
         false, true, false, true},
    };
}

// The requests the popup released (109103) since the harness's record was last cleared.
inline std::vector<int64_t> DroppedAllowances(CViewHarnessModule& harness)
{
    EXPECT_TRUE(harness.Pump());
    std::vector<int64_t> vec;
    for (const auto& posted :
         harness.Posted(ktvpokerlib::IKtvPokerJurisdictionService::ZRM_KTVPOKERLIB_BUYIN_COMPLIANCE_REQUEST_DROPPED))
        vec.push_back(posted.payload.AsInt64());
    return vec;
}

inline size_t PostedAfterPump(CViewHarnessModule& harness, int nId)
{
    EXPECT_TRUE(harness.Pump());
    return harness.Posted(nId).size();
}

inline void CheckAllowanceRows(CFakeJurisdictionService& service, const SAllowancePopup& popup)
{
    constexpr int NL_REQUEST = 110280;
    constexpr int ERROR_BOX = 111253;
    CViewHarnessModule& harness = *popup.pHarness;
    for (const SAllowanceOpening& row : AllowanceOpenings()) {
        SCOPED_TRACE(row.pszWhat);
        service.m_nAnswer = row.nAnswer;
        service.m_bIssuesIds = row.bServiceIssuesIds;
        service.m_nRequests = 0;
        popup.open();
        popup.refresh();
        popup.refresh();
        EXPECT_EQ(popup.buyInEnabled(), row.bEnabled);
        EXPECT_EQ(popup.requestId(), row.nRequestId);
        EXPECT_EQ(service.m_nRequests, row.nRequests) << "at most one request per opening";
        harness.ClearPosted();
        EXPECT_TRUE(popup.close());
        EXPECT_EQ(DroppedAllowances(harness), row.nRequestId ? std::vector<int64_t>{row.nRequestId}
                                                            : std::vector<int64_t>{})
            << "closing releases only a pending request";
        popup.release();
    }

    service.m_nAnswer = ktvpokerlib::IKtvPokerJurisdictionService::BUYIN_ALLOWANCE_NEEDED;
    service.m_bIssuesIds = true;
    service.m_nRequests = 0;
    popup.open();
    popup.refresh();
    ASSERT_EQ(popup.requestId(), 41);
    for (const SAllowanceBroadcast& row : AllowanceBroadcasts()) {
        SCOPED_TRACE(row.pszWhat);
        harness.ClearPosted();
        service.m_nAnswer = row.nAnswerNow;
        EXPECT_EQ(popup.deliver(row.nId, row.payload), row.nResult);
        EXPECT_EQ(PostedAfterPump(harness, NL_REQUEST), row.bForwarded ? 1u : 0u);
        EXPECT_EQ(popup.visible(), row.bVisible);
        if (row.bVisible) {
            EXPECT_EQ(popup.buyInEnabled(), row.bEnabled);
        }
        EXPECT_EQ(PostedAfterPump(harness, ERROR_BOX), row.bErrorBox ? 1u : 0u);
        EXPECT_EQ(DroppedAllowances(harness), row.bVisible ? std::vector<int64_t>{} : std::vector<int64_t>{41});
    }
    harness.ClearPosted();
    EXPECT_EQ(popup.requestId(), 0);
    EXPECT_FALSE(popup.close()) << "already closed";
    EXPECT_TRUE(DroppedAllowances(harness).empty()) << "a request is released once";
    popup.release();
}

} // namespace ktvpokertest
