// The generic play sub-page: creation, the objects of each stage, showing and hiding, the title and thumbnail,
// themed properties, the carousel and orientation changes. Messages, play and the selection memory are in
// ...Messages.cpp.

#include "client/lobby/gamesSelector/CLobbyGameSelectorGenericPlaySubPage.h"

#include "client/lobby/gamesSelector/CLobbyGamesSelectorGamesListDataProvider.h"
#include "client/lobby/gamesSelector/CLobbyGamesSelectorSubPageWidgets.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/CWheelView.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "framework/tools/CSteadyClock.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/ui/controls/CKtvInfoBubbleCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"
#include "shared/variant/CKtvObject.h"

using ktvpokerlib::CKtvStageLock;
namespace dbread = ktvpokerlib::dbread;

namespace {

// Runs a page for picking a game, whose display objects are built once per stage and then reused.
// Create only keeps the container's id, the definitions and the games list provider; Show, or an
// orientation change while shown, finds or builds the record of the stage. The one provider is
// attached to the list of the current record and taken off again when that record is hidden. The
// info bubble and the carousel also exist once and are handed from record to record. The current
// record can be null, when the definition or the container is missing, so code that touches its
// objects checks it first.
constexpr int DEVICE_TYPE_DESKTOP = 1;

} // namespace

CLobbyGameSelectorGenericPlaySubPage::CLobbyGameSelectorGenericPlaySubPage()
    : m_spClickClock(libzarn::CSteadyClock::GetShared())
{
    using namespace ktvpokerlib;
    // The raw pointers looked up here are borrowed: the destructor deletes only the carousel and
    // the bubble.
    m_pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    m_pTablesManager = viewlookups::QueryService<IKtvPokerTablesManager>();
    m_pJurisdiction = viewlookups::QueryService<IKtvPokerJurisdictionService>();
    m_pUserSettings =
        viewlookups::QueryTable<IKtvCommonDBUserSettingsTable>(CKtvPokerLibApplicationFactory::GetAppDatabase());
}

CLobbyGameSelectorGenericPlaySubPage::~CLobbyGameSelectorGenericPlaySubPage()
{
    delete m_pCarousel;
    m_pCarousel = nullptr;
    // The listener's callback captures this page, so it is removed before the bubble goes and the
    // page's members with it.
    if (m_pInfoBubble && m_spInfoBubbleListener)
        m_pInfoBubble->RemoveEventListener(m_spInfoBubbleListener);
    delete m_pInfoBubble;
    m_pInfoBubble = nullptr;
    // The current record is a plain pointer into the map, so it is cleared before the map destroys
    // the records.
    m_pCurrentSet = nullptr;
    m_mapSets.clear();
}

void CLobbyGameSelectorGenericPlaySubPage::SetClickClock(const std::shared_ptr<libzarn::IMonotonicClock>& spClock)
{
    // A null clock is ignored and the one in use stays.
    if (spClock)
        m_spClickClock = spClock;
}

void CLobbyGameSelectorGenericPlaySubPage::SetCreationParams(const CKtvVariant& params)
{
    // Create reads the provider suffix and the definition prefix from this copy, so the parameters
    // have to be set before Create; without the suffix it returns false.
    m_varCreationData = CKtvVariant().CopyFrom(params);
}

bool CLobbyGameSelectorGenericPlaySubPage::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                                  CKtvObject* pDefinitions)
{
    if (!spContainer || !pDefinitions || m_spProvider || !spContainer->GetStage())
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    const CKtvVariant* pSuffix = dbread::Find(m_varCreationData, "pagerStripDataProviderSuffix");
    if (!pSuffix)
        return false;
    std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider> spProvider =
        CreateGamesListDataProvider(pDefinitions, dbread::String(pSuffix));
    if (!spProvider)
        return false;
    // These members are written only after the last check, so a failed Create leaves them as they
    // were and can be tried again.
    m_strContainerId = pszId;
    m_spProvider = spProvider;
    if (const CKtvVariant* pPrefix = dbread::Find(m_varCreationData, "pageContainerDefPrefix"))
        m_strDefPrefix = dbread::String(pPrefix);
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    return true;
}

libzarn::IDisplayObject* CLobbyGameSelectorGenericPlaySubPage::GetPageContainerDispObject()
{
    return m_pCurrentSet ? m_pCurrentSet->spRoot.get() : nullptr;
}

const TKtvString<char>& CLobbyGameSelectorGenericPlaySubPage::GetPageTitle()
{
    if (m_pCurrentSet && m_pCurrentSet->spRoot) {
        const CKtvVariant& tag = m_pCurrentSet->spRoot->GetTag();
        // The language id wins over a plain title and is resolved at each call, so the title
        // follows the localizer's current text. Without a localizer the id itself becomes the
        // title, and without a record or either key the last title is returned.
        if (const CKtvVariant* pLangId = dbread::Find(tag, "pageTitleLangId")) {
            const TKtvString<char> strLangId = dbread::String(pLangId);
            m_strTitle = m_pLocalizer ? m_pLocalizer->GetText(strLangId, false) : strLangId;
        } else if (const CKtvVariant* pTitle = dbread::Find(tag, "pageTitle")) {
            m_strTitle = dbread::String(pTitle);
        }
    }
    return m_strTitle;
}

const TKtvString<char>& CLobbyGameSelectorGenericPlaySubPage::GetPageThumbnail()
{
    // Unlike the title, the thumbnail is kept once it is not empty, so the first record that names
    // one decides it for later stages too.
    if (m_strThumbnail.empty() && m_pCurrentSet && m_pCurrentSet->spRoot) {
        if (const CKtvVariant* pThumbnail = dbread::Find(m_pCurrentSet->spRoot->GetTag(), "pageThumbnail"))
            m_strThumbnail = dbread::String(pThumbnail);
    }
    return m_strThumbnail;
}

bool CLobbyGameSelectorGenericPlaySubPage::IsBannersCarouselAvailable()
{
    return m_pCarousel && m_pCarousel->HasValidContainer();
}

void CLobbyGameSelectorGenericPlaySubPage::ShowBannersCarousel(bool bShow)
{
    if (!m_pCarousel)
        return;
    // The carousel may still have the root of another stage's record as its parent, so it gets the
    // current root before it is shown or hidden.
    if (m_pCurrentSet)
        m_pCarousel->SetParentContainer(m_pCurrentSet->spRoot);
    m_pCarousel->Show(bShow);
}

void CLobbyGameSelectorGenericPlaySubPage::AssignAdditionalObjects(libzarn::IStage*, __SDisplayObjectsSet__*) {}

void CLobbyGameSelectorGenericPlaySubPage::AssignObjects(libzarn::IStage* pStage,
                                                         libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    // Records are keyed by the stage alone. The orientation counts only when a stage's record is
    // first built; later calls for that stage return the same record whatever orientation they
    // pass.
    if (auto it = m_mapSets.find(pStage); it != m_mapSets.end()) {
        m_pCurrentSet = it->second.get();
        return;
    }
    // Cleared before the build, so a failure leaves no current record instead of the one of
    // another stage. A failure is not stored either, and the next call tries again.
    m_pCurrentSet = nullptr;
    const bool bLandscape = eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    CKtvVariant definition;
    // With the prefix "page", landscape reads the definition "pageLandscape" and any other
    // orientation "pagePortrait". An empty map counts as no definition.
    if (!m_pDefinitions->GetParameter(m_strDefPrefix + (bLandscape ? "Landscape" : "Portrait"), definition) ||
        definition.GetType() != CKtvVariant::Type::MAP || definition.AsMap().empty())
        return;
    BuildRecord(pStage, definition);
}

void CLobbyGameSelectorGenericPlaySubPage::BuildRecord(libzarn::IStage* pStage, const CKtvVariant& definition)
{
    // The container is looked up by id on the given stage, because the object handed to Create
    // came from the stage of that time.
    const std::shared_ptr<libzarn::IDisplayObject> spContainer =
        pStage->GetDisplayObjectPtr(std::string(m_strContainerId));
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    std::shared_ptr<libzarn::IDisplayObject> spRoot =
        spContainer && pCreator ? pCreator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
    if (!spRoot)
        return;
    // Hidden before it joins the container, so the page does not appear until Show or
    // OnOrientationChanged has filled it.
    spRoot->SetVisible(false);
    spContainer->AddChild(spRoot, true);
    std::unique_ptr<__SDisplayObjectsSet__> upSet = CreateDisplayObjectsSet();
    if (!upSet)
        return;
    upSet->spRoot = spRoot;
    // The first root built sets the prefix for good: with the root id "play", FindObjects looks
    // for "playButtonPlay". Roots built later for other stages must name their children with that
    // same prefix, or they are not found.
    if (m_strIdPrefix.empty() && spRoot->GetID())
        m_strIdPrefix = spRoot->GetID();
    // The order matters: the subclass hook receives a record with the common objects already
    // looked up, and the bubble is made from the view found here. The bubble is created once, but
    // its targets are registered for each new record.
    FindObjects(pStage, *upSet);
    AssignAdditionalObjects(pStage, upSet.get());
    CreateInfoBubbleSafe(*upSet);
    if (m_pInfoBubble) {
        if (const CKtvVariant* pTargets = dbread::Find(m_varShowData, "infoBubbleTargets"))
            ktvpokerlib::CKtvInfoBubbleCtrl::RegisterInfoBubbleTargetObjects(m_pInfoBubble, spRoot.get(), *pTargets);
    }
    // The pointer is taken before the move. Moving the unique_ptr does not move the record, so the
    // pointer stays valid while the map holds it.
    m_pCurrentSet = upSet.get();
    m_mapSets[pStage] = std::move(upSet);
}

void CLobbyGameSelectorGenericPlaySubPage::FindObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    libzarn::IDisplayObject* pRoot = set.spRoot.get();
    auto find = [&](const char* pszSuffix) { return pStage->GetDisplayObjectPtr(m_strIdPrefix + pszSuffix, pRoot); };
    set.spButtonPlay = find("ButtonPlay");
    const std::shared_ptr<libzarn::IDisplayObject> spList = find("GamesListView");
    // A wheel is itself a list view, as GamesList relies on, so the wheel is tried first. At most
    // one of the two pointers is set.
    set.spWheelView = std::dynamic_pointer_cast<libzarn::CWheelView>(spList);
    if (!set.spWheelView)
        set.spListView = std::dynamic_pointer_cast<libzarn::CListView>(spList);
    set.spButtonInfo = find("ButtonInfo");
    set.spInfoBubbleView = find("InfoBubbleView");
}

void CLobbyGameSelectorGenericPlaySubPage::CreateInfoBubbleSafe(__SDisplayObjectsSet__& set)
{
    // Only a bubble that was really made ends the attempts; if this record yields none, the next
    // one built tries again.
    if (m_pInfoBubble)
        return;
    m_pInfoBubble = CLobbyGamesSelectorSubPageWidgets::MakeInfoBubble(set.spInfoBubbleView, m_pDefinitions);
    if (!m_pInfoBubble)
        return;
    m_spInfoBubbleListener = libzarn::CEventListener::Create(
        ktvpokerlib::CKtvInfoBubbleCtrl::EVENT_REQUEST_USERDEFINED_TEXT,
        [this](libzarn::IEvent* pEvent) { OnInfoBubbleRequestUserDefinedTextEvent(pEvent); });
    m_pInfoBubble->AddEventListener(m_spInfoBubbleListener);
}

void CLobbyGameSelectorGenericPlaySubPage::CreateBannersCarouselObjectSafe()
{
    // The carousel needs a root to sit in, so this has to run after AssignObjects. Without a
    // record nothing is made, and a later show or orientation change tries again.
    if (!m_pCarousel && m_pCurrentSet)
        m_pCarousel = CLobbyGamesSelectorSubPageWidgets::MakeCarousel(m_pStage, m_pCurrentSet->spRoot, m_pDefinitions);
}

void CLobbyGameSelectorGenericPlaySubPage::OnPageShowCallback() {}

void CLobbyGameSelectorGenericPlaySubPage::OnPageHideCallback() {}

void CLobbyGameSelectorGenericPlaySubPage::OnInfoBubbleRequestUserDefinedTextEvent(libzarn::IEvent*) {}

bool CLobbyGameSelectorGenericPlaySubPage::GetPlayButtonEnableStatusByAdditionalConditions()
{
    return true;
}

void CLobbyGameSelectorGenericPlaySubPage::UpdatedThemedUILayoutObjects(
    libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!m_pCurrentSet || !m_pCurrentSet->spRoot || !m_pStage)
        return;
    const CKtvVariant* pProperties = dbread::Find(m_varShowData, "layoutObjectsProperties");
    const CKtvVariant* pList =
        dbread::IsMap(pProperties)
            ? dbread::Find(*pProperties,
                           eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? "landscape" : "portrait")
            : nullptr;
    for (size_t n = 0; n < dbread::VectorSize(pList); ++n) {
        const CKtvVariant* pEntry = dbread::At(*pList, n);
        const CKtvVariant* pId = dbread::IsMap(pEntry) ? dbread::Find(*pEntry, "id") : nullptr;
        // An entry without a string id is skipped, as is one whose object is not found under the
        // current root; the remaining entries still apply. The whole entry, id included, is passed
        // as the properties.
        if (!pId || pId->GetType() != CKtvVariant::Type::STRING)
            continue;
        if (libzarn::IDisplayObject* pObject = m_pStage->GetDisplayObject(pId->AsString(), m_pCurrentSet->spRoot.get()))
            pObject->SetPropertiesAsVariant(*pEntry);
    }
}

libzarn::CListView* CLobbyGameSelectorGenericPlaySubPage::GamesList() const
{
    if (!m_pCurrentSet)
        return nullptr;
    if (m_pCurrentSet->spWheelView)
        return m_pCurrentSet->spWheelView.get();
    return m_pCurrentSet->spListView.get();
}

void CLobbyGameSelectorGenericPlaySubPage::ReadShowSettings()
{
    // Show data without this key keeps the ids of the previous show, whereas a missing play
    // message resets the message id to 0. The play parameter changes only together with a message.
    if (const CKtvVariant* pListen = dbread::Find(m_varShowData, "listenNotificationMessages")) {
        m_vecListenIds.clear();
        for (size_t n = 0; n < dbread::VectorSize(pListen); ++n)
            m_vecListenIds.push_back(dbread::Int(dbread::At(*pListen, n)));
    }
    const CKtvVariant* pPlay = dbread::Find(m_varShowData, "playButtonMessage");
    m_nPlayMessageId = pPlay ? dbread::Int(pPlay) : 0;
    if (pPlay) {
        const CKtvVariant* pParam = dbread::Find(m_varShowData, "playButtonMessageParam");
        m_varPlayParam = pParam ? CKtvVariant().CopyFrom(*pParam) : CKtvVariant();
    }
}

void CLobbyGameSelectorGenericPlaySubPage::AttachProviderAndSelect()
{
    libzarn::CListView* pList = GamesList();
    if (!pList || !m_spProvider)
        return;
    if (!m_spProvider->NotifyOrientationChanged(libzarn::CDevice::GetInstance()->GetDeviceOrientation()))
        m_spProvider->NotifyObserversOnChanged();
    // The provider goes in before the selection, because a position refers to the provider's rows.
    pList->SetDataProvider(m_spProvider);
    // A game named by the show parameters wins over the remembered one. If the first lookup gives
    // -1 and the second 3, row 3 is selected and nothing is pending; if both give a negative
    // position, that is passed on and the restore stays pending.
    int nPosition = GetSelectedGameIndexFromShowParams();
    if (nPosition < 0)
        nPosition = GetLastSelectedGameIndexFromSettings();
    m_bRestorePending = nPosition < 0;
    pList->SetSelectedItem(nPosition);
}

void CLobbyGameSelectorGenericPlaySubPage::DetachProvider()
{
    if (!m_pCurrentSet)
        return;
    // Only the views let go of the provider; the page keeps it for the next show or stage.
    if (m_pCurrentSet->spWheelView)
        m_pCurrentSet->spWheelView->SetDataProvider(nullptr);
    if (m_pCurrentSet->spListView)
        m_pCurrentSet->spListView->SetDataProvider(nullptr);
}

bool CLobbyGameSelectorGenericPlaySubPage::Show(bool bShow)
{
    // True is returned only for a real change of state, so showing a shown page does nothing and
    // gives false, as does a call before Create has set the stage.
    if (bShow == m_bVisible || !m_pStage)
        return false;
    // The lock object lives until the method returns, so it spans the changes below, for showing
    // and for hiding.
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        if (const CKtvVariant* pKey = dbread::Find(m_varShowData, "settingsStoreKey"))
            m_strSettingsKey = dbread::String(pKey);
        const libzarn::IDevice::eDeviceOrientation eOrientation =
            libzarn::CDevice::GetInstance()->GetDeviceOrientation();
        AssignObjects(m_pStage, eOrientation);
        CreateBannersCarouselObjectSafe();
        if (m_pCurrentSet) {
            if (m_pInfoBubble) {
                m_pInfoBubble->SetParentOwnerObject(m_pCurrentSet->spRoot.get());
                m_pInfoBubble->ActivateControl(
                    true, libzarn::CDevice::GetInstance()->GetDeviceType() == DEVICE_TYPE_DESKTOP);
            }
            // The hook runs before the provider is attached and before ReadShowSettings, so an
            // override still sees the play message id of the previous show.
            OnPageShowCallback();
            UpdatedThemedUILayoutObjects(eOrientation);
            AttachProviderAndSelect();
        }
        // Read before UpdatePageVisibleData, so the subclass updates its page with the new play
        // message. The root becomes visible only after that.
        ReadShowSettings();
        if (m_pCurrentSet) {
            UpdatePageVisibleData();
            m_pCurrentSet->spRoot->SetVisible(true);
            ShowBannersCarousel(true);
        }
        // Set even when no record could be built: the page then counts as shown, and a later
        // orientation change can still build one.
        m_bVisible = true;
        return true;
    }
    if (m_pCurrentSet)
        m_pCurrentSet->spRoot->SetVisible(false);
    ShowBannersCarousel(false);
    // Cleared before the hook, so GetVisible already gives false there, while the list still has
    // its provider because detaching comes after.
    m_bVisible = false;
    OnPageHideCallback();
    DetachProvider();
    if (m_pInfoBubble) {
        m_pInfoBubble->Show(false);
        m_pInfoBubble->ActivateControl(false, false);
    }
    return true;
}

void CLobbyGameSelectorGenericPlaySubPage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    // The carousel and the bubble hear of the change even while the page is hidden; the saving
    // below is for a shown page with a record.
    if (m_pCarousel)
        m_pCarousel->OnBeforeOrientationChanged(eOrientation);
    if (m_pInfoBubble)
        m_pInfoBubble->OnBeforeOrientationChanged(eOrientation);
    if (!m_bVisible || !m_pCurrentSet)
        return;
    CKtvStageLock lock(m_pStage);
    // Reset first, so that a record without a wheel or a list does not bring back values from an
    // earlier rotation.
    m_nSavedPosition = -1;
    m_bSavedSelectorColor = false;
    if (m_pCurrentSet->spWheelView) {
        if (const std::shared_ptr<libzarn::IDisplayObject> spSelector = m_pCurrentSet->spWheelView->GetSelectorView()) {
            // The other stage's record has a wheel of its own, so the selector's colour is carried
            // over by hand.
            m_clrSavedSelector = spSelector->GetColor();
            m_bSavedSelectorColor = true;
        }
    }
    // Read while the provider is still attached, since the position belongs to its rows. Position
    // 4 saved here is selected again as 4 on the new stage's list.
    if (libzarn::CListView* pList = GamesList())
        m_nSavedPosition = pList->GetSelectedItemPosition();
    DetachProvider();
    m_pCurrentSet->spRoot->SetVisible(false);
}

void CLobbyGameSelectorGenericPlaySubPage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                                libzarn::IStage* pStage)
{
    // Taken over even when the page is hidden, so the next Show finds or builds its record on the
    // new stage.
    m_pStage = pStage;
    if (m_pInfoBubble)
        m_pInfoBubble->OnOrientationChanged(eOrientation, pStage);
    if (!m_bVisible || !m_pStage) {
        if (m_pCarousel)
            m_pCarousel->OnOrientationChanged(eOrientation, pStage);
        return;
    }
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage, eOrientation);
    CreateBannersCarouselObjectSafe();
    UpdatedThemedUILayoutObjects(eOrientation);
    if (!m_pCurrentSet)
        return;
    if (m_pCurrentSet->spWheelView && m_bSavedSelectorColor) {
        if (const std::shared_ptr<libzarn::IDisplayObject> spSelector = m_pCurrentSet->spWheelView->GetSelectorView())
            spSelector->SetColor(m_clrSavedSelector);
    }
    if (libzarn::CListView* pList = GamesList(); pList && m_spProvider) {
        // The provider learns the new orientation before the list receives it, so the list is not
        // attached to rows still meant for the old one.
        m_spProvider->NotifyOrientationChanged(eOrientation);
        pList->SetDataProvider(m_spProvider);
        // A negative value means no position was saved, and the new list's selection is then left
        // alone. The show parameters and the settings are not consulted here, so the user's
        // present choice survives the rotation.
        if (m_nSavedPosition >= 0)
            pList->SetSelectedItem(m_nSavedPosition);
    }
    UpdatePageVisibleData();
    if (m_pCarousel) {
        // The new root is set first, so the carousel handles the orientation change with its
        // parent on the new stage.
        m_pCarousel->SetParentContainer(m_pCurrentSet->spRoot);
        m_pCarousel->OnOrientationChanged(eOrientation, m_pStage);
        m_pCarousel->Show(m_bVisible);
    }
    if (m_pInfoBubble)
        m_pInfoBubble->SetParentOwnerObject(m_pCurrentSet->spRoot.get());
    m_pCurrentSet->spRoot->SetVisible(true);
}
