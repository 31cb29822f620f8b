/*
 * Builds the emote page's display objects on demand and turns clicks on its list into emote
 * requests. Create validates the creation parameters and readies the row provider, but no objects
 * exist until Show or an orientation change calls AssignObjects, which picks the object set for a
 * stage and points m_pSet at it. BuildEmotionsList fills m_vecEmotes and m_aCounts, which the page
 * exposes through GetEmotes and GetCountsPerKind, so Show runs it before the list view receives
 * the provider. OnMessage carries a click through OnListClick, the hit test by asset tag and
 * SendEmote. A null m_pSet means there is nothing to show or click.
 */
#include "pokerlib/table/emote/CKtvPokerTableChatPopupPage.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/chat/IKtvPokerTableChatService.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopup.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopupItemsListDataProvider.h"
#include "pokerlib/table/emote/ChatPopupDefinitions.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;

// The emotes of a kind as the service lists them, copied.
int32_t AppendEmotesOfKind(IKtvPokerTableChatService& service, int32_t nGroupId, int32_t nKind,
                           std::vector<CKtvPokerTableChatPopupPage::SEmote>& vecOut)
{
    IKtvPokerTableChatService::AssetList vecAssets;
    if (!service.GetGroupAllAssetsListByType(nGroupId, nKind, vecAssets))
        return 0;
    int32_t nCount = 0;
    // Null records are skipped without being counted, so the returned count matches the entries
    // appended to vecOut and not the size of the service's list. The page's counts per kind depend
    // on that match.
    for (const IKtvPokerTableChatService::SAssetRecord* pRecord : vecAssets) {
        if (!pRecord)
            continue;
        CKtvPokerTableChatPopupPage::SEmote emote{pRecord->nId, pRecord->strResourceId,
                                                  std::string(pRecord->strResourceId.c_str()), CKtvVariant()};
        auto spTag = std::make_shared<CKtvVariant>();
        spTag->AddToMap("assetId", CKtvVariant(pRecord->nId));
        emote.tag = CKtvVariant(spTag);
        vecOut.push_back(std::move(emote));
        ++nCount;
    }
    return nCount;
}

} // namespace

CKtvPokerTableChatPopupPage::CKtvPokerTableChatPopupPage(CKtvPokerTableChatPopup* pPopup) : m_pPopup(pPopup)
{
    // The service is looked up once and may be null; BuildEmotionsList and SendEmote check it
    // before use.
    m_pChatService = viewlookups::QueryService<IKtvPokerTableChatService>();
}

CKtvPokerTableChatPopupPage::~CKtvPokerTableChatPopupPage()
{
    // The list view may outlive the page inside the popup's tree: it must not keep asking a provider for rows of
    // a page that is gone.
    m_sets.ForEach([](SObjects& set) {
        if (auto* pList = dynamic_cast<libzarn::CListView*>(set.spListView.get())) {
            CKtvStageLock lock(pList->GetStage());
            pList->SetDataProvider(nullptr);
        }
    });
}

bool CKtvPokerTableChatPopupPage::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                         CKtvObject* pDefinitions)
{
    // SetCreationParams must have been called before this. A set m_pStage marks a page already
    // created, so a second call fails; it is assigned last, which lets a failed attempt be
    // repeated.
    if (!container || !pDefinitions || m_pStage || !m_pCreationParams || !container->GetStage())
        return false;
    // The container is remembered by id and not by pointer, since AssignObjects has to find it
    // again on whichever stage it is given.
    m_strContainerId = container->GetID() ? Str(container->GetID()) : Str();
    if (m_strContainerId.empty())
        return false;
    const CKtvVariant* pPrefix = dbread::Find(*m_pCreationParams, "pageContainerDefPrefix");
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING || pPrefix->AsString().empty())
        return false;
    const CKtvVariant* pListData = dbread::Find(*m_pCreationParams, "assetsListData");
    if (!pListData)
        return false;
    auto spProvider = std::make_shared<CKtvPokerTableChatPopupItemsListDataProvider>(this);
    if (!spProvider->Initialize(*pDefinitions, *pListData))
        return false;
    m_strPageDefPrefix = pPrefix->AsString();
    m_spItemsProvider = spProvider;
    // Only the pointer is kept, and AssignObjects reads definitions through it later, so the
    // definitions must outlive the page's use of them.
    m_pDefinitions = pDefinitions;
    m_pStage = container->GetStage();
    return true;
}

void CKtvPokerTableChatPopupPage::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    // Cleared first so that each early return leaves no current set; callers test m_pSet to learn
    // whether this worked.
    m_pSet = nullptr;
    if (!pStage || !m_pDefinitions)
        return;
    SObjects& set = m_sets.Select(pStage);
    // A set that already has its root is reused, so returning to a stage neither loads the
    // definition again nor adds a second root to the container.
    if (set.spRoot) {
        m_pSet = &set;
        return;
    }
    // The definition's name is the prefix plus the orientation: prefix "EmotePage" with
    // orientation 2 gives "EmotePageLandscape", any other orientation gives "EmotePagePortrait".
    const CKtvVariant* pDefinition =
        chatpopupdefs::MapEntry(*m_pDefinitions, m_strPageDefPrefix + (nOrientation == 2 ? "Landscape" : "Portrait"));
    std::shared_ptr<libzarn::IDisplayObject> spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (!pDefinition || !spContainer || !pCreator)
        return;
    std::shared_ptr<libzarn::IDisplayObject> spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(*pDefinition);
    if (!spRoot)
        return;
    // The name comes from the first root built and is kept for later ones. A root with id "Page"
    // makes the list view's expected id "PageListView", so the definitions of both orientations
    // must use the same list id.
    if (m_strPageObjectName.empty())
        m_strPageObjectName = spRoot->GetID() ? Str(spRoot->GetID()) : Str();
    // Hidden before it joins the container, so the page does not appear until Show or
    // OnOrientationChanged has attached the provider and makes it visible.
    spRoot->SetVisible(false);
    spContainer->AddChild(spRoot, true);
    set.spRoot = spRoot;
    set.spListView = pStage->GetDisplayObjectPtr(m_strPageObjectName + "ListView", spRoot.get());
    // An object of that name that is not a list view is dropped. The page still counts as
    // assigned, and the later casts yield null and skip the list work.
    if (!dynamic_cast<libzarn::CListView*>(set.spListView.get()))
        set.spListView.reset();
    m_pSet = &set;
}

void CKtvPokerTableChatPopupPage::BuildEmotionsList()
{
    if (!m_pChatService || m_nGroupId <= 0)
        return;
    // Whether this is the recent group is decided once, on the first call that has both a service
    // and a valid group id, and remembered afterwards.
    if (m_bRecentCheckPending) {
        m_bRecentGroup = m_nGroupId == m_pChatService->GetAssetsGroupTypeRecentId();
        m_bRecentCheckPending = false;
    }
    // An ordinary group is read once and then kept, while the recent group is read again on each
    // call. An ordinary group that came back empty is also retried, because an empty list does not
    // count as built.
    if (!m_vecEmotes.empty() && !m_bRecentGroup)
        return;
    // A rebuild starts from nothing: the recent list is replaced, not appended to.
    m_vecEmotes.clear();
    m_aCounts = {0, 0};
    // The order of these two calls fixes the layout of m_vecEmotes: animations first, pictures
    // directly after. With counts {5, 3}, animations are at 0 to 4 and pictures at 5 to 7, so
    // picture i is at m_aCounts[0] + i.
    m_aCounts[0] = AppendEmotesOfKind(*m_pChatService, m_nGroupId, IKtvPokerTableChatService::ASSET_TYPE_PACKED_ANIMATION,
                                      m_vecEmotes);
    m_aCounts[1] = AppendEmotesOfKind(*m_pChatService, m_nGroupId, IKtvPokerTableChatService::ASSET_TYPE_IMAGE, m_vecEmotes);
}

libzarn::IDisplayObject* CKtvPokerTableChatPopupPage::GetPageContainerDispObject()
{
    return m_pSet ? m_pSet->spRoot.get() : nullptr;
}

bool CKtvPokerTableChatPopupPage::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed)
{
    // True only when the list view itself was pressed; one of its rows or slots passed as pPressed
    // does not match.
    return pPressed && m_pSet && m_pSet->spListView.get() == pPressed;
}

bool CKtvPokerTableChatPopupPage::Show(bool bShow)
{
    // False means that nothing changed: the page is already in that state, was never created, or
    // could not be shown. m_bVisible changes only at the end, so a failed show can be tried again.
    if (m_bVisible == bShow || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        if (m_nGroupId < 1)
            return false;
        const int nOrientation = chatpopupdefs::DeviceOrientation();
        AssignObjects(m_pStage, nOrientation);
        if (!m_pSet)
            return false;
        BuildEmotionsList();
        if (auto* pList = dynamic_cast<libzarn::CListView*>(m_pSet->spListView.get())) {
            // The provider must know the orientation before the list view gets it, because row
            // layouts and emotes per row are held per orientation.
            m_spItemsProvider->NotifyOrientationChanged(nOrientation);
            pList->SetDataProvider(m_spItemsProvider);
        }
    } else if (m_pSet) {
        if (auto* pList = dynamic_cast<libzarn::CListView*>(m_pSet->spListView.get()))
            pList->SetDataProvider(nullptr);
    }
    // The set may be missing here when hiding, for example after an orientation change that could
    // not build its objects; the page is then still marked hidden.
    if (m_pSet)
        viewlookups::SetVisible(m_pSet->spRoot.get(), bShow);
    m_bVisible = bShow;
    return true;
}

void CKtvPokerTableChatPopupPage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // m_bVisible stays true although the root is hidden, which is how OnOrientationChanged knows
    // that it has to bring the page back.
    if (!m_bVisible || !m_pSet)
        return;
    if (auto* pList = dynamic_cast<libzarn::CListView*>(m_pSet->spListView.get()))
        pList->SetDataProvider(nullptr);
    viewlookups::SetVisible(m_pSet->spRoot.get(), false);
}

void CKtvPokerTableChatPopupPage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                       libzarn::IStage* pStage)
{
    // Stored even for a hidden page, so that the next Show builds or finds its objects on the new
    // stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage, static_cast<int>(eOrientation));
    if (!m_pSet)
        return;
    if (auto* pList = dynamic_cast<libzarn::CListView*>(m_pSet->spListView.get())) {
        m_spItemsProvider->NotifyOrientationChanged(static_cast<int>(eOrientation));
        pList->SetDataProvider(m_spItemsProvider);
    }
    viewlookups::SetVisible(m_pSet->spRoot.get(), true);
}

int32_t CKtvPokerTableChatPopupPage::TaggedAssetId(const libzarn::IDisplayObject& object)
{
    const CKtvVariant& tag = object.GetTag();
    // The tag may hold the map itself or a shared pointer to one, as AppendEmotesOfKind makes it;
    // both end up as pMap.
    const CKtvVariant* pMap =
        tag.GetType() == CKtvVariant::Type::VARIANT_PTR && tag.AsVariantPtr() ? tag.AsVariantPtr().get() : &tag;
    return dbread::Int(dbread::Find(*pMap, "assetId"));
}

int32_t CKtvPokerTableChatPopupPage::FindAssetIdFromEmotionsListRowDisplayObject(libzarn::IDisplayObject* pObject,
                                                                                  int nLeft, int nX)
{
    // nLeft is the object's left edge in stage coordinates, and both edges count as inside. With
    // nLeft 110 and width 50, x from 110 to 160 hits. Only x is tested, as the row is already
    // known from the selection. An invisible object hides its whole subtree from the search.
    if (!pObject || !pObject->GetVisible() || nX < nLeft || nX > nLeft + pObject->GetWidth())
        return 0;
    const int32_t nTagged = TaggedAssetId(*pObject);
    if (nTagged != 0)
        return nTagged;
    const int nChildren = pObject->GetChildrenCount();
    for (int i = 0; i < nChildren; ++i) {
        const std::shared_ptr<libzarn::IDisplayObject> spChild = pObject->GetChildAt(i);
        if (!spChild)
            continue;
        // A child's position is relative to its parent, so the left edges add up on the way down:
        // a row at 10 with a slot at 100 tests that slot from 110. Where two slots share an edge,
        // the earlier child wins.
        const int32_t nFound = FindAssetIdFromEmotionsListRowDisplayObject(spChild.get(), nLeft + spChild->GetPosX(), nX);
        if (nFound > 0)
            return nFound;
    }
    return 0;
}

int CKtvPokerTableChatPopupPage::OnListClick(const CKtvVariant& payload)
{
    if (!m_spItemsProvider)
        return 0;
    int32_t nAssetId = 0;
    {
        CKtvStageLock lock(m_pStage);
        // A payload without "selection" gives -1, which the range check below turns into no emote.
        // Clicks on the trailing empty row are dropped by the row kind test.
        const int nRow = dbread::Int(dbread::Find(payload, "selection"), -1);
        const int nKind = m_spItemsProvider->GetItemViewType(nRow);
        auto* pList = dynamic_cast<libzarn::CListView*>(m_pSet->spListView.get());
        if (nRow >= 0 && nRow < m_spItemsProvider->GetCount() && pList &&
            (nKind == CKtvPokerTableChatPopupItemsListDataProvider::ROW_KIND_ANIMATIONS ||
             nKind == CKtvPokerTableChatPopupItemsListDataProvider::ROW_KIND_PICTURES)) {
            const std::shared_ptr<libzarn::IDisplayObject> spRow = pList->GetSelectedDisplayObject();
            if (spRow) {
                const int nX = dbread::Int(dbread::Find(payload, "x"));
                libzarn::TRect<int> bounds;
                // The row's bounds on the stage give the starting left edge, to be compared with
                // the click's x from the payload.
                spRow->GetBounds(m_pStage, bounds);
                nAssetId = FindAssetIdFromEmotionsListRowDisplayObject(spRow.get(), bounds.left, nX);
            }
        }
    }
    if (nAssetId > 0)
        SendEmote(nAssetId);
    return 0;
}

void CKtvPokerTableChatPopupPage::SendEmote(int32_t nAssetId)
{
    IKtvPokerTable* pTable = m_pPopup ? m_pPopup->GetTable() : nullptr;
    if (!m_pChatService || !pTable)
        return;
    const Str strInstance = pTable->GetTableInstance();
    // The mute is lifted only for a request the allowance has room for, and given back when the service still
    // refuses it (the previous emote on show, the feature off): a refused click never changes the mute.
    const auto [nRequested, nMax] = m_pChatService->GetAvailableEmotionsForRequest(strInstance);
    // A full allowance, such as 3 requested of 3, stops here with the mute untouched and the popup
    // still open.
    if (nRequested >= nMax)
        return;
    const bool bWasMuted = m_pChatService->IsMutedOnTable(strInstance);
    m_pChatService->SetMuteStateOnTable(strInstance, false);
    const IKtvPokerTable::CPokerTableParameters params = pTable->GetTableParameters();
    if (!m_pChatService->RequestForEmotion(params.m_uTableId, strInstance, params.m_strTableJid, nAssetId)) {
        if (bWasMuted)
            m_pChatService->SetMuteStateOnTable(strInstance, true);
        return;
    }
    // Set before hiding, so that anything the popup does while it closes already finds the flag.
    m_pPopup->SetEmoteSent(true);
    m_pPopup->Show(false);
}

int CKtvPokerTableChatPopupPage::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    // A hidden page ignores messages, including recent-group updates. It loses nothing by that,
    // since the next Show reads the recent group again.
    if (!m_bVisible || !m_pStage || !m_pSet)
        return -1;
    if (nId == libzarn::ZRM_ITEM_SELECTED_CLICKED && pSender && pSender == m_pSet->spListView.get())
        return OnListClick(payload);
    // This update is recognised by having no sender. BuildEmotionsList refreshes the recent group
    // and leaves a filled ordinary group alone, but observers are notified either way. The result
    // stays -1, unlike a list click, which returns 0.
    if (nId == IKtvPokerTableChatService::ZRM_KTVPOKERLIB_TABLE_CHAT_RECENT_GROUP_UPDATED && !pSender) {
        CKtvStageLock lock(m_pStage);
        BuildEmotionsList();
        if (m_spItemsProvider)
            m_spItemsProvider->NotifyObserversOnChanged();
    }
    return -1;
}

} // namespace ktvpokerlib
