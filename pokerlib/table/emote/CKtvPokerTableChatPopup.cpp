/*
 * Runs a table's emote popup from creation to release. Create reads the configuration, loads the
 * emote groups and finds the on-screen objects; Show looks the objects up again, attaches the list
 * provider and page adapter, and asks the page switch for a page. The selected index is only reset
 * to -1 here and otherwise written when the switch reports a finished page change through
 * OnMessage. Messages go to the popup's own controls first, then to the pages. An orientation
 * change detaches the adapter, moves to the new stage's objects and selects the same page again.
 */
#include "pokerlib/table/emote/CKtvPokerTableChatPopup.h"

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopupGroupsListDataProvider.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopupPage.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopupPageSwitchAdapter.h"
#include "pokerlib/table/emote/ChatPopupDefinitions.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;

// An empty pointer matches nothing, so a control the layout lacks is not taken for the sender,
// even when the sender is null.
bool IsObject(const std::shared_ptr<libzarn::IDisplayObject>& spObject, const libzarn::IDisplayObject* pObject)
{
    return spObject && spObject.get() == pObject;
}

} // namespace

// Works out which id, together with the table kind, selects the emote groups in Create. A null
// table leaves the kind at NONE and the id at 0, and Create then refuses to run.
CKtvPokerTableChatPopup::CKtvPokerTableChatPopup(IKtvPokerTable* pTable) : m_pTable(pTable)
{
    m_pChatService = viewlookups::QueryService<IKtvPokerTableChatService>();
    if (!m_pTable)
        return;
    m_eTableKind = m_pTable->GetCurrentTableType();
    const IKtvPokerTable::CPokerTableParameters params = m_pTable->GetTableParameters();
    switch (m_eTableKind) {
    case POKER_TABLE_TYPE_CASH:
        // The step through uint32_t prevents sign extension: an id of -1 becomes 4294967295
        // instead of the largest 64-bit value.
        m_uTableKindId = static_cast<uint64_t>(static_cast<uint32_t>(params.m_nCashGameId));
        break;
    case POKER_TABLE_TYPE_MTT:
        m_uTableKindId = params.m_uTournamentId;
        break;
    case POKER_TABLE_TYPE_SNG:
    case POKER_TABLE_TYPE_ZENTRIX:
        m_uTableKindId = static_cast<uint64_t>(static_cast<uint32_t>(params.m_nSngId));
        break;
    default:
        break;
    }
}

// The releasing flag is raised before anything is detached, so KeepsDetachedPages already answers
// true if the page switch lets its pages go during the calls below.
CKtvPokerTableChatPopup::~CKtvPokerTableChatPopup()
{
    // The list and the page switch may outlive the popup in the stage's tree: they must not keep asking a
    // provider or an adapter that points back at it. A stage already gone has left the objects without one.
    m_bReleasing = true;
    m_sets.ForEach([](SObjects& set) {
        if (auto* pSwitch = dynamic_cast<libzarn::CPageSwitch*>(set.spPageSwitch.get())) {
            CKtvStageLock lock(pSwitch->GetStage());
            pSwitch->SetPageSwitchAdapter(nullptr);
        }
        if (auto* pList = dynamic_cast<libzarn::CListView*>(set.spGroupsList.get())) {
            CKtvStageLock lock(pList->GetStage());
            pList->SetDataProvider(nullptr);
        }
    });
}

// Once the groups are stored, a further call returns false. A first attempt that fails leaves the
// group list empty, so it can be repeated, but from the hiding step on the container stays hidden.
bool CKtvPokerTableChatPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                     CKtvObject* pDefinitions)
{
    if (!m_pTable || !container || !m_pChatService || !m_vecGroups.empty() || !container->GetStage() ||
        !pDefinitions)
        return false;
    const Str strId = container->GetID() ? Str(container->GetID()) : Str();
    if (strId.empty())
        return false;
    // The id is kept because AssignObjects uses it both to find the root and as the prefix of
    // every child's id.
    m_strContainerId = strId;
    {
        // The render thread lays the stage out meanwhile: hiding asks for a layout.
        CKtvStageLock lock(container->GetStage());
        container->SetVisible(false);
    }
    m_bVisible = false;
    // The container's tag names the popup's configuration, which is then looked up in the shared
    // definitions.
    const CKtvVariant* pConfigId = dbread::Find(container->GetTag(), "popupConfigDefId");
    if (!pConfigId || pConfigId->GetType() != CKtvVariant::Type::STRING)
        return false;
    const CKtvVariant* pConfig = chatpopupdefs::MapEntry(*pDefinitions, pConfigId->AsString());
    if (!pConfig)
        return false;
    const CKtvVariant* pPageConfig = dbread::Find(*pConfig, "pageConfig");
    if (!dbread::IsMap(pPageConfig))
        return false;
    // The page configuration and the definitions are held as raw pointers and used again whenever
    // a page is created, so both must stay valid as long as the popup can create pages.
    m_pPageConfig = pPageConfig;
    std::vector<IKtvPokerTableChatService::SAssetsGroup> vecGroups;
    m_pChatService->GetAssetsGroupsListByTable(m_eTableKind, m_uTableKindId, vecGroups);
    if (vecGroups.empty())
        return false;
    const CKtvVariant* pListConfig = dbread::Find(*pConfig, "assetsGroupsListConfig");
    if (!pListConfig)
        return false;
    // The groups are stored only after the configuration checks have passed, because a filled list
    // blocks any later Create.
    m_vecGroups = std::move(vecGroups);
    m_nGroupsCount = static_cast<int32_t>(m_vecGroups.size());
    m_pDefinitions = pDefinitions;
    auto spProvider = std::make_shared<CKtvPokerTableChatPopupGroupsListDataProvider>(this);
    if (!spProvider->Initialize(*pDefinitions, *pListConfig)) {
        // The groups are dropped again so that a failed provider does not make the popup look
        // created.
        m_vecGroups.clear();
        m_nGroupsCount = 0;
        return false;
    }
    m_spGroupsProvider = spProvider;
    m_bShowNextRequestTime = dbread::Bool(dbread::Find(*pConfig, "showNextRequestAvailabilityTime"));
    m_spAdapter = std::make_shared<CKtvPokerTableChatPopupPageSwitchAdapter>(this);
    m_pStage = container->GetStage();
    AssignObjects(m_pStage);
    return true;
}

// Fills one record of objects per stage. A record whose root was found is left as it is, so
// repeated calls are cheap; if the root was missing, the next call searches again.
void CKtvPokerTableChatPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    SObjects& set = m_sets.Select(pStage);
    if (set.spRoot)
        return;
    set.spRoot = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    if (!set.spRoot)
        return;
    libzarn::IDisplayObject* pRoot = set.spRoot.get();
    auto find = [&](const char* pszSuffix) {
        // Child ids are the container id plus a suffix: a container "chat" has its mute button
        // under "chatButtonMute". The search starts at the root.
        return pStage->GetDisplayObjectPtr(m_strContainerId + pszSuffix, pRoot);
    };
    set.spGroupsList = find("ListGroups");
    // An object of the wrong type is dropped here, so the rest of the class treats it like one the
    // layout does not have.
    if (!dynamic_cast<libzarn::CListView*>(set.spGroupsList.get()))
        set.spGroupsList.reset();
    set.spPageSwitch = find("PageSwitch");
    if (!dynamic_cast<libzarn::CPageSwitch*>(set.spPageSwitch.get()))
        set.spPageSwitch.reset();
    set.spCounterContainer = find("ContainerAvailableRequestsIndicator");
    set.spCounterText = find("TextAvailableRequests");
    if (!viewlookups::AsText(set.spCounterText.get()))
        set.spCounterText.reset();
    set.spCover = find("CoverItemsNoAccess");
    set.spButtonMute = find("ButtonMute");
    set.spButtonUnmute = find("ButtonUnmute");
    set.spButtonClose = find("ButtonClose");
}

// Null when no record is current or the layout has no such text, so callers must check; GroupsList
// and PageSwitch follow the same rule.
libzarn::ITextField* CKtvPokerTableChatPopup::CounterText() const
{
    const SObjects* pSet = m_sets.Current();
    return pSet ? viewlookups::AsText(pSet->spCounterText.get()) : nullptr;
}

libzarn::CListView* CKtvPokerTableChatPopup::GroupsList() const
{
    const SObjects* pSet = m_sets.Current();
    return pSet ? dynamic_cast<libzarn::CListView*>(pSet->spGroupsList.get()) : nullptr;
}

libzarn::CPageSwitch* CKtvPokerTableChatPopup::PageSwitch() const
{
    const SObjects* pSet = m_sets.Current();
    return pSet ? dynamic_cast<libzarn::CPageSwitch*>(pSet->spPageSwitch.get()) : nullptr;
}

// Brings the mute buttons, counter and cover in line with the chat service. With 3 requests used
// of 5 the text is "3/5" and the cover is hidden; with 5 of 5 the cover shows, and the counter
// stays only if the configuration asks for the time to the next request.
void CKtvPokerTableChatPopup::UpdateUIElements()
{
    SObjects* pSet = m_sets.Current();
    if (!m_pChatService || !pSet)
        return;
    const Str strInstance = m_pTable->GetTableInstance();
    const bool bMuted = m_pChatService->IsMutedOnTable(strInstance);
    viewlookups::SetVisible(pSet->spButtonMute.get(), !bMuted);
    viewlookups::SetVisible(pSet->spButtonUnmute.get(), bMuted);
    // The first number is compared as requests already used, not as requests left.
    const auto [nRequested, nMax] = m_pChatService->GetAvailableEmotionsForRequest(strInstance);
    // A maximum lowered under what is already counted is a limit reached too.
    const bool bAtLimit = nRequested >= nMax;
    viewlookups::SetVisible(pSet->spCounterContainer.get(), !bAtLimit || m_bShowNextRequestTime);
    viewlookups::SetVisible(pSet->spCover.get(), bAtLimit);
    libzarn::ITextField* pText = CounterText();
    if (!pText)
        return;
    if (!bAtLimit) {
        // The timer has to stop here, or its next tick would write the waiting time over the
        // used/maximum text.
        pSet->spCounterText->SetTimer(0, false);
        pText->SetText(KtvFormatString("%d/%d", nRequested, nMax));
    } else if (m_bShowNextRequestTime) {
        UpdateNextRequestAvailabilityTime();
    }
}

// Runs both from UpdateUIElements and on each tick of the timer it starts, so the countdown keeps
// itself going until the service reports 0.
void CKtvPokerTableChatPopup::UpdateNextRequestAvailabilityTime()
{
    SObjects* pSet = m_sets.Current();
    libzarn::ITextField* pText = CounterText();
    if (!m_pChatService || !pSet || !pText)
        return;
    const uint64_t uNext = m_pChatService->GetNextEmotionRequestAvailabilityTime(m_pTable->GetTableInstance());
    pText->SetText(CDateTimeUtil::FormatTimeLeftTo(static_cast<int64_t>(uNext), false));
    // A time of 0 ends the countdown. Otherwise the timer is set only when it is not running yet,
    // so a tick does not restart it.
    if (uNext == 0)
        pSet->spCounterText->SetTimer(0, false);
    else if (pSet->spCounterText->GetTimerSetValue() == 0)
        pSet->spCounterText->SetTimer(NEXT_REQUEST_TIMER_MS, true);
}

// The provider learns the orientation before the list receives it, so that the first rows are
// built from the matching definition.
void CKtvPokerTableChatPopup::AttachProviders(int nOrientation)
{
    if (m_spGroupsProvider)
        m_spGroupsProvider->NotifyOrientationChanged(nOrientation);
    if (libzarn::CListView* pList = GroupsList())
        pList->SetDataProvider(m_spGroupsProvider);
    if (libzarn::CPageSwitch* pSwitch = PageSwitch())
        pSwitch->SetPageSwitchAdapter(m_spAdapter);
}

// Returns true only when the visibility really changed. It is false without a stage, when the
// state is already the one asked for, or when the table has no instance name to open for.
bool CKtvPokerTableChatPopup::Show(bool bShow)
{
    if (!m_pStage || m_bVisible == bShow)
        return false;
    CKtvStageLock lock(m_pStage);
    CKtvVariant payload;
    if (bShow) {
        if (m_pTable->GetTableInstance().empty())
            return false;
        // The record may not hold a root yet, so the lookup is repeated before anything reads the
        // objects.
        AssignObjects(m_pStage);
        UpdateUIElements();
        AttachProviders(chatpopupdefs::DeviceOrientation());
        // The page from the last opening is remembered in a local, and the member is set to -1
        // because SelectPage refuses to act on a hidden popup that still has a selected index.
        int nIndex = m_nSelectedPageIndex;
        m_nSelectedPageIndex = -1;
        // Without a remembered page the first group that has assets is taken: counts of 0, 0 and 4
        // give index 2. If all groups are empty the index stays -1 and SelectPage ignores it.
        for (int i = 0; nIndex < 0 && i < m_nGroupsCount; ++i) {
            if (m_pChatService->GetAllAssetsCountInAssetsGroup(m_vecGroups[static_cast<size_t>(i)].nId) > 0)
                nIndex = i;
        }
        SelectPage(nIndex);
    } else {
        // The list and the switch are detached while hidden; AttachProviders connects them again
        // on the next opening.
        if (libzarn::CListView* pList = GroupsList())
            pList->SetDataProvider(nullptr);
        if (libzarn::CPageSwitch* pSwitch = PageSwitch())
            pSwitch->SetPageSwitchAdapter(nullptr);
        if (SObjects* pSet = m_sets.Current(); pSet && pSet->spCounterText)
            pSet->spCounterText->SetTimer(0, false);
        HidePages();
        payload.Reset(CKtvVariant::Type::MAP);
        // Show does not clear this flag itself, so the closing paths in this class that mean
        // "nothing sent" set it to false before they call Show(false).
        payload.AddToMap("emotion", CKtvVariant(m_bEmoteSent));
    }
    if (SObjects* pSet = m_sets.Current())
        viewlookups::SetVisible(pSet->spRoot.get(), bShow);
    // The state is updated before the message is posted, so whoever handles it finds GetVisible in
    // agreement.
    m_bVisible = bShow;
    m_pStage->PostFrameworkMessage(bShow ? ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_SHOWN : ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_HIDDEN,
                                   payload);
    return true;
}

// Only asks the switch to change page and does not touch m_nSelectedPageIndex; OnMessage stores
// the new index once the switch reports completion.
void CKtvPokerTableChatPopup::SelectPage(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nGroupsCount)
        return;
    // While hidden, a selection is accepted only in the state Show prepares, with the index at -1.
    if (!m_bVisible && m_nSelectedPageIndex != -1)
        return;
    if (libzarn::CPageSwitch* pSwitch = PageSwitch())
        pSwitch->SetSelectedPageIndex(nIndex);
}

// Slots can be empty, because pages are created on demand and not in index order.
void CKtvPokerTableChatPopup::HidePages()
{
    for (auto& upPage : m_vecPages)
        if (upPage)
            upPage->Show(false);
}

// The page is built inside the page switch, or directly under the root when the layout has no
// switch. A page whose Create fails is discarded and null is returned.
std::unique_ptr<IKtvPokerTableChatPopupTabPagerPage> CKtvPokerTableChatPopup::CreateNewPageInstance()
{
    auto upPage = std::make_unique<CKtvPokerTableChatPopupPage>(this);
    upPage->SetCreationParams(m_pPageConfig);
    SObjects* pSet = m_sets.Current();
    std::shared_ptr<libzarn::IDisplayObject> spContainer =
        pSet ? (pSet->spPageSwitch ? pSet->spPageSwitch : pSet->spRoot) : nullptr;
    if (!upPage->Create(spContainer, m_pDefinitions))
        return nullptr;
    return upPage;
}

// Looks up only: unlike GetOrCreatePage it never builds a page, and it gives null for a slot that
// is still empty.
IKtvPokerTableChatPopupTabPagerPage* CKtvPokerTableChatPopup::GetPage(int nIndex) const
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecPages.size())
        return nullptr;
    return m_vecPages[static_cast<size_t>(nIndex)].get();
}

IKtvPokerTableChatPopupTabPagerPage* CKtvPokerTableChatPopup::GetOrCreatePage(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nGroupsCount)
        return nullptr;
    // The vector grows just far enough for the index: asking first for page 3 makes four slots, of
    // which 0 to 2 stay null.
    if (m_vecPages.size() < static_cast<size_t>(nIndex) + 1)
        m_vecPages.resize(static_cast<size_t>(nIndex) + 1);
    auto& upPage = m_vecPages[static_cast<size_t>(nIndex)];
    // A failed creation leaves the slot null, so the next request tries again.
    if (!upPage)
        upPage = CreateNewPageInstance();
    return upPage.get();
}

void CKtvPokerTableChatPopup::CloseItemByOneTouchLayer()
{
    m_bEmoteSent = false;
    Show(false);
}

// Compares the pressed object itself and does not walk up its parents, so anything inside a page
// must be recognised by that page. Only the selected page is asked, and only while it is visible.
bool CKtvPokerTableChatPopup::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed)
{
    const SObjects* pSet = m_sets.Current();
    if (!pSet || !pPressed)
        return false;
    for (const auto* pspObject : {&pSet->spRoot, &pSet->spButtonClose, &pSet->spButtonMute, &pSet->spButtonUnmute,
                                  &pSet->spGroupsList, &pSet->spPageSwitch, &pSet->spCover})
        if (IsObject(*pspObject, pPressed))
            return true;
    IKtvPokerTableChatPopupTabPagerPage* pPage = GetPage(m_nSelectedPageIndex);
    return pPage && pPage->GetVisible() && pPage->IsTouchIsInsideOneTouchCloseLayerItem(pPressed);
}

// The flag goes up before the adapter is removed, so that pages let go by the switch are kept
// rather than hidden. m_bVisible stays true although the root is hidden, which tells
// OnOrientationChanged to bring the popup back.
void CKtvPokerTableChatPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    m_bOrientationChanging = true;
    for (auto& upPage : m_vecPages)
        if (upPage)
            upPage->OnBeforeOrientationChanged(eOrientation);
    SObjects* pSet = m_sets.Current();
    if (!m_bVisible || !pSet)
        return;
    if (libzarn::CPageSwitch* pSwitch = PageSwitch())
        pSwitch->SetPageSwitchAdapter(nullptr);
    viewlookups::SetVisible(pSet->spRoot.get(), false);
}

// Pages are told in either case, but the popup's own objects are refreshed only when it is open; a
// closed popup looks them up at its next Show, on the stage stored here.
void CKtvPokerTableChatPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                   libzarn::IStage* pStage)
{
    m_pStage = pStage;
    for (auto& upPage : m_vecPages)
        if (upPage)
            upPage->OnOrientationChanged(eOrientation, pStage);
    if (m_bVisible) {
        AssignObjects(pStage);
        UpdateUIElements();
        AttachProviders(static_cast<int>(eOrientation));
        // The index is cleared and selected afresh, since the adapter has just been attached
        // again; it is -1 until the switch reports the page change.
        const int nIndex = m_nSelectedPageIndex;
        m_nSelectedPageIndex = -1;
        if (nIndex >= 0)
            SelectPage(nIndex);
        if (SObjects* pSet = m_sets.Current())
            viewlookups::SetVisible(pSet->spRoot.get(), true);
    }
    // Lowered last, so the attaching and selecting above still count as part of the change.
    m_bOrientationChanging = false;
}

// A payload without a string "instance" counts as meant for another table.
bool CKtvPokerTableChatPopup::IsForThisTable(const CKtvVariant& payload) const
{
    const CKtvVariant* pInstance = dbread::Find(payload, "instance");
    return pInstance && pInstance->GetType() == CKtvVariant::Type::STRING &&
           pInstance->AsString() == m_pTable->GetTableInstance();
}

// The mute state is set before closing, and the hidden message then reports that no emote was
// sent.
void CKtvPokerTableChatPopup::CloseWithMute(bool bMute)
{
    m_pChatService->SetMuteStateOnTable(m_pTable->GetTableInstance(), bMute);
    m_bEmoteSent = false;
    Show(false);
}

// Returns 0 when the click was used and -1 when it was not. It relies on OnMessage having checked
// that a current record exists.
int CKtvPokerTableChatPopup::OnClick(libzarn::IDisplayObject* pSender)
{
    const SObjects* pSet = m_sets.Current();
    if (IsObject(pSet->spButtonMute, pSender) && m_pChatService) {
        CloseWithMute(true);
        return 0;
    }
    if (IsObject(pSet->spButtonUnmute, pSender) && m_pChatService) {
        CloseWithMute(false);
        return 0;
    }
    if (IsObject(pSet->spButtonClose, pSender)) {
        m_bEmoteSent = false;
        Show(false);
        return 0;
    }
    return -1;
}

// Offers the message to every created page, not just the selected one, and stops at the first that
// returns 0.
int CKtvPokerTableChatPopup::OfferToPages(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    // A page may close the popup; the pages stay while the popup lives, so the walk is by index.
    for (size_t i = 0; i < m_vecPages.size(); ++i)
        if (m_vecPages[i] && m_vecPages[i]->OnMessage(pSender, nId, payload) == 0)
            return 0;
    return -1;
}

// A hidden popup ignores all messages. Used clicks and group selections end here with 0, while
// page changes, timer ticks and service notices are handled and then still offered to the pages.
int CKtvPokerTableChatPopup::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    const SObjects* pSet = m_sets.Current();
    if (!m_bVisible || !pSet)
        return -1;
    if (nId == libzarn::ZRM_LCLICK_END && pSender && OnClick(pSender) == 0)
        return 0;
    if (nId == libzarn::ZRM_ITEM_SELECTED_CLICKED && pSender && IsObject(pSet->spGroupsList, pSender)) {
        // A payload without a selection gives -1, which SelectPage rejects.
        const int nIndex = dbread::Int(dbread::Find(payload, "selection"), -1);
        if (nIndex != m_nSelectedPageIndex) {
            CKtvStageLock lock(m_pStage);
            SelectPage(nIndex);
        }
        return 0;
    }
    if (nId == libzarn::ZRM_PAGE_CHANGE_COMPLETED && pSender && IsObject(pSet->spPageSwitch, pSender)) {
        CKtvStageLock lock(m_pStage);
        // The payload is the index itself, not a map. An index outside the groups, such as 7 with
        // 5 groups, is stored as -1.
        const int nIndex = dbread::Int(&payload, -1);
        m_nSelectedPageIndex = nIndex >= 0 && nIndex < m_nGroupsCount ? nIndex : -1;
        // The rows must be redrawn because their colour depends on the index just stored.
        if (m_spGroupsProvider)
            m_spGroupsProvider->NotifyObserversOnChanged();
    } else if (nId == libzarn::ZRM_STAGE_TIMER && pSender && IsObject(pSet->spCounterText, pSender)) {
        CKtvStageLock lock(m_pStage);
        UpdateNextRequestAvailabilityTime();
    } else if (!pSender && (nId == IKtvPokerTableChatService::ZRM_KTVPOKERLIB_TABLE_CHAT_MUTE_CHANGED ||
                            nId == IKtvPokerTableChatService::ZRM_KTVPOKERLIB_TABLE_CHAT_AVAILABLE_EMOTIONS_CHANGED)) {
        // The notice names its table, so one for a different table must not refresh this popup.
        if (IsForThisTable(payload)) {
            CKtvStageLock lock(m_pStage);
            UpdateUIElements();
        }
    }
    return OfferToPages(pSender, nId, payload);
}

} // namespace ktvpokerlib
