// The application's promotions window: its service, the daily-specials request and its own pages.

#include "client/ui/promotions/CTalvekCombinedPromoView.h"

#include <cstring>
#include <functional>

#include "client/ui/promotions/pages/dailySpecials/CDailySpecialsPromoViewPage.h"
#include "client/ui/promotions/pages/virtual/CGenericMTTVirtualPromoViewPage.h"
#include "client/ui/promotions/pages/virtual/CHighrollerNightsVirtualPromoViewPage.h"
#include "client/ui/promotions/pages/virtual/CPhasedMTTVirtualPromoViewPage.h"
#include "client/ui/promotions/pages/virtual/CSeriesMTTVirtualPromoViewPage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace {

using PagePtr = std::shared_ptr<ktvpokerlib::IPromotionPagesView>;

// Opens the daily-specials page on request and makes the application's own promotion pages. A show
// request goes from OnMessage to OnDailySpecialsViewShowRequest, which selects or shows the page
// and stores the payload if no page object exists yet. ShowPromotionView later delivers or drops
// that payload once the base class has shown an item, and hiding the window discards it. Page
// creation is a separate path: CreateUnknownPromotionViewInstance tries a fixed id table first and
// the item's custom data second.
struct SAppPageRow {
    const char* pszId;
    std::function<PagePtr()> create;
};

// The application's pages by exact item id, first match wins.
const SAppPageRow* FindAppPageRow(const char* pszId)
{
    // The table is static because the caller gets a pointer into it.
    static const SAppPageRow rows[] = {
        {CTalvekCombinedPromoView::DAILY_SPECIALS_PAGE, [] { return std::make_shared<CDailySpecialsPromoViewPage>(); }},
        // Virtual tournament-series promotions.
        {"_virtualPhasedMTT", [] { return std::make_shared<CPhasedMTTVirtualPromoViewPage>(); }},
        {"_virtualSeriesMTT", [] { return std::make_shared<CSeriesMTTVirtualPromoViewPage>(); }},
        {"_virtualHighrollerNights", [] { return std::make_shared<CHighrollerNightsVirtualPromoViewPage>(); }},
    };
    for (const SAppPageRow& row : rows)
        if (std::strcmp(row.pszId, pszId) == 0)
            return &row;
    return nullptr;
}

} // namespace

CTalvekCombinedPromoView::CTalvekCombinedPromoView()
    : m_pPromotionsHelper(ktvpokerlib::CKtvPokerLibHelpersCollection::GetPromotionsHelperService())
{
}

// Relies on OnMessage having checked that a stage and a current record exist.
void CTalvekCombinedPromoView::OnDailySpecialsViewShowRequest(const CKtvVariant& payload)
{
    ktvpokerlib::CKtvStageLock lock(GetStage());
    if (GetVisible()) {
        if (GetTabDataProvider())
            SelectOrShowItem(DAILY_SPECIALS_PAGE);
    } else {
        // The item is named before Show runs, so the window opens on it instead of switching to it
        // afterwards.
        SetRequestedItem(DAILY_SPECIALS_PAGE);
        Show(true);
    }
    // The page that exists takes the request from the library's window; one that does not yet gets it when shown.
    // A newer request replaces a waiting one.
    if (!FindCachedPage(DAILY_SPECIALS_PAGE))
        m_optPendingDailyRequest = CKtvVariant().CopyFrom(payload);
}

int CTalvekCombinedPromoView::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // Handled before the base class gets the message, so a page created by this show already
    // exists when the base class handles the same message.
    if (nMessageId == ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW && pSender && GetStage() && Records().Current())
        OnDailySpecialsViewShowRequest(payload);
    const int nResult = CCombinedPromotionsView::OnMessage(pSender, nMessageId, payload);
    // Whatever hid the window dropped the library's queue; the kept request goes with it.
    if (!GetVisible())
        m_optPendingDailyRequest.reset();
    return nResult;
}

bool CTalvekCombinedPromoView::Show(bool bShow)
{
    const bool bChanged = CCombinedPromotionsView::Show(bShow);
    // The real visibility is asked instead of bShow, since the base class decides whether the call
    // took effect.
    if (!GetVisible())
        m_optPendingDailyRequest.reset();
    return bChanged;
}

void CTalvekCombinedPromoView::ShowPromotionView(ktvpokerlib::IPromotionProviderItem* pItem)
{
    CCombinedPromotionsView::ShowPromotionView(pItem);
    if (!m_optPendingDailyRequest)
        return;
    TKtvString<char> strId;
    const bool bDaily = pItem && pItem->GetPromotionProviderItemId(strId) && strId == DAILY_SPECIALS_PAGE;
    const std::shared_ptr<ktvpokerlib::IPromotionPagesView> spPage = bDaily ? FindCachedPage(DAILY_SPECIALS_PAGE) : nullptr;
    // Moving out leaves the optional engaged, so it is reset too, and before delivery, so a nested
    // call from the page finds nothing to deliver twice.
    const CKtvVariant request = std::move(*m_optPendingDailyRequest);
    m_optPendingDailyRequest.reset();
    // A cached daily-specials page that is not the current one does not get the request, which is
    // gone by now either way.
    if (spPage && GetCurrentPage() == spPage.get())
        spPage->OnMessage(nullptr, ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW, request);
}

std::shared_ptr<ktvpokerlib::IPromotionPagesView> CTalvekCombinedPromoView::CreateUnknownPromotionViewInstance(
    const char* pszId, ktvpokerlib::IPromotionProviderItem* pItem)
{
    if (!pszId)
        return nullptr;
    if (const SAppPageRow* pRow = FindAppPageRow(pszId))
        return pRow->create();
    // Any other item may ask for the generic tournament-series page by its custom definition data.
    const CKtvVariant* pCustom = pItem ? pItem->GetPromotionProviderItemCustomDefData() : nullptr;
    // The custom data must be a map whose virtualPromoGenericMTTPage entry reads as true; a
    // missing or false entry yields no page.
    const CKtvVariant* pGeneric =
        ktvpokerlib::dbread::IsMap(pCustom) ? ktvpokerlib::dbread::Find(*pCustom, "virtualPromoGenericMTTPage") : nullptr;
    if (pGeneric && ktvpokerlib::dbread::Bool(pGeneric))
        return std::make_shared<CGenericMTTVirtualPromoViewPage>();
    return nullptr;
}
