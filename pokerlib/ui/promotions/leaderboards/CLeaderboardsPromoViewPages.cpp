/*
 * Shows a promotion as one list page plus a page switch whose leaderboards share two details-page
 * slots, and moves between the two halves with a pager. A click in the list reaches
 * ShowDetailsPage, which gives the adapter to the page switch; the adapter then fills slots
 * through PageForIndex. Slide events come back through OnPagerEvent and decide what is visible,
 * and a finished page change updates the current index and slot. Create must succeed before the
 * first Show, and an orientation change is a before/after pair that saves and restores visibility.
 */
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewPages.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewContextPage.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewContextPageListDataProvider.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewDetailsPage.h"
#include "pokerlib/ui/promotions/leaderboards/LeaderboardsViewTools.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;
using Pager = CPromoContextDetailsPager;
using Record = IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData;

libzarn::IDevice::eDeviceOrientation CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

} // namespace

CLeaderboardsPromoViewPages::CLeaderboardsPromoViewPages()
    : m_upPager(std::make_unique<Pager>(nullptr, [this](Pager::EEvent eEvent, bool bFlag) { OnPagerEvent(eEvent, bFlag); }))
{
}

CLeaderboardsPromoViewPages::~CLeaderboardsPromoViewPages()
{
    const Object spRoot = m_pCurrentSet ? m_pCurrentSet->wpRoot.lock() : nullptr;
    libzarn::IStage* pStage = spRoot ? spRoot->GetStage() : nullptr;
    CKtvStageLock lock(pStage);
    // The pager goes first, since its callbacks use the slots, the page switch and the list page
    // released below.
    m_upPager.reset();
    // Detached before the switch lets go of the adapter: a call from the switch meanwhile gets
    // zero pages or null. With the pointer still set, DetachPage would use the pager that is
    // already gone.
    if (m_spAdapter)
        m_spAdapter->Detach();
    if (libzarn::IPageSwitch* pSwitch = pStage ? PageSwitch() : nullptr)
        pSwitch->SetPageSwitchAdapter(nullptr);
    m_spAdapter.reset();
    m_vecDetailsPages.clear();
    m_upContextPage.reset();
}

// Checks the item, container and prefix before it stores anything, so a refused item leaves the
// object as it was. A stage already set makes a second call fail. If the container has no stage,
// the result is false although the other fields are filled, and Create may be called again.
bool CLeaderboardsPromoViewPages::Create(IPromotionProviderItem* pItem, const Object& pagesContainer,
                                         CKtvObject* pDefinitions)
{
    if (!pItem || !pDefinitions || !pagesContainer || m_pStage)
        return false;
    const char* pszId = pagesContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    const CKtvVariant* pCustom = pItem->GetPromotionProviderItemCustomDefData();
    const CKtvVariant* pView = pCustom ? dbread::Find(*pCustom, "view") : nullptr;
    const CKtvVariant* pPrefix = pView ? dbread::Find(*pView, "containerDefPrefix") : nullptr;
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING)
        return false;
    m_strContainerId = pszId;
    m_strContainerDefPrefix = pPrefix->AsString();
    m_pDefinitions = pDefinitions;
    m_customDefData = *pCustom;
    m_pStage = pagesContainer->GetStage();
    m_upPager->SetStage(m_pStage);
    return m_pStage != nullptr;
}

// A null result is allowed: the pager then puts the views at their end positions at once instead
// of sliding.
libzarn::IJuggler* CLeaderboardsPromoViewPages::GetTransitionJuggler() const
{
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

// Makes m_pCurrentSet fit the stage. A record whose root is alive is taken as it is; one whose
// root has gone is bound again by looking the root up by ID; a stage without a record gets its
// objects built from the definition for the orientation.
void CLeaderboardsPromoViewPages::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__* pSet = m_records.Find(pStage);
    Object spRoot = pSet ? pSet->wpRoot.lock() : nullptr;
    if (pSet && spRoot) {
        m_pCurrentSet = pSet;
        return;
    }
    if (pSet) {
        spRoot = leaderboards::FindBelow(pStage, nullptr, m_strRootId);
    } else {
        // Cleared before the build, so that each early return below leaves no current set and Show
        // can report failure.
        m_pCurrentSet = nullptr;
        CKtvVariant definition;
        if (!m_pDefinitions ||
            !m_pDefinitions->GetParameter(m_strContainerDefPrefix + leaderboards::OrientationSuffix(eOrientation),
                                          definition) ||
            definition.GetType() != CKtvVariant::Type::MAP || definition.AsMap().empty())
            return;
        const Object spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
        if (!spContainer || !pCreator)
            return;
        spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
        if (!spRoot)
            return;
        // The first root built gives the ID for later lookups and, with a suffix, for the page
        // switch: a root called abc has its switch at abcDetailsPagesSwitch.
        if (m_strRootId.empty() && spRoot->GetID())
            m_strRootId = spRoot->GetID();
        spRoot->SetVisible(false);
        spContainer->AddChild(spRoot, true);
        pSet = &m_records.Select(pStage);
    }
    pSet->wpRoot = spRoot;
    pSet->wpPageSwitch = std::dynamic_pointer_cast<libzarn::CPageSwitch>(
        leaderboards::FindBelow(pStage, nullptr, m_strRootId + "DetailsPagesSwitch"));
    m_pCurrentSet = pSet;
}

Object CLeaderboardsPromoViewPages::PageSwitchObject() const
{
    return m_pCurrentSet ? m_pCurrentSet->wpPageSwitch.lock() : nullptr;
}

libzarn::IPageSwitch* CLeaderboardsPromoViewPages::PageSwitch() const
{
    const Object spSwitch = PageSwitchObject();
    // The tree holds the page switch; the pointer stays good while the stage lock is held.
    return spSwitch ? dynamic_cast<libzarn::CPageSwitch*>(spSwitch.get()) : nullptr;
}

Object CLeaderboardsPromoViewPages::ContextContainer() const
{
    return m_upContextPage ? m_upContextPage->GetPageContainerDisplayObject() : nullptr;
}

CLeaderboardsPromoViewDetailsPage* CLeaderboardsPromoViewPages::GetSlotPage(int nSlot) const
{
    return nSlot >= 0 && nSlot < static_cast<int>(m_vecDetailsPages.size())
               ? m_vecDetailsPages[static_cast<size_t>(nSlot)].get()
               : nullptr;
}

int CLeaderboardsPromoViewPages::LeaderboardsCount() const
{
    const auto& spProvider = m_upContextPage ? m_upContextPage->GetDataProvider() : nullptr;
    return spProvider ? spProvider->GetLeaderboardsCount() : 0;
}

void CLeaderboardsPromoViewPages::PostToStage(int nId)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, CKtvVariant());
}

// A second call keeps the existing page. A new page is stored after its own Create succeeded, so a
// failure leaves m_upContextPage null and a later Show tries again.
bool CLeaderboardsPromoViewPages::CreateContextPage()
{
    if (m_upContextPage)
        return true;
    const Object spRoot = m_pCurrentSet ? m_pCurrentSet->wpRoot.lock() : nullptr;
    auto upPage = std::make_unique<CLeaderboardsPromoViewContextPage>();
    if (!upPage->Create(spRoot ? spRoot->GetSelfDisplayObjectPtr() : nullptr, m_pDefinitions, &m_customDefData))
        return false;
    m_upContextPage = std::move(upPage);
    return true;
}

// Opens or closes the view and remembers which half was in front. A call for the present state
// does nothing and returns true; a failed opening returns false with m_bVisible still false, so it
// can be repeated.
bool CLeaderboardsPromoViewPages::Show(bool bShow)
{
    CKtvStageLock lock(m_pStage);
    if (bShow == m_bVisible)
        return true;
    if (bShow) {
        AssignObjects(m_pStage, CurrentOrientation());
        if (!m_pCurrentSet)
            return false;
        if (!m_upContextPage) {
            if (!CreateContextPage())
                return false;
            // On the first opening the list is shown here while m_nCurrentDetailsPage is still -1,
            // so ShowDetailsPage below returns at its range check and no slide starts.
            m_upContextPage->Show(true);
        }
        if (m_bContextShowing) {
            m_bListAfterDisconnection = false;
            leaderboards::SetVisibleOf(PageSwitchObject().get(), false);
            m_upContextPage->Show(true);
        } else {
            leaderboards::SetVisibleOf(PageSwitchObject().get(), true);
            // Reopening on standings: with page 2 left open, the switch gets its adapter back and
            // index 2 is selected. The list is hidden, so there is no slide.
            ShowDetailsPage(m_nCurrentDetailsPage);
        }
    }
    if (m_pCurrentSet)
        leaderboards::SetVisibleOf(m_pCurrentSet->wpRoot.lock().get(), bShow);
    if (!bShow) {
        // A slide under way ends now: its callbacks would otherwise show pages of hidden pages later.
        m_upPager->FinishNow();
        // Read after FinishNow, whose callbacks settle which half is showing. A slide to the
        // standings cut short here hides the list first, so the next opening returns to the
        // standings.
        const bool bListShown = IsContextViewVisible();
        // The disconnection flag is joined in because the list may be hidden at this point; its
        // visibility alone would bring back the standings.
        m_bContextShowing = bListShown || m_bListAfterDisconnection;
        if (bListShown)
            m_upContextPage->Show(false);
        if (libzarn::IPageSwitch* pSwitch = PageSwitch())
            pSwitch->SetPageSwitchAdapter(nullptr);
    }
    m_bVisible = bShow;
    return true;
}

bool CLeaderboardsPromoViewPages::IsContextViewVisible() const
{
    return m_upContextPage && m_upContextPage->GetVisible();
}

int CLeaderboardsPromoViewPages::GetViewPagesCount() const
{
    if (IsContextViewVisible())
        return 1;
    return m_spAdapter ? m_spAdapter->GetPagesCount() : 0;
}

bool CLeaderboardsPromoViewPages::GetPageBannerDefinition(CKtvVariant& out)
{
    const CKtvVariant* pCustom = m_pItem ? m_pItem->GetPromotionProviderItemCustomDefData() : nullptr;
    const CKtvVariant* pBanner = pCustom ? dbread::Find(*pCustom, "cpViewBannerTextures") : nullptr;
    if (!pBanner)
        return false;
    out = *pBanner;
    return true;
}

// Opens the standings at the given index. An index outside the list is ignored: with 3
// leaderboards, 3 and -1 both return. It slides if the list is in view and otherwise just selects
// the page.
void CLeaderboardsPromoViewPages::ShowDetailsPage(int nIndex)
{
    if (!m_upContextPage)
        return;
    CKtvStageLock lock(m_pStage);
    if (nIndex < 0 || nIndex >= LeaderboardsCount())
        return;
    // The page is made before the adapter, so a failed creation leaves no adapter and the next
    // call starts over. Slot 0 takes the requested index; slot 1 stays without a page, bound to
    // -1, until PageForIndex needs it.
    if (!m_spAdapter) {
        CLeaderboardsPromoViewDetailsPage* pPage = CreateNewDetailsPageInstance();
        if (!pPage)
            return;
        m_spAdapter = std::make_shared<CPageSwitchAdapter>(this);
        m_vecDetailsPages.clear();
        m_vecDetailsPages.emplace_back(pPage);
        m_vecDetailsPages.emplace_back(nullptr);
        m_upPager->BindSlot(0, nIndex);
        m_upPager->BindSlot(1, -1);
        m_nCurrentSlot = 0;
        m_nCurrentDetailsPage = nIndex;
    } else if (m_nCurrentDetailsPage == -1) {
        // After a disconnection the index is -1 and is set at once. Otherwise it moves on in
        // OnPageChangeCompleted, when the switch reports the new page.
        m_nCurrentDetailsPage = nIndex;
    }
    if (libzarn::IPageSwitch* pSwitch = PageSwitch()) {
        pSwitch->SetPageSwitchAdapter(m_spAdapter);
        pSwitch->SetSelectedPageIndex(nIndex);
    }
    if (IsContextViewVisible())
        m_upPager->SlideToDetails(ContextContainer(), PageSwitchObject(), GetTransitionJuggler());
}

// Returns to the list. With a details page in view the pager slides; without one the list appears
// at once, its margins reset first because an earlier slide to the standings left it moved off to
// the left.
bool CLeaderboardsPromoViewPages::ShowContextPageWithResult()
{
    if (!m_upContextPage && !CreateContextPage())
        return false;
    CKtvStageLock lock(m_pStage);
    CLeaderboardsPromoViewDetailsPage* pCurrent = GetSlotPage(m_nCurrentSlot);
    if (pCurrent && pCurrent->GetVisible()) {
        m_upPager->SlideToContext(ContextContainer(), PageSwitchObject(), GetTransitionJuggler());
        return true;
    }
    ResetContextPageToInitialState();
    m_upContextPage->Show(true);
    return true;
}

// In these events true means that the tween moves the page switch, false that it moves the list.
// Opening the standings therefore sends PREV with false and NEXT with true; going back sends PREV
// with true and NEXT with false.
void CLeaderboardsPromoViewPages::OnPagerEvent(Pager::EEvent eEvent, bool bFlag)
{
    switch (eEvent) {
    case Pager::EEvent::PREV_PAGE_COMPLETED:
        OnPrevPageTweenCompleted(CKtvVariant(bFlag));
        break;
    case Pager::EEvent::NEXT_PAGE_STARTED:
        OnNextPageTweenStarted(CKtvVariant(bFlag));
        break;
    case Pager::EEvent::NEXT_PAGE_COMPLETED:
        OnNextPageTweenCompleted(CKtvVariant(bFlag));
        break;
    }
}

// The half that slid out is hidden here. When it was the standings, the switch also gives up its
// adapter, which ShowDetailsPage hands back at the next opening.
void CLeaderboardsPromoViewPages::OnPrevPageTweenCompleted(const CKtvVariant& flag)
{
    if (!flag.AsBool()) {
        if (m_upContextPage)
            m_upContextPage->Show(false);
        return;
    }
    if (CLeaderboardsPromoViewDetailsPage* pPage = GetSlotPage(m_nCurrentSlot))
        pPage->Show(false);
    if (libzarn::IPageSwitch* pSwitch = PageSwitch())
        pSwitch->SetPageSwitchAdapter(nullptr);
    leaderboards::SetVisibleOf(PageSwitchObject().get(), false);
}

void CLeaderboardsPromoViewPages::OnNextPageTweenStarted(const CKtvVariant& flag)
{
    if (!flag.AsBool()) {
        if (m_upContextPage)
            m_upContextPage->Show(true);
        return;
    }
    if (CLeaderboardsPromoViewDetailsPage* pPage = GetSlotPage(m_nCurrentSlot))
        pPage->Show(true);
    leaderboards::SetVisibleOf(PageSwitchObject().get(), true);
}

void CLeaderboardsPromoViewPages::OnNextPageTweenCompleted(const CKtvVariant& flag)
{
    if (flag.AsBool()) {
        PostToStage(ZRM_KTVPOKERLIB_PROMOTIONS_PAGES_CHANGED);
        return;
    }
    // Hidden here as well as when the switch's own tween completes, so it is hidden before the
    // message is posted, whichever tween ends first.
    leaderboards::SetVisibleOf(PageSwitchObject().get(), false);
    PostToStage(ZRM_KTVPOKERLIB_PROMOTIONS_CONTEXT_INDICATOR);
}

void CLeaderboardsPromoViewPages::ResetContextPageToInitialState()
{
    const Object spContainer = ContextContainer();
    Pager::SetMargin(spContainer.get(), Pager::EMargin::LEFT, 0.0f);
    Pager::SetMargin(spContainer.get(), Pager::EMargin::BOTTOM, 0.0f);
}

// The caller owns the returned pointer and puts it into a slot. The page goes under the page
// switch, or under the root when there is no switch; null means that its Create failed.
CLeaderboardsPromoViewDetailsPage* CLeaderboardsPromoViewPages::CreateNewDetailsPageInstance()
{
    Object spParent = PageSwitchObject();
    if (!spParent && m_pCurrentSet)
        spParent = m_pCurrentSet->wpRoot.lock();
    auto upPage = std::make_unique<CLeaderboardsPromoViewDetailsPage>();
    if (!upPage->Create(spParent, m_pDefinitions, &m_customDefData))
        return nullptr;
    ++m_nCreatedDetailsPages;
    return upPage.release();
}

// Makes the index current and leaves just its slot showing. With slots bound to 2 and 3, index 3
// makes slot 1 current and hides the page in slot 0. ChooseSlot later spares the slot bound to the
// current index.
void CLeaderboardsPromoViewPages::OnPageChangeCompleted(int nIndex)
{
    m_nCurrentDetailsPage = nIndex;
    for (int nSlot = 0; nSlot < static_cast<int>(m_vecDetailsPages.size()); ++nSlot) {
        CLeaderboardsPromoViewDetailsPage* pPage = GetSlotPage(nSlot);
        const bool bCurrent = m_upPager->GetSlotIndex(nSlot) == nIndex;
        if (bCurrent)
            m_nCurrentSlot = nSlot;
        if (pPage)
            pPage->Show(bCurrent);
    }
    PostToStage(ZRM_KTVPOKERLIB_PROMOTIONS_PAGES_CHANGED);
}

int CLeaderboardsPromoViewPages::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload)
{
    if (m_upContextPage && m_upContextPage->OnMessage(pTarget, nId, payload) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    for (const auto& upPage : m_vecDetailsPages) {
        if (upPage && upPage->OnMessage(pTarget, nId, payload) == MESSAGE_CONSUMED)
            return MESSAGE_CONSUMED;
    }
    // Handled before the visibility check, so that hidden pages take note of it too. The two flags
    // make the next Show open the list, the index -1 forgets the open page, and the message is
    // passed on for other receivers.
    if (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        CKtvStageLock lock(m_pStage);
        ResetContextPageToInitialState();
        m_bContextShowing = true;
        m_bListAfterDisconnection = true;
        m_nCurrentDetailsPage = -1;
        return MESSAGE_PASSED_ON;
    }
    if (!m_bVisible || !m_pCurrentSet || !pTarget)
        return MESSAGE_PASSED_ON;
    if (nId == libzarn::ZRM_PAGE_CHANGE_COMPLETED) {
        CKtvStageLock lock(m_pStage);
        const Object spSwitch = PageSwitchObject();
        // The target is compared because a page change of another switch may carry the same
        // message ID.
        if (spSwitch && spSwitch.get() == pTarget)
            OnPageChangeCompleted(payload.AsInt());
        return MESSAGE_PASSED_ON;
    }
    if (nId == ZRM_KTVPOKERLIB_LEADERBOARD_ITEM_SELECTED) {
        const CKtvVariant* pSelection = dbread::Find(payload, "selection");
        ShowDetailsPage(pSelection ? pSelection->AsInt() : -1);
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

void CLeaderboardsPromoViewPages::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    CKtvStageLock lock(m_pStage);
    if (m_upContextPage)
        m_upContextPage->OnBeforeOrientationChanged(eOrientation);
    // A slide under way ends first, so that the saved states are those it was heading for.
    if (m_bVisible)
        m_upPager->FinishNow();
    m_vecSavedSlotVisibility.assign(m_vecDetailsPages.size(), false);
    for (size_t nSlot = 0; nSlot < m_vecDetailsPages.size(); ++nSlot) {
        if (!m_vecDetailsPages[nSlot])
            continue;
        // Saved before the adapter leaves the switch below, because a DetachPage call hides the
        // page in its slot. A slot without a page keeps false.
        m_vecSavedSlotVisibility[nSlot] = m_vecDetailsPages[nSlot]->GetVisible();
        m_vecDetailsPages[nSlot]->OnBeforeOrientationChanged(eOrientation);
    }
    if (!m_bVisible || !m_pCurrentSet)
        return;
    const Object spSwitch = PageSwitchObject();
    m_bSavedPageSwitchVisible = spSwitch && spSwitch->GetVisible();
    if (libzarn::IPageSwitch* pSwitch = PageSwitch())
        pSwitch->SetPageSwitchAdapter(nullptr);
    leaderboards::SetVisibleOf(m_pCurrentSet->wpRoot.lock().get(), false);
}

void CLeaderboardsPromoViewPages::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                       libzarn::IStage* pStage)
{
    // The new stage goes to this object and to the pager before objects are looked up. The
    // existing pages are then told of it instead of being made again.
    m_pStage = pStage;
    m_upPager->SetStage(pStage);
    CKtvStageLock lock(pStage);
    AssignObjects(pStage, eOrientation);
    if (m_upContextPage)
        m_upContextPage->OnOrientationChanged(eOrientation, pStage);
    for (size_t nSlot = 0; nSlot < m_vecDetailsPages.size(); ++nSlot) {
        CLeaderboardsPromoViewDetailsPage* pPage = m_vecDetailsPages[nSlot].get();
        if (!pPage)
            continue;
        pPage->OnOrientationChanged(eOrientation, pStage);
        if (m_bVisible && m_pCurrentSet)
            pPage->Show(nSlot < m_vecSavedSlotVisibility.size() && m_vecSavedSlotVisibility[nSlot]);
    }
    if (!m_bVisible || !m_pCurrentSet)
        return;
    leaderboards::SetVisibleOf(PageSwitchObject().get(), m_bSavedPageSwitchVisible);
    if (libzarn::IPageSwitch* pSwitch = PageSwitch(); pSwitch && m_spAdapter) {
        pSwitch->SetPageSwitchAdapter(m_spAdapter);
        // The open page is selected again on this stage's switch: index 4 before the turn is index
        // 4 after it. With -1 there is nothing to select.
        if (m_nCurrentDetailsPage >= 0)
            pSwitch->SetSelectedPageIndex(m_nCurrentDetailsPage);
    }
    leaderboards::SetVisibleOf(m_pCurrentSet->wpRoot.lock().get(), true);
}

// The adapter.

int CLeaderboardsPromoViewPages::CPageSwitchAdapter::GetPagesCount()
{
    return m_pPages ? m_pPages->LeaderboardsCount() : 0;
}

Object CLeaderboardsPromoViewPages::CPageSwitchAdapter::GetPageContainerInstance(int index)
{
    if (!m_pPages || index < 0 || index >= GetPagesCount())
        return nullptr;
    return m_pPages->PageForIndex(index);
}

// Hides the page without destroying it, as the slot is reused. The slot must still be bound to the
// index: if slot 1 went from 2 to 4 meanwhile, a late call for 2 matches nothing and page 4 stays
// visible.
void CLeaderboardsPromoViewPages::CPageSwitchAdapter::DetachPage(int index, const Object&)
{
    if (!m_pPages)
        return;
    for (int nSlot = 0; nSlot < Pager::SLOTS_COUNT; ++nSlot) {
        CLeaderboardsPromoViewDetailsPage* pPage = m_pPages->GetSlotPage(nSlot);
        if (pPage && m_pPages->m_upPager->GetSlotIndex(nSlot) == index) {
            pPage->Show(false);
            return;
        }
    }
}

// Fills a slot for the index and returns its container. With slot 0 on the current index 2 and
// slot 1 on -1, a request for 3 takes slot 1 and makes its page; once 3 is current, a request for
// 4 takes slot 0 and reuses the page that showed 2.
Object CLeaderboardsPromoViewPages::PageForIndex(int nIndex)
{
    if (m_vecDetailsPages.size() < Pager::SLOTS_COUNT)
        m_vecDetailsPages.resize(Pager::SLOTS_COUNT);
    const int nSlot = m_upPager->ChooseSlot(nIndex, m_nCurrentDetailsPage, [this](int n) {
        const CLeaderboardsPromoViewDetailsPage* pPage = GetSlotPage(n);
        return pPage && pPage->GetVisible();
    });
    std::unique_ptr<CLeaderboardsPromoViewDetailsPage>& upPage = m_vecDetailsPages[static_cast<size_t>(nSlot)];
    if (!upPage) {
        upPage.reset(CreateNewDetailsPageInstance());
        if (!upPage)
            return nullptr;
    }
    // Bound after the page exists, so that a failed creation leaves the slot's old index in place.
    m_upPager->BindSlot(nSlot, nIndex);
    Record record;
    if (const auto& spProvider = m_upContextPage ? m_upContextPage->GetDataProvider() : nullptr)
        spProvider->GetLeaderboardStandingsData(nIndex, record);
    upPage->SetLeaderboardId(record.m_strId);
    upPage->Show(true);
    return upPage->GetPageContainerDisplayObject();
}

} // namespace ktvpokerlib
