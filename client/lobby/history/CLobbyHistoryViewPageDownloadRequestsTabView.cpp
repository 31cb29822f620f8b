// The download-requests tab: its objects, the period and table-type filters with their calendar and popup
// requests, the export request, the information line and the reload of the service's request list.

#include "client/lobby/history/CLobbyHistoryViewPageDownloadRequestsTabView.h"

#include <algorithm>

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/history/CLobbyHistoryPageDownloadRequestsListDataProvider.h"
#include "client/lobby/history/CLobbyHistoryViewPageBase.h"
#include "client/lobby/history/HistoryMessageIds.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/services/export/IKtvPokerHandHistoryExportService.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Tab = CLobbyHistoryViewPageDownloadRequestsTabView;

namespace {

// Accepts null, so the result of dbread::Find can be passed in directly.
bool IsText(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING;
}

// Yields null both for a missing object and for one of another type, which is why the members of a
// display set are tested before use.
template <typename T>
T* Find(libzarn::IStage* pStage, const std::string& strName, libzarn::IDisplayObject* pRoot)
{
    return dynamic_cast<T*>(pStage->GetDisplayObject(TKtvString<char>(strName.c_str()), pRoot));
}

} // namespace

// The page passes itself in and owns this view, so the raw back pointer lives long enough.
Tab::CLobbyHistoryViewPageDownloadRequestsTabView(CLobbyHistoryViewPageBase* pPage) : m_pPage(pPage)
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerHandHistoryExportService::IID,
                                                                &pService))
        m_pExportService = static_cast<ktvpokerlib::IKtvPokerHandHistoryExportService*>(pService);
}

Tab::~CLobbyHistoryViewPageDownloadRequestsTabView()
{
    // The stage may have gone first (its tree at shut-down): it is locked below only while it still lives.
    const std::shared_ptr<libzarn::IStage> spStage = m_weakStage.Lock();
    // Becomes null when the stage has gone, so nothing after this can reach a dead stage through
    // the member.
    m_pStage = spStage.get();
    // The provider was given a raw pointer to this view and is also handed to the lists as a
    // shared pointer, so it may outlive the view and has to be cut off from it.
    if (m_spListDataProvider)
        m_spListDataProvider->DetachTabView();
}

libzarn::CLangLocalizer* Tab::GetLangLocalizer() const
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    return pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
}

// Prepares the filters, the list provider and the limits without building display objects. The
// members are written after the last check that can fail, so a refused call leaves the view
// unchanged and it can be created later. A set m_spListDataProvider marks the view as created.
bool Tab::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    if (!spContainer || !pDefinitions || m_spListDataProvider || !spContainer->GetID() || !*spContainer->GetID() ||
        !spContainer->GetStage())
        return false;
    const TKtvString<char> strPrefix =
        dbread::String(dbread::Find(m_varCreationParams, "downloadRequestsContainerDefPrefix"));
    if (strPrefix.empty())
        return false;
    const TKtvString<char> strListId =
        dbread::String(dbread::Find(m_varCreationParams, "tableTypesSelectorTypesListDefId"));
    const CKtvVariant* pProviderPrefix = dbread::Find(m_varCreationParams, "downloadRequestsListDataProviderPrefix");
    if (!IsText(pProviderPrefix))
        return false;
    // Held in a local until the configuration has been read too, since storing it earlier would
    // make a failed Create look complete.
    auto spProvider = std::make_shared<CLobbyHistoryPageDownloadRequestsListDataProvider>(this);
    if (!spProvider->Initialize(pDefinitions, dbread::String(pProviderPrefix)))
        return false;
    CKtvVariant config;
    if (!pDefinitions->GetParameter("defLobbyHistoryPageDownloadRequestsTabViewConfig", config) ||
        !dbread::IsMap(&config))
        return false;
    m_strContainerId = spContainer->GetID();
    m_strContainerDefPrefix = strPrefix;
    // The table type list is optional: without it m_pTableTypesList is not set, and a click on the
    // selector opens no popup.
    if (!strListId.empty() && pDefinitions->GetParameter(strListId, m_varTableTypesList))
        m_pTableTypesList = &m_varTableTypesList;
    m_spListDataProvider = std::move(spProvider);
    m_uFirstDayOfService = dbread::UInt64(dbread::Find(config, "firstDayOfService"));
    // Widened to 64 bits before the multiplication, so a large number of days does not overflow an
    // int.
    m_iMaxTimespanSec = static_cast<int64_t>(dbread::Int(dbread::Find(config, "downloadRequestMaxTimespanDays"))) *
                        DAY_SECONDS;
    // The span is later cast to unsigned and added to a day, where a negative value would wrap to
    // a huge one. Zero limits the period to a single day.
    if (m_iMaxTimespanSec < 0)
        m_iMaxTimespanSec = 0;
    if (std::shared_ptr<ktvpokerlib::IKtvCommonDBUserSettingsTable> spSettings =
            ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableUserSettings()) {
        CKtvVariant offset;
        // The setting is scaled by 60 to seconds, so a stored 120 becomes 7200. Without a numeric
        // setting the offset keeps its previous value.
        if (spSettings->GetValue("timeZoneOffset", offset) && dbread::IsNumber(&offset))
            m_iTimeZoneOffsetSec = static_cast<int64_t>(dbread::Int(&offset)) * 60;
    }
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    // The weak reference lets the destructor find out whether the stage still exists, which the
    // raw pointer cannot tell.
    m_weakStage.Set(m_pStage);
    return true;
}

// Works like the page's method of the same name: one set per stage, built at first use and reused
// afterwards. The root comes from the page, so the page must have its own set for this stage in
// place first.
void Tab::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    if (const auto it = m_mapDisplayObjectsSets.find(pStage); it != m_mapDisplayObjectsSets.end()) {
        m_pDisplayObjectsSet = it->second.get();
        return;
    }
    m_pDisplayObjectsSet = nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spRoot =
        m_pPage ? m_pPage->CreateTabRoot(m_pDefinitions, m_strContainerDefPrefix, eOrientation) : nullptr;
    if (!spRoot)
        return;
    // The first root's id is the prefix of the child ids for later stages as well, so both
    // orientation definitions must name their children alike.
    if (m_strTabRootId.empty() && spRoot->GetID())
        m_strTabRootId = spRoot->GetID();
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    const std::string n = m_strTabRootId.c_str();
    libzarn::IDisplayObject* pRoot = set.m_pRoot = spRoot.get();
    // A child missing from the definition leaves a null member here, and the view works without
    // that part.
    set.m_pPeriodStartButton = Find<libzarn::IDisplayObject>(pStage, n + "FilterDateStart", pRoot);
    set.m_pPeriodStartText = Find<libzarn::CTextField>(pStage, n + "FilterDateStartText", pRoot);
    set.m_pPeriodEndButton = Find<libzarn::IDisplayObject>(pStage, n + "FilterDateEnd", pRoot);
    set.m_pPeriodEndText = Find<libzarn::CTextField>(pStage, n + "FilterDateEndText", pRoot);
    set.m_pTableTypeButton = Find<libzarn::IDisplayObject>(pStage, n + "FilterButtonTableTypeSelector", pRoot);
    set.m_pTableTypeText = Find<libzarn::CTextField>(pStage, n + "FilterTextTableTypeSelector", pRoot);
    set.m_pRequestButton = Find<ktvpokerlib::CCheckBox2Frame>(pStage, n + "RequestButton", pRoot);
    set.m_pInfoText = Find<libzarn::CTextField>(pStage, n + "InfoText", pRoot);
    set.m_pRequestsList = Find<libzarn::CListView>(pStage, n + "RequestsList", pRoot);
    set.m_pRequestsListScrollBar = Find<libzarn::IDisplayObject>(pStage, n + "RequestsListScrollBar", pRoot);
    if (set.m_pRequestsList) {
        if (set.m_pRequestsListScrollBar)
            set.m_pRequestsList->SetExternalScrollbar(set.m_pRequestsListScrollBar->GetSelfDisplayObjectPtr());
        // The same provider serves the list of each stage built here, so the request records are
        // held in one place and not per stage.
        set.m_pRequestsList->SetDataProvider(m_spListDataProvider);
        m_spListDataProvider->SetContainer(set.m_pRequestsList);
        set.m_pRequestsList->SetVisible(true);
    }
    m_pDisplayObjectsSet = upSet.get();
    m_mapDisplayObjectsSets[pStage] = std::move(upSet);
}

// Finds the start of the current day by formatting the present time as a date, converting that
// date back at 0:00:00 and subtracting the user's offset. With a converted midnight of 864000 and
// an offset of 7200 the result is 856800.
uint64_t Tab::TodayStart() const
{
    const TKtvString<char> strDate = ktvpokerlib::CDateTimeUtil::FormatTimestamp(
        ktvpokerlib::CDateTimeUtil::GetTimestamp(), "%Y-%m-%d", true, false, false);
    const int64_t nStart =
        ktvpokerlib::CDateTimeUtil::ConvertDBDateInStringToPokerTimestamp(strDate, 0, 0, 0, true) - m_iTimeZoneOffsetSec;
    // A negative start would wrap in the unsigned result, so it becomes 0, the value Show takes as
    // no day chosen yet.
    return nStart > 0 ? static_cast<uint64_t>(nStart) : 0;
}

// Assigns the objects of the stage, fills in filter values that are still unset and refreshes
// labels and list before the root becomes visible. Hiding keeps the filters, so the next showing
// continues with them.
bool Tab::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (bShow) {
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        AssignObjects(m_pStage,
                      pDevice ? pDevice->GetDeviceOrientation() : static_cast<libzarn::IDevice::eDeviceOrientation>(2));
        // -1 stands for no type chosen. The type from the show parameters is used just in that
        // case, so a later showing does not overwrite the user's choice.
        if (m_iSelectedTableType == -1)
            if (const CKtvVariant* pType = dbread::Find(m_varShowParams, "tableType"); dbread::IsNumber(pType))
                m_iSelectedTableType = dbread::Int(pType);
        if (m_uFilterDateStart == 0)
            m_uFilterDateStart = TodayStart();
        // Keeps the rule that the end day is not before the start day; on a first showing both
        // fall on today.
        if (m_uFilterDateEnd < m_uFilterDateStart)
            m_uFilterDateEnd = m_uFilterDateStart;
        SetRequestButtonSelected(m_pExportService && m_pExportService->IsExporterEnabled());
        UpdateFilterLabels();
        // An information line from an earlier showing is hidden until a new message turns it on.
        if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->m_pInfoText)
            m_pDisplayObjectsSet->m_pInfoText->SetVisible(false);
        ReloadRequests();
    }
    // Without a set m_bVisible stays as it was, so after a failed build the next Show(true) is not
    // refused as a repeat and tries to build again.
    if (m_pDisplayObjectsSet) {
        m_bVisible = bShow;
        m_pDisplayObjectsSet->m_pRoot->SetVisible(bShow);
    }
    return true;
}

// Fetches the service's records and passes them to the list provider. Show calls this while
// holding a stage lock of its own, so CKtvStageLock has to allow nesting on one stage. Without a
// service the list is left alone.
void Tab::ReloadRequests()
{
    if (!m_pExportService)
        return;
    std::vector<ktvpokerlib::IKtvPokerHandHistoryExportService::SDownloadRequestRecord> vecRecords;
    m_pExportService->GetExportRequests(vecRecords);
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    m_spListDataProvider->OnRequestsListUpdated(vecRecords);
}

void Tab::SetRequestButtonSelected(bool bSelected)
{
    if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->m_pRequestButton)
        m_pDisplayObjectsSet->m_pRequestButton->SetSelectedState(bSelected);
}

TKtvString<char> Tab::FormatDay(uint64_t uDay) const
{
    return ktvpokerlib::CDateTimeUtil::FormatTimestamp(static_cast<int64_t>(uDay), "%d.%m.%Y", true, false, true);
}

// Writes the selected type and the two days into the text fields of the current set. It has to run
// after a filter value changes, as the fields are not bound to the members.
void Tab::UpdateFilterLabels()
{
    if (!m_pDisplayObjectsSet)
        return;
    if (m_pDisplayObjectsSet->m_pTableTypeText) {
        TKtvString<char> strLabel;
        // The loop does not stop at a match, so with duplicate table types the last entry gives
        // the label. With no match the label is empty.
        if (dbread::IsVector(m_pTableTypesList))
            for (const auto& spItem : m_pTableTypesList->AsVector()) {
                const CKtvVariant* pType = spItem ? dbread::Find(*spItem, "tableType") : nullptr;
                if (!dbread::IsNumber(pType) || dbread::Int(pType) != m_iSelectedTableType)
                    continue;
                const CKtvVariant* pLangId = dbread::Find(*spItem, "langId");
                libzarn::CLangLocalizer* pLocalizer = GetLangLocalizer();
                // A text "langId" is translated, or shown as it is when there is no localizer; an
                // entry without one supplies its "text" instead.
                if (IsText(pLangId))
                    strLabel = pLocalizer ? pLocalizer->GetText(dbread::String(pLangId), true) : dbread::String(pLangId);
                else
                    strLabel = dbread::String(dbread::Find(*spItem, "text"));
            }
        m_pDisplayObjectsSet->m_pTableTypeText->SetText(strLabel);
    }
    if (m_pDisplayObjectsSet->m_pPeriodStartText)
        m_pDisplayObjectsSet->m_pPeriodStartText->SetText(FormatDay(m_uFilterDateStart));
    if (m_pDisplayObjectsSet->m_pPeriodEndText)
        m_pDisplayObjectsSet->m_pPeriodEndText->SetText(FormatDay(m_uFilterDateEnd));
}

// These codes are passed to RequestExport unchanged, so 2 is requested as "sng". The unset type -1
// falls into the default branch.
TKtvString<char> Tab::ConvertToTableTypeString(int iTableType)
{
    switch (iTableType) {
    case 0:
        return "cg";
    case 1:
        return "mtt";
    case 2:
        return "sng";
    case 3:
        return "jpsng";
    default:
        return "[INVALID]";
    }
}

// Returns 0 for a consumed message and -1 otherwise. While visible, the view handles its own
// messages and passes others to the list provider. The time zone setting is read outside the
// visibility check, because the page forwards that message to hidden tabs as well.
int Tab::OnMessage(libzarn::IDisplayObject* pTarget, int nMessageId, const CKtvVariant& payload)
{
    if (m_bVisible && m_pDisplayObjectsSet) {
        int nResult = -1;
        switch (nMessageId) {
        case libzarn::ZRM_LCLICK_END:
            nResult = pTarget ? OnClick(pTarget) : -1;
            break;
        case talveklobby::GM_KTVPOKER_HISTORY_DATE_SELECTED:
            // A payload that is not a number leaves nResult at -1, so the message counts as not
            // handled.
            if (!dbread::IsNumber(&payload))
                break;
            OnDateSelected(dbread::UInt64(&payload));
            return 0;
        case talveklobby::GM_KTVPOKER_HISTORY_TABLE_TYPE_SELECTED:
            if (!dbread::IsNumber(&payload))
                break;
            if (dbread::Int(&payload) != m_iSelectedTableType) {
                ktvpokerlib::CKtvStageLock lock(m_pStage);
                m_iSelectedTableType = dbread::Int(&payload);
                UpdateFilterLabels();
            }
            return 0;
        case talveklobby::GM_KTVPOKER_HISTORY_DOWNLOADS_VISIBLE:
            OnInfoLine(payload);
            return 0;
        case talveklobby::ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_COOLDOWN_RESET:
            // Taken as a service notification only when it carries no target; with one it is left
            // unhandled.
            if (pTarget)
                break;
            if (m_pExportService) {
                ktvpokerlib::CKtvStageLock lock(m_pStage);
                SetRequestButtonSelected(m_pExportService->IsExportRequestAllowed());
            }
            nResult = m_spListDataProvider->OnMessage(pTarget, nMessageId, payload);
            break;
        case talveklobby::ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_REQUESTS_UPDATED:
            if (pTarget)
                break;
            if (m_pExportService) {
                // The records are reloaded before the provider sees the message, so it reacts with
                // the current list.
                ReloadRequests();
                ktvpokerlib::CKtvStageLock lock(m_pStage);
                SetRequestButtonSelected(m_pExportService->IsExportRequestAllowed());
            }
            nResult = m_spListDataProvider->OnMessage(pTarget, nMessageId, payload);
            break;
        default:
            nResult = m_spListDataProvider->OnMessage(pTarget, nMessageId, payload);
            break;
        }
        // A provider answer other than 0 does not end the handling here and is returned as -1
        // below.
        if (nResult == 0)
            return 0;
    }
    // The new offset takes effect the next time TodayStart runs; a start day that is already set
    // is not shifted.
    if (nMessageId == ktvpokerlib::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED)
        if (const CKtvVariant* pOffset = dbread::Find(payload, "timeZoneOffset"); dbread::IsNumber(pOffset))
            m_iTimeZoneOffsetSec = static_cast<int64_t>(dbread::Int(pOffset)) * 60;
    return -1;
}

// Expects a non-null target and a current set, both checked by OnMessage. Since the target is not
// null, a button missing from the set can never match it.
int Tab::OnClick(libzarn::IDisplayObject* pTarget)
{
    __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    if (pTarget == set.m_pTableTypeButton) {
        if (m_pTableTypesList) {
            CKtvVariant message;
            message.AddToMap("tableTypes", *m_pTableTypesList);
            message.AddToMap("preselectedIndex", m_iSelectedTableType);
            m_pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_TABLE_TYPE_POPUP_SHOW, message);
        }
        return 0;
    }
    if (pTarget == set.m_pPeriodStartButton) {
        // The answer from the calendar carries just a date, so this flag tells OnDateSelected
        // which end of the period it belongs to.
        m_bPickingFilterDateEnd = false;
        CKtvVariant message;
        message.AddToMap("preselectedDate", static_cast<unsigned long long>(m_uFilterDateStart));
        message.AddToMap("earliestSelectionDate", static_cast<unsigned long long>(m_uFirstDayOfService));
        m_pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_CALENDAR_POPUP_SHOW, message);
        return 0;
    }
    if (pTarget == set.m_pPeriodEndButton) {
        m_bPickingFilterDateEnd = true;
        CKtvVariant message;
        message.AddToMap("preselectedDate", static_cast<unsigned long long>(m_uFilterDateEnd));
        // The calendar starts at the first day of the period, so an end before the start is not
        // offered.
        message.AddToMap("earliestSelectionDate", static_cast<unsigned long long>(m_uFilterDateStart));
        // The last day lies at most the span after the first: the same rule a first-day change applies.
        message.AddToMap("latestSelectionDate",
                         static_cast<unsigned long long>(m_uFilterDateStart + static_cast<uint64_t>(m_iMaxTimespanSec)));
        m_pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_CALENDAR_POPUP_SHOW, message);
        return 0;
    }
    if (set.m_pRequestButton && pTarget == set.m_pRequestButton) {
        if (m_pExportService) {
            const int64_t nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
            // The end day is stored as its first moment, so a day is added to include it whole.
            // The request then stops at the present time if that comes earlier, as it does when
            // the period ends today.
            const uint64_t uDayEnd = m_uFilterDateEnd + static_cast<uint64_t>(DAY_SECONDS);
            // A clock value of zero or less is ignored, because the cast to unsigned would turn a
            // negative one into a huge number.
            const uint64_t uEnd = nNow > 0 ? std::min(static_cast<uint64_t>(nNow), uDayEnd) : uDayEnd;
            // The button takes its state from the result of the request at once; later service
            // messages update it again.
            SetRequestButtonSelected(
                m_pExportService->RequestExport(ConvertToTableTypeString(m_iSelectedTableType), m_uFilterDateStart, uEnd));
        }
        return 0;
    }
    // Other clicks may belong to a row of the list, so the provider decides, and its answer
    // becomes the result.
    return m_spListDataProvider->OnMessage(pTarget, libzarn::ZRM_LCLICK_END, CKtvVariant());
}

// Keeps the end day between the start day and the start day plus the maximum span, whichever of
// the two was picked. When the start moves, the end follows it; the start is taken as picked.
void Tab::OnDateSelected(uint64_t uDate)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (m_bPickingFilterDateEnd) {
        if (uDate == m_uFilterDateEnd)
            return;
        // With a start of 1000000 and a span of 200000, a pick of 1300000 becomes 1200000 and a
        // pick of 900000 becomes 1000000. std::clamp needs its lower bound not above the upper
        // one, which holds because Create does not let the span go negative.
        m_uFilterDateEnd = std::clamp(uDate, m_uFilterDateStart,
                                      m_uFilterDateStart + static_cast<uint64_t>(m_iMaxTimespanSec));
    } else {
        if (uDate == m_uFilterDateStart)
            return;
        m_uFilterDateStart = uDate;
        // With an end of 1200000 and a span of 200000, a new start of 1500000 moves the end to
        // 1500000, while a new start of 800000 pulls it back to 1000000.
        if (m_uFilterDateEnd < m_uFilterDateStart)
            m_uFilterDateEnd = m_uFilterDateStart;
        else if (m_uFilterDateEnd > m_uFilterDateStart + static_cast<uint64_t>(m_iMaxTimespanSec))
            m_uFilterDateEnd = m_uFilterDateStart + static_cast<uint64_t>(m_iMaxTimespanSec);
    }
    UpdateFilterLabels();
}

// Applies the keys present in the payload one by one; a missing key, or one of another type,
// leaves that property as it was. The caller must have checked that a current set exists.
void Tab::OnInfoLine(const CKtvVariant& payload)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    libzarn::CTextField* pInfo = m_pDisplayObjectsSet->m_pInfoText;
    if (!pInfo)
        return;
    if (const CKtvVariant* pVisible = dbread::Find(payload, "visible");
        pVisible && pVisible->GetType() == CKtvVariant::Type::BOOL)
        pInfo->SetVisible(pVisible->AsBool());
    if (const CKtvVariant* pText = dbread::Find(payload, "text"); IsText(pText))
        pInfo->SetText(dbread::String(pText));
    // Applied after the plain text, so when a payload has both, the language id is set last.
    if (const CKtvVariant* pLangId = dbread::Find(payload, "langid_text"); IsText(pLangId))
        pInfo->SetTextLangId(dbread::String(pLangId));
}
