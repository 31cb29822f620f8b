/*
 * Turns the view's current filter rows into list objects on demand, keeping no copy of them: each
 * count, type and fill reads the view's row vector again. The layouts object decides the item
 * types, supplies or reuses the display objects and positions their fields, while the code here
 * adds label, colour and bundle count.
 */
#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopViewFilterListDataProvider.h"

#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopView.h"
#include "framework/displayobj/text/CTextField.h"
#include "shared/text/KtvStringUtils.h"

using Provider = CTalvekLobbySDIBonusShopViewFilterListDataProvider;
using Item = CTalvekLobbySDIBonusShopView::__SFilterItemData__;

Provider::CTalvekLobbySDIBonusShopViewFilterListDataProvider(CTalvekLobbySDIBonusShopView* pView) : m_pView(pView) {}

Provider::~CTalvekLobbySDIBonusShopViewFilterListDataProvider() = default;

bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    CKtvVariant config;
    return m_layouts.Initialize(pDefinitions, strPrefix, config);
}

// Zero once the view has been forgotten, so the counts and types passed on to the layouts no
// longer touch the view pointer.
size_t Provider::RowCount() const { return m_pView ? m_pView->GetRows().size() : 0; }

int Provider::GetCount() { return m_layouts.GetCount(RowCount()); }

int Provider::GetItemViewType(int nPosition) { return m_layouts.GetItemViewType(nPosition, RowCount()); }

std::shared_ptr<libzarn::IDisplayObject> Provider::GetDisplayObject(int nPosition,
                                                                   const std::shared_ptr<libzarn::IDisplayObject>& spReuse)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (!pCreator || nPosition < 0 || nPosition >= GetCount())
        return nullptr;
    const int nType = GetItemViewType(nPosition);
    std::shared_ptr<libzarn::IDisplayObject> spObject = m_layouts.Obtain(pCreator, nType, spReuse);
    // Only the row type has a filter node behind it; FillRow dereferences the view and indexes its
    // rows unchecked, so other types must not reach it.
    if (spObject && nType == VIEW_TYPE_ROW)
        FillRow(spObject, nPosition);
    return spObject;
}

void Provider::FillRow(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nPosition)
{
    const Item& item = *m_pView->GetRows()[static_cast<size_t>(nPosition)];
    const CFilterListRowLayouts::SFields fields =
        m_layouts.Lay(spRow, nPosition, {item.nLevel, item.bExpanded, item.bLastInGroup});
    // An expanded node gets the same colour as a selected one, so the open branch stands out too.
    const libzarn::SColor color = m_layouts.Colour(item.bExpanded || item.bSelected);
    if (fields.pLabel) {
        fields.pLabel->SetText(m_pView->GetItemLabel(item));
        fields.pLabel->SetColor(color);
    }
    if (fields.pAmount) {
        const size_t nCount = item.vecBundles.size();
        if (nCount != 0) {
            fields.pAmount->SetText(KtvFormatString("%d", static_cast<int>(nCount)));
            fields.pAmount->SetColor(color);
        }
        // Set in both directions because a reused row may have been hidden earlier: 3 bundles show
        // "3", while 0 hides the field and leaves its old text.
        fields.pAmount->SetVisible(nCount != 0);
    }
}

bool Provider::NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!m_layouts.SetOrientation(eOrientation))
        return false;
    NotifyObserversOnChanged();
    return true;
}
