/*
 * Runs the missions promotion view: a page switch with one details page per mission phase, and a
 * context page that slides in and out in its place. Show and SetPromotionProviderItem read the
 * mission record and open the first phase not completed; after that the page switch asks the
 * adapter for pages, and PageForIndex serves each index from a small set of reused slots. The
 * pager runs the slides and reports back through OnPagerEvent, where pages are shown and hidden.
 * Create has to succeed before Show has any effect, and work on the display tree is done under a
 * stage lock. m_nCurrentSlot and m_nCurrentDetailsPage tie the slots, the page switch and the
 * slides together.
 */
#include "pokerlib/ui/promotions/missions/CGenericMissionsPromoViewPages.h"

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/missions/CGenericMissionsPromoViewContextPage.h"
#include "pokerlib/ui/promotions/missions/CGenericMissionsPromoViewDetailsPage.h"
#include "pokerlib/ui/promotions/missions/MissionsViewTools.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;
using Pager = CPromoContextDetailsPager;
using namespace leaderboards;


} // namespace

// The callback captures this, so the pager must not report events once this object is gone; the
// destructor drops its tweens first.
CGenericMissionsPromoViewPages::CGenericMissionsPromoViewPages()
    : m_upPager(std::make_unique<Pager>(nullptr, [this](Pager::EEvent eEvent, bool bFlag) { OnPagerEvent(eEvent, bFlag); }))
{
}

CGenericMissionsPromoViewPages::~CGenericMissionsPromoViewPages()
{
    // The stage comes from the live root and not from m_pStage: once the root is gone, the page
    // switch is left alone.
    const Object spRoot = m_pCurrentSet ? m_pCurrentSet->wpRoot.lock() : nullptr;
    libzarn::IStage* pStage = spRoot ? spRoot->GetStage() : nullptr;
    CKtvStageLock lock(pStage);
    // Tweens go first, because their callbacks reach into the pages destroyed below.
    m_upPager->DropTweens();
    // The adapter is shared with the page switch and can outlive this object. Its methods test
    // m_pPages, so after detaching it reports 0 pages instead of calling back here.
    if (m_spAdapter)
        m_spAdapter->Detach();
    if (libzarn::IPageSwitch* pSwitch = pStage ? PageSwitch() : nullptr)
        pSwitch->SetPageSwitchAdapter(nullptr);
    m_spAdapter.reset();
    m_vecDetailsPages.clear();
    m_upContextPage.reset();
    m_upPager.reset();
}

bool CGenericMissionsPromoViewPages::Create(IPromotionProviderItem* pItem, const Object& pagesContainer,
                                            CKtvObject* pDefinitions)
{
    // A stage already set marks an earlier successful Create, so a second call fails. The checks
    // down to the definition types run before any member changes.
    if (!pItem || !pDefinitions || !pagesContainer || m_pStage)
        return false;
    const char* pszId = pagesContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    const CKtvVariant* pCustom = pItem->GetPromotionProviderItemCustomDefData();
    const CKtvVariant* pView = pCustom ? dbread::Find(*pCustom, "view") : nullptr;
    const CKtvVariant* pPrefix = dbread::IsMap(pView) ? dbread::Find(*pView, "containerDefPrefix") : nullptr;
    const CKtvVariant* pRootId = dbread::IsMap(pView) ? dbread::Find(*pView, "containerId") : nullptr;
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING || !pRootId ||
        pRootId->GetType() != CKtvVariant::Type::STRING)
        return false;
    m_strContainerId = pszId;
    m_strContainerDefPrefix = pPrefix->AsString();
    m_strRootId = pRootId->AsString();
    m_pDefinitions = pDefinitions;
    // A copy, because the context and details pages receive the address of this member. It stays
    // in place when another provider item is set later.
    m_customDefData = *pCustom;
    // The view is not visible yet, so this only stores the item and its mission id; the record is
    // read in Show, when the missions table is known.
    SetPromotionProviderItem(pItem);
    m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pMissionsTable = missions::FindMissionsTable(m_spDatabase);
    m_pStage = pagesContainer->GetStage();
    m_upPager->SetStage(m_pStage);
    return m_pStage != nullptr;
}

void CGenericMissionsPromoViewPages::SetPromotionProviderItem(IPromotionProviderItem* pItem)
{
    if (pItem == m_pItem)
        return;
    m_pItem = pItem;
    m_uMissionId = missions::MissionIdOf(pItem);
    // While hidden, the new mission id is enough: Show reads the record and picks the startup
    // page. While visible, the slots still hold phases of the former mission and have to be
    // unbound before a page is opened.
    if (!m_bVisible)
        return;
    ReadRecord();
    CKtvStageLock lock(m_pStage);
    ResetDetailsPagesRelatedStuff();
    ShowStartupPage();
}

// Leaves m_spRecord null when there is no table; PhaseCount is then 0, which makes ShowDetailsPage
// refuse every index.
void CGenericMissionsPromoViewPages::ReadRecord()
{
    m_spRecord = m_pMissionsTable ? m_pMissionsTable->GetMissionRecordById(m_uMissionId) : nullptr;
}

int CGenericMissionsPromoViewPages::PhaseCount() const
{
    return m_spRecord ? std::max(0, m_spRecord->GetPhaseCount()) : 0;
}

libzarn::IJuggler* CGenericMissionsPromoViewPages::GetTransitionJuggler() const
{
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

void CGenericMissionsPromoViewPages::AssignObjects(libzarn::IStage* pStage,
                                                   libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    // A set is reused only while its root is alive. The pointers in it are weak, so a tree that
    // has been torn down leads to a fresh build below.
    if (__SDisplayObjectsSet__* pSet = m_records.Find(pStage); pSet && pSet->wpRoot.lock()) {
        m_pCurrentSet = pSet;
        return;
    }
    // Cleared before building, so that a failed build leaves no set from another stage behind;
    // Show takes the null as failure.
    m_pCurrentSet = nullptr;
    const Object spRoot = missions::BuildPageRoot(pStage, m_strContainerId, m_pDefinitions,
                                                  m_strContainerDefPrefix + OrientationSuffix(eOrientation), m_strRootId);
    if (!spRoot)
        return;
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    set.wpRoot = spRoot;
    set.wpPageSwitch = std::dynamic_pointer_cast<libzarn::CPageSwitch>(
        missions::FindNamed(pStage, spRoot, m_strRootId, "DetailsPagesSwitch"));
    m_pCurrentSet = &set;
}

Object CGenericMissionsPromoViewPages::PageSwitchObject() const
{
    return m_pCurrentSet ? m_pCurrentSet->wpPageSwitch.lock() : nullptr;
}

libzarn::IPageSwitch* CGenericMissionsPromoViewPages::PageSwitch() const
{
    const Object spSwitch = PageSwitchObject();
    // The tree holds the page switch; the pointer stays good while the stage lock is held.
    return spSwitch ? dynamic_cast<libzarn::CPageSwitch*>(spSwitch.get()) : nullptr;
}

Object CGenericMissionsPromoViewPages::ContextContainer() const
{
    return m_upContextPage ? m_upContextPage->GetPageContainerDisplayObject() : nullptr;
}

CGenericMissionsPromoViewDetailsPage* CGenericMissionsPromoViewPages::GetSlotPage(int nSlot) const
{
    return nSlot >= 0 && nSlot < static_cast<int>(m_vecDetailsPages.size())
               ? m_vecDetailsPages[static_cast<size_t>(nSlot)].get()
               : nullptr;
}

void CGenericMissionsPromoViewPages::PostToStage(int nId)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, CKtvVariant());
}

// Returns false only when the display objects cannot be built. m_bVisible then stays false, so a
// later Show(true) tries again. Without a stage, or with nothing to change, it does nothing and
// returns true.
bool CGenericMissionsPromoViewPages::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return true;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage, missions::CurrentOrientation());
        if (!m_pCurrentSet)
            return false;
        ReadRecord();
        ShowStartupPage();
    }
    if (m_pCurrentSet) {
        SetVisibleOf(m_pCurrentSet->wpRoot.lock().get(), bShow);
        if (!bShow) {
            // A slide under way ends now: its callbacks would otherwise show pages of hidden pages later.
            m_upPager->FinishNow();
            ResetDetailsPagesRelatedStuff();
            if (IsContextViewVisible())
                m_upContextPage->Show(false);
        }
    }
    m_bVisible = bShow;
    return true;
}

void CGenericMissionsPromoViewPages::ShowStartupPage()
{
    // Hiding the context page first makes ShowDetailsPage put the page up at once instead of
    // sliding to it.
    if (m_upContextPage)
        m_upContextPage->Show(false);
    if (!m_spRecord)
        return;
    // Phase numbers start at 1 and page indices at 0: first open phase 3 opens index 2. A result
    // of 0 or less opens no page.
    const int nFirstOpen = m_spRecord->GetFirstNotCompletedPhaseNo();
    if (nFirstOpen > 0)
        ShowDetailsPage(nFirstOpen - 1);
}

bool CGenericMissionsPromoViewPages::IsContextViewVisible() const
{
    return m_upContextPage && m_upContextPage->GetVisible();
}

// The context view counts as a single page; otherwise there is one page per phase.
int CGenericMissionsPromoViewPages::GetViewPagesCount() const
{
    return IsContextViewVisible() ? 1 : PhaseCount();
}

// Gives the zero-based index of the phase before the first open one: with phase 3 open, 3 - 2 = 1,
// which is phase 2. With phase 1 open it is -1, the same as without a record.
int CGenericMissionsPromoViewPages::GetCompletedProgressItemNo() const
{
    return m_spRecord ? m_spRecord->GetFirstNotCompletedPhaseNo() - 2 : -1;
}

// Appends to out without clearing it. Three phases add "1", "2" and "3"; while the context view is
// visible only "1" is added.
bool CGenericMissionsPromoViewPages::GetProgressiveDetailPagesAbbreviations(std::vector<TKtvString<char>>& out) const
{
    const int nCount = GetViewPagesCount();
    for (int n = 1; n <= nCount; ++n) {
        TKtvString<char> strNo;
        out.push_back(strNo.Format("%d", n));
    }
    return true;
}

bool CGenericMissionsPromoViewPages::GetPageBannerDefinition(CKtvVariant& out)
{
    // Read from the current item and not from m_customDefData, so the banner follows a change of
    // item.
    const CKtvVariant* pCustom = m_pItem ? m_pItem->GetPromotionProviderItemCustomDefData() : nullptr;
    const CKtvVariant* pBanner = pCustom ? dbread::Find(*pCustom, "cpViewBannerTextures") : nullptr;
    if (!pBanner)
        return false;
    out = *pBanner;
    return true;
}

// Takes a zero-based index and ignores one out of range, including the -1 that stands for no page.
void CGenericMissionsPromoViewPages::ShowDetailsPage(int nIndex)
{
    CKtvStageLock lock(m_pStage);
    if (nIndex < 0 || nIndex >= PhaseCount())
        return;
    // First use only. The page is created before the adapter, so if that fails m_spAdapter stays
    // null and the next call starts over. Slot 0 gets the page and slot 1 stays empty until
    // PageForIndex needs it.
    if (!m_spAdapter) {
        CGenericMissionsPromoViewDetailsPage* pPage = CreateNewDetailsPageInstance();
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
    }
    // ResetDetailsPagesRelatedStuff and a slide to the context page take the adapter off the
    // switch, so it is set again on each call, before the index is selected.
    if (libzarn::IPageSwitch* pSwitch = PageSwitch()) {
        pSwitch->SetPageSwitchAdapter(m_spAdapter);
        pSwitch->SetSelectedPageIndex(nIndex);
    }
    // From the context view the switch is not shown here: the pager's NEXT_PAGE_STARTED event does
    // that when the slide begins.
    if (IsContextViewVisible())
        m_upPager->SlideToDetails(ContextContainer(), PageSwitchObject(), GetTransitionJuggler());
    else
        SetVisibleOf(PageSwitchObject().get(), true);
}

// Creates the context page on first use and keeps it only if its Create succeeds, so a failed call
// can be repeated. Mission and item are passed on each time, as they can have changed since the
// last showing.
bool CGenericMissionsPromoViewPages::ShowContextPageWithResult()
{
    if (!m_upContextPage) {
        const Object spRoot = m_pCurrentSet ? m_pCurrentSet->wpRoot.lock() : nullptr;
        auto upPage = std::make_unique<CGenericMissionsPromoViewContextPage>();
        if (!upPage->Create(spRoot, m_pDefinitions, &m_customDefData))
            return false;
        m_upContextPage = std::move(upPage);
    }
    m_upContextPage->SetMissionId(m_uMissionId);
    m_upContextPage->SetPromotionProviderItem(m_pItem);
    CKtvStageLock lock(m_pStage);
    CGenericMissionsPromoViewDetailsPage* pCurrent = GetSlotPage(m_nCurrentSlot);
    // With a details page on screen the context page slides in, and OnNextPageTweenStarted shows
    // it. Otherwise it appears at once, with its margins set to 0 so that it does not stand where
    // an earlier slide left it.
    if (pCurrent && pCurrent->GetVisible()) {
        m_upPager->SlideToContext(ContextContainer(), PageSwitchObject(), GetTransitionJuggler());
        return true;
    }
    const Object spContainer = ContextContainer();
    Pager::SetMargin(spContainer.get(), Pager::EMargin::LEFT, 0.0f);
    Pager::SetMargin(spContainer.get(), Pager::EMargin::BOTTOM, 0.0f);
    m_upContextPage->Show(true);
    return true;
}

// The flag tells which page the event is about, not the direction: true is the details side, false
// the context page. A slide to the details therefore ends with PREV_PAGE_COMPLETED false and
// NEXT_PAGE_COMPLETED true, a slide to the context page with the reverse.
void CGenericMissionsPromoViewPages::OnPagerEvent(Pager::EEvent eEvent, bool bFlag)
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

void CGenericMissionsPromoViewPages::OnPrevPageTweenCompleted(const CKtvVariant& flag)
{
    if (!flag.AsBool()) {
        if (m_upContextPage)
            m_upContextPage->Show(false);
        return;
    }
    // The details have slid out: the switch loses its adapter, so it requests no more pages from
    // here, and is then hidden together with the pages.
    if (libzarn::IPageSwitch* pSwitch = PageSwitch())
        pSwitch->SetPageSwitchAdapter(nullptr);
    SetVisibleOf(PageSwitchObject().get(), false);
    HideExistedDetailsPages();
}

void CGenericMissionsPromoViewPages::OnNextPageTweenStarted(const CKtvVariant& flag)
{
    if (!flag.AsBool()) {
        if (m_upContextPage)
            m_upContextPage->Show(true);
        return;
    }
    // The slot's page must be visible as well as the switch, or an empty switch would slide in.
    if (CGenericMissionsPromoViewDetailsPage* pPage = GetSlotPage(m_nCurrentSlot))
        pPage->Show(true);
    SetVisibleOf(PageSwitchObject().get(), true);
}

void CGenericMissionsPromoViewPages::OnNextPageTweenCompleted(const CKtvVariant& flag)
{
    if (flag.AsBool()) {
        PostToStage(ZRM_KTVPOKERLIB_PROMOTIONS_PAGES_CHANGED);
        return;
    }
    // The context page has arrived. The switch is hidden and its margins go back to 0, so that it
    // stands in place when it is next shown without a slide.
    const Object spSwitch = PageSwitchObject();
    SetVisibleOf(spSwitch.get(), false);
    Pager::SetMargin(spSwitch.get(), Pager::EMargin::LEFT, 0.0f);
    Pager::SetMargin(spSwitch.get(), Pager::EMargin::TOP, 0.0f);
    PostToStage(ZRM_KTVPOKERLIB_PROMOTIONS_CONTEXT_INDICATOR);
}

void CGenericMissionsPromoViewPages::HideExistedDetailsPages()
{
    for (const auto& upPage : m_vecDetailsPages) {
        if (upPage)
            upPage->Show(false);
    }
}

// Unbinds the slots but keeps the page instances and the adapter for reuse; ShowDetailsPage
// attaches the adapter again. Callers hold the stage lock, and a caller that needs the current
// index must save it first, as it becomes -1.
void CGenericMissionsPromoViewPages::ResetDetailsPagesRelatedStuff()
{
    if (libzarn::IPageSwitch* pSwitch = PageSwitch())
        pSwitch->SetPageSwitchAdapter(nullptr);
    HideExistedDetailsPages();
    for (int nSlot = 0; nSlot < Pager::SLOTS_COUNT; ++nSlot)
        m_upPager->BindSlot(nSlot, -1);
    m_nCurrentDetailsPage = -1;
}

// Ownership passes to the caller, and both callers put the pointer into a unique_ptr. The parent
// is the page switch, or the page root when there is no switch; null means that Create failed.
CGenericMissionsPromoViewDetailsPage* CGenericMissionsPromoViewPages::CreateNewDetailsPageInstance()
{
    Object spParent = PageSwitchObject();
    if (!spParent && m_pCurrentSet)
        spParent = m_pCurrentSet->wpRoot.lock();
    auto upPage = std::make_unique<CGenericMissionsPromoViewDetailsPage>();
    if (!upPage->Create(spParent, m_pDefinitions, &m_customDefData))
        return nullptr;
    return upPage.release();
}

// Makes the slot bound to nIndex current and hides the other one. With slots bound to 2 and 3, a
// change to 3 shows slot 1, hides slot 0 and sets m_nCurrentSlot to 1, which later slides rely on.
void CGenericMissionsPromoViewPages::OnPageChangeCompleted(int nIndex)
{
    m_nCurrentDetailsPage = nIndex;
    for (int nSlot = 0; nSlot < static_cast<int>(m_vecDetailsPages.size()); ++nSlot) {
        const bool bCurrent = m_upPager->GetSlotIndex(nSlot) == nIndex;
        if (bCurrent)
            m_nCurrentSlot = nSlot;
        if (CGenericMissionsPromoViewDetailsPage* pPage = GetSlotPage(nSlot))
            pPage->Show(bCurrent);
    }
    PostToStage(ZRM_KTVPOKERLIB_PROMOTIONS_PAGES_CHANGED);
}

int CGenericMissionsPromoViewPages::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload)
{
    // The pages get the message before the visibility test below, so they also see it while this
    // view is hidden.
    if (m_upContextPage && m_upContextPage->OnMessage(pTarget, nId, payload) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    for (const auto& upPage : m_vecDetailsPages) {
        if (upPage && upPage->OnMessage(pTarget, nId, payload) == MESSAGE_CONSUMED)
            return MESSAGE_CONSUMED;
    }
    if (!pTarget || !m_bVisible)
        return MESSAGE_PASSED_ON;
    if (nId == libzarn::ZRM_PAGE_CHANGE_COMPLETED) {
        CKtvStageLock lock(m_pStage);
        const Object spSwitch = PageSwitchObject();
        // Other page switches can send the same message, so only the one owned by this view
        // counts. The message is passed on even when handled.
        if (spSwitch && spSwitch.get() == pTarget)
            OnPageChangeCompleted(payload.AsInt());
        return MESSAGE_PASSED_ON;
    }
    if (nId == ZRM_KTVPOKERLIB_MISSION_ITEM_SELECTED) {
        // A payload without "selection" gives -1, which ShowDetailsPage ignores; the message is
        // consumed all the same.
        ShowDetailsPage(dbread::Int(dbread::Find(payload, "selection"), -1));
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

void CGenericMissionsPromoViewPages::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    CKtvStageLock lock(m_pStage);
    if (m_upContextPage)
        m_upContextPage->OnBeforeOrientationChanged(eOrientation);
    for (const auto& upPage : m_vecDetailsPages) {
        if (upPage)
            upPage->OnBeforeOrientationChanged(eOrientation);
    }
    if (!m_bVisible)
        return;
    // Ending a slide first lets its last events run, so the state saved below is a settled one.
    m_upPager->FinishNow();
    if (!m_pCurrentSet)
        return;
    const Object spSwitch = PageSwitchObject();
    // Both values must be saved before the reset, which hides the pages and sets the current index
    // to -1. OnOrientationChanged restores from them.
    m_bSavedPageSwitchVisible = spSwitch && spSwitch->GetVisible();
    m_nSavedDetailsPage = m_nCurrentDetailsPage;
    ResetDetailsPagesRelatedStuff();
    SetVisibleOf(m_pCurrentSet->wpRoot.lock().get(), false);
}

void CGenericMissionsPromoViewPages::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                          libzarn::IStage* pStage)
{
    // Stage and pager are updated even while hidden, so that a later Show builds on the new stage.
    m_pStage = pStage;
    m_upPager->SetStage(pStage);
    CKtvStageLock lock(pStage);
    // The view's own root and switch are set up before the context and details pages are told of
    // the change.
    if (m_bVisible)
        AssignObjects(pStage, eOrientation);
    if (m_upContextPage)
        m_upContextPage->OnOrientationChanged(eOrientation, pStage);
    for (const auto& upPage : m_vecDetailsPages) {
        if (upPage)
            upPage->OnOrientationChanged(eOrientation, pStage);
    }
    if (!m_bVisible || !m_pCurrentSet)
        return;
    // With the context view open there is no details page to restore. Otherwise the saved index is
    // opened again; a saved -1 opens nothing.
    if (!IsContextViewVisible()) {
        SetVisibleOf(PageSwitchObject().get(), m_bSavedPageSwitchVisible);
        ShowDetailsPage(m_nSavedDetailsPage);
    }
    SetVisibleOf(m_pCurrentSet->wpRoot.lock().get(), true);
}

// The adapter.

int CGenericMissionsPromoViewPages::CPageSwitchAdapter::GetPagesCount()
{
    return m_pPages ? m_pPages->PhaseCount() : 0;
}

Object CGenericMissionsPromoViewPages::CPageSwitchAdapter::GetPageContainerInstance(int index)
{
    if (!m_pPages || index < 0 || index >= GetPagesCount())
        return nullptr;
    return m_pPages->PageForIndex(index);
}

// Hides the page still bound to this index. If its slot has been rebound, say from index 1 to 3, a
// late detach of 1 finds no match and the page now showing 3 stays visible.
void CGenericMissionsPromoViewPages::CPageSwitchAdapter::DetachPage(int index, const Object&)
{
    if (!m_pPages)
        return;
    for (int nSlot = 0; nSlot < Pager::SLOTS_COUNT; ++nSlot) {
        CGenericMissionsPromoViewDetailsPage* pPage = m_pPages->GetSlotPage(nSlot);
        if (pPage && m_pPages->m_upPager->GetSlotIndex(nSlot) == index) {
            pPage->Show(false);
            return;
        }
    }
}

// Returns the container for a page index, reusing a slot's page where it can. ChooseSlot decides
// from the index, the current page and which slots are visible. A slot without a page gets one
// first; if that fails, the result is null and the slot's binding is unchanged.
Object CGenericMissionsPromoViewPages::PageForIndex(int nIndex)
{
    if (m_vecDetailsPages.size() < Pager::SLOTS_COUNT)
        m_vecDetailsPages.resize(Pager::SLOTS_COUNT);
    const int nSlot = m_upPager->ChooseSlot(nIndex, m_nCurrentDetailsPage, [this](int n) {
        const CGenericMissionsPromoViewDetailsPage* pPage = GetSlotPage(n);
        return pPage && pPage->GetVisible();
    });
    std::unique_ptr<CGenericMissionsPromoViewDetailsPage>& upPage = m_vecDetailsPages[static_cast<size_t>(nSlot)];
    if (!upPage) {
        upPage.reset(CreateNewDetailsPageInstance());
        if (!upPage)
            return nullptr;
    }
    // The binding is recorded before the page is shown, so that DetachPage and
    // OnPageChangeCompleted match this slot by its new index. Index 0 is phase 1, hence the + 1.
    m_upPager->BindSlot(nSlot, nIndex);
    upPage->SetMissionIdAndPhaseNo(m_uMissionId, nIndex + 1);
    upPage->SetPromotionProviderItem(m_pItem);
    upPage->Show(true);
    return upPage->GetPageContainerDisplayObject();
}

} // namespace ktvpokerlib
