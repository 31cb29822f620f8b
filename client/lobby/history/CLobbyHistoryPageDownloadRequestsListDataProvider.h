#pragma once
// The hand-history export requests of the export service as the rows of the download-requests list, newest
// first: their time, table type and status, the buttons of a finished export and the progress of its download.

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "pokerlib/services/export/IKtvPokerHandHistoryExportService.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class CLobbyHistoryViewPageDownloadRequestsTabView;

namespace libzarn {
class CListView;
class IDisplayObject;
} // namespace libzarn

class CLobbyHistoryPageDownloadRequestsListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    using SDownloadRequestRecord = ktvpokerlib::IKtvPokerHandHistoryExportService::SDownloadRequestRecord;

    explicit CLobbyHistoryPageDownloadRequestsListDataProvider(CLobbyHistoryViewPageDownloadRequestsTabView* pTabView);
    ~CLobbyHistoryPageDownloadRequestsListDataProvider() override;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(int nPosition,
                                                              const std::shared_ptr<libzarn::IDisplayObject>& spRecycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int /*nPosition*/) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int /*nPosition*/) override { return true; }

    // Prefix + "DataProviderConfig" (colours, child paths) and prefix + "ItemLandscape"; false when either is missing.
    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    virtual void SetContainer(libzarn::CListView* pContainer) { m_pContainer = pContainer; }
    // Forgets the tab (and the list): a list view that outlives the tab asks nothing of it.
    void DetachTabView();
    // Progress messages and clicks on an item's buttons (0); -1 for anything else.
    virtual int OnMessage(libzarn::IDisplayObject* pTarget, int nMessageId, const CKtvVariant& payload);
    // The service's requests, listed last first.
    virtual void OnRequestsListUpdated(const std::vector<SDownloadRequestRecord>& vecRecords);
    // The text key of a game type ("cg", "mtt", "sng", "jpsng"); empty for any other.
    virtual TKtvString<char> ConvertTableTypeToLangId(const TKtvString<char>& strGameType);
    // Fills an item from the record of the request id in its tag.
    virtual void SetItemState(libzarn::IDisplayObject* pItem);
    // Moves the bar of the request's visible items; at completion the list is rebuilt once per request.
    virtual void UpdateDownloadProgress(int32_t iRequestId);
    virtual bool TryGetRequestRecord(int32_t iRequestId, SDownloadRequestRecord& record);

    const std::vector<SDownloadRequestRecord>& GetRecords() const { return m_vecRecords; }

private:
    // bRebuild: completion may rebuild the list; never while an item is being filled.
    void UpdateItemProgress(libzarn::IDisplayObject* pItem, int32_t iRequestId, bool bRebuild, bool& bRebuilt);
    int OnClick(libzarn::IDisplayObject* pTarget);
    void PostInfoLine(bool bVisible, const char* pszLangId);
    libzarn::IStage* GetStage() const;

    // Read by the list view on the render thread.
    std::atomic<CLobbyHistoryViewPageDownloadRequestsTabView*> m_pTabView{nullptr};
    ktvpokerlib::IKtvPokerHandHistoryExportService* m_pExportService = nullptr;
    libzarn::CListView* m_pContainer = nullptr;
    CKtvVariant m_varItemDefinition;
    libzarn::SColor m_clrPendingText = 0u;
    libzarn::SColor m_clrCompletedText = 0u;
    std::vector<size_t> m_vecDateTextPath;
    std::vector<size_t> m_vecFormatTextPath;
    std::vector<size_t> m_vecStatusTextPath;
    std::vector<size_t> m_vecRetryButtonPath;
    std::vector<size_t> m_vecCopyUrlButtonPath;
    std::vector<size_t> m_vecDownloadButtonPath;
    std::vector<size_t> m_vecTextNoResultsPath;
    std::vector<size_t> m_vecDownloadProgressBarPath;
    std::vector<SDownloadRequestRecord> m_vecRecords;
    std::unordered_map<int32_t, size_t> m_mapRecordIndexById;
    // Requests whose download was seen complete: the list is rebuilt for each once.
    std::set<int32_t> m_setCompletedDownloads;
};
