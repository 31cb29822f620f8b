// The missions provider: candidates from the promotion's active items, their order and the readiness.

#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderMissions.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/services/promotions/IPromotionProvider.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"

using Lock = std::lock_guard<std::recursive_mutex>;

CDashboardWidgetProviderMissions::CDashboardWidgetProviderMissions()
{
    if (const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase())
        m_pMissions = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBMissionsTable>(*spDb);
}

bool CDashboardWidgetProviderMissions::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, IDashboardWidgetProviderMissions::IID) == 0) {
        *ppOut = static_cast<IDashboardWidgetProviderMissions*>(this);
        return true;
    }
    return CDashboardWidgetProviderPromotionsBase::QueryInterface(pszIID, ppOut);
}

int32_t CDashboardWidgetProviderMissions::ParseMissionId(const TKtvString<char>& strNativeId)
{
    const char* pBegin = strNativeId.c_str();
    const char* pEnd = pBegin + strNativeId.length();
    // The length test guards the read of the first character. The digit test is needed because
    // from_chars would accept a leading minus sign.
    if (pBegin == pEnd || *pBegin < '0' || *pBegin > '9')
        return 0;
    int32_t nId = 0;
    const auto [pStop, error] = std::from_chars(pBegin, pEnd, nId);
    (void)pStop;
    // Text after the digits is ignored, so "12abc" gives 12. A number too large for 32 bits
    // signed, such as "99999999999", gives 0, which MakeCandidate treats as no mission.
    return error == std::errc() ? nId : 0;
}

bool CDashboardWidgetProviderMissions::OnInitializatingProvider(const CKtvVariant& entry)
{
    if (!m_pMissions)
        return false;
    // Without a promotion provider there are no items to choose from, so initialization fails here
    // just as it does without the missions table.
    m_pPromotionProvider = dashboard::FindPromotionProvider(entry, m_strPromotionProviderId);
    return m_pPromotionProvider != nullptr;
}

bool CDashboardWidgetProviderMissions::OnStartingProvider()
{
    if (!m_pMissions)
        return false;
    m_bReadinessPending = true;
    // If the table was filled before this start, readiness does not wait for a message: the
    // mission is chosen first, then readiness is reported. Otherwise the flag stays set for
    // OnMessage.
    if (m_pMissions->IsDataReceived()) {
        m_bReadinessPending = false;
        UpdateMissionsData();
        ReportWidgetProviderReadiness();
    }
    return true;
}

void CDashboardWidgetProviderMissions::OnStoppingProvider()
{
    Lock lock(m_mutex);
    m_selected = {};
}

int CDashboardWidgetProviderMissions::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&)
{
    if (!m_bActive ||
        (nId != ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED && nId != ZRM_KTVPOKERLIB_MISSIONS_UPDATED))
        return -1;
    // Clearing the flag limits this to one readiness report per start; later messages only refresh
    // the choice.
    if (m_bReadinessPending) {
        m_bReadinessPending = false;
        ReportWidgetProviderReadiness();
    }
    UpdateMissionsData();
    return -1;
}

// Joins a promotion item with its mission record through the native id. The candidate is written
// only after every lookup has succeeded, so a false result leaves it untouched.
bool CDashboardWidgetProviderMissions::MakeCandidate(ktvpokerlib::IPromotionProviderItem& item,
                                                     SWidgetMissionData& candidate) const
{
    TKtvString<char> strNativeId;
    if (!item.GetPromotionProviderItemNativeId(strNativeId) || strNativeId.empty())
        return false;
    const int32_t nMissionId = ParseMissionId(strNativeId);
    if (nMissionId == 0)
        return false;
    const ktvpokerlib::IKtvPokerDBMissionsTable::RecordPtr spRecord =
        m_pMissions->GetMissionRecordById(static_cast<uint32_t>(nMissionId));
    if (!spRecord)
        return false;
    ktvpokerlib::SKtvPokerMissionPhaseRecord phase;
    // The widget shows the phase the player is working on; a mission for which no such phase is
    // found is left out.
    if (!spRecord->GetPhase(spRecord->GetFirstNotCompletedPhaseNo(), phase))
        return false;
    candidate.item = dashboard::SPromotionItemCopy::Of(item);
    candidate.nMissionId = nMissionId;
    candidate.nPhaseId = phase.m_nPhaseId;
    candidate.nPriority = candidate.item.nPriority;
    // The expiry is that of the phase, so the sort in UpdateMissionsData goes by the current
    // phase, while the priority comes from the item.
    candidate.ullExpires = phase.m_ullExpires;
    candidate.nDoneSteps = phase.m_nDoneSteps;
    candidate.nTotalSteps = phase.m_nTotalSteps;
    return true;
}

void CDashboardWidgetProviderMissions::UpdateMissionsData()
{
    bool bWasSelected = false;
    {
        Lock lock(m_mutex);
        // Remembered before clearing, so that losing the last mission is still reported at the
        // end. Until the second locked block, readers find nothing selected.
        bWasSelected = m_selected.item.IsSet();
        m_selected = {};
    }
    std::vector<ktvpokerlib::IPromotionProviderItem*> vecItems;
    std::vector<SWidgetMissionData> vecCandidates;
    if (m_pMissions && m_pPromotionProvider &&
        m_pPromotionProvider->GetActivePromotionProviderItems(nullptr, true, vecItems)) {
        // Both loops below dereference the items without a check, so null entries have to go
        // first.
        std::erase(vecItems, nullptr);
        bool bSawOptIn = false;
        for (ktvpokerlib::IPromotionProviderItem* pItem : vecItems) {
            if (pItem->IsPromotionNeedsDynamicActivationByUser(TKtvString<char>(), false)) {
                bSawOptIn = true;
                continue;
            }
            if (SWidgetMissionData candidate; MakeCandidate(*pItem, candidate))
                vecCandidates.push_back(std::move(candidate));
        }
        // Items waiting for an opt-in are a fallback: they are considered only when no other item
        // produced a candidate. One usable joined mission is enough to keep them all out.
        if (vecCandidates.empty() && bSawOptIn)
            for (ktvpokerlib::IPromotionProviderItem* pItem : vecItems)
                if (SWidgetMissionData candidate; MakeCandidate(*pItem, candidate))
                    vecCandidates.push_back(std::move(candidate));
        // Stable: missions equal in both keys keep the order received, so the shown one does not flip.
        std::stable_sort(vecCandidates.begin(), vecCandidates.end(),
                         [](const SWidgetMissionData& a, const SWidgetMissionData& b) {
                             // The earlier expiry wins and the lower priority number breaks a tie:
                             // expiry 500 with priority 9 comes before 800 with priority 1, but
                             // after 500 with priority 2.
                             if (a.ullExpires != b.ullExpires)
                                 return a.ullExpires < b.ullExpires;
                             return a.nPriority < b.nPriority;
                         });
    }
    const bool bSelected = !vecCandidates.empty();
    {
        Lock lock(m_mutex);
        if (bSelected)
            m_selected = std::move(vecCandidates.front());
    }
    // Silent only when nothing was selected before or after. A mission that stays selected is
    // reported again, since its steps may have changed.
    if (bWasSelected || bSelected)
        ReportWidgetProviderDataUpdate();
}

bool CDashboardWidgetProviderMissions::IsActive()
{
    Lock lock(m_mutex);
    return IsSelected() && m_bActive;
}

bool CDashboardWidgetProviderMissions::IsReady()
{
    // Received data alone is not enough: with no mission selected, or with the provider stopped,
    // the answer is false.
    return m_pMissions && m_pMissions->IsDataReceived() && IsActive();
}

bool CDashboardWidgetProviderMissions::IsPromotionNeedsDynamicActivationByUser()
{
    Lock lock(m_mutex);
    // Answers from the copy taken at selection. The activation-changed message makes OnMessage
    // choose again, which renews that copy.
    return IsSelected() && m_selected.item.bNeedsOptIn;
}

bool CDashboardWidgetProviderMissions::GetActiveMissionWidgetData(SWidgetMissionData& data)
{
    Lock lock(m_mutex);
    // With no selection the caller's data is left untouched. Unlike IsActive, this does not test
    // m_bActive.
    if (!IsSelected())
        return false;
    data = m_selected;
    return true;
}
