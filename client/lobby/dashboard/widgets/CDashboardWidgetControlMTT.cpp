// The tournament schedule tile: its rows, the start-day text and the filtered click.

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlMTT.h"

#include <algorithm>
#include <string>

#include "client/services/dashboard/IKtvPokerDashboardViewServiceWidgetProvider.h"
#include "client/services/dashboard/providers/IDashboardWidgetProviderMTT.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CDateTimeUtil;

namespace {

// The text field at the pattern's path below the row container; null for a missing path or another kind.
std::shared_ptr<libzarn::CTextField> RowText(libzarn::IDisplayObject* pContainer, const CKtvVariant* pPatterns,
                                             const char* pszKey)
{
    // The key names a role such as "textName", and the value found under it is the child path to
    // follow. Null patterns end in a null field here, so callers need no check of their own, and
    // the dynamic cast turns a child that is no text field into null as well.
    const CKtvVariant* pPath = pPatterns ? dbread::Find(*pPatterns, pszKey) : nullptr;
    if (!pContainer || !pPath || pPath->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    return std::dynamic_pointer_cast<libzarn::CTextField>(
        libzarn::CDisplayObject::GetChildByIndexPattern(pContainer, pPath->AsString()));
}

// Limits an unsigned time to INT64_MAX before the cast; a larger value would otherwise turn
// negative and be read as a moment before the epoch.
int64_t AsMoment(uint64_t ullTime)
{
    return static_cast<int64_t>(std::min<uint64_t>(ullTime, static_cast<uint64_t>(INT64_MAX)));
}

} // namespace

CDashboardWidgetControlMTT::CDashboardWidgetControlMTT()
    : m_spFormatter(CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter())
{
}

CDashboardWidgetControlMTT::~CDashboardWidgetControlMTT() = default;

bool CDashboardWidgetControlMTT::ReadConfigurationValues(const CKtvVariant& configuration)
{
    // The base goes first, and if it refuses the configuration, this class's patterns and provider
    // pointer stay untouched.
    if (!CDashboardViewWidgetControlBase::ReadConfigurationValues(configuration))
        return false;
    // Reset before the lookup, so a later configuration without the key does not go on using the
    // patterns of an earlier one.
    m_varRowPatterns = CKtvVariant();
    m_bHasRowPatterns = false;
    if (const CKtvVariant* pPatterns = dbread::Find(configuration, "mttRecordItemChildrenPatterns")) {
        m_varRowPatterns.CopyFrom(*pPatterns);
        m_bHasRowPatterns = true;
    }
    void* pInterface = nullptr;
    if (!m_pProvider || !m_pProvider->QueryInterface(IDashboardWidgetProviderMTT::IID, &pInterface))
        return false;
    m_pMttProvider = static_cast<IDashboardWidgetProviderMTT*>(pInterface);
    return true;
}

std::unique_ptr<CDashboardViewWidgetControlBase::SDisplayObjectsSet> CDashboardWidgetControlMTT::CreateDisplayObjectsSet()
{
    // AssignAdditionalObjects and UpdateWidgetControlUI cast the set to SMttSet without a check,
    // which holds only because the set is created as that type here.
    return std::make_unique<SMttSet>();
}

void CDashboardWidgetControlMTT::AssignAdditionalObjects(libzarn::IStage*,
                                                         libzarn::IDevice::eDeviceOrientation eOrientation,
                                                         SDisplayObjectsSet& set)
{
    if (!set.spRoot)
        return;
    auto& mttSet = static_cast<SMttSet&>(set);
    // Stays null when no patterns were configured or none exist for this orientation; the rows are
    // then still collected, but with their container only and no text fields. Any orientation
    // other than landscape uses the portrait patterns.
    const CKtvVariant* pPatterns = nullptr;
    if (m_bHasRowPatterns)
        pPatterns = dbread::Find(m_varRowPatterns,
                                 eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE
                                     ? ktvpokerlib::CKtvPokerLibHelpersCollection::ms_strKeywordLandscape.c_str()
                                     : ktvpokerlib::CKtvPokerLibHelpersCollection::ms_strKeywordPortrait.c_str());
    mttSet.spStartDay = FindTextBelowRoot("TextMTTStartDay");
    // Emptied first, because filling the same set a second time would otherwise append each row
    // again.
    mttSet.vecRows.clear();
    // Row containers must be numbered from 0 without a gap, since the first missing number ends
    // the search: with RecordContainer0, RecordContainer1 and RecordContainer3 on the page, two
    // rows are found and the last is ignored.
    for (int n = 0;; ++n) {
        const std::string strSuffix = "RecordContainer" + std::to_string(n);
        std::shared_ptr<libzarn::IDisplayObject> spContainer = FindBelowRoot(strSuffix.c_str());
        if (!spContainer)
            break;
        __SRecordItemDisplayObjectsSet__ row;
        row.spTimeStart = RowText(spContainer.get(), pPatterns, "textTimeStart");
        row.spName = RowText(spContainer.get(), pPatterns, "textName");
        row.spBuyIn = RowText(spContainer.get(), pPatterns, "textBuyin");
        // Moved only after the three lookups above, which still need the pointer; moved earlier,
        // it would be null for them and the row would have no texts.
        row.spContainer = std::move(spContainer);
        mttSet.vecRows.push_back(std::move(row));
    }
}

void CDashboardWidgetControlMTT::UpdateWidgetControlUI()
{
    CDashboardViewWidgetControlBase::UpdateWidgetControlUI();
    if (!m_pSet)
        return;
    auto& set = *static_cast<SMttSet*>(m_pSet);
    std::vector<IDashboardWidgetProviderMTT::SWidgetMTTRecord> vecRecords;
    // A provider that is missing or reports failure counts as an empty list; clearing also drops
    // whatever a failed call may have written, so every row ends up hidden.
    if (!m_pMttProvider || !m_pMttProvider->GetActiveMTTRecords(vecRecords))
        vecRecords.clear();
    // Neither list may be overrun: 4 rows and 6 records fill 4 rows and leave 2 records unlisted,
    // while 4 rows and 2 records fill rows 0 and 1, and the last loop hides rows 2 and 3.
    const size_t nFilled = std::min(set.vecRows.size(), vecRecords.size());
    for (size_t i = 0; i < nFilled; ++i) {
        const auto& record = vecRecords[i];
        const auto& row = set.vecRows[i];
        SetTextOf(row.spTimeStart, CDateTimeUtil::FormatTimestamp(AsMoment(record.ullStartTime), "%H:%M", true, false, true));
        SetTextOf(row.spName, record.strName);
        if (m_spFormatter)
            SetTextOf(row.spBuyIn, m_spFormatter->FormatEuro(record.llBuyIn, libzarn::FORMAT_AMOUNT_AUTO));
        SetVisibleOf(row.spContainer, true);
    }
    // The first record alone decides the start day, so the order in which the provider lists the
    // records matters here.
    if (!vecRecords.empty() && set.spStartDay) {
        const int64_t llStart = AsMoment(vecRecords.front().ullStartTime);
        // Compares the starts of the two days and not the moments themselves, so a tournament
        // later today counts as the same day and the text is hidden.
        const bool bOtherDay =
            CDateTimeUtil::GetDayStartValue(llStart) != CDateTimeUtil::GetDayStartValue(CDateTimeUtil::GetTimestamp());
        if (bOtherDay)
            set.spStartDay->SetText(CDateTimeUtil::FormatTimestamp(llStart, "%d-%m-%Y", true, false, true));
        set.spStartDay->SetVisible(bOtherDay);
    }
    for (size_t i = nFilled; i < set.vecRows.size(); ++i)
        SetVisibleOf(set.vecRows[i].spContainer, false);
}

int CDashboardWidgetControlMTT::OnWidgetClickMessageHandler(const CKtvVariant&)
{
    // An id of zero or less means no click message is set for this widget, so nothing is posted.
    if (m_nClickMessageId <= 0)
        return 0;
    CKtvVariant payload{CKtvVariant::VariantMap()};
    // The filter is added only when there is at least one tag. Its map sits one level down, with
    // "tags" inside "externalFilterSetupData"; without tags the message still goes out, with an
    // empty map as payload.
    if (m_pMttProvider && dbread::VectorSize(&m_pMttProvider->GetTags()) > 0) {
        CKtvVariant filter;
        filter.AddToMap("tags", m_pMttProvider->GetTags());
        payload.AddToMap("externalFilterSetupData", std::move(filter));
    }
    PostFrameworkClickMessage(m_nClickMessageId, payload);
    return 0;
}
