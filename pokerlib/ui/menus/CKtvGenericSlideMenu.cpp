// The generic slide menu: binding by the container's tag, the slide state machine under the stage lock, and item
// clicks handed from the list's render-thread event to the message thread before they act.

#include "pokerlib/ui/menus/CKtvGenericSlideMenu.h"

#include <cctype>
#include <string>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/menus/CKtvGenericSlideMenuDataProvider.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Answers null for a null object and for one that is no list view, so one test covers both. The
// raw pointer keeps nothing alive: the display tree or a held Object must do that.
libzarn::IListView* ListViewOf(const Object& spObject)
{
    return spObject ? static_cast<libzarn::IListView*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW))
                    : nullptr;
}

// The slide and the direct placing after an orientation change both take the property name from
// here, so they move the same margin. Side 2 gives "layout_marginRight"; SIDE_LEFT and unlisted
// values fall to the left margin.
const char* MarginPropertyOfSide(int nSide)
{
    switch (nSide) {
    case CKtvGenericSlideMenu::SIDE_TOP:
        return "layout_marginTop";
    case CKtvGenericSlideMenu::SIDE_RIGHT:
        return "layout_marginRight";
    case CKtvGenericSlideMenu::SIDE_BOTTOM:
        return "layout_marginBottom";
    default:
        return "layout_marginLeft";
    }
}

// Asks whether an entry is there, not what it holds: a margin of 0 written in the tag still counts
// as given.
bool IsTagKey(const CKtvVariant& tag, const char* pszKey)
{
    return dbread::Find(tag, pszKey) != nullptr;
}

} // namespace

CKtvGenericSlideMenu::CKtvGenericSlideMenu()
{
    // The callbacks reach the menu only through this pointer, read under the lifeline's mutex, so
    // it is set before Create can register them.
    m_spLifeline->pMenu = this;
}

CKtvGenericSlideMenu::~CKtvGenericSlideMenu()
{
    {
        // Waits for a callback that already holds the mutex; later ones find null and do nothing.
        // The mutex is released before the stage locks below, because the slide's callback takes
        // the stage lock first and this one second: holding both here in reverse could deadlock.
        std::lock_guard<std::mutex> lifelineLock(m_spLifeline->mutex);
        m_spLifeline->pMenu = nullptr;
    }
    // A stage that went with its window is not touched again: only the stage of a container still alive is locked.
    m_records.ForEach([this](__SDisplayObjectsSet__& set) {
        const Object spContainer = set.wpContainer.lock();
        libzarn::IStage* pStage = spContainer ? spContainer->GetStage() : nullptr;
        if (!pStage)
            return;
        // Locked record by record, since the records can belong to different stages.
        CKtvStageLock stageLock(pStage);
        const Object spList = set.wpListView.lock();
        if (spList && m_spListItemClickListener)
            spList->RemoveEventListener(m_spListItemClickListener);
        if (libzarn::IListView* pList = ListViewOf(spList); pList && m_spDataProvider)
            pList->SetDataProvider(nullptr);
    });
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    const Object spContainer = pSet ? pSet->wpContainer.lock() : nullptr;
    CKtvStageLock stageLock(spContainer ? spContainer->GetStage() : nullptr);
    m_spTween.reset();
}

// Binds the menu to its container and list. The checks up to the provider's Initialize leave the
// members untouched. The id and the click listener are stored before AssignObjects, which uses
// both.
bool CKtvGenericSlideMenu::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    if (!container || !pDefinitions || pDefinitions->GetParameters().empty())
        return false;
    libzarn::IStage* pStage = container->GetStage();
    if (!pStage)
        return false;
    CKtvStageLock stageLock(pStage);
    const CKtvVariant& tag = container->GetTag();
    const TKtvString<char> strPrefix = dbread::String(dbread::Find(tag, KEY_ITEMS_DEF_PREFIX));
    const TKtvString<char> strListPattern = dbread::String(dbread::Find(tag, KEY_MENU_LIST_PATTERN));
    if (strPrefix.empty() || strListPattern.empty())
        return false;
    // The id is what AssignObjects searches for on each stage, so a container without one could
    // not be found again after an orientation change.
    const char* pszId = container->GetID();
    if (!pszId || !*pszId)
        return false;
    std::shared_ptr<CKtvGenericSlideMenuDataProvider> spProvider = CreateDataProvider();
    if (!spProvider || !spProvider->Initialize(*pDefinitions, strPrefix))
        return false;
    m_spDataProvider = spProvider;
    m_strContainerId = pszId;
    // The listener holds the lifeline weakly and never the menu itself, so a list that outlives
    // the menu can still fire it.
    std::weak_ptr<SLifeline> wpLifeline = m_spLifeline;
    m_spListItemClickListener = libzarn::CEventListener::Create(
        libzarn::CListView::EVENT_SELECTED_ITEM_CLICKED, [wpLifeline](libzarn::IEvent* pEvent) {
            const std::shared_ptr<SLifeline> spLifeline = wpLifeline.lock();
            if (!spLifeline)
                return;
            // Held until the handler returns, which makes the destructor wait for a click in
            // progress. The mutex is not recursive, so the handler must not destroy the menu.
            std::lock_guard<std::mutex> lock(spLifeline->mutex);
            if (spLifeline->pMenu)
                spLifeline->pMenu->OnListViewItemClickedEventHandler(pEvent);
        });
    m_pStage = pStage;
    AssignObjects(pStage);
    // The list is the one thing the menu shows: a container without it is refused.
    if (!IsBound()) {
        m_spDataProvider.reset();
        m_pStage = nullptr;
        return false;
    }
    return true;
}

// Makes the stage's record current and fills it once; call it under the stage lock. It reports no
// result: IsBound tells afterwards whether it worked.
void CKtvGenericSlideMenu::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    // A container still alive means this stage is bound already. Going on would add the click
    // listener to its list a second time.
    if (!set.wpContainer.expired())
        return;
    const Object spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId));
    if (!spContainer)
        return;
    // The list's path comes from this stage's own container, so each stage's layout may keep the
    // list in a different place.
    const CKtvVariant& tag = spContainer->GetTag();
    const Object spList = libzarn::CDisplayObject::GetChildByIndexPattern(
        spContainer.get(), dbread::String(dbread::Find(tag, KEY_MENU_LIST_PATTERN)));
    // Nothing has been stored yet, so a missing or wrong child leaves the record unbound and a
    // later call tries again.
    if (!ListViewOf(spList))
        return;
    // Weak references: the menu never prolongs the life of a stage's objects, and an expired one
    // is how IsBound notices they are gone.
    set.wpContainer = spContainer;
    set.wpListView = spList;
    ReadTag(tag, set);
    if (m_spListItemClickListener)
        spList->AddEventListener(m_spListItemClickListener);
    // Comes last, so an override finds the container, list, side and margins already filled in.
    AssignAdditionalObjects(pStage, &set);
}

// Later keys win over earlier ones. With layout_marginLeft -300, marginStart -250, marginNormal 0
// and marginAt "Right", the side is first left and the closed margin -300; the result is side
// right, closed -250, open 0. An unknown marginAt leaves the side as it was.
void CKtvGenericSlideMenu::ReadTag(const CKtvVariant& tag, __SDisplayObjectsSet__& set)
{
    if (IsTagKey(tag, KEY_LAYOUT_MARGIN_LEFT)) {
        set.nSide = SIDE_LEFT;
        set.fClosedMargin = static_cast<float>(dbread::Double(dbread::Find(tag, KEY_LAYOUT_MARGIN_LEFT)));
    }
    if (IsTagKey(tag, KEY_MARGIN_START))
        set.fClosedMargin = static_cast<float>(dbread::Double(dbread::Find(tag, KEY_MARGIN_START)));
    set.fOpenMargin = static_cast<float>(dbread::Double(dbread::Find(tag, KEY_MARGIN_NORMAL)));
    std::string strSide = dbread::String(dbread::Find(tag, KEY_MARGIN_AT)).c_str();
    // The cast matters: std::tolower is undefined for negative values other than EOF, which a
    // plain char may hold.
    for (char& c : strSide)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (strSide == "top")
        set.nSide = SIDE_TOP;
    else if (strSide == "right")
        set.nSide = SIDE_RIGHT;
    else if (strSide == "bottom")
        set.nSide = SIDE_BOTTOM;
    // A slide of no length (or less) would end before it is seen: such a value counts as missing.
    const int nTime = dbread::Int(dbread::Find(tag, KEY_SLIDE_ANIMATION_TIME), DEFAULT_SLIDE_ANIMATION_TIME);
    // 450 stays 450, while 0 and -20 both become 300. The duration belongs to the menu, not to the
    // record, so the tag read last sets it for every stage.
    m_nSlideAnimationTime = nTime > 0 ? nTime : DEFAULT_SLIDE_ANIMATION_TIME;
}

void CKtvGenericSlideMenu::AssignAdditionalObjects(libzarn::IStage*, __SDisplayObjectsSet__*) {}

// Takes no lock itself. The answer holds only while the caller keeps the stage lock.
bool CKtvGenericSlideMenu::IsBound() const
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    return pSet && !pSet->wpContainer.expired() && !pSet->wpListView.expired();
}

std::shared_ptr<CKtvGenericSlideMenuDataProvider> CKtvGenericSlideMenu::CreateDataProvider()
{
    return std::make_shared<CKtvGenericSlideMenuDataProvider>();
}

bool CKtvGenericSlideMenu::GetVisible() const
{
    // The render thread writes m_bVisible when a slide ends, hence the lock for a plain read.
    CKtvStageLock stageLock(m_pStage);
    return m_bVisible;
}

bool CKtvGenericSlideMenu::IsSliding() const
{
    CKtvStageLock stageLock(m_pStage);
    // The stored tween is the only mark of a running slide: StartTween sets it and CompleteSlide
    // clears it.
    return m_spTween != nullptr;
}

// True means a slide was started, not that it has finished; m_bVisible changes only in
// CompleteSlide. On a closed menu a second Show(true) during the slide is refused because of the
// tween, and one after the slide because the state already matches.
bool CKtvGenericSlideMenu::Show(bool bShow)
{
    // Read once, so that the null check, the lock and the binding all concern the same stage even
    // if the member is replaced meanwhile.
    libzarn::IStage* pStage = m_pStage;
    if (!pStage)
        return false;
    CKtvStageLock stageLock(pStage);
    if (bShow == m_bVisible || m_spTween || !IsBound())
        return false;
    if (bShow) {
        AssignObjects(pStage);
        if (!IsBound())
            return false;
        // Every opening attaches the provider afresh, which also refilters the items. Closing
        // leaves it attached, so the rows stay in view while the menu slides out.
        AttachProviderLocked(libzarn::CDevice::GetInstance()->GetDeviceOrientation());
    }
    StartTween(bShow);
    // Needed for opening, as a closed menu's container is hidden. A closing one is visible already
    // and is hidden by CompleteSlide.
    if (const Object spContainer = m_records.Current()->wpContainer.lock())
        spContainer->SetVisible(true);
    return true;
}

// Needs the stage lock and a current record, which it uses unchecked. Orientation and filter come
// before the list gets the provider, so the list's first questions meet the final items.
void CKtvGenericSlideMenu::AttachProviderLocked(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!m_spDataProvider)
        return;
    m_spDataProvider->NotifyOrientationChanged(eOrientation);
    SetupFilters();
    if (libzarn::IListView* pList = ListViewOf(m_records.Current()->wpListView.lock()))
        pList->SetDataProvider(m_spDataProvider);
}

// Only the list lets go of the provider; m_spDataProvider keeps it for the next attachment.
void CKtvGenericSlideMenu::DetachProviderLocked()
{
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (libzarn::IListView* pList = pSet ? ListViewOf(pSet->wpListView.lock()) : nullptr)
        pList->SetDataProvider(nullptr);
}

void CKtvGenericSlideMenu::SetupFilters()
{
    if (m_spDataProvider)
        m_spDataProvider->UpdateItemsByFilter();
}

libzarn::IJuggler* CKtvGenericSlideMenu::GetSlideJuggler() const
{
    // Looked up for each slide, because the window follows from the stage and the stage can be
    // replaced.
    libzarn::IStage* pStage = m_pStage;
    libzarn::IWindow* pWindow = pStage ? pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

// Moves a single margin to its target; no start value is given here. With open 0 and closed -250,
// StartTween(false) animates the side's margin to -250. Callers hold the stage lock and have
// checked that no slide runs.
void CKtvGenericSlideMenu::StartTween(bool bShow)
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    const Object spContainer = pSet ? pSet->wpContainer.lock() : nullptr;
    if (!spContainer)
        return;
    auto spTween = std::make_shared<libzarn::CTween>(spContainer, m_nSlideAnimationTime,
                                                     std::string(libzarn::CTweenTransitions::LINEAR.c_str()));
    libzarn::IStage* pStage = m_pStage;
    std::weak_ptr<SLifeline> wpLifeline = m_spLifeline;
    // The notice is chosen now, on the message thread: the render thread ends the slide without a virtual call,
    // as a derived menu may already be gone while the base waits for the lifeline.
    const int nNotificationId = bShow ? GetOpenedNotificationMessageId() : GetClosedNotificationMessageId();
    // The stage lock comes first, as everywhere in the views: the message thread holds it while it adds tweens.
    spTween->RegisterCompleteCallback(
        [wpLifeline, pStage, nNotificationId](const CKtvVariant& flag) {
            // The tween holds the lifeline weakly, so menu and tween do not keep each other alive
            // in a circle.
            const std::shared_ptr<SLifeline> spLifeline = wpLifeline.lock();
            if (!spLifeline)
                return;
            CKtvStageLock stageLock(pStage);
            std::lock_guard<std::mutex> lock(spLifeline->mutex);
            if (spLifeline->pMenu)
                spLifeline->pMenu->CompleteSlide(flag.AsBool(), nNotificationId);
        },
        CKtvVariant(bShow));
    spTween->Animate(MarginPropertyOfSide(pSet->nSide), CKtvVariant(bShow ? pSet->fOpenMargin : pSet->fClosedMargin));
    // The steps run on the render thread and move a margin the message thread lays out: they write under the
    // stage lock, taken before the tween's own, the order the message thread keeps when it finishes a slide.
    spTween->SetWriteLock(pStage);
    // Stored before the juggler gets the tween, so the menu counts as sliding before the first
    // step can run.
    m_spTween = spTween;
    if (libzarn::IJuggler* pJuggler = GetSlideJuggler())
        pJuggler->Add(spTween);
}

void CKtvGenericSlideMenu::OnTweenComplete(const CKtvVariant& flag)
{
    const bool bShow = flag.AsBool();
    CompleteSlide(bShow, bShow ? GetOpenedNotificationMessageId() : GetClosedNotificationMessageId());
}

// Reached from the tween's callback with the stage lock already held, so CKtvStageLock must allow
// the same thread to lock again.
void CKtvGenericSlideMenu::CompleteSlide(bool bShow, int nNotificationId)
{
    CKtvStageLock stageLock(m_pStage);
    // Tween and state are settled before the notice is posted: whoever reacts to it by calling
    // Show finds no slide in the way.
    m_spTween.reset();
    m_bVisible = bShow;
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (const Object spContainer = pSet ? pSet->wpContainer.lock() : nullptr)
        spContainer->SetVisible(bShow);
    if (libzarn::IStage* pStage = m_pStage)
        pStage->PostFrameworkMessage(nNotificationId, CKtvVariant());
}

void CKtvGenericSlideMenu::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    CKtvStageLock stageLock(m_pStage);
    // Finishing ends at the target margin and runs the complete callback here, with its message.
    if (const std::shared_ptr<libzarn::CTween> spTween = m_spTween)
        spTween->FinishTweenManually();
    DetachProviderLocked();
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    // Hides the container but leaves m_bVisible alone, since OnOrientationChanged reads it to
    // decide whether to reopen. An opening slide cut short here ends as visible and reappears on
    // the new stage; a closing one stays closed.
    if (const Object spContainer = pSet ? pSet->wpContainer.lock() : nullptr)
        spContainer->SetVisible(false);
}

void CKtvGenericSlideMenu::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    CKtvStageLock stageLock(pStage);
    // Replaced even for a closed menu, because the next Show takes its stage from this member.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage);
    if (!IsBound())
        return;
    AttachProviderLocked(eOrientation);
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (const Object spContainer = pSet->wpContainer.lock()) {
        // The margin is set at once, without a slide: the menu was open before the change, so no
        // opened notice is sent either.
        spContainer->SetPropertyValue(MarginPropertyOfSide(pSet->nSide), CKtvVariant(pSet->fOpenMargin));
        spContainer->RequestLayout();
        spContainer->SetVisible(true);
    }
}

void CKtvGenericSlideMenu::OnListViewItemClickedEventHandler(libzarn::IEvent* pEvent)
{
    const CKtvVariant* pClick = pEvent ? static_cast<const CKtvVariant*>(pEvent->GetUserData()) : nullptr;
    auto* pList = pEvent ? dynamic_cast<libzarn::IDisplayObject*>(pEvent->GetCurrentTarget()) : nullptr;
    if (!pClick || !pList)
        return;
    // Posted to the list itself, so that OnMessage can tell by its target whose click it is.
    pList->PostFrameworkMessage(ZRM_KTVPOKERLIB_SLIDE_MENU_ITEM_CLICKED, *pClick);
}

int CKtvGenericSlideMenu::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    if (nId != ZRM_KTVPOKERLIB_SLIDE_MENU_ITEM_CLICKED || !pTarget)
        return MESSAGE_PASSED_ON;
    bool bAct = false;
    {
        CKtvStageLock stageLock(m_pStage);
        const __SDisplayObjectsSet__* pSet = m_records.Current();
        const Object spList = pSet ? pSet->wpListView.lock() : nullptr;
        // The message id is the same for all slide menus, so the list decides: a click from
        // another menu's list, or from one no longer current, is passed on.
        if (!spList || spList.get() != pTarget)
            return MESSAGE_PASSED_ON;
        // A click while a slide runs (or while closed) would send the item's message again on its way out.
        bAct = m_bVisible && !m_spTween;
    }
    // Acted on without the stage lock: links, broadcasts and full-screen switches take window locks, under which
    // the window's own threads take the stage's. Only this thread starts a slide, so the state checked holds.
    const CKtvVariant* pSelection = dbread::Find(data, "selection");
    if (bAct && dbread::IsNumber(pSelection))
        OnListViewItemClicked(dbread::Int(pSelection, -1));
    // A click on this menu's list is used up even when it is not acted on, during a slide or
    // without a numeric selection.
    return MESSAGE_CONSUMED;
}

// Link and message are independent, and an item may have both. Either one closes the menu; with an
// empty link and action id 0 or -1 nothing is sent and the menu stays open.
void CKtvGenericSlideMenu::OnListViewItemClicked(int nPosition)
{
    if (!m_spDataProvider)
        return;
    int nActionId = -1;
    bool bBroadcast = false;
    TKtvString<char> strLinkId;
    if (!m_spDataProvider->GetItemActionData(nPosition, nActionId, bBroadcast, strLinkId))
        return;
    if (!strLinkId.empty())
        CKtvPokerLibApplicationFactory::OpenAppLink(strLinkId, false);
    if (nActionId > 0)
        SendItemAction(nActionId, bBroadcast, CKtvVariant());
    if (!strLinkId.empty() || nActionId > 0)
        Show(false);
}

// A broadcast needs no stage; a message for the menu's own stage is dropped when there is none.
void CKtvGenericSlideMenu::SendItemAction(int nActionId, bool bBroadcast, const CKtvVariant& payload) const
{
    if (bBroadcast) {
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(nActionId, payload);
        return;
    }
    if (libzarn::IStage* pStage = m_pStage)
        pStage->PostFrameworkMessage(nActionId, payload);
}

void CKtvGenericSlideMenu::CloseItemByOneTouchLayer()
{
    // The result can be ignored: a menu that is closed or still sliding simply refuses.
    Show(false);
}

bool CKtvGenericSlideMenu::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed)
{
    CKtvStageLock stageLock(m_pStage);
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pPressed || !pSet || !m_bVisible || m_spTween)
        return false;
    // A press on a row (or anything else inside the menu) is inside: it must not close the menu before the row's
    // click acts.
    const Object spContainer = pSet->wpContainer.lock();
    // Climbs from the pressed object through its parents. A row leads to the list and then the
    // container, so it counts as inside; a chain that ends without meeting the container is
    // outside, as is any press once the container has expired.
    for (const libzarn::IDisplayObject* pObject = pPressed; spContainer && pObject; pObject = pObject->GetParent()) {
        if (pObject == spContainer.get())
            return true;
    }
    return false;
}

int CKtvGenericSlideMenu::GetOpenedNotificationMessageId() const
{
    return m_nOpenedNotificationMessageId;
}

// StartTween reads the id when a slide begins, so a change made during a slide counts from the
// next one. The same goes for the closed id.
void CKtvGenericSlideMenu::SetOpenedNotificationMessageId(int nId)
{
    m_nOpenedNotificationMessageId = nId;
}

int CKtvGenericSlideMenu::GetClosedNotificationMessageId() const
{
    return m_nClosedNotificationMessageId;
}

void CKtvGenericSlideMenu::SetClosedNotificationMessageId(int nId)
{
    m_nClosedNotificationMessageId = nId;
}

int CKtvGenericSlideMenu::GetSide() const
{
    CKtvStageLock stageLock(m_pStage);
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    // Before a first binding there is no record, and the defaults answer: left here, 0 for the two
    // margins.
    return pSet ? pSet->nSide : SIDE_LEFT;
}

float CKtvGenericSlideMenu::GetClosedMargin() const
{
    CKtvStageLock stageLock(m_pStage);
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    return pSet ? pSet->fClosedMargin : 0.0f;
}

float CKtvGenericSlideMenu::GetOpenMargin() const
{
    CKtvStageLock stageLock(m_pStage);
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    return pSet ? pSet->fOpenMargin : 0.0f;
}

int CKtvGenericSlideMenu::GetSlideAnimationTime() const
{
    CKtvStageLock stageLock(m_pStage);
    return m_nSlideAnimationTime;
}

std::shared_ptr<CKtvGenericSlideMenuDataProvider> CKtvGenericSlideMenu::GetDataProvider() const
{
    // The caller shares ownership, so the provider may outlive the menu. It is null until a Create
    // has stored one.
    return m_spDataProvider;
}

} // namespace ktvpokerlib
