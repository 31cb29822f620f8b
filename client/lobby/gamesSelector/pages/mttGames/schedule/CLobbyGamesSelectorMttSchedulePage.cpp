// The schedule page: creation, the tree of each stage with its filter and legend views, sorting by the header's
// columns, showing and hiding, orientation changes, pause and resume. Messages, clicks and the refresh pacing are in
// ...Messages.cpp.

#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttSchedulePage.h"

#include <algorithm>
#include <limits>
#include <string>

#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttListDataProvider.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttScheduleFilterView.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttScheduleLegendView.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "shared/variant/CKtvObject.h"

using ktvpokerlib::CKtvStageLock;
namespace dbread = ktvpokerlib::dbread;

namespace {

// Only a map of decimal template ids to true is a favourites list; anything else stored reads as none.
CKtvVariant FavoritesOf(const CKtvVariant& stored)
{
    // Every rejected input ends as an empty map, so the code that reads m_varFavorites can count
    // on a map whatever the settings hold.
    CKtvVariant favorites(CKtvVariant::VariantMap{});
    if (stored.GetType() != CKtvVariant::Type::MAP)
        return favorites;
    for (const auto& [strKey, spValue] : stored.AsMap()) {
        // The empty test is needed because all_of is true for an empty range. Eighteen digits is a
        // limit that surely fits a signed 64-bit id: 999999999999999999 is below about 9.22e18.
        // Keys such as "-5" or "12a" are dropped.
        const bool bDigits = !strKey.empty() && strKey.size() <= 18 &&
                             std::all_of(strKey.begin(), strKey.end(), [](char c) { return c >= '0' && c <= '9'; });
        // An entry stored as false is left out, so the presence of a key alone marks a favourite.
        // Entries dropped here also leave the stored setting at the next StoreFavorites, which
        // writes this map back whole.
        if (bDigits && spValue && spValue->GetType() == CKtvVariant::Type::BOOL && spValue->AsBool())
            favorites.AddToMap(strKey.c_str(), true);
    }
    return favorites;
}

// Minutes of the setting as seconds, within what an int holds; none for anything but a number.
bool TimeZoneSecondsOf(const CKtvVariant& stored, int& nSecondsOut)
{
    if (!dbread::IsNumber(&stored))
        return false;
    // The product is formed as a double, so a huge setting cannot overflow before it is clamped. A
    // setting of 330 gives 19800 seconds and -90 gives -5400.
    const double dSeconds = dbread::Double(&stored) * 60.0;
    // Only NaN differs from itself. It would pass through the clamp unchanged, and casting it to
    // int is undefined.
    if (dSeconds != dSeconds)
        return false;
    constexpr double MAX_SECONDS = std::numeric_limits<int>::max();
    // Both bounds are exact as doubles, which keeps the cast in range: a setting of 1e12 minutes
    // ends as 2147483647, and its negative as -2147483647.
    nSecondsOut = static_cast<int>(std::clamp(dSeconds, -MAX_SECONDS, MAX_SECONDS));
    return true;
}

} // namespace

CLobbyGamesSelectorMttSchedulePage::CLobbyGamesSelectorMttSchedulePage()
    : m_varFavorites(CKtvVariant::VariantMap{}), m_spRefreshTarget(std::make_shared<SRefreshCallTarget>())
{
    using namespace ktvpokerlib;
    // A refresh call reaches the page through this shared target, so the pointer can be withdrawn
    // under the target's mutex while a call still holds the target.
    m_spRefreshTarget->pPage = this;
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    // The table pointers are borrowed and may be null. Loading and storing favourites and reading
    // the time zone each test m_pUserSettings first and do without it.
    m_pUserSettings = viewlookups::QueryTable<IKtvCommonDBUserSettingsTable>(spDatabase);
    m_pPlayerProfile = viewlookups::QueryTable<IKtvPokerDBPlayerProfileTable>(spDatabase);
}

CLobbyGamesSelectorMttSchedulePage::~CLobbyGamesSelectorMttSchedulePage()
{
    {
        // A refresh call running out now finishes first; later ones find no page.
        std::lock_guard<std::mutex> lock(m_spRefreshTarget->mutex);
        m_spRefreshTarget->pPage = nullptr;
    }
    // The target's mutex is already released here, so a call that was waiting for it can go on,
    // find the null page and end.
    CancelRefresh();
    // Both listeners capture this page, so they have to leave the boss before any member they use
    // is destroyed.
    AddBossListeners(false);
    // The worker announces its rebuilds to the list: it stops before the list lets the rows go (its stop never
    // waits for a stage lock held here).
    if (m_spProvider)
        m_spProvider->NotifyOwnerListVisiblityState(false);
    // The page owns both views and shares them between the trees of all stages. They go before
    // m_mapSets because the legend view was given a raw pointer to a tree's root.
    delete m_pFilterView;
    m_pFilterView = nullptr;
    delete m_pLegendView;
    m_pLegendView = nullptr;
    {
        // The list is laid out on the render thread under the stage lock.
        CKtvStageLock lock(GetScheduleStage());
        // Every stage's list is detached, not just the current one, since the provider was built
        // with a pointer to this page and must not be reached through a list that outlives it.
        for (auto& [pStage, upSet] : m_mapSets) {
            if (upSet && upSet->spListView)
                upSet->spListView->SetDataProvider(nullptr);
        }
    }
    m_spProvider.reset();
    // This pointer refers to an object owned by m_mapSets, so it is dropped before the map frees
    // the sets.
    m_pCurrentSet = nullptr;
    m_mapSets.clear();
}

void CLobbyGamesSelectorMttSchedulePage::SetCreationParams(const CKtvVariant& params)
{
    // To take effect these must be set before Create, which reads the definition prefix, the
    // provider prefix and the static filter from them. The filter view's id is read later, when a
    // tree is built.
    m_varCreationParams = CKtvVariant().CopyFrom(params);
}

void CLobbyGamesSelectorMttSchedulePage::SetShowParams(const CKtvVariant& params)
{
    // The values are read at the next ShowPage. Setting them while the page is shown changes
    // nothing until it is hidden and shown again.
    m_varShowParams = CKtvVariant().CopyFrom(params);
}

libzarn::IDisplayObject* CLobbyGamesSelectorMttSchedulePage::GetPageContainerDispObject()
{
    // The root stays owned by its set. The result is null until a tree has been built, which first
    // happens in Show or in an orientation change while shown, not in Create.
    return m_pCurrentSet ? m_pCurrentSet->spRoot.get() : nullptr;
}

bool CLobbyGamesSelectorMttSchedulePage::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                                CKtvObject* pDefinitions)
{
    // A non-null m_pStage doubles as the mark of a finished creation. It is set only after all the
    // checks below, so a failed Create can be tried again.
    if (!spContainer || !pDefinitions || m_pStage || !spContainer->GetStage())
        return false;
    const char* pszId = spContainer->GetID();
    const CKtvVariant* pDefPrefix = dbread::Find(m_varCreationParams, "pageContainerDefPrefix");
    const CKtvVariant* pListPrefix = dbread::Find(m_varCreationParams, "listViewDataProviderPrefix");
    if (!pszId || !*pszId || !pDefPrefix || dbread::String(pDefPrefix).empty() || !pListPrefix)
        return false;
    // The provider stays local until it has initialised, which leaves the page's members untouched
    // when that fails.
    auto spProvider = std::make_shared<CLobbyGamesSelectorMttListDataProvider>(this);
    if (!spProvider->Initialize(pDefinitions, dbread::String(pListPrefix)))
        return false;
    if (const CKtvVariant* pStaticFilter = dbread::Find(m_varCreationParams, "dataProviderStaticFilter"))
        spProvider->SetStaticFilter(*pStaticFilter);
    // The id is kept rather than the container itself, because BuildSet looks the container up
    // anew on each stage.
    m_strContainerId = pszId;
    m_strDefPrefix = dbread::String(pDefPrefix);
    m_spProvider = spProvider;
    // The definitions are kept as a plain pointer and read again whenever a new stage needs a
    // tree, so they must outlive those later builds.
    m_pDefinitions = pDefinitions;
    {
        std::lock_guard<std::mutex> lock(m_mutexRefresh);
        m_pStage = spContainer->GetStage();
    }
    // The listeners are only made here. AddBossListeners attaches them when the page is shown and
    // detaches them when it is hidden.
    m_spPauseListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_APP_PAUSE, [this](libzarn::IEvent* pEvent) { OnAppPauseEventHandler(pEvent); });
    m_spResumeListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_APP_RESUME, [this](libzarn::IEvent* pEvent) { OnAppResumeEventHandler(pEvent); });
    return true;
}

void CLobbyGamesSelectorMttSchedulePage::AssignObjects(libzarn::IStage* pStage,
                                                       libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage || !m_pDefinitions)
        return;
    // Trees are cached by stage alone. Coming back to a known stage reuses its header, list and
    // root without reading a definition.
    if (auto it = m_mapSets.find(pStage); it != m_mapSets.end()) {
        m_pCurrentSet = it->second.get();
        return;
    }
    // Clearing the pointer first means a failed build leaves no current set, instead of one that
    // belongs to another stage. The callers test for that.
    m_pCurrentSet = nullptr;
    const bool bLandscape = eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    CKtvVariant definition;
    // The orientation's name is appended to the prefix: "page" becomes "pageLandscape", or
    // "pagePortrait" for any orientation other than landscape.
    if (!m_pDefinitions->GetParameter(m_strDefPrefix + (bLandscape ? "Landscape" : "Portrait"), definition) ||
        definition.GetType() != CKtvVariant::Type::MAP || definition.AsMap().empty())
        return;
    BuildSet(pStage, definition);
}

void CLobbyGamesSelectorMttSchedulePage::BuildSet(libzarn::IStage* pStage, const CKtvVariant& definition)
{
    const std::shared_ptr<libzarn::IDisplayObject> spContainer =
        pStage->GetDisplayObjectPtr(std::string(m_strContainerId));
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    std::shared_ptr<libzarn::IDisplayObject> spRoot =
        spContainer && pCreator ? pCreator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
    if (!spRoot)
        return;
    // The root is hidden before it joins the container, so the tree is not drawn while its parts
    // are still being wired. ShowPage or OnOrientationChanged makes it visible later.
    spRoot->SetVisible(false);
    spContainer->AddChild(spRoot, true);
    // The first root's id becomes the prefix for lookups on every stage, so later trees must name
    // their parts with it too. With a root called "sched", the first column is
    // "schedHeaderSortableColumn0".
    if (m_strIdPrefix.empty() && spRoot->GetID())
        m_strIdPrefix = spRoot->GetID();
    // Both calls do nothing once their view exists, so the tree of a second stage goes on with the
    // views made for the first.
    CreateFilterViewSafe(pStage);
    CreateLegendViewSafe(pStage, spRoot);
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    upSet->spRoot = spRoot;
    FindSetObjects(pStage, *upSet);
    // The set lives on the heap, so this pointer stays valid when ownership moves into the map and
    // when the map grows.
    m_pCurrentSet = upSet.get();
    m_mapSets[pStage] = std::move(upSet);
}

void CLobbyGamesSelectorMttSchedulePage::FindSetObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    libzarn::IDisplayObject* pRoot = set.spRoot.get();
    auto find = [&](const std::string& strSuffix) {
        return pStage->GetDisplayObjectPtr(m_strIdPrefix + strSuffix.c_str(), pRoot);
    };
    // Columns are numbered from 0 without gaps, and the first missing number ends the search: with
    // 0, 1 and 3 defined, only 0 and 1 are found. The position in the vector is the sort column
    // index used elsewhere.
    for (size_t n = 0;; ++n) {
        std::shared_ptr<libzarn::IDisplayObject> spColumn = find("HeaderSortableColumn" + std::to_string(n));
        if (!spColumn)
            break;
        set.vecHeaderColumns.push_back(spColumn);
    }
    // Indicator n belongs to column n. The search also ends at an object that is not an image, so
    // there may be fewer indicators than columns; SetIndicator allows for that.
    for (size_t n = 0;; ++n) {
        auto spIndicator =
            std::dynamic_pointer_cast<libzarn::CImage>(find("ColumnSortOrderIndicator" + std::to_string(n)));
        if (!spIndicator)
            break;
        set.vecSortIndicators.push_back(spIndicator);
    }
    // The cast gives null when the object is absent or of another type. The page then works
    // without a list, and the users of spListView test for it.
    set.spListView = std::dynamic_pointer_cast<libzarn::CListView>(find("ListView"));
    set.spListScrollBar = find("ListViewScrollBar");
    if (set.spListView && set.spListScrollBar)
        set.spListView->SetExternalScrollbar(set.spListScrollBar);
}

void CLobbyGamesSelectorMttSchedulePage::CreateFilterViewSafe(libzarn::IStage* pStage)
{
    const CKtvVariant* pId = dbread::Find(m_varCreationParams, "filterViewObjId");
    if (m_pFilterView || !pId || pId->GetType() != CKtvVariant::Type::STRING || pId->AsString().empty())
        return;
    auto* pView = new CLobbyGamesSelectorMttScheduleFilterView();
    // When creation fails the member stays null, so the page runs without a filter view and the
    // next new tree tries again.
    if (!pView->Create(pStage->GetDisplayObjectPtr(std::string(pId->AsString())), m_pDefinitions)) {
        delete pView;
        return;
    }
    m_pFilterView = pView;
}

void CLobbyGamesSelectorMttSchedulePage::CreateLegendViewSafe(libzarn::IStage* pStage,
                                                              const std::shared_ptr<libzarn::IDisplayObject>& spRoot)
{
    // Unlike the filter view's id, this one comes from the tag of the tree's root, and the object
    // is looked up under that root rather than on the whole stage.
    const CKtvVariant* pId = dbread::Find(spRoot->GetTag(), "legendViewObjId");
    if (m_pLegendView || !pId || pId->GetType() != CKtvVariant::Type::STRING || pId->AsString().empty())
        return;
    auto* pView = new CLobbyGamesSelectorMttScheduleLegendView();
    // The parent is a borrowed pointer into the current tree. OnOrientationChanged has to replace
    // it when another stage's tree becomes current.
    pView->SetParentView(spRoot.get());
    if (!pView->Create(pStage->GetDisplayObjectPtr(pId->AsString(), spRoot.get()), m_pDefinitions)) {
        delete pView;
        return;
    }
    m_pLegendView = pView;
}

bool CLobbyGamesSelectorMttSchedulePage::SetupSortByColumn(size_t nIndex)
{
    if (!m_pCurrentSet || m_pCurrentSet->vecHeaderColumns.empty())
        return false;
    const std::vector<std::shared_ptr<libzarn::IDisplayObject>>& vecColumns = m_pCurrentSet->vecHeaderColumns;
    const bool bInRange = nIndex < vecColumns.size();
    // An index past the end falls back to the first column in ascending order, and the false
    // result tells the caller that its index was not used.
    if (!bInRange) {
        m_bAscending = true;
        nIndex = 0;
    }
    m_nSortColumnIndex = nIndex;
    const CKtvVariant* pValue = dbread::Find(vecColumns[nIndex]->GetTag(), "sortByInternalValue");
    // A tag without a number becomes -1 and is refused like any value outside 0 to 5. A refused
    // value leads to column 0, key 0 and ascending order.
    const int64_t nValue = dbread::IsNumber(pValue) ? dbread::Int64(pValue) : -1;
    if (nValue < 0 || nValue >= SORT_KEYS_COUNT) {
        m_nSortColumnIndex = 0;
        m_nSortInternalValue = 0;
        m_bAscending = true;
    } else {
        m_nSortInternalValue = static_cast<int>(nValue);
    }
    // The indicator is drawn from m_bAscending, so this has to follow the branches above that may
    // reset the direction.
    SetIndicator(m_nSortColumnIndex, true);
    return bInRange;
}

size_t CLobbyGamesSelectorMttSchedulePage::GetSortByColumnIndexByInternalValue(int nValue)
{
    if (!m_pCurrentSet)
        return 0;
    const std::vector<std::shared_ptr<libzarn::IDisplayObject>>& vecColumns = m_pCurrentSet->vecHeaderColumns;
    // The sort key, not the column index, is what carries over between trees, because their
    // columns may be ordered differently. If key 3 sits in column 1 of this tree, the result is 1.
    // A result of 0 can mean either a match or no match.
    for (size_t n = 0; n < vecColumns.size(); ++n) {
        const CKtvVariant* pValue = dbread::Find(vecColumns[n]->GetTag(), "sortByInternalValue");
        if (dbread::IsNumber(pValue) && dbread::Int64(pValue) == nValue)
            return n;
    }
    return 0;
}

void CLobbyGamesSelectorMttSchedulePage::SetIndicator(size_t nIndex, bool bVisible)
{
    if (!m_pCurrentSet || nIndex >= m_pCurrentSet->vecSortIndicators.size())
        return;
    const std::shared_ptr<libzarn::CImage>& spIndicator = m_pCurrentSet->vecSortIndicators[nIndex];
    // The direction is applied only when showing, so an indicator that was hidden gets the current
    // direction when it appears again.
    if (bVisible)
        spIndicator->SetFlipTextureV(m_bAscending);
    spIndicator->SetVisible(bVisible);
}

void CLobbyGamesSelectorMttSchedulePage::ResetSort()
{
    // Only the fields change here. The indicator on screen and the provider's sort parameters have
    // to be updated separately.
    m_nSortColumnIndex = 0;
    m_nSortInternalValue = 0;
    m_bAscending = true;
}

bool CLobbyGamesSelectorMttSchedulePage::ApplyExternalFilterData(const CKtvVariant& params)
{
    const CKtvVariant* pFilter = dbread::Find(params, "externalFilterSetupData");
    if (!pFilter)
        return false;
    if (m_pFilterView) {
        // The view takes a pointer to a value it may change, so it gets a copy and the caller's
        // parameters stay as they were.
        CKtvVariant filter = CKtvVariant().CopyFrom(*pFilter);
        m_pFilterView->SetupUIByExternalFilterData(&filter);
    }
    return true;
}

libzarn::IStage* CLobbyGamesSelectorMttSchedulePage::GetScheduleStage()
{
    // Create and OnOrientationChanged write the stage under this same mutex. The lock covers
    // reading the pointer, not the later use of the stage.
    std::lock_guard<std::mutex> lock(m_mutexRefresh);
    return m_pStage;
}

void CLobbyGamesSelectorMttSchedulePage::LoadFavorites()
{
    CKtvVariant stored;
    // The whole map is replaced, and a missing table or setting gives an empty one. ShowPage
    // already holds the stage lock here, which the provider relies on when it copies the
    // favourites.
    m_varFavorites = FavoritesOf(m_pUserSettings && m_pUserSettings->GetValue(
                                                         SETTINGS_KEY_USER_FAVORITES_TOURNAMENTS_LIST, stored)
                                     ? stored
                                     : CKtvVariant());
}

void CLobbyGamesSelectorMttSchedulePage::StoreFavorites()
{
    if (m_pUserSettings)
        m_pUserSettings->SetValue(SETTINGS_KEY_USER_FAVORITES_TOURNAMENTS_LIST, CKtvVariant().CopyFrom(m_varFavorites));
}

void CLobbyGamesSelectorMttSchedulePage::AddBossListeners(bool bAdd)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    // The flag keeps adding and removing in pairs: when HidePage has already detached the
    // listeners, the destructor's call does nothing.
    if (!pBoss || bAdd == m_bListenersAdded || !m_spPauseListener || !m_spResumeListener)
        return;
    if (bAdd) {
        pBoss->AddEventListener(m_spPauseListener);
        pBoss->AddEventListener(m_spResumeListener);
    } else {
        pBoss->RemoveEventListener(m_spPauseListener);
        pBoss->RemoveEventListener(m_spResumeListener);
    }
    m_bListenersAdded = bAdd;
}

void CLobbyGamesSelectorMttSchedulePage::FocusList()
{
    if (!m_pCurrentSet || !m_pCurrentSet->spListView)
        return;
    m_pCurrentSet->spListView->SetFocusable(true);
    m_pCurrentSet->spListView->SetFocusedState(true);
}

void CLobbyGamesSelectorMttSchedulePage::ReadShowParams()
{
    // Empty parameters keep the message ids of an earlier show and leave the filter view alone.
    if (m_varShowParams.GetType() == CKtvVariant::Type::NONE ||
        (m_varShowParams.GetType() == CKtvVariant::Type::MAP && m_varShowParams.AsMap().empty()))
        return;
    // Only ids above 0 are posted, so 0 turns off the show or hide message.
    m_nShowMessageId = dbread::Int(dbread::Find(m_varShowParams, "msgIdPageShow"));
    m_nHideMessageId = dbread::Int(dbread::Find(m_varShowParams, "msgIdPageHide"));
    if (const CKtvVariant* pExternal = dbread::Find(m_varShowParams, "externalParams"))
        ApplyExternalFilterData(*pExternal);
}

bool CLobbyGamesSelectorMttSchedulePage::Show(bool bShow)
{
    if (bShow == m_bVisible.load() || !m_pStage)
        return false;
    if (bShow) {
        ShowPage();
        return true;
    }
    HidePage();
    // Stopping the worker waits for it, and it may wait for the stage lock: done when this message comes back.
    if (m_pCurrentSet && m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->PostFrameworkMessage(GM_KTVPOKER_MTT_SCHEDULE_PAGE_HIDDEN, CKtvVariant());
    else
        OnPageHiddenReturned();
    return true;
}

void CLobbyGamesSelectorMttSchedulePage::ShowPage()
{
    CKtvStageLock lock(m_pStage);
    const libzarn::IDevice::eDeviceOrientation eOrientation = libzarn::CDevice::GetInstance()->GetDeviceOrientation();
    // The tree (and with it the filter view) exists before the one-shot filter of the show parameters reaches it.
    AssignObjects(m_pStage, eOrientation);
    ReadShowParams();
    m_bListActive = true;
    // The key kept from the last show is mapped to a column of this tree before ShowProvider hands
    // key and direction to the provider.
    SetupSortByColumn(GetSortByColumnIndexByInternalValue(m_nSortInternalValue));
    if (m_spProvider && m_pCurrentSet)
        ShowProvider(eOrientation);
    if (m_pFilterView)
        m_pFilterView->Show(true);
    if (m_pLegendView)
        m_pLegendView->Show(true);
    AddBossListeners(true);
    if (m_nShowMessageId > 0)
        m_pStage->PostFrameworkMessage(m_nShowMessageId, CKtvVariant());
    // The root appears only after the list has its provider and the views are shown, all under the
    // one stage lock.
    if (m_pCurrentSet)
        m_pCurrentSet->spRoot->SetVisible(true);
    // Until this is set, the pause and resume handlers ignore their events.
    m_bVisible = true;
}

void CLobbyGamesSelectorMttSchedulePage::ShowProvider(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    // Texts, orientation, sorting, time zone and favourites are all settled before
    // RequestDataUpdate, so that the rebuild it asks for starts from the current values.
    m_spProvider->UpdateLocalizedCache();
    m_spProvider->NotifyOrientationChanged(eOrientation);
    m_spProvider->SetSortParameters(m_nSortInternalValue, m_bAscending);
    CKtvVariant stored;
    int nSeconds = 0;
    // A missing or non-numeric setting leaves the provider's offset as it was. A stored 120 sets
    // 7200 seconds.
    if (m_pUserSettings && m_pUserSettings->GetValue(SETTINGS_KEY_TIME_ZONE_OFFSET, stored) &&
        TimeZoneSecondsOf(stored, nSeconds))
        m_spProvider->SetTimeZoneOffset(nSeconds);
    LoadFavorites();
    CollapseExpandedRow();
    m_spProvider->RequestDataUpdate();
    if (m_pCurrentSet->spListView) {
        m_pCurrentSet->spListView->SetDataProvider(m_spProvider);
        FocusList();
        // The first refresh call is due 2000 ms after showing. A tree without a list view
        // schedules none, as there are no rows to keep current.
        ScheduleRefresh(FIRST_REFRESH_DELAY_MS);
    }
}

void CLobbyGamesSelectorMttSchedulePage::CollapseExpandedRow()
{
    // Position -1 belongs to no row, and a provider that closes its row for it is done here. An
    // expanded id of 0 means that nothing is open.
    m_spProvider->ExpandTournamentByItemPos(-1);
    if (m_spProvider->GetExpandedRowTournamentId() == 0)
        return;
    // A list that keeps its row open for a position without a tournament closes it by a click on the expanded
    // tournament's own row, the one above the details.
    const int nCount = m_spProvider->GetCount();
    // The search starts at 1 because a details row has its tournament's row above it. With details
    // at position 4, the click goes to position 3.
    for (int nPosition = 1; nPosition < nCount; ++nPosition) {
        if (m_spProvider->GetItemViewType(nPosition) == CLobbyGamesSelectorMttListDataProvider::VIEW_TYPE_EXPANDED) {
            m_spProvider->ExpandTournamentByItemPos(nPosition - 1);
            return;
        }
    }
}

void CLobbyGamesSelectorMttSchedulePage::HidePage()
{
    CKtvStageLock lock(m_pStage);
    if (m_pCurrentSet)
        m_pCurrentSet->spRoot->SetVisible(false);
    m_bVisible = false;
    m_bListActive = false;
    m_bPaused = false;
    m_bRegistrationPending = false;
    m_bUnregistrationPending = false;
    m_bLobbyViewOpen = false;
    CancelRefresh();
    // The provider copies the favourites under the stage lock, which is held here, so it cannot
    // meet a half-replaced map. ShowProvider loads them again from the settings.
    m_varFavorites = CKtvVariant(CKtvVariant::VariantMap{});
    AddBossListeners(false);
    if (m_pFilterView)
        m_pFilterView->Show(false);
    if (m_pLegendView)
        m_pLegendView->Show(false);
    // The list lets go of the provider while the stage is locked. The worker is stopped later, in
    // OnPageHiddenReturned, once this lock has been released.
    if (m_pCurrentSet && m_pCurrentSet->spListView)
        m_pCurrentSet->spListView->SetDataProvider(nullptr);
    if (m_nHideMessageId > 0)
        m_pStage->PostFrameworkMessage(m_nHideMessageId, CKtvVariant());
}

void CLobbyGamesSelectorMttSchedulePage::OnPageHiddenReturned()
{
    if (!m_spProvider)
        return;
    m_spProvider->NotifyOwnerListVisiblityState(false);
    m_spProvider->ApplyFilter(CKtvVariant(), false);
}

void CLobbyGamesSelectorMttSchedulePage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_bVisible.load() && m_pCurrentSet) {
        CKtvStageLock lock(m_pStage);
        if (m_pCurrentSet->spListView) {
            // The position has to be read while the list still has its rows, so this comes before
            // the provider is detached. OnOrientationChanged scrolls the next list to it.
            m_nSavedTopPosition = m_pCurrentSet->spListView->GetTopVisibleItemPosition();
            m_pCurrentSet->spListView->SetDataProvider(nullptr);
        }
        m_pCurrentSet->spRoot->SetVisible(false);
        // The old tree stays cached and may be shown again under another sort column, so its
        // indicator must not stay lit.
        SetIndicator(m_nSortColumnIndex, false);
    }
    if (m_pFilterView)
        m_pFilterView->OnBeforeOrientationChanged(eOrientation);
    if (m_pLegendView)
        m_pLegendView->OnBeforeOrientationChanged(eOrientation);
}

void CLobbyGamesSelectorMttSchedulePage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                              libzarn::IStage* pStage)
{
    {
        // The refresh call reads the stage on the juggler's thread.
        std::lock_guard<std::mutex> lock(m_mutexRefresh);
        // The stage is replaced even while the page is hidden, so that the next Show builds or
        // finds its tree on the new one.
        m_pStage = pStage;
    }
    if (m_bVisible.load() && m_pStage) {
        CKtvStageLock lock(m_pStage);
        AssignObjects(m_pStage, eOrientation);
        if (m_pCurrentSet) {
            // The index is a matching column or 0, so false can only come from a tree without
            // header columns. The sort fields are then unchanged and are handed to the provider
            // again.
            if (!SetupSortByColumn(GetSortByColumnIndexByInternalValue(m_nSortInternalValue)) && m_spProvider)
                m_spProvider->SetSortParameters(m_nSortInternalValue, m_bAscending);
            if (m_spProvider) {
                m_spProvider->NotifyOrientationChanged(eOrientation);
                if (m_pCurrentSet->spListView) {
                    m_pCurrentSet->spListView->SetDataProvider(m_spProvider);
                    // A saved 12 puts row 12 back at the top with no offset. The initial -1, left
                    // when no position was ever saved, becomes 0.
                    m_pCurrentSet->spListView->SetSelectionFromTop(std::max(m_nSavedTopPosition, 0), 0);
                }
            }
            m_pCurrentSet->spRoot->SetVisible(m_bVisible.load());
        }
    }
    if (m_pFilterView)
        m_pFilterView->OnOrientationChanged(eOrientation, pStage);
    if (m_pLegendView) {
        // The legend view gets the new root before it is told of the new orientation, so it does
        // not work with the previous tree's root.
        if (m_pCurrentSet)
            m_pLegendView->SetParentView(m_pCurrentSet->spRoot.get());
        m_pLegendView->OnOrientationChanged(eOrientation, pStage);
    }
}

void CLobbyGamesSelectorMttSchedulePage::OnAppPauseEventHandler(libzarn::IEvent*)
{
    if (!m_bVisible.load() || !m_bListActive)
        return;
    m_bPaused = true;
    CancelRefresh();
    // The provider is told that its list is out of sight, which stops its worker while the
    // application is in the background. The list keeps its provider and its rows.
    if (m_spProvider)
        m_spProvider->NotifyOwnerListVisiblityState(false);
}

void CLobbyGamesSelectorMttSchedulePage::OnAppResumeEventHandler(libzarn::IEvent*)
{
    if (!m_bVisible.load() || !m_bListActive || !m_spProvider)
        return;
    m_bPaused = false;
    // The worker stopped by the pause is let run again before a rebuild is requested from it, so
    // the rows catch up with changes made in the meantime.
    m_spProvider->NotifyOwnerListVisiblityState(true);
    m_spProvider->RequestDataUpdate();
}
