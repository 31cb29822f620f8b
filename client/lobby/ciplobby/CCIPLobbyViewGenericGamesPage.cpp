// The casino games page: creation, its objects per stage, showing and hiding with its category's games, the
// service's refreshes, the click that launches a game, and orientation changes.

#include "client/lobby/ciplobby/CCIPLobbyViewGenericGamesPage.h"

#include "client/lobby/ciplobby/CCIPLobbyViewTree.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

using ktvpokerlib::CKtvStageLock;
namespace dbread = ktvpokerlib::dbread;
using Page = CCIPLobbyViewGenericGamesPage;

namespace {

// Kinds 1 to 7: the integer kinds.
bool IsIntegerTag(const CKtvVariant& tag)
{
    // The range test relies on the integer kinds standing next to each other in the enumeration; a
    // different kind inserted between BYTE and UINT64 would pass as an integer.
    const auto nKind = static_cast<int32_t>(tag.GetType());
    return nKind >= static_cast<int32_t>(CKtvVariant::Type::BYTE) && nKind <= static_cast<int32_t>(CKtvVariant::Type::UINT64);
}

} // namespace

// Without the service the page object still exists, but Create refuses to set it up.
Page::CCIPLobbyViewGenericGamesPage()
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerCIPService::IID, &pService))
        m_pService = static_cast<ktvpokerlib::IKtvPokerCIPService*>(pService);
}

Page::~CCIPLobbyViewGenericGamesPage()
{
    // The lists may outlive the page in the stage's tree: they let go of the provider that reads this page.
    for (auto& [pStage, upSet] : m_mapSets) {
        // Each set is detached under the lock of its own stage, since the map can hold sets for
        // stages other than the current one.
        CKtvStageLock lock(pStage);
        if (upSet->spGamesList)
            upSet->spGamesList->SetDataProvider(nullptr);
    }
    m_pStage = nullptr;
    m_pCurrentSet = nullptr;
    m_mapSets.clear();
    m_spProvider.reset();
}

// Needed before Create, which takes both definition prefixes from these parameters.
void Page::SetCreationParams(const CKtvVariant& params)
{
    m_varCreationParams = CKtvVariant().CopyFrom(params);
}

// Read by the next Show(true); setting them while the page is visible does not change the category
// on display.
void Page::SetShowParams(const CKtvVariant& params)
{
    m_varShowParams = CKtvVariant().CopyFrom(params);
}

// Checks and stores only; the display objects are built by AssignObjects when the page is shown. A
// stored stage marks the page as created, so a second call fails, and because the stage is set
// last a failed attempt can be repeated.
bool Page::Create(const std::shared_ptr<libzarn::IDisplayObject>& spParent, CKtvObject* pDefinitions)
{
    if (!spParent || !pDefinitions || m_pStage || !m_pService || !spParent->GetStage())
        return false;
    const char* pszId = spParent->GetID();
    m_strContainerId = pszId ? pszId : "";
    if (m_strContainerId.empty())
        return false;
    m_strDefPrefix = dbread::String(dbread::Find(m_varCreationParams, "pageContainerDefPrefix"));
    const CKtvVariant* pProviderPrefix = dbread::Find(m_varCreationParams, "gamesListDataProviderPrefix");
    if (m_strDefPrefix.empty() || !pProviderPrefix)
        return false;
    // The provider's callback holds a plain pointer to this page, so no list may keep using the
    // provider after the page is destroyed.
    auto spProvider = std::make_shared<Provider>([this] { return GetGames(); });
    if (!spProvider->Initialize(pDefinitions, dbread::String(pProviderPrefix)))
        return false;
    m_spProvider = spProvider;
    m_pDefinitions = pDefinitions;
    m_pStage = spParent->GetStage();
    return true;
}

// Null until a set has been built for the stage. The set keeps ownership of the object.
libzarn::IDisplayObject* Page::GetPageContainerDispObject()
{
    return m_pCurrentSet ? m_pCurrentSet->spRoot.get() : nullptr;
}

// Returns a copy, so the caller can walk the games while UpdateGamesList replaces the member.
std::vector<Page::SGameData> Page::GetGames() const
{
    std::lock_guard<std::mutex> lock(m_mutexGames);
    return m_vecGames;
}

// Keeps one set of objects per stage. The orientation matters only when a set is first built;
// returning to a known stage just selects its set.
void Page::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage || !m_pDefinitions)
        return;
    if (auto it = m_mapSets.find(pStage); it != m_mapSets.end()) {
        m_pCurrentSet = it->second.get();
        return;
    }
    // Cleared before building, so a failed build does not leave the page working on another
    // stage's objects. Nothing is stored in the map then, and the next call tries again.
    m_pCurrentSet = nullptr;
    const std::shared_ptr<libzarn::IDisplayObject> spRoot =
        CCIPLobbyViewTree::Build(pStage, m_pDefinitions, m_strDefPrefix, eOrientation, m_strContainerId, m_strRootId);
    if (!spRoot)
        return;
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    upSet->spRoot = spRoot;
    upSet->spGamesList =
        std::dynamic_pointer_cast<libzarn::CListView>(pStage->GetDisplayObjectPtr(m_strRootId + "GamesListView", spRoot.get()));
    upSet->spLinkReadMore = pStage->GetDisplayObjectPtr(m_strRootId + "LinkReadMore", spRoot.get());
    if (upSet->spLinkReadMore)
        if (std::shared_ptr<libzarn::CEventListener> spListener =
                CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener())
            upSet->spLinkReadMore->AddEventListener(spListener);
    // The plain pointer stays valid after the move, because moving the unique_ptr does not move
    // the set itself.
    m_pCurrentSet = upSet.get();
    m_mapSets[pStage] = std::move(upSet);
}

// The service is queried before m_mutexGames is taken, so the mutex covers only the swap. An empty
// category gives an empty list.
void Page::UpdateGamesList()
{
    if (!m_pService)
        return;
    std::vector<SGameData> vecGames;
    if (!m_strGamesCategory.empty())
        m_pService->GetGamesListByCategoryOrdered(m_strGamesCategory, vecGames);
    std::lock_guard<std::mutex> lock(m_mutexGames);
    m_vecGames = std::move(vecGames);
}

// The orientation is used only when attaching, which is why callers that detach can pass a fixed
// value. The provider learns the orientation before the list receives it.
void Page::AttachProvider(bool bAttach, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!m_pCurrentSet || !m_pCurrentSet->spGamesList)
        return;
    if (!bAttach) {
        m_pCurrentSet->spGamesList->SetDataProvider(nullptr);
        return;
    }
    if (m_spProvider)
        m_spProvider->NotifyOrientationChanged(eOrientation);
    m_pCurrentSet->spGamesList->SetDataProvider(m_spProvider);
}

void Page::ShowRoot(bool bShow)
{
    if (m_pCurrentSet && m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(bShow);
}

bool Page::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        const auto eOrientation = libzarn::CDevice::GetInstance()->GetDeviceOrientation();
        AssignObjects(m_pStage, eOrientation);
        // Hiding clears the category, so showing without this key leaves it empty and the page
        // lists no games.
        if (const CKtvVariant* pCategory = dbread::Find(m_varShowParams, "gamesCategory"))
            m_strGamesCategory = dbread::String(pCategory);
        // The games must be in place before the provider is attached, because the provider reads
        // them through GetGames.
        UpdateGamesList();
        AttachProvider(true, eOrientation);
        if (m_pCurrentSet && m_pCurrentSet->spGamesList)
            m_pCurrentSet->spGamesList->SetSelectedItem(0);
        ShowRoot(true);
        // Set even when no objects could be built, so the other methods check the current set as
        // well as this flag.
        m_bVisible = true;
        return true;
    }
    ShowRoot(false);
    m_bVisible = false;
    // The list lets go of the provider before its assets are released and the games are cleared,
    // so it is not left reading from an emptied provider.
    AttachProvider(false, libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    if (m_spProvider)
        m_spProvider->ReleaseAssets();
    {
        std::lock_guard<std::mutex> lockGames(m_mutexGames);
        m_vecGames.clear();
    }
    m_strGamesCategory.clear();
    return true;
}

// ---- messages ----------------------------------------------------------------------------------------------------

int Page::GetListViewGameItemIndex(libzarn::IDisplayObject* pObject, const libzarn::TPoint<int>& point)
{
    if (!pObject)
        return -1;
    const int nChildren = pObject->GetChildrenCount();
    // Searches depth first, with the point relative to pObject. Each level subtracts the child's
    // position: the point (130, 40) inside a child at (100, 0) becomes (30, 40) for that child's
    // own children.
    for (int i = 0; i < nChildren; ++i) {
        const std::shared_ptr<libzarn::IDisplayObject> spChild = pObject->GetChildAt(i);
        if (!spChild)
            continue;
        const int nLeft = spChild->GetPosX();
        const int nTop = spChild->GetPosY();
        // Both edges count as inside: a child at 0 with width 100 accepts x from 0 to 100. On a
        // border shared by two children the earlier one is tried first.
        if (point.x < nLeft || point.y < nTop || point.x > nLeft + spChild->GetWidth() ||
            point.y > nTop + spChild->GetHeight())
            continue;
        const CKtvVariant& tag = spChild->GetTag();
        // An integer tag ends the descent. A negative one skips the child together with everything
        // below it, and the search goes on with the next sibling.
        if (IsIntegerTag(tag)) {
            const int nIndex = tag.AsInt();
            if (nIndex >= 0)
                return nIndex;
            continue;
        }
        const int nIndex = GetListViewGameItemIndex(spChild.get(), libzarn::TPoint<int>(point.x - nLeft, point.y - nTop));
        if (nIndex >= 0)
            return nIndex;
    }
    return -1;
}

// The caller must have checked the current set and its list, and holds the stage lock. An empty id
// means that no game was hit.
TKtvString<char> Page::GameIdUnderClick(const CKtvVariant& payload)
{
    libzarn::CListView* pList = m_pCurrentSet->spGamesList.get();
    const std::shared_ptr<libzarn::IDisplayObject> spItem = pList->GetSelectedDisplayObject();
    if (!spItem)
        return {};
    libzarn::TRect<int> bounds;
    pList->GetBounds(nullptr, bounds);
    // Turns the click into coordinates of the selected item: with x 350, a list left edge of 50
    // and an item at 100, the point's x is 200.
    const libzarn::TPoint<int> point(dbread::Int(dbread::Find(payload, "x")) - bounds.left - spItem->GetPosX(),
                                     dbread::Int(dbread::Find(payload, "y")) - bounds.top - spItem->GetPosY());
    const int nIndex = GetListViewGameItemIndex(spItem.get(), point);
    std::lock_guard<std::mutex> lock(m_mutexGames);
    // The tag was assigned when the item was built and the games may have been replaced since, so
    // the index is checked against the present list.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecGames.size())
        return {};
    return m_vecGames[static_cast<size_t>(nIndex)].m_strGameId;
}

int Page::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (nMessageId == ZRM_ITEM_SELECTED_CLICKED && pSender && m_bVisible && m_pCurrentSet &&
        m_pCurrentSet->spGamesList && pSender == m_pCurrentSet->spGamesList.get()) {
        TKtvString<char> strGameId;
        {
            CKtvStageLock lock(m_pStage);
            strGameId = GameIdUnderClick(payload);
        }
        // The click arrives under the stage's lock, and the service opens the game's window: the launch goes back to
        // the window's queue, for the lobby to run without locks.
        libzarn::IWindow* pWindow = strGameId.empty() ? nullptr : m_pStage->GetWindowDevice();
        if (pWindow)
            pWindow->PostDisplayObjectMessage(m_pCurrentSet->spGamesList, ZRM_KTVPOKERLIB_CIP_GAME_LAUNCH_POSTED,
                                              CKtvVariant(strGameId));
        // A click on the list is consumed even when it hits no game and nothing is posted.
        return MESSAGE_CONSUMED;
    }
    // A hidden page can ignore these updates, because Show fetches the games again.
    if ((nMessageId == ZRM_KTVPOKERLIB_CIP_GAMES_LIST_UPDATED || nMessageId == ZRM_KTVPOKERLIB_CIP_GAMES_DATA_UPDATED) &&
        !pSender && m_bVisible && m_pCurrentSet) {
        CKtvStageLock lock(m_pStage);
        UpdateGamesList();
        // Observers are told only after the new games are stored; otherwise they would read the
        // old list through GetGames.
        if (m_spProvider)
            m_spProvider->NotifyObserversOnChanged();
    }
    return MESSAGE_PASSED_ON;
}

// ---- orientation -------------------------------------------------------------------------------------------------

void Page::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // The visible flag is left set through the change, so OnOrientationChanged knows to attach the
    // provider and show the root again.
    if (!m_bVisible || !m_pCurrentSet)
        return;
    CKtvStageLock lock(m_pStage);
    AttachProvider(false, libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    ShowRoot(false);
}

void Page::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Stored even while hidden, so the next Show uses the new stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage, eOrientation);
    // The games are not fetched again; the list reads those kept from before the change.
    AttachProvider(true, eOrientation);
    ShowRoot(true);
}
