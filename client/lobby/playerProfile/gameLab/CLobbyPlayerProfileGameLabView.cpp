// The Game Lab view's creation from its configuration, its objects per stage, the tiles, showing and hiding with
// the data poll, the cached counts of the open section and orientation changes.

#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"

#include <algorithm>

#include "client/lobby/playerProfile/gameLab/CGameLabAccordionPagesAdapter.h"
#include "client/lobby/playerProfile/gameLab/CGameLabSectionWidgetCtrl.h"
#include "client/lobby/playerProfile/gameLab/CGameLabSubSectionsListAdapter.h"
#include "client/lobby/playerProfile/gameLab/IGameLabSectionPage.h"
#include "framework/animation/CTween.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBGameLabDataTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CGameLabSectionPagesAccordion;
using ktvpokerlib::CKtvStageLock;
using View = CLobbyPlayerProfileGameLabView;

namespace {

// Without a device object the view behaves as in landscape.
int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

// Turns an orientation into an index for two-element arrays: 1 gives 0, and other values count as
// landscape and give 1.
size_t OrientationIndex(int nOrientation)
{
    return nOrientation == 1 ? 0 : 1;
}

void SetVisibleIfAny(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

// The default replaces a missing key or a value of another type. A string that is present but
// empty is taken as it is and overrides the default.
TKtvString<char> TextOr(const CKtvVariant& map, const char* pszKey, const TKtvString<char>& strDefault)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : strDefault;
}

void ReadScales(const CKtvVariant* pList, std::array<double, 2>& adOut)
{
    for (size_t n = 0; n < 2 && n < dbread::VectorSize(pList); ++n) {
        const CKtvVariant* pValue = dbread::At(*pList, n);
        if (dbread::IsNumber(pValue))
            adOut[n] = dbread::Double(pValue);
    }
}

} // namespace

// A service that cannot be found leaves its pointer null. Create refuses to go on without the Game
// Lab table, while the localizer and the sounds manager are tested where they are used.
View::CLobbyPlayerProfileGameLabView()
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerSoundsManager::IID, &pService))
        m_pSoundsManager = static_cast<ktvpokerlib::IKtvPokerSoundsManager*>(pService);
    if (const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDB = CKtvPokerLibApplicationFactory::GetAppDatabase()) {
        m_pGameLabTable = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBGameLabDataTable>(*spDB);
        m_pSettingsTable = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserSettingsTable>(*spDB);
    }
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

// The life token ends first, so a listener or polling callback that still fires finds it dead and
// does not touch the view. Calls, listeners and tweens go next, then the display trees, and the
// pages and widgets last.
View::~CLobbyPlayerProfileGameLabView()
{
    m_life.End();
    m_spPollingCall.reset();
    m_spLayoutListener.reset();
    m_spMainViewTween.reset();
    m_spSectionViewTween.reset();
    // The trees built into the containers go with the view.
    for (auto& [pStage, upSet] : m_sets) {
        CKtvStageLock lock(pStage);
        // The accordion gives up its adapter before the pages are destroyed, because the adapter
        // was made with a pointer to this view.
        if (upSet->spAccordion)
            upSet->spAccordion->SetPagesAdapter(nullptr);
        if (libzarn::IDisplayObject* pParent = upSet->spRoot ? upSet->spRoot->GetParent() : nullptr)
            pParent->RemoveChild(upSet->spRoot.get(), true);
    }
    m_vecPagesInOrder.clear();
    m_pages.clear();
    m_vecWidgets.clear();
}

// The result belongs to m_sectionConfigurations and must not be kept beyond the view. An unknown
// section, such as the -1 Show sets when no tile matches, gives null.
const CKtvVariant* View::GetSectionConfiguration(int32_t nSection) const
{
    auto it = m_sectionConfigurations.find(nSection);
    return it == m_sectionConfigurations.end() ? nullptr : it->second.get();
}

// Settings that are absent mostly fall back to the member's present value, so the configuration
// needs to name just what differs.
void View::ReadConfiguration(const CKtvVariant& c)
{
    const char* const aszTimes[] = {"animationTimeMainViewTransitionToSectionView",
                                    "animationTimeMainViewTransitionFromSectionView",
                                    "animationTimeMainSectionsViewExchangeToSectionView",
                                    "animationTimeMainSectionsViewExchangeFromSectionView"};
    // The names are matched to the array slots by position, here and in the loop for the
    // transition types. A reordered or shortened name list would load values into the wrong slots
    // or read past its end.
    for (size_t n = 0; n < m_anTransitionTimes.size(); ++n)
        m_anTransitionTimes[n] = dbread::Int(dbread::Find(c, aszTimes[n]), m_anTransitionTimes[n]);
    m_bAnimationsTogether = dbread::Bool(dbread::Find(c, "startAnimationsFromSectionViewTogether"), true);
    const char* const aszNames[] = {"animationTransitionTypeMainViewToSection", "animationTransitionTypeMainViewDisappear",
                                    "animationTransitionTypeSectionViewAppear", "animationTransitionTypeMainViewFromSection",
                                    "animationTransitionTypeMainViewAppear", "animationTransitionTypeSectionViewDisappear"};
    for (size_t n = 0; n < m_astrTransitionNames.size(); ++n)
        m_astrTransitionNames[n] = TextOr(c, aszNames[n], m_astrTransitionNames[n]);
    ReadScales(dbread::Find(c, "scaleXFactorMainViewSectionWidget"), m_adZoomScaleX);
    ReadScales(dbread::Find(c, "scaleYFactorMainViewSectionWidget"), m_adZoomScaleY);
    m_strPageBasePrefix = TextOr(c, "prefixPageBaseDefId", {});
    m_strPageBookmarkPrefix = TextOr(c, "prefixPageBookmarkDefId", {});
    m_strSoundFeatureId = TextOr(c, "soundsManagerFeatureId", m_strSoundFeatureId);
    m_strAmbientSoundId = TextOr(c, "gamelabAmbientSoundId", m_strAmbientSoundId);
    m_strEnterSectionSoundId = TextOr(c, "gamelabEnterSectionSoundId", m_strEnterSectionSoundId);
    m_strExitSectionSoundId = TextOr(c, "gamelabExitSectionSoundId", m_strExitSectionSoundId);
    m_strSubSectionChangeSoundId = TextOr(c, "gamelabSectionSubTypeChangesSoundId", m_strSubSectionChangeSoundId);
    const int32_t nInterval = dbread::Int(dbread::Find(c, "intervalRequestDataUpdate"));
    // Zero is the value StartPolling takes as no polling, so a missing or negative interval turns
    // it off.
    m_nDataUpdateInterval = nInterval < 1 ? 0 : nInterval;
    m_strLastSectionKey = TextOr(c, "settingsKeyLastVisibleSection", {});
    m_strSubSectionKeyFormat = TextOr(c, "settingsKeyLastVisibleSubSectionFormat", {});
    m_strPageKeyFormat = TextOr(c, "settingsKeyLastVisiblePageFormat", {});
    const CKtvVariant* pSections = dbread::Find(c, "sections");
    for (size_t n = 0; n < dbread::VectorSize(pSections); ++n) {
        const CKtvVariant* pSection = dbread::At(*pSections, n);
        const CKtvVariant* pType = dbread::IsMap(pSection) ? dbread::Find(*pSection, "type") : nullptr;
        // Sections are stored as copies under their type. If two share a type the later one
        // replaces the earlier, and an entry without a numeric type cannot be found by
        // GetSectionConfiguration.
        if (dbread::IsNumber(pType))
            m_sectionConfigurations[dbread::Int(pType)] = std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(*pSection));
    }
}

// Reads the configuration and makes the adapters; the display objects are built by AssignObjects
// at the first Show. m_pStage is set last and doubles as the sign of a finished Create, so a
// failed call may be repeated while a second call after success is refused.
bool View::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    if (!container || !pDefinitions || m_pStage || !m_pGameLabTable || !container->GetID() || !*container->GetID())
        return false;
    m_strContainerId = container->GetID();
    m_strPageContainerPrefix = TextOr(m_varCreationParams, "pageContainerDefPrefix", {});
    if (m_strPageContainerPrefix.empty())
        return false;
    CKtvVariant configuration;
    if (!pDefinitions->GetParameter(m_strPageContainerPrefix + "Configuration", configuration) ||
        !dbread::IsMap(&configuration) || !dbread::Find(configuration, "sections"))
        return false;
    m_configuration.CopyFrom(configuration);
    ReadConfiguration(m_configuration);
    // The sub-section list is optional. Without its prefix key no adapter is made, and an adapter
    // that cannot initialize is dropped without failing the view.
    if (const TKtvString<char> strListPrefix = TextOr(m_configuration, "prefixSubSectionsListDefId", {});
        dbread::Find(m_configuration, "prefixSubSectionsListDefId")) {
        m_spListAdapter = std::make_shared<CGameLabSubSectionsListAdapter>(this);
        if (!m_spListAdapter->Initialize(pDefinitions, strListPrefix))
            m_spListAdapter.reset();
    }
    m_spAccordionAdapter = std::make_shared<CGameLabAccordionPagesAdapter>(this);
    // Borrowed and used again whenever a new stage needs its layout, so the definitions must
    // outlive the view's use of them.
    m_pDefinitions = pDefinitions;
    m_pStage = container->GetStage();
    return true;
}

// Looks objects up by id, the root's id followed by a fixed suffix. It searches m_pStage and not a
// parameter, so that member must already be the stage being assigned, and the root must have been
// added to it. Missing objects stay null; AssignObjects decides which of them are required.
void View::FindObjects(__SDisplayObjectsSet__& set) const
{
    libzarn::IStage* pStage = m_pStage;
    auto find = [&](const char* pszSuffix) -> libzarn::IDisplayObject* {
        return pStage->GetDisplayObject(std::string((m_strIdPrefix + pszSuffix).c_str()));
    };
    auto text = [&](const char* pszSuffix) -> libzarn::ITextField* {
        libzarn::IDisplayObject* pObject = find(pszSuffix);
        return pObject ? static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                       : nullptr;
    };
    set.pMainView = find("ContainerMainView");
    set.pLevelText = text("TextCurrentLoyaltyLevel");
    set.pCloseButton = find("ButtonClose");
    set.pSectionView = find("ContainerSectionView");
    set.pSubSectionsList = dynamic_cast<libzarn::CListView*>(find("SubSectionsList"));
    set.pSectionCloseButton = find("SectionViewButtonClose");
    set.pHomeButton = find("GameLabButtonHome");
    if (libzarn::IDisplayObject* pAccordion = find("AccordionCtrl"))
        set.spAccordion = std::dynamic_pointer_cast<CGameLabSectionPagesAccordion>(pAccordion->GetSelfDisplayObjectPtr());
    set.pTouchCover = find("PreventTouchCover");
    set.pInfoPopup = find("InfoPopup");
    set.pInfoPopupText = text("InfoPopupText");
    set.pNextPageButton = find("ButtonNextPage");
    set.pPrevPageButton = find("ButtonPrevPage");
}

// Runs for the first layout alone. The widgets live on across stages and find their objects on a
// new stage by the same container id, so the layouts of both orientations have to use equal tile
// ids.
void View::MakeSectionWidgets(libzarn::IStage* pStage)
{
    const CKtvVariant* pItemParams = dbread::Find(m_configuration, "sectionItemCreateParams");
    if (!m_vecWidgets.empty() || !pItemParams)
        return;
    CKtvVariant::VariantMap params{{"sectionItemCreateParams", std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(*pItemParams))}};
    const CKtvVariant createParams(std::move(params));
    // Tiles are numbered from 0 and the first missing number ends the row: with tiles 0, 1 and 3
    // in the layout, tile 3 gets no widget. A tile whose Create fails is left out, but the count
    // goes on.
    for (int n = 0;; ++n) {
        libzarn::IDisplayObject* pTile =
            pStage->GetDisplayObject(std::string(KtvFormatString("%sSectionWidget%d", m_strIdPrefix.c_str(), n).c_str()));
        if (!pTile)
            break;
        auto upWidget = std::make_unique<CGameLabSectionWidgetCtrl>();
        upWidget->SetCreateParams(createParams);
        if (upWidget->Create(pTile->GetSelfDisplayObjectPtr(), m_pDefinitions))
            m_vecWidgets.push_back(std::move(upWidget));
    }
}

// While a page change runs, the touch cover is up and the close, home and page buttons are hidden;
// the finishing event reverses this. Both events must arrive in pairs, or the cover would stay up.
void View::OnPageChangeEdge(bool bStarted)
{
    CKtvStageLock lock(m_pStage);
    if (!m_pCurrentSet)
        return;
    SetVisibleIfAny(m_pCurrentSet->pTouchCover, bStarted);
    SetVisibleIfAny(m_pCurrentSet->pSectionCloseButton, !bStarted);
    SetVisibleIfAny(m_pCurrentSet->pHomeButton, !bStarted);
    UpdateNavigationControlsVisibility(!bStarted);
}

// One pair of listeners serves the accordions of all stages, so it is created once and added to
// each new accordion. The callbacks hold a weak life token and do nothing once the view's
// destructor has ended it.
void View::MakeAccordionListeners(CGameLabSectionPagesAccordion& accordion)
{
    if (!m_spPageChangeStartedListener) {
        const ktvpokerlib::CKtvLifeToken::Weak life = m_life.GetWeak();
        m_spPageChangeStartedListener = libzarn::CEventListener::Create(
            CGameLabSectionPagesAccordion::EVENT_PAGE_CHANGE_STARTED,
            [this, life](libzarn::IEvent*) { life.RunIfAlive([this] { OnPageChangeEdge(true); }); });
        m_spPageChangeFinishedListener = libzarn::CEventListener::Create(
            CGameLabSectionPagesAccordion::EVENT_PAGE_CHANGE_FINISHED,
            [this, life](libzarn::IEvent*) { life.RunIfAlive([this] { OnPageChangeEdge(false); }); });
    }
    accordion.AddEventListener(m_spPageChangeStartedListener);
    accordion.AddEventListener(m_spPageChangeFinishedListener);
}

// Gives 1 for a stage whose set exists, 0 for a set just built and -1 on failure. Callers need the
// difference: a new set has its margins stored, while a known one is reused. After -1
// m_pCurrentSet is null, and nothing is entered in m_sets, so the next call tries again.
int View::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (auto it = m_sets.find(pStage); pStage && it != m_sets.end()) {
        m_pCurrentSet = it->second.get();
        return 1;
    }
    m_pCurrentSet = nullptr;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    CKtvVariant definition;
    if (!pStage || !pCreator || !m_pDefinitions ||
        !m_pDefinitions->GetParameter(m_strPageContainerPrefix + (nOrientation == 2 ? "Landscape" : "Portrait"), definition) ||
        !dbread::IsMap(&definition) || definition.AsMap().empty())
        return -1;
    libzarn::IDisplayObject* pContainer = pStage->GetDisplayObject(std::string(m_strContainerId.c_str()));
    std::shared_ptr<libzarn::IDisplayObject> spRoot = pContainer ? pCreator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
    if (!spRoot)
        return -1;
    // Taken from the first root and kept, so the root of the other orientation must carry the same
    // id for its objects to be found.
    if (m_strIdPrefix.empty() && spRoot->GetID())
        m_strIdPrefix = spRoot->GetID();
    // Hidden before it joins the stage, so the half-prepared layout does not appear; Show and
    // OnOrientationChanged reveal it at the end.
    spRoot->SetVisible(false);
    pContainer->AddChild(spRoot, true);
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    upSet->spRoot = spRoot;
    // The order matters: the root has to be on the stage and the id prefix known before objects
    // and tiles can be looked up by id.
    FindObjects(*upSet);
    // A layout without its main view, section view, section close button or touch cover cannot show the Game Lab.
    if (!upSet->pMainView || !upSet->pSectionView || !upSet->pSectionCloseButton || !upSet->pTouchCover) {
        pContainer->RemoveChild(spRoot.get(), true);
        return -1;
    }
    MakeSectionWidgets(pStage);
    if (upSet->spAccordion)
        MakeAccordionListeners(*upSet->spAccordion);
    // Taken before the move. Moving the unique_ptr leaves the set at its address, so the pointer
    // stays valid.
    m_pCurrentSet = upSet.get();
    m_sets[pStage] = std::move(upSet);
    return 0;
}

// Must run while the main view still has the margins of its layout, so it is called just for a set
// that has been newly built. Each orientation has its own slot; a view without layout params
// leaves the slot unchanged.
void View::StoreMargins(int nOrientation)
{
    libzarn::CLayoutParams* pParams = m_pCurrentSet && m_pCurrentSet->pMainView ? m_pCurrentSet->pMainView->GetLayoutParams() : nullptr;
    if (!pParams)
        return;
    m_aStoredMargins[OrientationIndex(nOrientation)] = {pParams->m_fMarginValueLeft, pParams->m_fMarginValueTop,
                                                          pParams->m_fMarginValueRight, pParams->m_fMarginValueBottom};
}

libzarn::IJuggler* View::GetPollingJuggler() const
{
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

// Assigning m_spPollingCall replaces an earlier call, and Show(false) drops it. The callback
// captures the table and the life token instead of the view, as it needs no other member.
void View::StartPolling()
{
    libzarn::IJuggler* pJuggler = GetPollingJuggler();
    if (!pJuggler || m_nDataUpdateInterval <= 0)
        return;
    const ktvpokerlib::CKtvLifeToken::Weak life = m_life.GetWeak();
    ktvpokerlib::IKtvPokerDBGameLabDataTable* pTable = m_pGameLabTable;
    // Runs on the render thread: the table guards its own requests.
    m_spPollingCall = pJuggler->RepeatCall(
        [pTable, life](const CKtvVariant&) { life.RunIfAlive([pTable] { pTable->RequestPageSpecificDataUpdate(0, 0, 0); }); },
        static_cast<long long>(m_nDataUpdateInterval) * 60000, 0, CKtvVariant());
}

// Opens or closes the whole view. A call that would change nothing, or one before Create has set a
// stage, returns false and posts no message.
bool View::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    if (!bShow) {
        {
            // The inner block releases the stage lock before the hidden message is posted; the
            // showing branch is built the same way.
            CKtvStageLock lock(m_pStage);
            if (m_pCurrentSet)
                SetVisibleIfAny(m_pCurrentSet->spRoot.get(), false);
            m_bVisible = false;
            StopAmbientSound();
            m_spPollingCall.reset();
            // The tweens are dropped before the main view is reset, so that a running transition
            // cannot move it afterwards.
            m_spMainViewTween.reset();
            m_spSectionViewTween.reset();
            if (m_pCurrentSet && m_pCurrentSet->pMainView)
                ResetMainViewToDefaultState();
            HideSectionView();
            if (m_pCurrentSet)
                SetVisibleIfAny(m_pCurrentSet->pInfoPopup, false);
            UpdateNavigationControlsVisibility(false);
            // One sub-section and no pages are also the values CalculateCachedCountValues starts
            // from.
            m_nSubSectionsCount = 1;
            m_nPagesCount = 0;
        }
        m_pStage->PostFrameworkMessage(GM_KTVPOKER_PROFILE_GAME_LAB_VIEW_HIDDEN, CKtvVariant());
        return true;
    }
    {
        CKtvStageLock lock(m_pStage);
        const int nOrientation = DeviceOrientation();
        // A failure leaves before the request, the polling and m_bVisible, so the view stays
        // hidden and Show(true) can be called again.
        const int nAssigned = AssignObjects(m_pStage, nOrientation);
        if (nAssigned < 0)
            return false;
        m_pGameLabTable->RequestPageSpecificDataUpdate(0, 0, 0);
        StartPolling();
        // A set used before may have been changed by a transition and is reset; a new one still
        // has its original margins, which are stored now.
        if (nAssigned == 1)
            ResetMainViewToDefaultState();
        else
            StoreMargins(nOrientation);
        // Has to come before the search below, which compares the remembered section with the
        // types the tiles have just been given.
        SetupAvailableWidgets();
        m_nCurrentSection = GetLastVisitedSectionIndexFromSettings();
        m_nCurrentSubSection = GetLastVisitedSubSectionIndexFromSettings(-1);
        const auto eOrientation = static_cast<libzarn::IDevice::eDeviceOrientation>(nOrientation);
        bool bFound = false;
        for (const auto& upWidget : m_vecWidgets) {
            // Brings visible tiles up to date on this stage, including their lock and page
            // colours; a hidden tile merely stores the stage.
            upWidget->OnOrientationChanged(eOrientation, m_pStage);
            bFound = bFound || (upWidget->GetVisible() && upWidget->GetSectionType() == m_nCurrentSection);
        }
        // The remembered section is reopened only if a visible tile stands for it. If its
        // availability filter now rejects it, no tile matches and the view starts with section -1
        // and sub-section 0.
        if (!bFound) {
            m_nCurrentSection = -1;
            m_nCurrentSubSection = 0;
        }
        for (auto& [nId, upPage] : m_pages)
            upPage->OnOrientationChanged(eOrientation, m_pStage);
        // The level is fetched before UpdateViewUI prints it, and the counts are computed before
        // the section view is set up from the final section and sub-section.
        GetLoyaltyData();
        CalculateCachedCountValues();
        UpdateViewUI();
        SwitchToCurrentSectionViewStatically(nOrientation);
        PlayAmbientSound(true);
        UpdateNavigationControlsVisibility(true);
        // The root is revealed after the rest is prepared, still under the stage lock.
        SetVisibleIfAny(m_pCurrentSet->spRoot.get(), true);
        m_bVisible = true;
    }
    m_pStage->PostFrameworkMessage(GM_KTVPOKER_PROFILE_GAME_LAB_VIEW_SHOWN, CKtvVariant());
    return true;
}

// Leaves the section view at alpha 0 as well as hidden, so code that opens it has to raise the
// alpha and not just the visibility. The list and the accordion let go of their adapters, which
// stay alive in the view for the next opening.
void View::HideSectionView()
{
    if (!m_pCurrentSet)
        return;
    if (libzarn::IDisplayObject* pSection = m_pCurrentSet->pSectionView) {
        pSection->SetAlpha(0.0f);
        pSection->SetVisible(false);
    }
    SetVisibleIfAny(m_pCurrentSet->pTouchCover, false);
    if (libzarn::CListView* pList = m_pCurrentSet->pSubSectionsList) {
        pList->SetDataProvider(nullptr);
        pList->SetVisible(false);
    }
    if (m_pCurrentSet->spAccordion)
        m_pCurrentSet->spAccordion->SetPagesAdapter(nullptr);
}

// Hands the available sections to the tiles in configuration order without gaps. With sections A,
// B and C, of which B is filtered out, and four tiles, A gets tile 0, C gets tile 1, and tiles 2
// and 3 are hidden and reset. Sections beyond the number of tiles get none.
void View::SetupAvailableWidgets()
{
    const CKtvVariant* pSections = dbread::Find(m_configuration, "sections");
    size_t nTile = 0;
    for (size_t n = 0; n < dbread::VectorSize(pSections) && nTile < m_vecWidgets.size(); ++n) {
        const CKtvVariant* pSection = dbread::At(*pSections, n);
        if (!dbread::IsMap(pSection))
            continue;
        const CKtvVariant* pFilter = dbread::Find(*pSection, "availabilityFilter");
        // A section without a filter counts as available.
        if (pFilter && !ktvpokerlib::CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(*pFilter, true))
            continue;
        CGameLabSectionWidgetCtrl& widget = *m_vecWidgets[nTile++];
        // The params have to be set before Show, which reads them for a tile that holds no section
        // type yet.
        widget.SetShowParams(*pSection);
        widget.Show(true);
    }
    for (; nTile < m_vecWidgets.size(); ++nTile) {
        m_vecWidgets[nTile]->Show(false);
        m_vecWidgets[nTile]->ResetSectionData();
    }
}

void View::GetLoyaltyData()
{
    m_nLoyaltyLevel = m_pGameLabTable ? m_pGameLabTable->GetLoyaltyLevel() : 0;
}

// A level of 0 or less counts as unknown, and the text is left as it is. Level 7 puts "7" into the
// localized format; without a localizer the text id serves as the format.
void View::UpdateViewUI()
{
    libzarn::ITextField* pText = m_pCurrentSet ? m_pCurrentSet->pLevelText : nullptr;
    if (m_nLoyaltyLevel <= 0 || !pText)
        return;
    const TKtvString<char> strFormat = m_pLocalizer ? m_pLocalizer->GetText(LEVEL_TEXT_ID, true) : LEVEL_TEXT_ID;
    pText->SetText(FormatStringWithTags(strFormat.c_str(), KtvFormatString("%d", m_nLoyaltyLevel).c_str()));
    SetVisibleIfAny(dynamic_cast<libzarn::IDisplayObject*>(pText), true);
}

// The negative test comes before the cast, because -1 as size_t would be a huge index. A section
// without sub-sections has size 0, so it gives null for every index.
const CKtvVariant* View::SubSectionEntry(const CKtvVariant& section, int32_t nSubSection) const
{
    const CKtvVariant* pSubSections = dbread::Find(section, "subSections");
    if (nSubSection < 0 || static_cast<size_t>(nSubSection) >= dbread::VectorSize(pSubSections))
        return nullptr;
    return dbread::At(*pSubSections, static_cast<size_t>(nSubSection));
}

// Must run after the section or sub-section changes and before the counts are used. It also
// corrects m_nCurrentSubSection: with three sub-sections and a stored value of 5, the count is 3,
// the sub-section becomes 0 and the pages are those of entry 0.
void View::CalculateCachedCountValues()
{
    m_nSubSectionsCount = 1;
    m_nPagesCount = 0;
    const CKtvVariant* pSection = GetSectionConfiguration(m_nCurrentSection);
    if (!pSection) {
        // A section the configuration does not hold has no sub-sections either.
        m_nCurrentSubSection = 0;
        return;
    }
    const CKtvVariant* pEntry = pSection;
    if (const CKtvVariant* pSubSections = dbread::Find(*pSection, "subSections")) {
        m_nSubSectionsCount = static_cast<int32_t>(std::min<size_t>(dbread::VectorSize(pSubSections), INT32_MAX));
        // A stored sub-section the list does not hold counts as the first.
        if (m_nCurrentSubSection < 0 || m_nCurrentSubSection >= m_nSubSectionsCount)
            m_nCurrentSubSection = 0;
        // With an empty list this is null, and the page count stays 0.
        pEntry = SubSectionEntry(*pSection, m_nCurrentSubSection);
    } else {
        // A section of pages alone has its sub-section 0 only.
        m_nCurrentSubSection = 0;
    }
    if (const CKtvVariant* pPages = dbread::IsMap(pEntry) ? dbread::Find(*pEntry, "pages") : nullptr)
        m_nPagesCount = static_cast<int32_t>(std::min<size_t>(dbread::VectorSize(pPages), INT32_MAX));
}

// Gives an empty id when there are fewer than two sub-sections, when the position lies outside the
// list or when the entry has no name. It uses the cached count, so CalculateCachedCountValues must
// have run for the current section.
TKtvString<char> View::GetCurrentSectionSubSectionLangId(int32_t nPosition) const
{
    const CKtvVariant* pSection = m_nCurrentSection > 0 ? GetSectionConfiguration(m_nCurrentSection) : nullptr;
    if (!pSection || m_nSubSectionsCount < 2)
        return {};
    const CKtvVariant* pEntry = SubSectionEntry(*pSection, nPosition);
    return dbread::IsMap(pEntry) ? TextOr(*pEntry, "nameLangId", {}) : TKtvString<char>();
}

// Takes down the old stage's display while m_pCurrentSet still points to it. m_bVisible stays
// true, which makes OnOrientationChanged build the view up again on the new stage.
void View::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!m_bVisible || !m_pCurrentSet)
        return;
    SetVisibleIfAny(m_pCurrentSet->pTouchCover, false);
    SetVisibleIfAny(m_pCurrentSet->spRoot.get(), false);
    for (const auto& upWidget : m_vecWidgets)
        upWidget->OnBeforeOrientationChanged(eOrientation);
    for (auto& [nId, upPage] : m_pages)
        upPage->OnBeforeOrientationChanged(eOrientation);
    m_spMainViewTween.reset();
    m_spSectionViewTween.reset();
    // The adapters are shared by the sets of both orientations, so the old accordion and, below,
    // the old list release them before the new ones take over.
    if (m_pCurrentSet->spAccordion)
        m_pCurrentSet->spAccordion->SetPagesAdapter(nullptr);
    UpdateNavigationControlsVisibility(false);
    if (libzarn::CListView* pList = m_pCurrentSet->pSubSectionsList) {
        pList->SetDataProvider(nullptr);
        pList->SetVisible(false);
    }
    m_spLayoutListener.reset();
    SetVisibleIfAny(m_pCurrentSet->pInfoPopup, false);
    if (m_pCurrentSet->pMainView) {
        m_pCurrentSet->pMainView->SetVisible(false);
        // Comes after the tweens are gone, so the set is found in its default state when its stage
        // returns.
        ResetMainViewToDefaultState();
    }
}

// The stage is stored even for a hidden view, so that the next Show works on the right one. It has
// to be stored before AssignObjects, because FindObjects searches m_pStage.
void View::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    const int nOrientation = static_cast<int>(eOrientation);
    const int nAssigned = AssignObjects(pStage, nOrientation);
    if (nAssigned < 0)
        return;
    // A known set needs no reset here, as that was done when its stage was left.
    if (nAssigned == 0)
        StoreMargins(nOrientation);
    for (const auto& upWidget : m_vecWidgets)
        upWidget->OnOrientationChanged(eOrientation, pStage);
    for (auto& [nId, upPage] : m_pages)
        upPage->OnOrientationChanged(eOrientation, pStage);
    SwitchToCurrentSectionViewStatically(nOrientation);
    // The root appears after tiles, pages and section view have been moved to the new stage.
    SetVisibleIfAny(m_pCurrentSet->spRoot.get(), true);
    UpdateNavigationControlsVisibility(true);
    // A handle above 0 marks an ambient sound that was started; it is moved to the new stage
    // instead of being started again.
    if (m_pSoundsManager && m_llAmbientSoundHandle > 0)
        m_pSoundsManager->SetPokerSoundPlayingStage(m_llAmbientSoundHandle, pStage);
}
