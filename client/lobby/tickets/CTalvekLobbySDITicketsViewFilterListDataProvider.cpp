/*
 * Feeds the filter list with the view's flattened rows. It stores no rows itself: count and
 * content are read from the view at each call, so a rebuilt tree appears once observers are
 * notified. Initialize has to succeed before the layouts can serve rows; the layout helper then
 * maps positions to view types and supplies the display objects, and FillRow writes the node's
 * label and ticket count into them.
 */
#include "client/lobby/tickets/CTalvekLobbySDITicketsViewFilterListDataProvider.h"

#include "client/lobby/tickets/CTalvekLobbySDITicketsView.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CTalvekLobbySDITicketsViewFilterListDataProvider;
using Item = CTalvekLobbySDITicketsView::__SFilterItemData__;

Provider::CTalvekLobbySDITicketsViewFilterListDataProvider(CTalvekLobbySDITicketsView* pView) : m_pView(pView) {}

Provider::~CTalvekLobbySDITicketsViewFilterListDataProvider() = default;

bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    // Without definitions, parameters or a prefix there is no key to look up, so nothing is set
    // up.
    if (!pDefinitions || pDefinitions->GetParameters().empty() || strPrefix.empty())
        return false;
    // A missing localizer does not fail the set-up; rows then show the label key itself.
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    CKtvVariant config;
    // The key is the prefix joined to the suffix: a prefix "abc" reads "abcDataProviderConfig".
    if (!pDefinitions->GetParameter(strPrefix + "DataProviderConfig", config)) {
        KtvLogDebug("[CTalvekLobbySDITicketsViewFilterListDataProvider::Initialize] Config not found");
        return false;
    }
    if (!m_layouts.Initialize(pDefinitions, strPrefix, config)) {
        KtvLogDebug("[CTalvekLobbySDITicketsViewFilterListDataProvider::Initialize] Item layout definition for "
                    "Landscape missed or it is empty");
        return false;
    }
    m_bShowActiveTicketsCount = dbread::Bool(dbread::Find(config, "showActiveTicketsCount"));
    return true;
}

// Drops to 0 while the view is refilling, because the row list is cleared first and filled last.
size_t Provider::RowCount() const { return m_pView ? m_pView->GetVisibleRows().size() : 0; }

int Provider::GetCount() { return m_layouts.GetCount(RowCount()); }

int Provider::GetItemViewType(int nPosition) { return m_layouts.GetItemViewType(nPosition, RowCount()); }

std::shared_ptr<libzarn::IDisplayObject> Provider::GetDisplayObject(int nPosition,
                                                                   const std::shared_ptr<libzarn::IDisplayObject>& spReuse)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    // Positions are checked against the layouts' count, which is worked out from the row count,
    // before a view type is asked for.
    if (!pCreator || nPosition < 0 || nPosition >= GetCount())
        return nullptr;
    const int nType = GetItemViewType(nPosition);
    std::shared_ptr<libzarn::IDisplayObject> spObject = m_layouts.Obtain(pCreator, nType, spReuse);
    // Only row objects get item data; an object of another view type is returned as the layouts
    // made it.
    if (spObject && nType == VIEW_TYPE_ROW)
        FillRow(spObject, nPosition);
    return spObject;
}

void Provider::FillRow(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nPosition)
{
    // The position is used unchecked, so callers must pass one that belongs to an item row.
    const Item& item = *m_pView->GetVisibleRows()[static_cast<size_t>(nPosition)];
    const CFilterListRowLayouts::SFields fields =
        m_layouts.Lay(spRow, nPosition, {item.nLevel, item.bExpanded, item.bLastInGroup});
    // Expanded and selected share one colour, which keeps a collapsed current item highlighted.
    const libzarn::SColor color = m_layouts.Colour(item.bExpanded || item.bSelected);
    if (fields.pLabel) {
        // The key wins over the plain text, which is used for items without a key, such as buy-in
        // groups.
        fields.pLabel->SetText(item.strLabelKey.empty() || !m_pLocalizer ? (item.strLabelKey.empty() ? item.strText : item.strLabelKey)
                                                                          : m_pLocalizer->GetText(item.strLabelKey, false));
        fields.pLabel->SetColor(color);
    }
    if (fields.pAmount) {
        // Has to follow the same rule as the view's GetDisplayedCount, or the list and the
        // selectors would show different numbers for one item.
        const int32_t n = m_bShowActiveTicketsCount
                              ? item.nActiveCount
                              : static_cast<int32_t>(item.bTournament ? item.vecTournamentTickets.size()
                                                                      : item.vecCashGamesTickets.size());
        if (n != 0) {
            fields.pAmount->SetText(std::to_string(n).c_str());
            fields.pAmount->SetColor(color);
        }
        // Set in both cases because a row object can be reused: one hidden for an empty item must
        // reappear for an item with tickets.
        fields.pAmount->SetVisible(n != 0);
    }
}

bool Provider::NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    // When the layouts do not take the new orientation, observers are not told and the caller gets
    // false.
    if (!m_layouts.SetOrientation(eOrientation))
        return false;
    NotifyObserversOnChanged();
    return true;
}
