// The language and time-zone page: the lists' sources and jurisdiction filters, their rows, marking the current
// choices and the clicks.

#include "client/ui/settings/tabbed/CSettingsTabbedViewPageLangTimeZone.h"

#include <cstdio>
#include <cstdlib>

#include "framework/app/CDevice.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using Page = CSettingsTabbedViewPageLangTimeZone;
using Set = CSettingsTabbedViewPageLangTimeZone::__SLangTimeZonePageDisplayObjectsSet__;
using Provider = CSettingsTabbedViewPageLangTimeZoneDataProvider;

namespace {

// Builds the language and time-zone lists from configured entries, filters them by the player's
// jurisdiction and keeps the marked row in step with the user settings. Create loads the entries
// once; PrepareUIBeforeBecomingVisible turns them into rows, and again when the jurisdiction
// changes. A row is its text paired with the index of its source entry, because filtering makes
// row positions and entry positions differ. Providers are attached to the lists while the page is
// shown and detached when it hides or the orientation is about to change. Clicks come in through
// OnMessage and are mapped back from row to entry.
constexpr const char* LANGUAGE_KEY = "language";
constexpr const char* TIME_ZONE_KEY = "timeZone";

// A value that is not a vector becomes an empty list, which Create treats like a missing one when
// it decides on the fallback for languages.
Page::Entries EntriesOf(const CKtvVariant& list)
{
    return dbread::IsVector(&list) ? list.AsVector() : Page::Entries();
}

// The caller must already have checked that pList is a vector. Elements that are null or not
// strings are skipped, and the comparison is exact, including case.
bool ListHolds(const CKtvVariant* pList, const TKtvString<char>& strCode)
{
    for (const auto& spCode : pList->AsVector())
        if (spCode && spCode->GetType() == CKtvVariant::Type::STRING && spCode->AsString() == strCode)
            return true;
    return false;
}

libzarn::IDevice::eDeviceOrientation CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Landscape stands in when there is no device.
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

} // namespace

Page::CSettingsTabbedViewPageLangTimeZone() = default;

Page::~CSettingsTabbedViewPageLangTimeZone() = default;

CSettingsTabbedViewPageBase::__SDisplayObjectsSet__* Page::CreateDisplayObjectsSet()
{
    return new Set();
}

Set* Page::LangTimeZoneSet() const
{
    return dynamic_cast<Set*>(GetCurrentSet());
}

// An entry is a vector that starts with name and code, both strings; further elements are ignored.
// On false the output strings are untouched, so their content must not be used.
bool Page::ReadEntry(const CKtvVariant* pEntry, TKtvString<char>& strName, TKtvString<char>& strCode)
{
    if (!dbread::IsVector(pEntry) || pEntry->AsVector().size() < 2)
        return false;
    const CKtvVariant* pName = pEntry->AsVector()[0].get();
    const CKtvVariant* pCode = pEntry->AsVector()[1].get();
    if (!pName || !pCode || pName->GetType() != CKtvVariant::Type::STRING ||
        pCode->GetType() != CKtvVariant::Type::STRING)
        return false;
    strName = pName->AsString();
    strCode = pCode->AsString();
    return true;
}

// Decides whether a code is offered in a jurisdiction. No entry for the jurisdiction means that
// everything is kept. An "includes" list takes precedence: with ["en", "de"] the code "fr" is
// dropped and "excludes" is not read at all. An empty "includes" keeps everything. "excludes"
// counts only when "includes" is missing or not a vector.
bool Page::IsKeptByJurisdiction(const CKtvVariant& byJurisdiction, const TKtvString<char>& strJurisdiction,
                                const TKtvString<char>& strCode)
{
    const CKtvVariant* pEntry = dbread::IsMap(&byJurisdiction) ? dbread::Find(byJurisdiction, strJurisdiction.c_str())
                                                               : nullptr;
    if (!dbread::IsMap(pEntry))
        return true;
    const CKtvVariant* pIncludes = dbread::Find(*pEntry, "includes");
    if (dbread::IsVector(pIncludes))
        return pIncludes->AsVector().empty() || ListHolds(pIncludes, strCode);
    const CKtvVariant* pExcludes = dbread::Find(*pEntry, "excludes");
    return !dbread::IsVector(pExcludes) || !ListHolds(pExcludes, strCode);
}

TKtvString<char> Page::TimeZoneRowText(const TKtvString<char>& strZone, const TKtvString<char>& strName,
                                       int64_t llTimestamp)
{
    int32_t nOffset = 0;
    TKtvString<char> strAbbreviation;
    // A zone whose data cannot be found still gets a row, with the bare name and no offset.
    if (!ktvpokerlib::CDateTimeUtil::GetTimeZoneDataByTimestamp(strZone, llTimestamp, nOffset, strAbbreviation))
        return strName;
    // The sign from the offset, the digits from its size: -210 minutes is "-03:30".
    const int nMinutes = std::abs(nOffset);
    char szPrefix[32];
    // Taking the sign from the offset itself matters below one hour: -30 divided by 60 is 0 and
    // would lose it, while this gives "(UTC-00:30) ". An offset of 345 gives "(UTC+05:45) " and
    // zero gets a plus.
    std::snprintf(szPrefix, sizeof(szPrefix), "(UTC%c%02d:%02d) ", nOffset < 0 ? '-' : '+', nMinutes / 60, nMinutes % 60);
    return TKtvString<char>(szPrefix) + strName;
}

bool Page::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    if (!CSettingsTabbedViewPageBase::Create(spContainer, pDefinitions))
        return false;
    m_spLanguageProvider = std::make_shared<Provider>();
    m_spTimeZoneProvider = std::make_shared<Provider>();
    // Both providers must find their row definitions. If one fails, both are dropped and the page
    // is not created, so no half-working pair remains.
    if (!m_spLanguageProvider->Initialize(GetDefinitions(), "settingsPopupLanguageList") ||
        !m_spTimeZoneProvider->Initialize(GetDefinitions(), "settingsPopupTimeZoneList")) {
        m_spLanguageProvider.reset();
        m_spTimeZoneProvider.reset();
        return false;
    }
    CKtvVariant list;
    // The application configuration is asked first. The definitions' list is used only if that
    // leaves no languages, whether the table, the value or its vector form is missing. Time zones
    // come from the definitions alone.
    if (const auto spConfig = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableAppConfig())
        if (spConfig->GetValue("appSupportedLanguagesList", list))
            m_vecLanguages = EntriesOf(list);
    if (m_vecLanguages.empty() && GetDefinitions()->GetParameter("settingsPopupAvailableLanguagesList", list))
        m_vecLanguages = EntriesOf(list);
    CKtvVariant map;
    if (GetDefinitions()->GetParameter("settingsPopupAvailableLanguagesByJurisdiction", map))
        m_varLanguagesByJurisdiction = CKtvVariant().CopyFrom(map);
    if (GetDefinitions()->GetParameter("settingsPopupAvailableTimeZonesByJurisdiction", map))
        m_varTimeZonesByJurisdiction = CKtvVariant().CopyFrom(map);
    if (GetDefinitions()->GetParameter("settingsPopupAvailableTimeZonesList", list))
        m_vecTimeZones = EntriesOf(list);
    return true;
}

void Page::AssignExtraObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pBaseSet)
{
    auto* pSet = dynamic_cast<Set*>(pBaseSet);
    if (!pStage || !pSet)
        return;
    pSet->spLanguageListObject = pStage->GetDisplayObjectPtr("settingsPopupLangTimeZonePageLangListView");
    // The shared object is kept for comparing message senders, the cast pointer for list calls. An
    // object that is not a CListView leaves the pointer null, and the page then skips that list.
    pSet->pLanguageList = dynamic_cast<libzarn::CListView*>(pSet->spLanguageListObject.get());
    pSet->spTimeZoneListObject = pStage->GetDisplayObjectPtr("settingsPopupLangTimeZonePageTimeZoneListView");
    pSet->pTimeZoneList = dynamic_cast<libzarn::CListView*>(pSet->spTimeZoneListObject.get());
}

// Empty for a missing table, a missing value and a value that is not a string alike, so callers
// cannot tell these cases apart.
TKtvString<char> Page::UserString(const char* pszKey) const
{
    CKtvVariant value;
    if (!GetUserSettings() || !GetUserSettings()->GetValue(pszKey, value) || value.GetType() != CKtvVariant::Type::STRING)
        return {};
    return value.AsString();
}

// Fills vecRows with the entries that are readable and kept, and returns the row position of the
// current code, or -1 if it is not among them. If entries 0, 2 and 5 survive and entry 2 holds the
// current code, the result is 1 and that row carries index 2.
int Page::BuildRows(const Entries& vecEntries, const CKtvVariant& byJurisdiction,
                    const TKtvString<char>& strJurisdiction, const TKtvString<char>& strCurrent, bool bTimeZones,
                    std::vector<Row>& vecRows)
{
    vecRows.clear();
    int nSelected = -1;
    // Read once so that all offsets in one build refer to the same moment, even across a
    // daylight-saving change.
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    for (size_t i = 0; i < vecEntries.size(); ++i) {
        TKtvString<char> strName;
        TKtvString<char> strCode;
        if (!ReadEntry(vecEntries[i].get(), strName, strCode) ||
            !IsKeptByJurisdiction(byJurisdiction, strJurisdiction, strCode))
            continue;
        // Uses the row count before the row is added, which is the position it is about to get.
        // With duplicate codes the first row is chosen.
        if (nSelected < 0 && strCode == strCurrent)
            nSelected = static_cast<int>(vecRows.size());
        vecRows.emplace_back(bTimeZones ? TimeZoneRowText(strCode, strName, llNow) : strName, static_cast<uint32_t>(i));
    }
    return nSelected;
}

void Page::Attach(libzarn::CListView* pList, Provider* pProvider, const std::shared_ptr<Provider>& spProvider)
{
    // The provider learns the orientation before the list receives it, so the list does not start
    // out on rows laid out for another one.
    pProvider->NotifyOrientationChanged(CurrentOrientation());
    pList->SetDataProvider(spProvider);
}

void Page::PrepareList(libzarn::CListView* pList, Provider* pProvider, const std::shared_ptr<Provider>& spProvider,
                       const Entries& vecEntries, const CKtvVariant& byJurisdiction, const char* pszKey,
                       TKtvString<char>& strCurrent, Rows& spRows, bool bRebuild, bool bTimeZones)
{
    if (!pList || !pProvider || vecEntries.empty())
        return;
    // The rows are still valid, but hiding the page took the provider off the list. Attaching it
    // again and repeating the provider's selection is enough; the time-zone offsets stay those of
    // the last build.
    if (!bRebuild) {
        Attach(pList, pProvider, spProvider);
        if (pProvider->GetSelectedItem() >= 0)
            pList->SetSelectedItem(pProvider->GetSelectedItem());
        return;
    }
    strCurrent = UserString(pszKey);
    auto spBuilt = std::make_shared<std::vector<Row>>();
    const int nSelected = BuildRows(vecEntries, byJurisdiction, m_strJurisdiction, strCurrent, bTimeZones, *spBuilt);
    spRows = std::move(spBuilt);
    // The order matters: the provider gets its rows before the list gets the provider, and the
    // selection follows once the list has rows to select from. A result of -1 clears the
    // provider's old selection, which belonged to the previous rows.
    pProvider->SetDataVector(spRows);
    Attach(pList, pProvider, spProvider);
    pProvider->SetSelectedItem(nSelected);
    if (nSelected >= 0)
        pList->SetSelectedItem(nSelected);
}

void Page::PrepareUIBeforeBecomingVisible()
{
    Set* pSet = LangTimeZoneSet();
    if (!pSet)
        return;
    const auto spToken = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableToken();
    const TKtvString<char> strJurisdiction = spToken ? spToken->GetJurisdiction() : TKtvString<char>();
    // m_bBuilt forces the first build whatever the jurisdiction is. Later openings rebuild only
    // after it changed, as the filters depend on it.
    const bool bRebuild = !m_bBuilt || strJurisdiction != m_strJurisdiction;
    // Must be stored before the PrepareList calls, which pass this member to BuildRows.
    m_strJurisdiction = strJurisdiction;
    m_bBuilt = true;
    PrepareList(pSet->pLanguageList, m_spLanguageProvider.get(), m_spLanguageProvider, m_vecLanguages,
                m_varLanguagesByJurisdiction, LANGUAGE_KEY, m_strCurrentLanguage, m_spLanguageRows, bRebuild, false);
    PrepareList(pSet->pTimeZoneList, m_spTimeZoneProvider.get(), m_spTimeZoneProvider, m_vecTimeZones,
                m_varTimeZonesByJurisdiction, TIME_ZONE_KEY, m_strCurrentTimeZone, m_spTimeZoneRows, bRebuild, true);
}

void Page::SyncList(libzarn::CListView* pList, Provider* pProvider, const Entries& vecEntries,
                    const std::vector<Row>& vecRows, const char* pszKey, TKtvString<char>& strCurrent)
{
    const TKtvString<char> strSetting = UserString(pszKey);
    // A setting that matches the last one seen needs no work. An empty one is not cut short here
    // and goes through the search.
    if (strSetting == strCurrent && !strSetting.empty())
        return;
    // Remembered even if no row can be marked, so an unknown code is not searched for again on
    // each sync.
    strCurrent = strSetting;
    int64_t llIndex = -1;
    for (size_t i = 0; i < vecEntries.size(); ++i) {
        TKtvString<char> strName;
        TKtvString<char> strCode;
        if (ReadEntry(vecEntries[i].get(), strName, strCode) && strCode == strSetting)
            llIndex = static_cast<int64_t>(i);
    }
    if (llIndex < 0 || !pList || !pProvider)
        return;
    // Looks for the row by entry index, not position. If the jurisdiction filter removed the
    // entry, no row matches and the selection stays as it was.
    for (size_t n = 0; n < vecRows.size(); ++n)
        if (vecRows[n].second == static_cast<uint32_t>(llIndex)) {
            pProvider->SetSelectedItem(static_cast<int>(n));
            pList->SetSelectedItem(static_cast<int>(n));
        }
}

void Page::SyncObjectsWithSettings()
{
    CSettingsTabbedViewPageBase::SyncObjectsWithSettings();
    Set* pSet = LangTimeZoneSet();
    if (!pSet)
        return;
    SyncList(pSet->pLanguageList, m_spLanguageProvider.get(), m_vecLanguages, *m_spLanguageRows, LANGUAGE_KEY,
             m_strCurrentLanguage);
    SyncList(pSet->pTimeZoneList, m_spTimeZoneProvider.get(), m_vecTimeZones, *m_spTimeZoneRows, TIME_ZONE_KEY,
             m_strCurrentTimeZone);
}

void Page::DetachLists()
{
    if (Set* pSet = LangTimeZoneSet()) {
        if (pSet->pLanguageList)
            pSet->pLanguageList->SetDataProvider(nullptr);
        if (pSet->pTimeZoneList)
            pSet->pTimeZoneList->SetDataProvider(nullptr);
    }
}

bool Page::Show(bool bShow)
{
    const bool bChanged = CSettingsTabbedViewPageBase::Show(bShow);
    // Detaches only on a real change from shown to hidden; a repeated Show(false) does nothing
    // more. The stage lock is held until the end of this block.
    if (bChanged && !bShow && LangTimeZoneSet()) {
        CKtvStageLock lock(GetStage());
        DetachLists();
    }
    return bChanged;
}

void Page::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    CSettingsTabbedViewPageBase::OnBeforeOrientationChanged(eOrientation);
    // A hidden page has already detached its lists in Show. OnOrientationChanged attaches the
    // providers again.
    if (GetVisible())
        DetachLists();
}

void Page::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    CSettingsTabbedViewPageBase::OnOrientationChanged(eOrientation, pStage);
    // Fetched after the base has handled the change, so that the providers go to the lists of the
    // set that is current now.
    Set* pSet = LangTimeZoneSet();
    if (!GetVisible() || !pSet)
        return;
    CKtvStageLock lock(GetStage());
    if (pSet->pLanguageList && m_spLanguageProvider)
        Attach(pSet->pLanguageList, m_spLanguageProvider.get(), m_spLanguageProvider);
    if (pSet->pTimeZoneList && m_spTimeZoneProvider)
        Attach(pSet->pTimeZoneList, m_spTimeZoneProvider.get(), m_spTimeZoneProvider);
}

int Page::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    Set* pSet = LangTimeZoneSet();
    if (nMessageId == libzarn::ZRM_ITEM_SELECTED_CLICKED && pSender && GetVisible() && GetStage() && pSet) {
        // Comparing with the list objects leaves selections from other lists to the base, as with
        // every other message.
        if (pSet->pLanguageList && pSender == pSet->spLanguageListObject.get())
            return OnListClick(true, payload);
        if (pSet->pTimeZoneList && pSender == pSet->spTimeZoneListObject.get())
            return OnListClick(false, payload);
    }
    return CSettingsTabbedViewPageBase::OnMessage(pSender, nMessageId, payload);
}

// Maps the clicked row back to its entry and applies the code. All outcomes consume the message,
// including a click that chooses nothing, such as one on the row already selected.
int Page::OnListClick(bool bLanguages, const CKtvVariant& payload)
{
    Provider* pProvider = bLanguages ? m_spLanguageProvider.get() : m_spTimeZoneProvider.get();
    const std::vector<Row>& vecRows = bLanguages ? *m_spLanguageRows : *m_spTimeZoneRows;
    const Entries& vecEntries = bLanguages ? m_vecLanguages : m_vecTimeZones;
    const CKtvVariant* pSelection = dbread::Find(payload, "selection");
    if (!pProvider || !dbread::IsNumber(pSelection))
        return MESSAGE_CONSUMED;
    const int64_t llPosition = dbread::Int64(pSelection, -1);
    // A position past the text rows (the filler row) chooses nothing.
    if (llPosition < 0 || llPosition >= static_cast<int64_t>(vecRows.size()) ||
        llPosition == pProvider->GetSelectedItem())
        return MESSAGE_CONSUMED;
    // The position counts filtered rows, so it must not index the entries directly: with rows made
    // from entries 0, 2 and 5, a click at position 1 means entry 2.
    const uint32_t uIndex = vecRows[static_cast<size_t>(llPosition)].second;
    TKtvString<char> strName;
    TKtvString<char> strCode;
    if (uIndex >= vecEntries.size() || !ReadEntry(vecEntries[uIndex].get(), strName, strCode))
        return MESSAGE_CONSUMED;
    pProvider->SetSelectedItem(static_cast<int>(llPosition));
    if (!bLanguages) {
        // The time zone is applied through the date utility, and this page writes no setting for
        // it itself; the language below goes straight to the user settings.
        ktvpokerlib::CDateTimeUtil::SetTimeZone(strCode, true);
        return MESSAGE_CONSUMED;
    }
    // Written only if it differs from the stored value. m_strCurrentLanguage is left alone, so the
    // next sync sees the new value, remembers it and marks the same row again.
    if (GetUserSettings() && UserString(LANGUAGE_KEY) != strCode)
        GetUserSettings()->SetValue(LANGUAGE_KEY, CKtvVariant(strCode));
    return MESSAGE_CONSUMED;
}
