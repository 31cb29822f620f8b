// The download-requests list: the records listed last first, each item's texts and buttons by its status, the
// progress bar of a running download, and the clicks on download, copy-address and retry.

#include "client/lobby/history/CLobbyHistoryPageDownloadRequestsListDataProvider.h"

#include <cmath>

#include "client/lobby/history/CLobbyHistoryViewPageDownloadRequestsTabView.h"
#include "client/lobby/history/HistoryMessageIds.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IProgressBar.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/files/KtvPathFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CLobbyHistoryPageDownloadRequestsListDataProvider;

namespace {

// Finds a part of a list item by its configured index path. The result is a raw pointer with no
// ownership, so it is good only as long as the item keeps that child. An item or path that is
// missing gives null, which callers take as "this layout has no such part" and skip it.
libzarn::IDisplayObject* Child(libzarn::IDisplayObject* pItem, const std::vector<size_t>& vecPath)
{
    if (!pItem || vecPath.empty())
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIntArrayPattern(pItem, vecPath).get();
}

void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

// Returns null both for a missing object and for one that does not answer to the progress bar
// interface, so callers need only one check.
libzarn::IProgressBar* ProgressBarOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IProgressBar*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR))
                   : nullptr;
}

// The share received, or a negative value when the total is unknown (0 or less) or the counts make no share.
float DownloadRatio(const ktvpokerlib::IKtvPokerHandHistoryExportService::SDownloadProgress& progress)
{
    // Rules out a division by zero and a negative share before the counts are divided.
    if (progress.m_iTotal <= 0 || progress.m_iDownloaded < 0)
        return -1.0f;
    const double dRatio = static_cast<double>(progress.m_iDownloaded) / static_cast<double>(progress.m_iTotal);
    // The share is capped at 1: 300 of 1200 gives 0.25, while 1300 of 1200 gives 1 and not 1.08.
    // The negative result stays reserved for "unknown", which UpdateItemProgress tests for.
    return std::isfinite(dRatio) ? static_cast<float>(std::min(dRatio, 1.0)) : -1.0f;
}

// Guards each later narrowing to a 32-bit id. Without the range check a larger number could be cut
// down to the id of some other request.
bool IsRequestTag(const CKtvVariant& tag)
{
    return dbread::IsNumber(&tag) && dbread::Int64(&tag) >= INT32_MIN && dbread::Int64(&tag) <= INT32_MAX;
}

} // namespace

Provider::CLobbyHistoryPageDownloadRequestsListDataProvider(CLobbyHistoryViewPageDownloadRequestsTabView* pTabView)
    : m_pTabView(pTabView)
{
    // Without the service m_pExportService stays null. The list still works then, but each use of
    // the service has to test the pointer first.
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerHandHistoryExportService::IID,
                                                                &pService))
        m_pExportService = static_cast<ktvpokerlib::IKtvPokerHandHistoryExportService*>(pService);
}

Provider::~CLobbyHistoryPageDownloadRequestsListDataProvider() = default;

// Gives null once the tab is detached, and OnMessage takes that as the sign to ignore whatever
// comes in.
libzarn::IStage* Provider::GetStage() const
{
    CLobbyHistoryViewPageDownloadRequestsTabView* pTab = m_pTabView.load();
    return pTab ? pTab->GetStage() : nullptr;
}

void Provider::DetachTabView()
{
    // The lock has to be built before the tab pointer is cleared, since GetStage reaches the stage
    // through that pointer. Holding it keeps the container from vanishing in the middle of
    // UpdateDownloadProgress or of the search in OnClick.
    ktvpokerlib::CKtvStageLock lock(GetStage());
    m_pContainer = nullptr;
    m_pTabView.store(nullptr);
}

bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    if (!pDefinitions || !m_pTabView.load())
        return false;
    // The configuration map itself is required, but each entry in it is optional. A colour that is
    // missing or not a number keeps its default of 0.
    CKtvVariant config;
    if (!pDefinitions->GetParameter(strPrefix + "DataProviderConfig", config) || !dbread::IsMap(&config))
        return false;
    if (const CKtvVariant* p = dbread::Find(config, "pendingTextColor"); dbread::IsNumber(p))
        m_clrPendingText = dbread::UInt(p);
    if (const CKtvVariant* p = dbread::Find(config, "completedTextColor"); dbread::IsNumber(p))
        m_clrCompletedText = dbread::UInt(p);
    if (const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns"); dbread::IsMap(pPatterns)) {
        const std::pair<const char*, std::vector<size_t>*> paths[] = {
            {"dateText", &m_vecDateTextPath},           {"formatText", &m_vecFormatTextPath},
            {"statusText", &m_vecStatusTextPath},       {"retryButton", &m_vecRetryButtonPath},
            {"copyUrlButton", &m_vecCopyUrlButtonPath}, {"downloadButton", &m_vecDownloadButtonPath},
            {"textNoResults", &m_vecTextNoResultsPath}, {"downloadProgressBar", &m_vecDownloadProgressBarPath}};
        // A key that is absent or not a string leaves its path empty. Child then returns null for
        // that part, so items are shown without it and Initialize does not fail.
        for (const auto& [pszKey, pPath] : paths)
            if (const CKtvVariant* pText = dbread::Find(*pPatterns, pszKey);
                pText && pText->GetType() == CKtvVariant::Type::STRING) {
                // The helper fills 64-bit indexes, so they are copied over into the size_t vectors
                // that Child takes.
                std::vector<uint64_t> vecIndexes;
                ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(dbread::String(pText), vecIndexes);
                pPath->assign(vecIndexes.begin(), vecIndexes.end());
            }
    }
    CKtvVariant item;
    if (!pDefinitions->GetParameter(strPrefix + "ItemLandscape", item) || !dbread::IsMap(&item))
        return false;
    // The definition is stored only after it is known to be a map, because GetDisplayObject builds
    // every new item from it.
    m_varItemDefinition = item;
    return true;
}

int Provider::GetCount()
{
    ktvpokerlib::CKtvStageLock lock(GetStage());
    return static_cast<int>(m_vecRecords.size());
}

std::shared_ptr<libzarn::IDisplayObject> Provider::GetDisplayObject(int nPosition,
                                                                    const std::shared_ptr<libzarn::IDisplayObject>& spRecycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    ktvpokerlib::CKtvStageLock lock(GetStage());
    // The position is checked again under the lock, since the records may have been replaced after
    // the view asked GetCount.
    if (nPosition < 0 || static_cast<size_t>(nPosition) >= m_vecRecords.size() || !pCreator)
        return nullptr;
    // A recycled item is taken as it is, with the texts, tag and visible buttons of its former
    // row. SetItemState therefore has to set each of them anew.
    std::shared_ptr<libzarn::IDisplayObject> spItem =
        spRecycled ? spRecycled : pCreator->CreateDisplayObjectFromDefWithChildren(m_varItemDefinition);
    if (!spItem)
        return nullptr;
    // The tag must be set before SetItemState, which finds its record through it. It holds the
    // request id and not the position, so progress messages and clicks still find their request
    // after the list has been reordered.
    spItem->SetTag(CKtvVariant(static_cast<int>(m_vecRecords[static_cast<size_t>(nPosition)].m_iId)));
    SetItemState(spItem.get());
    return spItem;
}

void Provider::OnRequestsListUpdated(const std::vector<SDownloadRequestRecord>& vecRecords)
{
    ktvpokerlib::CKtvStageLock lock(GetStage());
    // Reversing puts the last record on top: ids 1, 2, 3 from the service become 3, 2, 1 here.
    m_vecRecords.assign(vecRecords.rbegin(), vecRecords.rend());
    // The map holds indexes into m_vecRecords, so it is rebuilt together with the vector under the
    // same lock. For a repeated id emplace keeps the first index, the one nearest the top.
    m_mapRecordIndexById.clear();
    for (size_t i = 0; i < m_vecRecords.size(); ++i)
        m_mapRecordIndexById.emplace(m_vecRecords[i].m_iId, i);
    NotifyObserversOnChanged();
}

// Hands out a copy, so the caller can go on using the record after the lock is released and the
// list replaced. On false the output is left untouched. SetItemState comes here with the stage
// lock already held by GetDisplayObject, so the lock is taken twice on one thread.
bool Provider::TryGetRequestRecord(int32_t iRequestId, SDownloadRequestRecord& record)
{
    ktvpokerlib::CKtvStageLock lock(GetStage());
    const auto it = m_mapRecordIndexById.find(iRequestId);
    if (it == m_mapRecordIndexById.end())
        return false;
    record = m_vecRecords[it->second];
    return true;
}

TKtvString<char> Provider::ConvertTableTypeToLangId(const TKtvString<char>& strGameType)
{
    if (strGameType == "jpsng")
        return "handHistory.tableTypeSelectorFilterPopup.zenTrix";
    if (strGameType == "cg")
        return "handHistory.tableTypeSelectorFilterPopup.cashGame";
    if (strGameType == "mtt")
        return "handHistory.tableTypeSelectorFilterPopup.tournament";
    if (strGameType == "sng")
        return "handHistory.tableTypeSelectorFilterPopup.sitAndGo";
    return {};
}

void Provider::SetItemState(libzarn::IDisplayObject* pItem)
{
    // An item without a valid request tag, or whose request has left the list, keeps its present
    // look.
    if (!pItem || !IsRequestTag(pItem->GetTag()))
        return;
    const int32_t iId = dbread::Int(&pItem->GetTag());
    SDownloadRequestRecord record;
    if (!TryGetRequestRecord(iId, record))
        return;
    // A status other than "ready" or "failed" counts as pending and shows none of the buttons. A
    // failed request shares the pending text colour and differs by its retry button.
    const bool bReady = record.m_strStatus == "ready";
    const bool bFailed = record.m_strStatus == "failed";
    const bool bHasAddress = !record.m_strFileUrl.empty();
    ktvpokerlib::IKtvPokerHandHistoryExportService::SDownloadProgress progress;
    const bool bDownloading = m_pExportService && m_pExportService->GetDownloadProgressData(iId, progress);
    const libzarn::SColor& clrText = bReady ? m_clrCompletedText : m_clrPendingText;
    if (auto* pDate = dynamic_cast<libzarn::CTextField*>(Child(pItem, m_vecDateTextPath))) {
        CLobbyHistoryViewPageDownloadRequestsTabView* pTab = m_pTabView.load();
        // The tab's offset is in seconds and is added before formatting: 1700000000 with an offset
        // of 7200 is formatted as 1700007200, two hours later. Without a tab the offset is 0.
        const int64_t nLocal = static_cast<int64_t>(record.m_uCreated) + (pTab ? pTab->GetTimeZoneOffsetSec() : 0);
        pDate->SetText(ktvpokerlib::CDateTimeUtil::FormatTimestamp(nLocal, "%Y-%m-%d %H:%M", false, false, false));
        pDate->SetFontColor(clrText);
    }
    if (auto* pFormat = dynamic_cast<libzarn::CTextField*>(Child(pItem, m_vecFormatTextPath))) {
        pFormat->SetTextLangId(ConvertTableTypeToLangId(record.m_strGameType));
        pFormat->SetFontColor(clrText);
    }
    if (auto* pStatus = dynamic_cast<libzarn::CTextField*>(Child(pItem, m_vecStatusTextPath))) {
        // The status is appended as it came, so "ready" looks up
        // "lobby.historyView.downloads.ready". Each status the service may send needs a text under
        // that prefix.
        pStatus->SetTextLangId(TKtvString<char>("lobby.historyView.downloads.") + record.m_strStatus);
        pStatus->SetFontColor(clrText);
    }
    // The visibilities are set on every fill, hidden ones included, because of recycled items. A
    // finished export shows either copy and download, when it has an address, or the no-results
    // text, when it has none.
    SetVisible(Child(pItem, m_vecCopyUrlButtonPath), bReady && bHasAddress);
    SetVisible(Child(pItem, m_vecDownloadButtonPath), bReady && bHasAddress);
    SetVisible(Child(pItem, m_vecDownloadProgressBarPath), bReady && bDownloading);
    SetVisible(Child(pItem, m_vecTextNoResultsPath), bReady && !bHasAddress);
    SetVisible(Child(pItem, m_vecRetryButtonPath), bFailed);
    // Runs after the general visibilities because it overrides them: the download button is hidden
    // again and the bar is set by the real share. Rebuilding is turned off, since this item is
    // being filled for the list at this moment and a change notice from here would start the list
    // over.
    if (bDownloading) {
        bool bRebuilt = false;
        UpdateItemProgress(pItem, iId, false, bRebuilt);
    }
}

void Provider::UpdateItemProgress(libzarn::IDisplayObject* pItem, int32_t iRequestId, bool bRebuild, bool& bRebuilt)
{
    libzarn::IDisplayObject* pBarObject = Child(pItem, m_vecDownloadProgressBarPath);
    libzarn::IProgressBar* pBar = ProgressBarOf(pBarObject);
    if (!pBar)
        return;
    libzarn::IDisplayObject* pDownload = Child(pItem, m_vecDownloadButtonPath);
    ktvpokerlib::IKtvPokerHandHistoryExportService::SDownloadProgress progress;
    // No progress data means that no download is running for this request, so the bar is emptied
    // and the download button comes back.
    if (!m_pExportService || !m_pExportService->GetDownloadProgressData(iRequestId, progress)) {
        pBar->SetProgressRatio(0.0f);
        pBarObject->SetVisible(false);
        SetVisible(pDownload, true);
        return;
    }
    SetVisible(pDownload, false);
    const float fRatio = DownloadRatio(progress);
    if (fRatio < 0.0f) {
        // Running, but of a size not known yet: no bar to show.
        pBar->SetProgressRatio(0.0f);
        pBarObject->SetVisible(false);
        return;
    }
    pBar->SetProgressRatio(fRatio);
    pBarObject->SetVisible(true);
    // The order of the tests matters. The id is inserted only when rebuilding is allowed, so
    // filling an item at full share does not use up its one rebuild. Later messages at full share
    // find the id in the set and do nothing more.
    if (fRatio >= 1.0f && bRebuild && m_setCompletedDownloads.insert(iRequestId).second) {
        bRebuilt = true;
        NotifyObserversOnChanged();
    }
}

void Provider::UpdateDownloadProgress(int32_t iRequestId)
{
    ktvpokerlib::CKtvStageLock lock(GetStage());
    if (!m_pContainer)
        return;
    // More than one item may carry the same id, so the loop goes on after a match. The count is
    // read once, which holds only while no rebuild takes place.
    const int nChildren = m_pContainer->GetChildrenCount();
    for (int i = 0; i < nChildren; ++i) {
        std::shared_ptr<libzarn::IDisplayObject> spItem = m_pContainer->GetChildAt(i);
        if (!spItem || !IsRequestTag(spItem->GetTag()) || dbread::Int(&spItem->GetTag()) != iRequestId)
            continue;
        bool bRebuilt = false;
        // The shared pointer keeps the item alive even if the notification inside drops it from
        // the container.
        UpdateItemProgress(spItem.get(), iRequestId, true, bRebuilt);
        // A rebuild may have changed the container's children, so neither the count nor the index
        // can be relied on any longer.
        if (bRebuilt)
            return;
    }
}

void Provider::PostInfoLine(bool bVisible, const char* pszLangId)
{
    libzarn::IStage* pStage = GetStage();
    if (!pStage)
        return;
    CKtvVariant message;
    message.AddToMap("visible", bVisible);
    // The text key is left out of the message when there is none, as in the call that only hides
    // the line.
    if (pszLangId)
        message.AddToMap("langid_text", pszLangId);
    pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_HISTORY_DOWNLOADS_VISIBLE, message);
}

int Provider::OnMessage(libzarn::IDisplayObject* pTarget, int nMessageId, const CKtvVariant& payload)
{
    if (!GetStage() || !m_pContainer)
        return -1;
    if (nMessageId == talveklobby::ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_DOWNLOAD_PROGRESS) {
        // The payload is the bare request id. A malformed one is dropped, but the message still
        // counts as handled.
        if (IsRequestTag(payload))
            UpdateDownloadProgress(dbread::Int(&payload));
        return 0;
    }
    if (nMessageId == libzarn::ZRM_LCLICK_END && pTarget)
        return OnClick(pTarget);
    return -1;
}

int Provider::OnClick(libzarn::IDisplayObject* pTarget)
{
    enum class eButton { None, Download, CopyUrl, Retry };
    // Matches are only collected under the lock and acted on after it is released.
    std::vector<std::pair<eButton, int32_t>> vecMatches;
    {
        ktvpokerlib::CKtvStageLock lock(GetStage());
        const int nChildren = m_pContainer->GetChildrenCount();
        for (int i = 0; i < nChildren; ++i) {
            std::shared_ptr<libzarn::IDisplayObject> spItem = m_pContainer->GetChildAt(i);
            if (!spItem || !IsRequestTag(spItem->GetTag()))
                continue;
            const int32_t iId = dbread::Int(&spItem->GetTag());
            // Buttons are recognised by pointer identity. The caller has ruled out a null target,
            // so a part missing from the layout, for which Child gives null, can never match.
            if (pTarget == Child(spItem.get(), m_vecDownloadButtonPath))
                vecMatches.emplace_back(eButton::Download, iId);
            else if (pTarget == Child(spItem.get(), m_vecCopyUrlButtonPath))
                vecMatches.emplace_back(eButton::CopyUrl, iId);
            else if (pTarget == Child(spItem.get(), m_vecRetryButtonPath))
                vecMatches.emplace_back(eButton::Retry, iId);
        }
    }
    // The service is called without the stage lock.
    for (const auto& [eKind, iId] : vecMatches) {
        SDownloadRequestRecord record;
        // Looked up afresh, because the list may have been replaced between the release of the
        // lock and this call.
        const bool bRecord = TryGetRequestRecord(iId, record);
        switch (eKind) {
        case eButton::Download:
            if (bRecord && !record.m_strFileUrl.empty() && m_pExportService) {
                // A file already at the destination is reported and not downloaded again. When the
                // service declines to start, no line is posted at all.
                if (KtvFileExists(m_pExportService->GetDownloadDestinationFilepath(record.m_strFileUrl)))
                    PostInfoLine(true, "lobby.historyView.downloads.infoText.fileExists");
                else if (m_pExportService->DownloadExportResultFile(iId))
                    PostInfoLine(true, "lobby.historyView.downloads.infoText.downloadStarted");
            }
            return 0;
        case eButton::CopyUrl:
            if (bRecord && !record.m_strFileUrl.empty()) {
                if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance())
                    pDevice->CopyTextToClipboard(record.m_strFileUrl.c_str());
                PostInfoLine(true, "lobby.historyView.downloads.infoText.copiedURL");
            }
            return 0;
        case eButton::Retry:
            // Unlike the other two buttons, a retry whose record is gone does not end the click.
            // With no further match it falls through to the end and counts as unhandled.
            if (!bRecord)
                continue;
            // A retry is a new request for the same game type and period, not a restart of the
            // failed one.
            if (m_pExportService)
                m_pExportService->RequestExport(record.m_strGameType, record.m_uPeriodStart, record.m_uPeriodEnd);
            return 0;
        case eButton::None:
            break;
        }
    }
    // A click that hit none of the buttons takes away the info line left by an earlier one, and is
    // reported as not handled.
    PostInfoLine(false, nullptr);
    return -1;
}
