/*
 * The helper hands out the items by interface id, and the items answer from public fields that a
 * test may change between calls. An item left null in the helper counts as absent, so its query
 * fails. The fakes do no work of their own beyond list lookups and recording the last eligibility
 * question.
 */
#pragma once
// The promotions helper as the multiplier banner pages see it, with the launch-promotion item and the
// multiplier-21 item whose answers the tests set; the helper answers the jurisdiction question from a flag.

#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/base/ILibZarneloUnknown.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrix21.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"

namespace ktvpokertest {

class CFakeZentrixPromoItem : public ktvpokerlib::IPromotionProviderItemZentrixPromo {
public:
    bool IsPromotionProviderItemActive(const ktvpokerlib::SPromotionServiceFilter*) override { return bActive; }
    // The time-based flag is independent of the two data pointers, so a test has to set both to
    // agree.
    bool IsTimeBased() override { return bTimeBased; }
    DataPtr GetActiveJPGameData() override { return spActive; }
    DataPtr GetNextAvailableTimeBasedJPGameData() override { return spTimeBased; }
    uint64_t GetNextRoundStartsTime() override { return nNextRound; }
    // Derived from the active data, so the id cannot disagree with it; without active data it is
    // 0.
    int GetActiveJPGameId() override { return spActive ? spActive->m_iTemplateId : 0; }
    bool HasJPEntriesData() override { return bEntries; }
    bool IsZentrixGameAvailableForPromo(uint32_t nQueueId) override
    {
        // An empty list accepts no queue.
        return std::find(vecAccepted.begin(), vecAccepted.end(), nQueueId) != vecAccepted.end();
    }
    int64_t IsTableEligibleToShowNudge(int32_t nKind, uint64_t uGameId) override
    {
        // The count tells a question that was never asked from one that was asked with the default
        // values.
        ++nEligibilityQuestions;
        nLastEligibilityKind = nKind;
        uLastEligibilityGameId = uGameId;
        return nEligibility;
    }

    bool bActive = true;
    bool bTimeBased = false;
    bool bEntries = true;
    std::shared_ptr<ktvpokerlib::SZentrixLaunchPromoJackpotHitData> spActive;
    std::shared_ptr<ktvpokerlib::SZentrixLaunchPromoJackpotHitData> spTimeBased;
    uint64_t nNextRound = 0;
    std::vector<uint32_t> vecAccepted;
    // The answer to whether a table may show the jackpot nudge, and what was asked last.
    int nEligibility = 0;
    int nEligibilityQuestions = 0;
    int32_t nLastEligibilityKind = -1;
    uint64_t uLastEligibilityGameId = 0;
};

class CFakeZentrix21Item : public ktvpokerlib::IPromotionProviderItemZentrix21,
                           public ktvpokertest::CStubPromotionProviderItem {
public:
    // Answers for the base interface id alone and leaves the output untouched for others. The cast
    // comes before the store into the void pointer because the class has two bases, whose
    // subobjects may lie at different addresses.
    bool QueryInterface(const char* pszIID, void** ppOut) override
    {
        if (std::strcmp(pszIID, libzarn::ILibZarneloUnknown::IID) != 0)
            return false;
        *ppOut = static_cast<ktvpokerlib::IPromotionProviderItem*>(this);
        return true;
    }
    std::vector<int> GetRecentMultipers() override { return vecRecent; }
    bool IsActiveCollectingTokens() override { return bCollecting; }
    bool IsEligibleGame(uint32_t nQueueId) override
    {
        // As with the promo item, a queue is eligible only when a test has listed it.
        return std::find(vecEligible.begin(), vecEligible.end(), nQueueId) != vecEligible.end();
    }
    bool IsPromotionProviderItemActive(const ktvpokerlib::SPromotionServiceFilter*) override { return bActive; }

    bool bActive = true;
    bool bCollecting = true;
    std::vector<int> vecRecent;
    std::vector<uint32_t> vecEligible;
};

class CFakeMultiplierPromotionsHelper : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return bMonetary; }
    // The flag in the middle is ignored, and the output is written only on success.
    bool QueryProviderItem(const char* pszIID, bool, void** ppItem) override
    {
        // The pointer test comes first, so an unset item falls through to the final false. The
        // cast fixes the interface the caller will read back from the void pointer.
        if (pZentrix && std::strcmp(pszIID, ktvpokerlib::IPromotionProviderItemZentrixPromo::IID) == 0) {
            *ppItem = static_cast<ktvpokerlib::IPromotionProviderItemZentrixPromo*>(pZentrix);
            return true;
        }
        if (pZentrix21 && std::strcmp(pszIID, ktvpokerlib::IPromotionProviderItemZentrix21::IID) == 0) {
            *ppItem = static_cast<ktvpokerlib::IPromotionProviderItemZentrix21*>(pZentrix21);
            return true;
        }
        return false;
    }

    bool bMonetary = true;
    // Both items are borrowed: nothing here deletes them, so the test must keep them alive as long
    // as the helper may be queried.
    CFakeZentrixPromoItem* pZentrix = nullptr;
    CFakeZentrix21Item* pZentrix21 = nullptr;
};

} // namespace ktvpokertest
