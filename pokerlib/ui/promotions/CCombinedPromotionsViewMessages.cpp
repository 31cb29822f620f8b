// The promotions window's messages: clicks on its own objects, tab and page selection, the open requests, status
// and attention broadcasts, and the offering of every other message to the pages and banner pages.

#include <cstring>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/pages/IZarneloPageControl.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/IKtvPokerLobbyPromoBannerPage.h"
#include "pokerlib/ui/promotions/CCombinedPromotionsView.h"
#include "pokerlib/ui/promotions/CCombinedPromotionsViewTabCtrlDataProvider.h"
#include "pokerlib/ui/promotions/IPromotionPagesView.h"
#include "pokerlib/utils/CKtvActingMessageIds.h"

namespace ktvpokerlib {

namespace {

// Asks the object for its page control interface. The cast fits only because the same interface id
// is queried. A null object gives null, so callers can pass the result of a lookup unchecked.
libzarn::IZarneloPageControl* PageControl(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IZarneloPageControl*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PAGE_CONTROL))
                   : nullptr;
}

// A payload that is a whole number within int, or nothing.
bool AsIndex(const CKtvVariant* pValue, int& nOut)
{
    // Anything that is not a number is refused and nOut keeps its old value, so callers set their
    // own default first.
    if (!dbread::IsNumber(pValue))
        return false;
    const double d = dbread::Double(pValue);
    // The test is written as a negation so that NaN, for which every comparison is false, is
    // refused as well. Both int limits are exact as doubles, so the cast below cannot overflow.
    if (!(d >= static_cast<double>(INT32_MIN) && d <= static_cast<double>(INT32_MAX)))
        return false;
    nOut = static_cast<int>(d);
    return true;
}

} // namespace

// Compares addresses only, so pSender is never dereferenced here. The member pointer names which
// object of the current set to look up. A missing object gives an empty pointer and matches no
// sender, and a null sender returns false before any lookup.
bool CCombinedPromotionsView::IsSender(std::weak_ptr<libzarn::IDisplayObject> __SDisplayObjectsSet__::*pMember,
                                       const libzarn::IDisplayObject* pSender) const
{
    const auto sp = pSender ? Obj(pMember) : nullptr;
    return sp && sp.get() == pSender;
}

// The common path of all requests to show a certain item. In an open window it moves the tab
// selection, in a closed one it opens the window. The id is stored first, so it is already in
// m_strRequestedItem when ShowWindow runs.
void CCombinedPromotionsView::SelectOrShowItem(const TKtvString<char>& strItem)
{
    m_strRequestedItem = strItem;
    if (IsOpen()) {
        CKtvStageLock lock(m_pStage);
        CPromoViewTabControl* pTabs = TabControl();
        // GetPromotionItemIndexById answers 0 for an id it does not find, so an unknown item
        // selects the first tab instead of leaving the selection alone.
        if (pTabs && m_spTabProvider)
            pTabs->SetSelectedItemPosition(m_spTabProvider->GetPromotionItemIndexById(strItem));
        return;
    }
    ShowWindow();
}

// Steps to the next details page and wraps at the end. With 3 pages, selected page 0 gives 1, and
// selected page 2 gives 0 because 3 < 3 fails. The position is read from whichever indicator the
// page uses, the same choice UpdateContextViewIndicatorState makes when it shows one of them.
void CCombinedPromotionsView::OnNextDetailsPageClick()
{
    IPromotionPagesView* pPage = m_pCurrentPage;
    if (!pPage)
        return;
    const auto spIndicator = Obj(pPage->HasProgressiveDetailsPages() ? &__SDisplayObjectsSet__::wpProgressPageIndicator
                                                                     : &__SDisplayObjectsSet__::wpPageIndicator);
    // Stays 0 when the indicator is missing or has no page control, so the click then shows the
    // first page.
    int nNext = 0;
    if (libzarn::IZarneloPageControl* pControl = PageControl(spIndicator.get()))
        nNext = pControl->GetSelectedPage() + 1 < pControl->GetPageCount() ? pControl->GetSelectedPage() + 1 : 0;
    pPage->ShowDetailsPage(nNext < 0 ? 0 : nNext);
}

// Activates the promotion of the selected tab on the user's behalf, then hides the button so that
// the same offer cannot be accepted twice from here.
void CCombinedPromotionsView::OnOptInClick()
{
    const auto spButton = Obj(&__SDisplayObjectsSet__::wpOptInButton);
    CPromoViewTabControl* pTabs = TabControl();
    // A hidden button is ignored: a second click that was already on its way when the first one
    // hid the button does nothing.
    if (!pTabs || !spButton || !spButton->GetVisible())
        return;
    // The item is looked up at the click: one its provider dropped meanwhile is not touched.
    if (IPromotionProviderItem* pItem =
            m_spTabProvider ? m_spTabProvider->GetPromotionProviderItemByIndex(pTabs->GetSelectedItemPosition())
                            : nullptr)
        pItem->ActivatePromotionByUser(TKtvString<char>());
    // Runs whether or not an item was found, so a button whose item is gone disappears too.
    spButton->SetVisible(false);
}

// Opens the link stored under "linkId" in the text's tag. The tag is read without a null check on
// pSender, which HandleClick has already made. The window closes even when there is no usable
// link.
void CCombinedPromotionsView::OnExcludedFromPromotionsTextClickHandler(libzarn::IDisplayObject* pSender)
{
    if (const CKtvVariant* pLink = dbread::Find(pSender->GetTag(), "linkId");
        pLink && pLink->GetType() == CKtvVariant::Type::STRING && !pLink->AsString().empty())
        CKtvPokerLibApplicationFactory::OpenAppLink(pLink->AsString(), false);
    HideView(true);
}

// Matches the sender against the window's own objects. A match returns MESSAGE_CONSUMED even if
// the action had nothing to do, for instance a context selector click on a page without a context
// view. The result -2 means the click is not ours, and OnMessage then offers it to the pages.
int CCombinedPromotionsView::HandleClick(libzarn::IDisplayObject* pSender)
{
    if (!IsOpen() || !pSender)
        return -2;
    if (IsSender(&__SDisplayObjectsSet__::wpCloseButton, pSender) || IsSender(&__SDisplayObjectsSet__::wpOuterQuad, pSender)) {
        HideView(true);
    } else if (IsSender(&__SDisplayObjectsSet__::wpContextSelector, pSender)) {
        if (m_pCurrentPage && m_pCurrentPage->HasContextView())
            m_pCurrentPage->ShowContextPage();
    } else if (IsSender(&__SDisplayObjectsSet__::wpNextDetailsButton, pSender)) {
        OnNextDetailsPageClick();
    } else if (IsSender(&__SDisplayObjectsSet__::wpExcludedText, pSender)) {
        OnExcludedFromPromotionsTextClickHandler(pSender);
    } else if (IsSender(&__SDisplayObjectsSet__::wpOptInButton, pSender)) {
        OnOptInClick();
    } else if (IsSender(&__SDisplayObjectsSet__::wpCustomButton, pSender)) {
        // Without a page the id is -1, so the test nId > 0 below also guarantees that
        // m_pCurrentPage is set where its parameters are read. Ids that CKtvActingMessageIds
        // refuses are not posted, though the click still counts as handled.
        const int nId = m_pCurrentPage ? m_pCurrentPage->GetCustomButtonMessageId() : -1;
        if (nId > 0 && !CKtvActingMessageIds::IsRefused(nId) && m_pStage)
            m_pStage->PostFrameworkMessage(nId, m_pCurrentPage->GetCustomButtonMessageParams());
    } else {
        return -2;
    }
    return MESSAGE_CONSUMED;
}

// Expects a map such as {"selection": 2}. A missing, non-numeric or negative selection is dropped.
// The index is turned into an item by the tab provider, whose list may have changed since the tab
// was drawn, so a null item is possible and ignored.
void CCombinedPromotionsView::OnTabSelected(const CKtvVariant& payload)
{
    int nSelection = -1;
    if (!dbread::IsMap(&payload) || !AsIndex(dbread::Find(payload, "selection"), nSelection) || nSelection < 0 ||
        !m_spTabProvider)
        return;
    if (IPromotionProviderItem* pItem = m_spTabProvider->GetPromotionProviderItemByIndex(nSelection)) {
        // Opening a tab counts as seeing it, so its attention mark is cleared before the page is
        // shown.
        pItem->ClearActiveUserAttention();
        ShowPromotionView(pItem);
    }
}

// The set of active promotions changed: the tab list is rebuilt and the item at the selected
// position is shown again. While the user is globally excluded nothing is done, since
// OnDynamicActivationChanged has taken the provider off the tabs.
void CCombinedPromotionsView::OnActiveStatusChanged()
{
    if (m_bGloballyExcluded || !m_spTabProvider)
        return;
    CKtvStageLock lock(m_pStage);
    // Must come before the position is resolved, because the index below counts in the refreshed
    // list.
    m_spTabProvider->RefreshProviderData();
    CPromoViewTabControl* pTabs = TabControl();
    if (!pTabs)
        return;
    int nPosition = pTabs->GetSelectedItemPosition();
    // A negative position means no tab is selected; the first one is taken, so that the window has
    // something to show.
    if (nPosition < 0) {
        pTabs->SetSelectedItemPosition(0);
        nPosition = 0;
    }
    if (IPromotionProviderItem* pItem = m_spTabProvider->GetPromotionProviderItemByIndex(nPosition))
        ShowPromotionView(pItem);
}

// Compares the exclusion flag before and after the update. Unchanged and not excluded: only the
// activation state is redrawn. Newly excluded: the tabs lose their provider. No longer excluded:
// the tabs are bound again for the present orientation.
void CCombinedPromotionsView::OnDynamicActivationChanged()
{
    // Has to be read before the update below, which recomputes the flag.
    const bool bWasExcluded = m_bGloballyExcluded;
    UpdateGlobalPromotionsExcludedStatus();
    CKtvStageLock lock(m_pStage);
    ShowUIElementsByGlobalPromotionsExcludedStatus();
    CPromoViewTabControl* pTabs = TabControl();
    if (bWasExcluded == m_bGloballyExcluded) {
        if (!m_bGloballyExcluded)
            ShowUIElementsByPromotionsDynamicActivationStatus(nullptr);
        return;
    }
    if (m_bGloballyExcluded) {
        if (pTabs)
            pTabs->SetDataProvider(nullptr);
        return;
    }
    BindTabs(static_cast<libzarn::IDevice::eDeviceOrientation>(DeviceOrientation()));
}

void CCombinedPromotionsView::OnAttentionCleared(const CKtvVariant&)
{
    // An item's mark was cleared elsewhere: the tabs are redrawn; no mark is cleared here, so that windows with
    // other filters never clear the marks of one another's items.
    if (!m_spTabProvider)
        return;
    CKtvStageLock lock(m_pStage);
    // The refresh ends by calling the observers, and each tab painted afterwards reads its mark
    // anew from the item.
    m_spTabProvider->RefreshProviderData();
}

void CCombinedPromotionsView::OnXmppUserDisconnectedHandler()
{
    if (m_bVisible)
        HideWindow();
    // ShowPromotionView and SelectOrShowItem both write this id; it is cleared so that it does not
    // outlive the session.
    m_strRequestedItem.clear();
}

// Handles the window's own messages, and a case that ends in break goes on to OfferToPages.
// Broadcasts are recognised by a null sender, messages from display objects by a sender. After the
// window has reacted to a broadcast, the pages still receive it.
int CCombinedPromotionsView::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // Taken once, before the switch: a case that closes or opens the window does not change what
    // the later checks in this call see.
    const bool bOpen = IsOpen();
    switch (nMessageId) {
    case libzarn::ZRM_LCLICK_END:
        if (HandleClick(pSender) == MESSAGE_CONSUMED)
            return MESSAGE_CONSUMED;
        break;
    case ZRM_ITEM_SELECTED:
        // Other tab controls send the same message id, so the sender must be this window's own
        // control. A foreign one is passed on to the pages, which may have tabs of their own.
        if (CPromoViewTabControl* pTabs = TabControl();
            bOpen && pSender && pTabs && pTabs == dynamic_cast<CPromoViewTabControl*>(pSender)) {
            OnTabSelected(payload);
            return MESSAGE_CONSUMED;
        }
        break;
    case libzarn::ZRM_PAGE_CHANGED:
        if (bOpen && pSender &&
            (IsSender(&__SDisplayObjectsSet__::wpPageIndicator, pSender) ||
             IsSender(&__SDisplayObjectsSet__::wpProgressPageIndicator, pSender))) {
            // Consumed even when the payload is unusable or no page is shown, because the
            // indicators belong to this window and no page should react to them.
            int nPage = 0;
            if (m_pCurrentPage && AsIndex(&payload, nPage))
                m_pCurrentPage->ShowDetailsPage(nPage);
            return MESSAGE_CONSUMED;
        }
        break;
    case libzarn::ZRM_LANGUAGE_CHANGED:
        // The label text comes from the page, so it is fetched again in the new language. An id of
        // 0 or less means the page has no custom button.
        if (bOpen && !pSender && m_pCurrentPage && m_pCurrentPage->GetCustomButtonMessageId() > 0) {
            CKtvStageLock lock(m_pStage);
            if (libzarn::ITextField* pLabel = TextOf(Obj(&__SDisplayObjectsSet__::wpCustomButton).get()))
                pLabel->SetText(m_pCurrentPage->GetCustomButtonLabelText());
        }
        break;
    case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED:
        OnXmppUserDisconnectedHandler();
        break;
    case ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW:
        if (bOpen && !pSender)
            OnAttentionCleared(payload);
        break;
    case IKtvAppGlobalThemeService::ZRM_KTVPOKERLIB_APP_THEME_ACTIVATED:
    case IKtvAppGlobalThemeService::ZRM_KTVPOKERLIB_APP_THEME_RESTARTED:
        // The banner may come from the theme's custom data, see ReadBannerDefinition, so a theme
        // change chooses it again.
        if (bOpen && !pSender) {
            CKtvStageLock lock(m_pStage);
            SetupCurrentPromotionPageBannerImage();
        }
        break;
    case ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_LEADERBOARD:
        // No check for an open window here or in the two other show requests: SelectOrShowItem
        // opens a closed one.
        if (!m_strLeaderboardsId.empty())
            SelectOrShowItem(m_strLeaderboardsId);
        break;
    case ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_ITEM:
        if (const CKtvVariant* pItem = dbread::IsMap(&payload) ? dbread::Find(payload, SHOW_ITEM_KEY) : nullptr;
            pItem && pItem->GetType() == CKtvVariant::Type::STRING && !pItem->AsString().empty())
            SelectOrShowItem(pItem->AsString());
        break;
    case ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_HIDE:
        if (bOpen && !pSender)
            HideWindow();
        break;
    case ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_MISSION:
        // A marker, not a real item id. GetPromotionItemIndexById resolves it to the first tab
        // whose item is a mission.
        SelectOrShowItem(CCombinedPromotionsViewTabCtrlDataProvider::FIRST_AVAILABLE_MISSION_ID);
        break;
    case ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED:
        if (bOpen && !pSender)
            OnActiveStatusChanged();
        break;
    case IPromotionPagesView::ZRM_KTVPOKERLIB_PROMOTIONS_CONTEXT_INDICATOR:
    case IPromotionPagesView::ZRM_KTVPOKERLIB_PROMOTIONS_PAGES_CHANGED:
        // These come from pages, so a sender is required. The indicators, the next button and the
        // custom button are all recomputed from the current page, whichever page sent the message.
        if (bOpen && pSender) {
            CKtvStageLock lock(m_pStage);
            UpdateContextViewIndicatorState();
            return MESSAGE_CONSUMED;
        }
        break;
    case ZRM_KTVPOKERLIB_DYNAMIC_PROMO_ACTIVATION_CHANGED:
        if (bOpen && !pSender)
            OnDynamicActivationChanged();
        break;
    case IPromotionPagesView::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_BUTTON:
        if (bOpen && pSender) {
            CKtvStageLock lock(m_pStage);
            if (m_pCurrentPage)
                SetCustomButtonProperties(m_pCurrentPage->GetCustomButtonProperties());
            return MESSAGE_CONSUMED;
        }
        break;
    default:
        break;
    }
    return OfferToPages(pSender, nMessageId, payload);
}

// Offers the message to all cached pages, not just the visible one, and then to the banner pages.
// The first that consumes it ends the round. The copied shared pointers keep the pages alive while
// their handlers run.
int CCombinedPromotionsView::OfferToPages(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // Copies under the page lock, calls after it: pages take the stage lock in their handlers.
    for (const PagePtr& spPage : DistinctPages())
        if (spPage->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
            return MESSAGE_CONSUMED;
    for (const BannerPtr& spBanner : BannerPagesCopy())
        if (spBanner->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
            return MESSAGE_CONSUMED;
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
