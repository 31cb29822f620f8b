/*
 * Routes a tickets page's messages and turns a click in its list into one ticket. The details view
 * is offered each message first, then senderless broadcasts refresh the page, the close button
 * regroups the records, and a list click becomes an index into the displayed records. A record
 * holding exactly one ticket id is opened, and one with another number of ids goes to the
 * expansion. Records are read under the stage lock and then the records lock, and a single ticket
 * is opened after both are released.
 */
#include "client/lobby/tickets/CTicketDetailsView.h"
#include "client/lobby/tickets/CTicketsStageLock.h"
#include "client/lobby/tickets/CTournamentTicketsListViewDataProvider.h"
#include "client/lobby/tickets/CTournamentTicketsViewPage.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CTournamentTicketsViewPage;

namespace {

// Records lock for a scope, taken after the stage lock.
class CRecordsScope {
public:
    explicit CRecordsScope(Page& page) : m_page(page) { m_page.LockTicketsData(); }
    ~CRecordsScope() { m_page.UnlockTicketsData(); }
    // A copy would unlock the records a second time.
    CRecordsScope(const CRecordsScope&) = delete;
    CRecordsScope& operator=(const CRecordsScope&) = delete;

private:
    Page& m_page;
};

// A payload number as a 64-bit value; false for a missing or non-numeric entry.
bool ReadNumber(const CKtvVariant& payload, const char* pszKey, int64_t& llOut)
{
    const CKtvVariant* pValue = dbread::Find(payload, pszKey);
    // On failure llOut keeps the value the caller preset.
    if (!dbread::IsNumber(pValue))
        return false;
    llOut = dbread::Int64(pValue);
    return true;
}

} // namespace

void Page::OnLanguageChanged()
{
    CTicketsStageLock lock(m_pStage);
    if (m_spProvider)
        m_spProvider->NotifyObserversOnChanged();
}

int Page::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // The details view is asked even while the page is hidden; a result of 0 means it consumed the
    // message.
    if (m_upDetailsView && m_upDetailsView->OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    if (!m_bVisible || !m_pStage || !m_pCurrentSet)
        return -1;
    if (!pSender) {
        if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED)
            OnLanguageChanged();
        else if (nMessageId == GetTicketsChangedMessageId())
            UpdateTicketsData();
        // A broadcast reports -1 even when the page acted on it.
        return -1;
    }
    if (nMessageId == libzarn::ZRM_LCLICK_END && pSender == m_pCurrentSet->pButtonClose) {
        CTicketsStageLock lock(m_pStage);
        UpdateTicketsData();
        SetCloseButtonVisible(false);
        return 0;
    }
    if (nMessageId == libzarn::ZRM_ITEM_SELECTED_CLICKED && m_pCurrentSet->pList &&
        pSender == static_cast<libzarn::IDisplayObject*>(m_pCurrentSet->pList))
        return OnListClick(payload);
    return -1;
}

int Page::OnListClick(const CKtvVariant& payload)
{
    libzarn::CListView* pList = m_pCurrentSet->pList;
    const std::shared_ptr<libzarn::IDisplayObject> spRow = pList->GetSelectedDisplayObject();
    if (!spRow || !m_spProvider)
        return -1;
    int64_t llX = 0;
    // Without a numeric x the click counts as position 0.
    ReadNumber(payload, "x", llX);
    int64_t llSelection = -1;
    if (!ReadNumber(payload, "selection", llSelection) || llSelection < 0)
        return 0;
    libzarn::TRect<int> bounds;
    pList->GetBounds(m_pStage, bounds);
    // The provider lays record position × k + i into cell i of a row: the click counts with the same k.
    const int64_t llPerRow = m_spProvider->GetTicketsPerRow();
    // Only cells that exist and that the provider fills can be hit: 5 children with k = 3 give
    // cells 0 to 2.
    const int64_t llCells = std::min<int64_t>(spRow->GetChildrenCount(), llPerRow);
    int64_t llHit = -1;
    for (int64_t i = 0; i < llCells && llHit < 0; ++i) {
        const std::shared_ptr<libzarn::IDisplayObject> spCell = spRow->GetChildAt(static_cast<int>(i));
        if (!spCell)
            continue;
        // Adding the list's left edge brings the cell into the click's coordinates: a cell at 210
        // in a list at 100, 200 wide, covers 310 to 510, both ends included. On a shared edge the
        // lower cell index wins.
        const int64_t llLeft = static_cast<int64_t>(spCell->GetPosX()) + bounds.left;
        if (llLeft <= llX && llX <= llLeft + spCell->GetWidth())
            llHit = i;
    }
    // The division tests for overflow before the product below is formed.
    if (llHit < 0 || llSelection > (INT64_MAX - llHit) / std::max<int64_t>(llPerRow, 1))
        return 0;
    // With k = 3, row 2 and cell 1 give index 7.
    const uint64_t uIndex = static_cast<uint64_t>(llSelection * llPerRow + llHit);
    __STicketItemData__ single;
    {
        CTicketsStageLock stageLock(m_pStage);
        CRecordsScope records(*this);
        // The last row may be partly filled: with 8 records and k = 3, its third cell gives index
        // 8 and opens nothing.
        if (uIndex >= m_vecDisplayedRecords.size())
            return 0;
        // A copy, because expanding hands the page new records while this one is still being read.
        const __STicketItemData__ record = m_vecDisplayedRecords[uIndex];
        if (record.vecTicketIds.size() != 1) {
            ExpandTicketsStack(record);
            return 0;
        }
        const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
        // Only status 0 opens. A negative clock value skips the expiry test, since the cast would
        // turn it into a huge number; a ticket expiring exactly now still opens.
        if (record.nStatus != 0 || (llNow >= 0 && record.uExpiry < static_cast<uint64_t>(llNow)))
            return 0;
        single = record;
    }
    OpenSingleTicket(single);
    return 0;
}

int Page::GetTicketsChangedMessageId() const { return ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED; }

void Page::OpenSingleTicket(const __STicketItemData__& record)
{
    // Queue 0 means no single queue was found, or no queue type is set, and leads to the details
    // view.
    const uint32_t uQueue = GetQueueType()[0] != '\0' ? FindSingleQueue(record.uTicketId) : 0;
    if (uQueue != 0)
        m_pStage->PostFrameworkMessage(GetBuyInMessageId(), CKtvVariant(uQueue));
    else
        ShowTicketDetailsView(record.uTicketId);
}
