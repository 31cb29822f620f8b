// The levelled cash play sub-page: construction, creation, the objects of each stage, showing and hiding,
// orientation changes and the messages it handles. The stakes, indicators, countdown and sound are in ...Stakes.cpp.

#include "client/lobby/gamesSelector/pages/vortan20Games/CLobbyGameSelectorVortan20PlaySubPage.h"

#include <algorithm>
#include <limits>
#include <string>

#include "client/lobby/gamesSelector/pages/CLobbyGamesSelectorGamesPageBase.h"
#include "client/lobby/gamesSelector/CLobbyGamesSelectorSubPageWidgets.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/pages/CPageIndicator.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/settings/IKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/ui/controls/CKtvInfoBubbleCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/variant/CKtvObject.h"

using ktvpokerlib::CKtvStageLock;
namespace dbread = ktvpokerlib::dbread;
namespace viewlookups = ktvpokerlib::viewlookups;
using Page = CLobbyGameSelectorVortan20PlaySubPage;

namespace {

constexpr int DEVICE_TYPE_DESKTOP = 1;

// Asks the promotions service for one provider item by its interface id. The cast back from void*
// is valid because the query named TItem's own IID. A missing service or a failed query gives
// null, so users of the item have to check it.
template <typename TItem>
TItem* QueryItem(ktvpokerlib::IPromotionsHelperService* pService)
{
    void* pItem = nullptr;
    if (!pService || !pService->QueryProviderItem(TItem::IID, false, &pItem))
        return nullptr;
    return static_cast<TItem*>(pItem);
}

// Handed to m_ambientSound in the constructor as the function that starts the loop, which keeps
// the feature and sound ids in this one place. The returned number is whatever the sounds manager
// gives for the playing sound.
int64_t StartVortan20Loop(ktvpokerlib::IKtvPokerSoundsManager& manager, libzarn::IStage* pStage)
{
    return manager.PlayRegisteredFeatureSound(Page::AMBIENT_SOUND_FEATURE, Page::AMBIENT_SOUND_ID, pStage, true, -1,
                                              1.0f, false);
}

} // namespace

// Collects the tables and services the sub-page works with. No display object is made here: trees
// are built per stage on the first showing.
Page::CLobbyGameSelectorVortan20PlaySubPage()
    : m_ambientSound(viewlookups::QueryService<ktvpokerlib::IKtvPokerSoundsManager>(), &StartVortan20Loop)
{
    using namespace ktvpokerlib;
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pCashGames = viewlookups::QueryTable<IKtvPokerDBCashGamesTable>(spDatabase);
    m_pCashTickets = viewlookups::QueryTable<IKtvPokerDBCashGamesTicketsTable>(spDatabase);
    m_pUserSettings = viewlookups::QueryTable<IKtvCommonDBUserSettingsTable>(spDatabase);
    m_pGamesExclusion = viewlookups::QueryTable<IKtvPokerGamesExclusionByJurisdictionHelperTable>(spDatabase);
    m_spCurrencyFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    m_pTablesManager = viewlookups::QueryService<IKtvPokerTablesManager>();
    m_pJurisdiction = viewlookups::QueryService<IKtvPokerJurisdictionService>();
    m_pPromotions = viewlookups::QueryService<IPromotionsHelperService>();
    // Both promotion items are queried through m_pPromotions, so these lines have to stay after
    // its lookup. Without the service both remain null.
    m_pDailySpecials = QueryItem<IDailySpecialsPromotionProviderItem>(m_pPromotions);
    m_pBingo = QueryItem<IBingoPromotionProviderItem>(m_pPromotions);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

Page::~CLobbyGameSelectorVortan20PlaySubPage()
{
    // A page that goes while its loop plays would leave the loop playing for good.
    m_ambientSound.Stop();
    // The carousel and the info bubble are owned through raw pointers and have been attached to
    // roots held by m_mapSets, so they go before the sets do.
    delete m_pCarousel;
    m_pCarousel = nullptr;
    // The listener's callback captures this page, so it is detached before the bubble is deleted.
    if (m_pInfoBubble && m_spInfoBubbleListener)
        m_pInfoBubble->RemoveEventListener(m_spInfoBubbleListener);
    delete m_pInfoBubble;
    m_pInfoBubble = nullptr;
    // Points into an entry of m_mapSets and owns nothing; it is cleared before the entries are
    // destroyed so that it never dangles.
    m_pCurrentSet = nullptr;
    m_mapSets.clear();
}

// Null until a showing or an orientation change has assigned a set, because Create builds no tree.
libzarn::IDisplayObject* Page::GetPageContainerDispObject()
{
    return m_pCurrentSet ? m_pCurrentSet->spRoot.get() : nullptr;
}

// Has to come before Create, which reads the definition prefix from these parameters once. Setting
// them after a successful Create no longer changes the prefix.
void Page::SetCreationParams(const CKtvVariant& params)
{
    m_varCreationParams = CKtvVariant().CopyFrom(params);
}

// Most values take effect at the next Show(true), through ReadShowParams. Two are read straight
// from here: the bubble targets when a tree is built, and the game lab parameter at the moment of
// the click.
void Page::SetShowParams(const CKtvVariant& params)
{
    m_varShowParams = CKtvVariant().CopyFrom(params);
}

bool Page::IsBannersCarouselAvailable()
{
    return m_pCarousel && m_pCarousel->HasValidContainer();
}

void Page::ShowBannersCarousel(bool bShow)
{
    if (!m_pCarousel)
        return;
    // The current set may have changed with the stage since the last showing, so the carousel is
    // hung under the present root before it is shown or hidden.
    m_pCarousel->SetParentContainer(m_pCurrentSet ? m_pCurrentSet->spRoot : nullptr);
    m_pCarousel->Show(bShow);
}

// Succeeds once: a page that already has a stage refuses a second call. All checks run before the
// first member is written, so a refused call leaves the page as it was.
bool Page::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    if (!container || !pDefinitions || m_pStage || !pStage)
        return false;
    if (!container->GetID() || !*container->GetID())
        return false;
    // The container is remembered by id, not by pointer, because BuildSet has to find the
    // container of the same id on whichever stage is current.
    m_strContainerId = container->GetID();
    if (const CKtvVariant* pPrefix = dbread::Find(m_varCreationParams, "pageContainerDefPrefix"))
        m_strPageContainerDefPrefix = dbread::String(pPrefix);
    m_pDefinitions = pDefinitions;
    m_pStage = pStage;
    m_bVisible = false;
    return true;
}

// Falls back to landscape when there is no device object.
int Page::Orientation() const
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

std::unique_ptr<Page::__SDisplayObjectsSet__> Page::CreateDisplayObjectsSet()
{
    return std::make_unique<__SDisplayObjectsSet__>();
}

// Makes the set of the given stage current, building it the first time that stage is seen. A set
// found in m_mapSets is reused without looking at the orientation, so a stage keeps the layout it
// was first built with. Callers must expect m_pCurrentSet to be null afterwards.
void Page::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage || !m_pDefinitions)
        return;
    if (auto it = m_mapSets.find(pStage); it != m_mapSets.end()) {
        m_pCurrentSet = it->second.get();
        return;
    }
    // Cleared before building, so that a missing definition or a failed build does not leave the
    // objects of another stage current.
    m_pCurrentSet = nullptr;
    const bool bLandscape = eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    CKtvVariant definition;
    // The definition's name is the prefix plus the orientation: with the prefix "Page" it is
    // "PageLandscape" or "PagePortrait". Any orientation other than landscape takes the portrait
    // one. A definition that is absent, not a map or empty builds nothing.
    if (!m_pDefinitions->GetParameter(m_strPageContainerDefPrefix + (bLandscape ? "Landscape" : "Portrait"),
                                      definition) ||
        !dbread::IsMap(&definition) || definition.AsMap().empty())
        return;
    BuildSet(pStage, definition);
}

void Page::BuildSet(libzarn::IStage* pStage, const CKtvVariant& definition)
{
    const std::shared_ptr<libzarn::IDisplayObject> spContainer =
        pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    const std::shared_ptr<libzarn::IDisplayObject> spRoot =
        spContainer && pCreator ? pCreator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
    // Without a container, a creator or a created root there is no set, and the function leaves
    // before anything is attached or stored.
    std::unique_ptr<__SDisplayObjectsSet__> upSet = spRoot ? CreateDisplayObjectsSet() : nullptr;
    if (!upSet)
        return;
    // Hidden before it is attached, so the tree does not appear with unfilled values; ShowPage or
    // OnOrientationChanged makes it visible once it is filled.
    spRoot->SetVisible(false);
    spContainer->AddChild(spRoot, true);
    // The first root built supplies the prefix for the names of its children, and later sets reuse
    // it. With the root id "Sub" the play button is looked up as "SubButtonPlay", so the
    // definitions of both orientations must name their children with the same prefix.
    if (m_strObjectIdPrefix.empty() && spRoot->GetID())
        m_strObjectIdPrefix = spRoot->GetID();
    upSet->spRoot = spRoot;
    // The lookups go through the stage and use the prefix, so this has to follow both the
    // attaching and the prefix step.
    FindObjects(pStage, *upSet);
    CreateInfoBubbleSafe(*upSet);
    // The bubble is shared by all sets, but its targets belong to one tree, so they are registered
    // again for each root that is built.
    if (m_pInfoBubble) {
        if (const CKtvVariant* pTargets = dbread::Find(m_varShowParams, "infoBubbleTargets"))
            ktvpokerlib::CKtvInfoBubbleCtrl::RegisterInfoBubbleTargetObjects(m_pInfoBubble, spRoot.get(), *pTargets);
    }
    m_pCurrentSet = upSet.get();
    // Moving the unique_ptr into the map does not move the set itself, so m_pCurrentSet taken just
    // above stays valid.
    m_mapSets[pStage] = std::move(upSet);
}

// Fills the set by name below its root. An object the definition lacks stays null, so each use of
// a member has to check it first.
void Page::FindObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    libzarn::IDisplayObject* pRoot = set.spRoot.get();
    const std::string strPrefix(m_strObjectIdPrefix.c_str());
    auto find = [&](const std::string& strName) { return pStage->GetDisplayObjectPtr(strPrefix + strName, pRoot); };
    set.spButtonStakePrev = find("ButtonStakePrev");
    set.spButtonStakeNext = find("ButtonStakeNext");
    set.spButtonExtendedAreaStakePrev = find("ButtonExtendedAreaStakePrev");
    set.spButtonExtendedAreaStakeNext = find("ButtonExtendedAreaStakeNext");
    set.spTextGameData = find("TextGameData");
    set.spTextBuyInValue = find("TextBuyInValue");
    set.spTextPlayersCount = find("TextPlayersCount");
    // An object of this name that is not a page indicator counts as missing, since the cast then
    // gives null.
    set.spPageIndicator = std::dynamic_pointer_cast<libzarn::CPageIndicator>(find("PageIndicator"));
    set.spTicketIndicator = find("TicketIndicator");
    set.spContainerHighScores = find("ContainerHighScores");
    set.spBingoPromoIndicator = find("BingoPromoIndicator");
    set.spContainerGameLab = find("ContainerGameLab");
    set.spButtonPlay = find("ButtonPlay");
    set.spInfoBubbleView = find("InfoBubbleView");
    set.spGameStartCountdownLayout = find("GameStartCountdownLayout");
    // Numbering must run from 0 without gaps, because the search ends at the first missing cell:
    // with digits 0, 1 and 3 defined, only 0 and 1 are kept. A cell's place in the vector
    // therefore equals the number in its name.
    for (int n = 0; n < MAX_INDEXED_CHILDREN; ++n) {
        auto spCell =
            std::dynamic_pointer_cast<ktvpokerlib::CDigitalDigitCell>(find("GameStartCountdownDigit" + std::to_string(n)));
        if (!spCell)
            break;
        spCell->SetDigit(0, true);
        set.vecCountdownDigits.push_back(std::move(spCell));
    }
    for (int n = 0; n < MAX_INDEXED_CHILDREN; ++n) {
        std::shared_ptr<libzarn::IDisplayObject> spText = find("TextHighScoreValue" + std::to_string(n));
        // A missing object and one that is not a text both end the list, so the vector holds texts
        // without gaps.
        if (!viewlookups::AsText(spText.get()))
            break;
        set.vecHighScoreTexts.push_back(std::move(spText));
    }
}

// One bubble serves the sets of all stages, so later sets leave it alone. If none could be made
// from this set, the next set built tries again.
void Page::CreateInfoBubbleSafe(__SDisplayObjectsSet__& set)
{
    if (m_pInfoBubble)
        return;
    m_pInfoBubble = CLobbyGamesSelectorSubPageWidgets::MakeInfoBubble(set.spInfoBubbleView, m_pDefinitions);
    if (!m_pInfoBubble)
        return;
    // The listener is kept in a member because the destructor needs it to unregister the callback,
    // which refers to this page.
    m_spInfoBubbleListener = libzarn::CEventListener::Create(
        ktvpokerlib::CKtvInfoBubbleCtrl::EVENT_REQUEST_USERDEFINED_TEXT,
        [this](libzarn::IEvent* pEvent) { OnInfoBubbleRequestUserDefinedTextEvent(pEvent); });
    m_pInfoBubble->AddEventListener(m_spInfoBubbleListener);
}

// Needs a current set, as the carousel is made under its root. While none exists, a later showing
// or orientation change tries again.
void Page::CreateBannersCarouselObjectSafe()
{
    if (!m_pCarousel && m_pCurrentSet)
        m_pCarousel = CLobbyGamesSelectorSubPageWidgets::MakeCarousel(m_pStage, m_pCurrentSet->spRoot, m_pDefinitions);
}

void Page::ReadShowParams()
{
    m_strSettingsStoreKey = dbread::String(dbread::Find(m_varShowParams, "settingsStoreKey"));
    m_mapStakesThemedData = ParseStakesThemedData(dbread::Find(m_varShowParams, "stakesThemedData"));
    const CKtvVariant* pPlay = dbread::Find(m_varShowParams, "playButtonMessage");
    // Without a play message the id becomes 0, which PostPlay refuses to post.
    m_nPlayMessageId = pPlay ? dbread::Int(pPlay) : 0;
    const CKtvVariant* pParam = dbread::Find(m_varShowParams, "playButtonMessageParam");
    // An absent parameter leaves an empty variant, and PostPlay reads that as a request to send
    // the bare game id.
    m_varPlayMessageParam = pParam ? CKtvVariant().CopyFrom(*pParam) : CKtvVariant();
}

// Returns false and does nothing when the page is already in the wanted state or Create has not
// succeeded. Otherwise the whole change runs under one stage lock.
bool Page::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        ReadShowParams();
        // The filter is reset first, so one from an earlier showing does not survive when the new
        // parameters have none.
        m_varGameTypeFilter = CKtvVariant();
        m_bHasGameTypeFilter = false;
        // The carousel and the bubble below both attach to the current set's root, so the set has
        // to be assigned before them.
        AssignObjects(m_pStage, static_cast<libzarn::IDevice::eDeviceOrientation>(Orientation()));
        CreateBannersCarouselObjectSafe();
        if (m_pInfoBubble && m_pCurrentSet) {
            m_pInfoBubble->SetParentOwnerObject(m_pCurrentSet->spRoot.get());
            m_pInfoBubble->ActivateControl(true,
                                           libzarn::CDevice::GetInstance()->GetDeviceType() == DEVICE_TYPE_DESKTOP);
        }
        // Has to be in place before FillGamesList runs further down. The flag tells a filter that
        // was given from one that was left out.
        if (const CKtvVariant* pFilter = dbread::Find(m_varShowParams, "gameTypeFilter")) {
            m_varGameTypeFilter = CKtvVariant().CopyFrom(*pFilter);
            m_bHasGameTypeFilter = true;
        }
        StartAmbientSound();
        FillGamesList();
        UpdateSelectedGameValues();
    } else {
        if (m_pInfoBubble) {
            m_pInfoBubble->Show(false);
            m_pInfoBubble->ActivateControl(false, true);
        }
        StopAmbientSound();
        // Switches the countdown's timer off, as the ticks would serve nobody while the page is
        // hidden.
        if (m_pCurrentSet && m_pCurrentSet->spGameStartCountdownLayout)
            m_pCurrentSet->spGameStartCountdownLayout->SetTimer(0, false);
    }
    // Comes last, so m_bVisible still has its old value during the steps above and the tree
    // appears already filled.
    ShowPage(bShow);
    return true;
}

// The page counts as visible even when no set could be assigned; OnMessage therefore checks the
// set separately, and the next orientation change tries to assign one.
void Page::ShowPage(bool bShow)
{
    if (m_pCurrentSet)
        m_pCurrentSet->spRoot->SetVisible(bShow);
    ShowBannersCarousel(bShow);
    m_bVisible = bShow;
}

void Page::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_pCarousel)
        m_pCarousel->OnBeforeOrientationChanged(eOrientation);
    if (m_pInfoBubble)
        m_pInfoBubble->OnBeforeOrientationChanged(eOrientation);
    // Runs while the current set still belongs to the old stage, which is the last chance to stop
    // its timer and hide its tree. m_bVisible stays true, and that is how OnOrientationChanged
    // knows it has to show the new tree.
    if (m_bVisible && m_pCurrentSet && m_pStage) {
        CKtvStageLock lock(m_pStage);
        if (m_pCurrentSet->spGameStartCountdownLayout)
            m_pCurrentSet->spGameStartCountdownLayout->SetTimer(0, false);
        m_pCurrentSet->spRoot->SetVisible(false);
    }
}

void Page::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // Taken over even while the page is hidden, so that the next showing builds or finds its
    // objects on the new stage.
    m_pStage = pStage;
    if (m_pInfoBubble)
        m_pInfoBubble->OnOrientationChanged(eOrientation, pStage);
    // A hidden page needs no tree yet: Show assigns one later. The carousel is still told of the
    // change, so it does not stay on the old stage.
    if (!m_bVisible || !m_pStage) {
        if (m_pCarousel)
            m_pCarousel->OnOrientationChanged(eOrientation, pStage);
        return;
    }
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage, eOrientation);
    // The games list is not refilled here, and an indicator in a newly built tree has not been
    // given the page count, so it gets the known count before the selection is updated.
    if (m_pCurrentSet && m_pCurrentSet->spPageIndicator)
        m_pCurrentSet->spPageIndicator->SetPageCount(m_nGamesCount);
    UpdateSelectedGameValues();
    CreateBannersCarouselObjectSafe();
    if (m_pCarousel) {
        m_pCarousel->SetParentContainer(m_pCurrentSet ? m_pCurrentSet->spRoot : nullptr);
        m_pCarousel->OnOrientationChanged(eOrientation, m_pStage);
        m_pCarousel->Show(m_bVisible);
    }
    if (m_pInfoBubble && m_pCurrentSet)
        m_pInfoBubble->SetParentOwnerObject(m_pCurrentSet->spRoot.get());
    // The loop was started with the old stage as its argument, so it has to follow the page to the
    // new one.
    m_ambientSound.MoveToStage(m_pStage);
    // Shown after the values, the carousel and the bubble are in place, so no half-filled tree is
    // seen.
    if (m_pCurrentSet)
        m_pCurrentSet->spRoot->SetVisible(m_bVisible);
}

// Absent objects and a null sender match nothing, so a message without a sender is not taken for a
// click on a button the layout lacks.
bool Page::IsOneOf(libzarn::IDisplayObject* pSender, const std::shared_ptr<libzarn::IDisplayObject>& spA,
                   const std::shared_ptr<libzarn::IDisplayObject>& spB) const
{
    return pSender && ((spA && pSender == spA.get()) || (spB && pSender == spB.get()));
}

// Offers the message to the bubble, then to the page's own controls, then to the carousel, and the
// first to consume it ends the round. A message without a sender is a broadcast: HandleBroadcast
// reports no result, so the carousel sees it as well.
int Page::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (m_bVisible && m_pStage && m_pCurrentSet) {
        if (m_pInfoBubble && m_pInfoBubble->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
            return MESSAGE_CONSUMED;
        if (pSender && HandleSenderMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
            return MESSAGE_CONSUMED;
        if (!pSender)
            HandleBroadcast(nMessageId, payload);
        if (m_pCarousel && m_pCarousel->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
            return MESSAGE_CONSUMED;
    }
    // Kept outside the block above because choosing a game needs a visible page but no tree:
    // HandleSelectGame can store the choice alone.
    if (m_bVisible && !pSender && nMessageId == ZRM_KTVPOKERLIB_SELECT_VORTAN20_GAME)
        HandleSelectGame(payload);
    return MESSAGE_NOT_CONSUMED;
}

// The caller has already checked that a current set and a stage exist. A click on an object not
// matched here is left unconsumed, so the carousel still gets it.
int Page::HandleSenderMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    if (nMessageId == ZRM_LCLICK_END) {
        if (IsOneOf(pSender, set.spContainerGameLab, nullptr)) {
            const CKtvVariant* pParam = dbread::Find(m_varShowParams, "msgParamOpenGameLab");
            libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(
                ZRM_KTVPOKERLIB_OPEN_GAME_LAB, pParam ? CKtvVariant().CopyFrom(*pParam) : CKtvVariant());
            return MESSAGE_CONSUMED;
        }
        if (IsOneOf(pSender, set.spButtonPlay, nullptr)) {
            PostPlay();
            return MESSAGE_CONSUMED;
        }
        // The normal and the extended-area button of a direction act alike. If neither previous
        // button sent the click, the next buttons are tried.
        const bool bPrevious = IsOneOf(pSender, set.spButtonStakePrev, set.spButtonExtendedAreaStakePrev);
        if (bPrevious || IsOneOf(pSender, set.spButtonStakeNext, set.spButtonExtendedAreaStakeNext)) {
            CKtvStageLock lock(m_pStage);
            SelectStake(bPrevious ? PREVIOUS_STAKE_STEP : NEXT_STAKE_STEP);
            return MESSAGE_CONSUMED;
        }
        return MESSAGE_NOT_CONSUMED;
    }
    if (nMessageId == ZRM_PAGE_CHANGED && set.spPageIndicator && pSender == set.spPageIndicator.get()) {
        // A page outside the int range is no page of the indicator: it selects the first stake.
        const int64_t llPage = dbread::Int64(&payload);
        CKtvStageLock lock(m_pStage);
        // Checked as 64 bits before narrowing, so a large number cannot wrap into a valid page: 4
        // stays 4, while -1 and 3000000000 both become 2147483647.
        SelectStake(llPage < 0 || llPage > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                                                : static_cast<int32_t>(llPage));
        return MESSAGE_CONSUMED;
    }
    if (nMessageId == ZRM_TIMER && IsOneOf(pSender, set.spGameStartCountdownLayout, nullptr)) {
        CKtvStageLock lock(m_pStage);
        UpdateDailySpecialsGameStartCountdown();
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_NOT_CONSUMED;
}

// Reached only for a visible page with a stage and a set. Updates that arrive while the page is
// hidden are not stored here; the next showing fills the list and the values afresh.
void Page::HandleBroadcast(int nMessageId, const CKtvVariant& payload)
{
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_CASH_GAMES_LIST_UPDATED: {
        CKtvStageLock lock(m_pStage);
        FillGamesList();
        UpdateSelectedGameValues();
        break;
    }
    case ZRM_KTVPOKERLIB_CASH_GAMES_POOL_COUNTS_UPDATED: {
        // Id 0 means no game is selected, so there is no counter to refresh.
        if (m_uSelectedGameId == 0)
            break;
        const size_t nCount = dbread::VectorSize(&payload);
        for (size_t n = 0; n < nCount; ++n) {
            const CKtvVariant* pId = dbread::At(payload, n);
            // The payload is a list of game ids, and the first match is enough: with game 40
            // selected, the list 12, 40, 40 refreshes the counter once and the loop ends.
            if (dbread::IsNumber(pId) && dbread::Int64(pId) == static_cast<int64_t>(m_uSelectedGameId)) {
                CKtvStageLock lock(m_pStage);
                UpdatePlayersCounter(nullptr);
                break;
            }
        }
        break;
    }
    case ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED: {
        CKtvStageLock lock(m_pStage);
        UpdateBingoPromoIndicator(nullptr);
        break;
    }
    case ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED: {
        CKtvStageLock lock(m_pStage);
        UpdateSelectedGameValues();
        break;
    }
    case ZRM_KTVPOKERLIB_CASH_GAMES_TOP_SCORES_UPDATED: {
        CKtvStageLock lock(m_pStage);
        UpdateHighScoresList();
        break;
    }
    case ZRM_KTVPOKERLIB_SOUND_SETTINGS_UPDATED:
        if (dbread::Bool(&payload, false))
            StartAmbientSound();
        else
            StopAmbientSound();
        break;
    case ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED: {
        CKtvStageLock lock(m_pStage);
        UpdateTicketIndicator();
        break;
    }
    case ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW:
        StartAmbientSound();
        break;
    case ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED:
        StopAmbientSound();
        break;
    default:
        break;
    }
}

void Page::HandleSelectGame(const CKtvVariant& payload)
{
    const CKtvVariant* pId = dbread::Find(payload, "selectGameId");
    // A message without a game id leaves the selection alone and just starts the ambient sound.
    if (!pId) {
        StartAmbientSound();
        return;
    }
    uint64_t ullId = 0;
    // The id is read as 64 bits with the 32-bit maximum as its limit, so 4294967296 cannot be cut
    // down to a different id. Zero is refused because it stands for no selection.
    if (!CLobbyGamesSelectorGamesPageBase::ReadWholeNumber(pId, std::numeric_limits<uint32_t>::max(), ullId) ||
        ullId == 0)
        return;
    // Ids are matched against the games currently listed. One that is not among them changes
    // neither the selection nor the sound.
    for (size_t n = 0; n < m_vecGames.size(); ++n) {
        if (m_vecGames[n].m_uId != ullId)
            continue;
        CKtvStageLock lock(m_pStage);
        SelectIndex(static_cast<int32_t>(n));
        // Without a tree only the choice is kept; the next showing shows it.
        if (m_pCurrentSet)
            UpdateSelectedGameValues();
        else
            StoreSelectedId();
        StartAmbientSound();
        return;
    }
}

// Sends the play message for the selected game, and does nothing without a selection, a positive
// message id or a stage.
void Page::PostPlay()
{
    if (m_uSelectedGameId == 0 || m_nPlayMessageId <= 0 || !m_pStage)
        return;
    // A click that reaches a disabled button plays nothing the button refuses.
    if (m_pCurrentSet && m_pCurrentSet->spButtonPlay && !m_pCurrentSet->spButtonPlay->GetEnabled())
        return;
    CKtvVariant payload;
    // The payload has two forms. For game 25 and no parameter it is the number 25; with a map
    // parameter it is that map with "id" set to 25 added.
    if (m_varPlayMessageParam.GetType() != CKtvVariant::Type::NONE) {
        payload = CKtvVariant().CopyFrom(m_varPlayMessageParam);
        // A parameter that is not a map cannot carry the id beside it, so it is dropped and the id
        // goes into a fresh variant.
        if (payload.GetType() != CKtvVariant::Type::MAP)
            payload = CKtvVariant();
        payload.AddToMap("id", CKtvVariant(m_uSelectedGameId));
    } else {
        payload = CKtvVariant(m_uSelectedGameId);
    }
    m_pStage->PostFrameworkMessage(m_nPlayMessageId, payload);
}
