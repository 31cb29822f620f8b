// The leaderboard tile: its rows filled from the provider's records.

#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlLeaderboard.h"

#include <algorithm>
#include <string>

#include "client/lobby/dashboard/widgets/promotions/DashboardRowPatterns.h"
#include "client/services/dashboard/providers/promotions/IDashboardWidgetProviderLeaderboard.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/CTextField.h"

namespace dbread = ktvpokerlib::dbread;

// Fills a fixed set of page rows from however many records the provider returns. Configuration
// reading stores the child patterns and the provider, object assignment collects the numbered row
// containers with their text fields, and each UI update writes the records into those rows in
// order. The row list lives in the display objects set, so updates work on the set m_pSet points
// to. The localizer fetched at construction serves rows without a position.
CDashboardWidgetControlLeaderboard::CDashboardWidgetControlLeaderboard()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

bool CDashboardWidgetControlLeaderboard::ReadConfigurationValues(const CKtvVariant& configuration)
{
    if (!CDashboardWidgetControlPromotionsBase::ReadConfigurationValues(configuration))
        return false;
    // Emptied first, so a configuration without patterns does not keep those of an earlier read.
    m_varRowPatterns = CKtvVariant();
    if (const CKtvVariant* pPatterns = dbread::Find(configuration, "lbRecordItemChildrenPatterns"))
        m_varRowPatterns.CopyFrom(*pPatterns);
    m_pLeaderboardProvider = static_cast<IDashboardWidgetProviderLeaderboard*>(
        QueryProviderInterface(IDashboardWidgetProviderLeaderboard::IID));
    return m_pLeaderboardProvider != nullptr;
}

std::unique_ptr<CDashboardViewWidgetControlBase::SDisplayObjectsSet>
CDashboardWidgetControlLeaderboard::CreateDisplayObjectsSet()
{
    // The static casts to SLeaderboardObjectsSet in this class rely on this being the type
    // created.
    return std::make_unique<SLeaderboardObjectsSet>();
}

void CDashboardWidgetControlLeaderboard::AssignAdditionalObjects(libzarn::IStage* pStage,
                                                                 libzarn::IDevice::eDeviceOrientation eOrientation,
                                                                 SDisplayObjectsSet& set)
{
    CDashboardWidgetControlPromotionsBase::AssignAdditionalObjects(pStage, eOrientation, set);
    if (!set.spRoot)
        return;
    auto& lbSet = static_cast<SLeaderboardObjectsSet&>(set);
    const CKtvVariant* pPatterns = dashboard::RowPatternsFor(m_varRowPatterns, eOrientation);
    lbSet.vecRows.clear();
    // Rows are numbered from 0 without gaps: with containers 0, 1 and 3 on the page the search
    // ends at 2, and 3 is never looked up.
    for (int n = 0;; ++n) {
        std::shared_ptr<libzarn::IDisplayObject> spContainer =
            FindBelowRoot(("LBRecordContainer" + std::to_string(n)).c_str());
        if (!spContainer)
            break;
        __SLBRecordItemDisplayObjectsSet__ row;
        row.spName = dashboard::RowChild<libzarn::CTextField>(spContainer.get(), pPatterns, "textName");
        row.spPosition = dashboard::RowChild<libzarn::CTextField>(spContainer.get(), pPatterns, "textPosition");
        // Moved only now, because the child lookups above still use spContainer.
        row.spContainer = std::move(spContainer);
        lbSet.vecRows.push_back(std::move(row));
    }
}

void CDashboardWidgetControlLeaderboard::UpdateWidgetControlUI()
{
    CDashboardWidgetControlPromotionsBase::UpdateWidgetControlUI();
    if (!m_pSet)
        return;
    auto& set = *static_cast<SLeaderboardObjectsSet*>(m_pSet);
    std::vector<IDashboardWidgetProviderLeaderboard::SLeaderboardRecord> vecRecords;
    // Whatever a failed call may have left in the vector is dropped, so every row ends up hidden.
    if (!m_pLeaderboardProvider || !m_pLeaderboardProvider->GetLeaderboardRecords(vecRecords))
        vecRecords.clear();
    // With 5 rows and 3 records, rows 0 to 2 are filled and 3 to 4 hidden; with 3 rows and 5
    // records, the last two records are not shown.
    const size_t nFilled = std::min(set.vecRows.size(), vecRecords.size());
    for (size_t i = 0; i < nFilled; ++i) {
        const auto& record = vecRecords[i];
        const auto& row = set.vecRows[i];
        SetTextOf(row.spName, record.strName);
        // Positions count from 1; zero or a negative value means none, and without a localizer
        // that text is empty.
        if (record.nPosition >= 1)
            SetTextOf(row.spPosition, TKtvString<char>(std::to_string(record.nPosition).c_str()));
        else
            SetTextOf(row.spPosition, m_pLocalizer ? m_pLocalizer->GetText(NOT_AVAILABLE_KEY, false) : TKtvString<char>());
        // Shows rows again that an earlier update with fewer records had hidden.
        SetVisibleOf(row.spContainer, true);
    }
    for (size_t i = nFilled; i < set.vecRows.size(); ++i)
        SetVisibleOf(set.vecRows[i].spContainer, false);
}
