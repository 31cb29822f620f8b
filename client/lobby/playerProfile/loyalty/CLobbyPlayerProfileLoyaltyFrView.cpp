// The loyalty page's creation, its objects per stage, the level widgets, showing and hiding, orientation changes
// and the messages it answers.

#include "client/lobby/playerProfile/loyalty/CLobbyPlayerProfileLoyaltyFrView.h"

#include <algorithm>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBLoyaltyFrTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using View = CLobbyPlayerProfileLoyaltyFrView;

namespace {

// Without a device instance the answer is landscape, so callers have a value to pass on in either
// case.
libzarn::IDevice::eDeviceOrientation DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

void SetVisibleIfAny(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

// A null object gives null, so the result of a failed lookup can be passed straight in.
libzarn::ITextField* TextFieldOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

// The default stands in for a missing key and also for a value of another type: a number 5 under
// the key gives strDefault. An empty string stored under the key counts as found and is returned.
TKtvString<char> TextOr(const CKtvVariant& map, const char* pszKey, const TKtvString<char>& strDefault)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : strDefault;
}

} // namespace

// Of the things looked up here, Create insists only on the loyalty table. The currency formatter,
// the promotions helper and the balance table may stay null, and the methods here that use them
// test for that.
View::CLobbyPlayerProfileLoyaltyFrView()
{
    m_pCurrencyFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLangLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IPromotionsHelperService::IID, &pService))
        m_pPromotionsHelper = static_cast<ktvpokerlib::IPromotionsHelperService*>(pService);
    if (const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDB = CKtvPokerLibApplicationFactory::GetAppDatabase()) {
        m_pLoyaltyTable = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBLoyaltyFrTable>(*spDB);
        m_pBalanceTable = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBBalanceTable>(*spDB);
    }
    // Pointer hover drives the balloon and the information popup except on touch devices.
    if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance())
        m_bHoverMode = pDevice->GetDeviceType() != 2 && pDevice->GetDeviceType() != 3;
}

// The widgets go before the roots, because they were created on display objects that live inside
// those roots. The current stage and set pointers are cleared before the sets they refer to are
// destroyed.
View::~CLobbyPlayerProfileLoyaltyFrView()
{
    m_life.End();
    ++m_uSwitchGeneration;
    DropStageLayoutListener();
    m_vecLevelItemWidgets.clear();
    m_pCurrentLevelWidget.reset();
    m_pStage = nullptr;
    m_pDisplayObjects = nullptr;
    // There is one root per stage used so far, and each is taken off under the lock of its own
    // stage, not that of the current one. A root without a parent needs no removal and goes when
    // the map is cleared.
    for (auto& [pStage, upSet] : m_mapDisplayObjectsSets) {
        CKtvStageLock lock(pStage);
        if (libzarn::IDisplayObject* pParent = upSet->spRoot ? upSet->spRoot->GetParent() : nullptr)
            pParent->RemoveChild(upSet->spRoot.get(), true);
    }
    m_mapDisplayObjectsSets.clear();
}

void View::ReadConfiguration(const CKtvVariant& c)
{
    // One number serves both orientations; a list gives portrait, then landscape.
    const CKtvVariant* pMin = dbread::Find(c, "minStepPrizesToShowSingleStepPrizePopup");
    // A plain 3 becomes {3, 3}.
    if (dbread::IsNumber(pMin)) {
        m_iMinStepPrizesForSinglePopup = {dbread::Int(pMin), dbread::Int(pMin)};
    } else {
        // Entries are taken one by one: [2, 4] gives 2 for portrait and 4 for landscape, while [2]
        // changes portrait only and leaves landscape as it was. Entries after the second are
        // ignored, and one that is not a number keeps the earlier value.
        for (size_t n = 0; n < 2 && n < dbread::VectorSize(pMin); ++n) {
            const CKtvVariant* pValue = dbread::At(*pMin, n);
            if (dbread::IsNumber(pValue))
                m_iMinStepPrizesForSinglePopup[n] = dbread::Int(pValue);
        }
    }
    m_bShowYearlyXpProgress = dbread::Bool(dbread::Find(c, "showYearlyXpProgress"));
    m_bUseLoyalty2026 = dbread::Bool(dbread::Find(c, "useLoyalty2026"));
}

// m_varCreationParams must be filled before this call, since the layout prefix and the
// configuration id come from it. A non-null m_pStage marks the view as created, and it is set
// last, so a refusal over a missing prefix leaves Create free to be tried again.
bool View::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    if (!container || !pDefinitions || m_pStage || !m_pLoyaltyTable || !container->GetID() || !*container->GetID())
        return false;
    m_strContainerId = container->GetID();
    m_strPageContainerDefPrefix = TextOr(m_varCreationParams, "pageContainerDefPrefix", {});
    if (m_strPageContainerDefPrefix.empty())
        return false;
    // The configuration is optional: with no id, no such parameter or a value that is not a map,
    // the members keep their defaults and creation goes on.
    const TKtvString<char> strConfigurationId = TextOr(m_varCreationParams, "configurationDefId", {});
    CKtvVariant configuration;
    if (!strConfigurationId.empty() && pDefinitions->GetParameter(strConfigurationId, configuration) &&
        dbread::IsMap(&configuration))
        ReadConfiguration(configuration);
    // Only the pointer is kept. AssignObjects reads layouts from it whenever a new stage turns up,
    // so the definitions must outlive the view.
    m_pDefinitions = pDefinitions;
    m_pStage = container->GetStage();
    return true;
}

// Objects are looked up by id on the stage, so the root must already be added to it and
// m_strObjectsIdPrefix must be set. A layout may leave objects out: their members are then null,
// and users of the set have to test them.
void View::FindObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set) const
{
    auto find = [&](const char* pszName) -> libzarn::IDisplayObject* {
        return pStage->GetDisplayObject(std::string((m_strObjectsIdPrefix + pszName).c_str()));
    };
    auto text = [&](const char* pszName) { return TextFieldOf(find(pszName)); };
    set.pMainView = find("MainViewContainer");
    set.pExclusionText = find("ExcludedFromPromotionsText");
    set.pOptInContainer = find("ContainerOptIn");
    set.pOptInButton = find("ButtonOptIn");
    set.pInfoButton = find("ButtonInfo");
    set.pCloseButton = find("ButtonClose");
    set.pHeader = text("TextHeader");
    set.pHeaderNonMonetary = text("TextHeaderNonMonetary");
    set.pLevelPointsExplanation = text("TextLevelPointsExplanation");
    set.pTotalPoints = text("TextTotalPoints");
    set.pNextReset = text("TextNextReset");
    set.pPrizeDescBalloon = find("PrizeDescBalloon");
    set.pInfoPopup = find("InfoPopup");
    set.pInfoPopupText = text("InfoPopupText");
    // Step containers are numbered from 0 and the first gap ends the search: with 0, 1 and 3 in
    // the layout, only two are found. The position in the vector is therefore the step's number.
    for (int n = 0;; ++n) {
        libzarn::IDisplayObject* pStep = pStage->GetDisplayObject(
            std::string(KtvFormatString("%sStepProgressContainer%d", m_strObjectsIdPrefix.c_str(), n).c_str()));
        if (!pStep)
            break;
        set.vecStepContainers.push_back(pStep);
    }
    // The label keeps the text of its layout unless yearly progress is configured.
    if (libzarn::ITextField* pLabel = text("LabelTotalPoints"); pLabel && m_bShowYearlyXpProgress)
        pLabel->SetTextLangId("newLoyaltyFullView.label.yearlyPoints");
    set.pMonetaryBottom = find("ContainerMonetaryBottom");
    set.pCurrentLevelWithName = text("TextCurrentLevelWithName");
    set.pCurrentLevelPrizes = text("TextCurrentLevelPrizes");
    set.pNextLevelLabel = text("TextNextLevelLabel");
    set.pNextLevelPrizes = text("TextNextLevelPrizes");
    set.pReadMoreLink = find("LinkReadMore");
    set.pBonusPoints = text("TextBonusPoints");
    set.pBonusShopButton = find("ButtonEnterBonusShop");
    // The balloon has a fixed id of its own that does not depend on the prefix of this page's
    // root.
    set.pStepPrizeBalloon = pStage->GetDisplayObject(std::string("loyaltyLobbyProfileViewStepPrizesInfoPopup"));
    if (set.pStepPrizeBalloon) {
        // The alpha is noted as first found, because hiding the page and turning the device both
        // put it back to this value.
        set.fPopupAlpha = set.pStepPrizeBalloon->GetAlpha();
        const std::string strBalloon("loyaltyLobbyProfileViewStepPrizesInfoPopup");
        // Accepts an object only if the balloon is among its parents, or is the object itself.
        // Something elsewhere on the stage that happens to have the same id is treated as not
        // found.
        auto under = [&](const std::string& strId) -> libzarn::IDisplayObject* {
            libzarn::IDisplayObject* pObject = pStage->GetDisplayObject(strId);
            for (libzarn::IDisplayObject* pAt = pObject; pAt; pAt = pAt->GetParent())
                if (pAt == set.pStepPrizeBalloon)
                    return pObject;
            return nullptr;
        };
        set.pBalloonArrow = under(strBalloon + "PointingArrow");
        // A row and its text are stored together or not at all, so both vectors have the same
        // length and index n means the same prize line in each. A row without a text field ends
        // the list.
        for (int n = 0;; ++n) {
            libzarn::IDisplayObject* pRow = under(strBalloon + "ContainerTextPrize" + std::to_string(n));
            libzarn::ITextField* pText = TextFieldOf(under(strBalloon + "TextPrize" + std::to_string(n)));
            if (!pRow || !pText)
                break;
            set.vecBalloonRows.push_back(pRow);
            set.vecBalloonTexts.push_back(pText);
        }
    }
}

// The widgets belong to the view and not to a stage's set: they are made once, from the first
// stage that has their containers, and PrepareWidgets then hands them each later stage. If none
// could be made, the next new stage tries again.
void View::MakeLevelWidgets(libzarn::IStage* pStage)
{
    if (m_vecLevelItemWidgets.empty()) {
        for (int n = 0;; ++n) {
            libzarn::IDisplayObject* pItem = pStage->GetDisplayObject(
                std::string(KtvFormatString("%sLevelItemContainer%d", m_strObjectsIdPrefix.c_str(), n).c_str()));
            if (!pItem)
                break;
            auto upWidget = std::make_unique<ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl>();
            // A failed widget ends the loop instead of being skipped, so that a widget's index in
            // the vector stays equal to its container's number.
            if (!upWidget->Create(pItem->GetSelfDisplayObjectPtr(), m_pDefinitions))
                break;
            // The number travels with the widget's click message and tells the receiver which
            // level was clicked.
            upWidget->SetClickMessageParameter(CKtvVariant(static_cast<int32_t>(n)));
            m_vecLevelItemWidgets.push_back(std::move(upWidget));
        }
    }
    if (!m_pCurrentLevelWidget) {
        if (libzarn::IDisplayObject* pItem =
                pStage->GetDisplayObject(std::string((m_strObjectsIdPrefix + "WidgetCurrentLevel").c_str()))) {
            auto upWidget = std::make_unique<ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl>();
            if (upWidget->Create(pItem->GetSelfDisplayObjectPtr(), m_pDefinitions))
                m_pCurrentLevelWidget = std::move(upWidget);
        }
    }
}

// Makes m_pDisplayObjects point to the set for this stage, building the set on the stage's first
// use. On failure the pointer is null and nothing is stored, so a later call tries again; callers
// must test it.
void View::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    // A known stage gets its existing set whatever nOrientation says. The orientation matters only
    // when the set is first built.
    if (auto it = m_mapDisplayObjectsSets.find(pStage); pStage && it != m_mapDisplayObjectsSets.end()) {
        m_pDisplayObjects = it->second.get();
        return;
    }
    // Cleared before the checks below, so that an early return cannot leave the page working on
    // the objects of the previous stage.
    m_pDisplayObjects = nullptr;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    CKtvVariant definition;
    // The layout's name is the prefix plus the orientation: a prefix "page" with orientation 2
    // reads "pageLandscape", and any other value reads "pagePortrait".
    if (!pStage || !pCreator || !m_pDefinitions ||
        !m_pDefinitions->GetParameter(m_strPageContainerDefPrefix + (nOrientation == 2 ? "Landscape" : "Portrait"),
                                      definition) ||
        !dbread::IsMap(&definition) || definition.AsMap().empty())
        return;
    libzarn::IDisplayObject* pContainer = pStage->GetDisplayObject(std::string(m_strContainerId.c_str()));
    std::shared_ptr<libzarn::IDisplayObject> spRoot =
        pContainer ? pCreator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
    if (!spRoot)
        return;
    // The id of the first root made becomes the prefix for all lookups and is not replaced later.
    // The objects of both layouts must therefore start with the same id: a root "abc" means
    // "abcButtonClose" in either orientation.
    if (m_strObjectsIdPrefix.empty() && spRoot->GetID())
        m_strObjectsIdPrefix = spRoot->GetID();
    // Hidden before it joins the container, so the empty layout is not seen. Show and
    // OnOrientationChanged reveal it once the page is filled.
    spRoot->SetVisible(false);
    // This has to come before FindObjects, which searches the stage and not the new root.
    pContainer->AddChild(spRoot, true);
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    upSet->spRoot = spRoot;
    FindObjects(pStage, *upSet);
    FindScalaObjects(pStage, *upSet);
    ReadScalaGeometry(*upSet, nOrientation);
    MakeLevelWidgets(pStage);
    if (upSet->pReadMoreLink) {
        if (auto spListener = CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener())
            upSet->pReadMoreLink->AddEventListener(spListener);
    }
    // The times are members of the view, so those of the most recently built layout apply. A key
    // that is absent keeps the value in force.
    const CKtvVariant* pTimes = dbread::Find(spRoot->GetTag(), "levelSwitchAnimationTimes");
    if (dbread::IsMap(pTimes)) {
        m_iFadeOutTime = dbread::Int(dbread::Find(*pTimes, "fadeOutTime"), m_iFadeOutTime);
        m_iFadeInTime = dbread::Int(dbread::Find(*pTimes, "fadeInTime"), m_iFadeInTime);
        m_iSwitchTime = dbread::Int(dbread::Find(*pTimes, "switchTime"), m_iSwitchTime);
    }
    // Taken before the move below, which empties upSet but leaves the set itself at the same
    // address.
    m_pDisplayObjects = upSet.get();
    m_mapDisplayObjectsSets[pStage] = std::move(upSet);
}

// Runs on every show and after every turn while visible. The widgets first learn their stage and
// orientation, then the level items get their settings again; the current level's widget gets only
// the former.
void View::PrepareWidgets(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    for (const auto& upWidget : m_vecLevelItemWidgets) {
        upWidget->OnOrientationChanged(eOrientation, pStage);
        upWidget->SetEnabled(true);
        upWidget->SetMultiplierVisibility(true);
        upWidget->EnableDepthBufferRendering(false);
        upWidget->SetPosZ(0);
    }
    if (m_pCurrentLevelWidget)
        m_pCurrentLevelWidget->OnOrientationChanged(eOrientation, pStage);
}

// Returns false and sends no messages when the state would not change or there is no stage. Once
// past that test it succeeds even if the layout could not be built, and the view then counts as
// visible without objects.
bool View::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    const libzarn::IDevice::eDeviceOrientation eOrientation = DeviceOrientation();
    {
        CKtvStageLock lock(m_pStage);
        if (bShow) {
            // The language may have changed while the page was hidden.
            ForgetComposedTexts();
            // The status comes first because it decides whether loyalty data is requested and read
            // at all.
            UpdateLoyaltyDynamicExclusionStatus();
            const bool bRead = !m_bLoyaltyDisabled && !m_bExcludedFromPromotions;
            if (bRead)
                m_pLoyaltyTable->RequestUpdate(false);
            // The objects must exist before UpdatePageUI fills them, and the widgets must know
            // their stage by then.
            AssignObjects(m_pStage, static_cast<int>(eOrientation));
            PrepareWidgets(eOrientation, m_pStage);
            // Without a filter in the creation parameters the market flag keeps its present value.
            if (const CKtvVariant* pFilter = dbread::Find(m_varCreationParams, "filterNonMonetaryMarkets"))
                m_bMonetaryMarket = ktvpokerlib::CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(*pFilter, true);
            if (bRead)
                UpdateLoyaltyData();
            UpdatePageUI();
        }
        // When showing, the root appears only now, after its texts and widgets have been brought
        // up to date.
        if (m_pDisplayObjects)
            SetVisibleIfAny(m_pDisplayObjects->spRoot.get(), bShow);
        m_bVisible = bShow;
        if (!bShow) {
            // The next show opens the current level again.
            m_iOpenedLevelIndex = -1;
            // Ends a running level switch and closes both popups, so that the next show does not
            // start with leftovers of this one. The balloon's alpha is restored as well, in case
            // it was left part way through a fade.
            FinishLevelSwitch();
            ShowStepPrizeBalloon(-1);
            ShowPageInfoPopup(false);
            if (m_pDisplayObjects && m_pDisplayObjects->pStepPrizeBalloon)
                m_pDisplayObjects->pStepPrizeBalloon->SetAlpha(m_pDisplayObjects->fPopupAlpha);
            ResetScalaToDefaultState(static_cast<int>(eOrientation));
        }
    }
    // Sent after the lock's block has ended and m_bVisible has its new value, so a receiver that
    // asks for the visibility gets the new state.
    Post(bShow ? GM_KTVPOKER_PROFILE_LOYALTY_FR_VIEW_SHOWN : GM_KTVPOKER_PROFILE_LOYALTY_FR_VIEW_HIDDEN);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(
            bShow ? GM_KTVPOKER_PROFILE_LOYALTY_FR_VIEW_SHOWN_NOTIFY : GM_KTVPOKER_PROFILE_LOYALTY_FR_VIEW_HIDDEN_NOTIFY,
            CKtvVariant());
    return true;
}

void View::Post(int nMessageId) const
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nMessageId, CKtvVariant());
}

// Clears the old layout away and notes which popups were open, so that OnOrientationChanged can
// open them again on the new stage. A hidden page has nothing to put away.
void View::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!m_bVisible || !m_pDisplayObjects)
        return;
    __SDisplayObjectsSet__& set = *m_pDisplayObjects;
    // Copied first, because the next call ends the switch. The balloon's visibility is recorded
    // only if no switch was running.
    const bool bSwitching = m_bLevelSwitchInProgress;
    FinishLevelSwitch();
    if (set.pStepPrizeBalloon && !bSwitching) {
        m_bStepPrizeBalloonWasVisible = set.pStepPrizeBalloon->GetVisible();
        set.pStepPrizeBalloon->SetVisible(false);
        set.pStepPrizeBalloon->SetAlpha(set.fPopupAlpha);
    }
    SetVisibleIfAny(set.spRoot.get(), false);
    for (const auto& upWidget : m_vecLevelItemWidgets)
        upWidget->OnBeforeOrientationChanged(eOrientation);
    if (m_pCurrentLevelWidget)
        m_pCurrentLevelWidget->OnBeforeOrientationChanged(eOrientation);
    m_bInfoPopupWasVisible = set.pInfoPopup && set.pInfoPopup->GetVisible();
    SetVisibleIfAny(set.pInfoPopup, false);
    ResetScalaToDefaultState(static_cast<int>(eOrientation));
}

// The new stage is stored even while the page is hidden, since the next Show builds on m_pStage.
// The rest is left to that Show.
void View::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(pStage, static_cast<int>(eOrientation));
    PrepareWidgets(eOrientation, pStage);
    UpdatePageUI();
    if (m_bStepPrizeBalloonWasVisible && m_pDisplayObjects && m_pDisplayObjects->pStepPrizeBalloon)
        ShowStepPrizeBalloon(m_iShownStepPrizeIndex);
    ShowPageInfoPopup(m_bInfoPopupWasVisible);
    // The root is revealed last, when the texts and popups of the new layout are in place.
    if (m_pDisplayObjects)
        SetVisibleIfAny(m_pDisplayObjects->spRoot.get(), true);
}

// The steps depend on each other: the levels are built from the data, and the composed texts are
// dropped because they may describe the old data. Without a table the data stays empty instead of
// keeping old values.
void View::UpdateLoyaltyData()
{
    m_varLoyaltyData = CKtvVariant();
    if (m_pLoyaltyTable)
        m_pLoyaltyTable->GetLoyaltyData(m_varLoyaltyData);
    m_levels = loyaltyfr::CLoyaltyFrLevels(m_varLoyaltyData);
    ForgetComposedTexts();
}

// At most one flag is set: status 2, for example, sets only m_bExcludedFromPromotions. Without the
// helper the status is 0 and all three are false, so the page reads and shows its data as usual.
void View::UpdateLoyaltyDynamicExclusionStatus()
{
    const int nStatus = m_pPromotionsHelper ? m_pPromotionsHelper->GetPromotionDynamicActivationStatus(PROMOTION_CATEGORY) : 0;
    m_bOptInAvailable = nStatus == 1;
    m_bExcludedFromPromotions = nStatus == 2;
    m_bLoyaltyDisabled = nStatus == 3;
}

// Show does not read loyalty data while the page is excluded or disabled, so the data has to be
// fetched here when that ends. A change from status 2 to 1 reads it; one from 0 to 1 only redraws.
void View::OnActivationChanged()
{
    const bool bWasOff = m_bExcludedFromPromotions || m_bLoyaltyDisabled;
    UpdateLoyaltyDynamicExclusionStatus();
    CKtvStageLock lock(m_pStage);
    if (bWasOff && !m_bExcludedFromPromotions && !m_bLoyaltyDisabled) {
        m_pLoyaltyTable->RequestUpdate(false);
        UpdateLoyaltyData();
    }
    UpdatePageUI();
}

// Needs a current set, which OnMessage has checked. The container's visibility serves as the guard
// against repeated requests.
void View::OnOptInClicked()
{
    __SDisplayObjectsSet__& set = *m_pDisplayObjects;
    if (!set.pOptInContainer || !set.pOptInContainer->GetVisible())
        return;
    // Hidden first: a second click before the new status arrives sends nothing.
    set.pOptInContainer->SetVisible(false);
    if (m_pPromotionsHelper)
        m_pPromotionsHelper->SetPromotionDynamicActivationStatus(PROMOTION_CATEGORY, true);
}

void View::UpdateBonusPointsDataAndUI()
{
    if (!m_pBalanceTable || !m_pDisplayObjects || !m_pDisplayObjects->pBonusPoints)
        return;
    const int64_t llPoints = m_pBalanceTable->GetBonusPoints();
    // The text is composed again only when the balance differs or the stored text was dropped.
    // Without bBonusValid, a balance equal to the number already in the cache would be taken as
    // composed when it is not.
    if (!m_composed.bBonusValid || m_composed.llBonusPoints != llPoints) {
        m_composed.strBonusPoints =
            m_pCurrencyFormatter ? m_pCurrencyFormatter->FormatCredits(llPoints, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED)
                                 : KtvFormatString("%lld", static_cast<long long>(llPoints));
        m_composed.llBonusPoints = llPoints;
        m_composed.bBonusValid = true;
    }
    m_pDisplayObjects->pBonusPoints->SetText(m_composed.strBonusPoints);
}

// The text is chosen at each opening, so it follows the current market flag and language id;
// closing leaves it alone.
void View::ShowPageInfoPopup(bool bShow)
{
    if (!m_pDisplayObjects || !m_pDisplayObjects->pInfoPopup)
        return;
    if (bShow && m_pDisplayObjects->pInfoPopupText)
        m_pDisplayObjects->pInfoPopupText->SetTextLangId(m_bMonetaryMarket
                                                            ? "newLoyaltyFullView.infoPopup.descriptionFull"
                                                            : "newLoyaltyFullView.infoPopup.descriptionNonMonetary");
    m_pDisplayObjects->pInfoPopup->SetVisible(bShow);
}

// The first level item that returns 0 ends the round, and -1 means none took the message. The
// current level's widget is not asked.
int View::OfferToWidgets(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    for (const auto& upWidget : m_vecLevelItemWidgets)
        if (upWidget->OnMessage(pSender, nMessageId, payload) == 0)
            return 0;
    return -1;
}

// Returns 0 when the message is used up and -1 when OnMessage should go on and offer it to the
// widgets. OnMessage calls this only with a sender and a current set.
int View::OnSenderMessage(libzarn::IDisplayObject* pSender, int nMessageId)
{
    __SDisplayObjectsSet__& set = *m_pDisplayObjects;
    // A press anywhere but on the popup or its button closes the popup. It is still passed on, so
    // the same press can also work on a level item.
    if (nMessageId == libzarn::ZRM_LCLICK) {
        if (pSender != set.pInfoPopup && pSender != set.pInfoButton)
            ShowPageInfoPopup(false);
        return -1;
    }
    const bool bStep = std::find(set.vecStepContainers.begin(), set.vecStepContainers.end(), pSender) !=
                       set.vecStepContainers.end();
    // The index is the step's number: the third container gives 2, and a sender that is no step
    // gives -1.
    const int32_t nStep = bStep ? static_cast<int32_t>(std::find(set.vecStepContainers.begin(),
                                                                 set.vecStepContainers.end(), pSender) -
                                                       set.vecStepContainers.begin())
                                : -1;
    if (nMessageId == libzarn::ZRM_MOUSE_OVER || nMessageId == libzarn::ZRM_MOUSE_LEAVE) {
        const bool bOver = nMessageId == libzarn::ZRM_MOUSE_OVER;
        if (pSender == set.pInfoButton) {
            // Without hover mode nothing opens here, yet the message still counts as handled.
            if (m_bHoverMode) {
                CKtvStageLock lock(m_pStage);
                ShowPageInfoPopup(bOver);
            }
            return 0;
        }
        // During a level switch entering a step opens nothing, but leaving one is still handled,
        // so an open balloon can close.
        if (bStep && m_bHoverMode && !(bOver && m_bLevelSwitchInProgress)) {
            CKtvStageLock lock(m_pStage);
            ShowStepPrizeBalloon(bOver ? nStep : -1);
            return 0;
        }
        return -1;
    }
    if (nMessageId != libzarn::ZRM_LCLICK_END)
        return -1;
    // The sender is not null here, so an object that the layout lacks, and whose member is null,
    // cannot match in this chain.
    if (pSender == set.pStepPrizeBalloon || pSender == set.pPrizeDescBalloon) {
        ShowStepPrizeBalloon(-1);
    } else if (pSender == set.pInfoButton) {
        CKtvStageLock lock(m_pStage);
        ShowPageInfoPopup(true);
    } else if (pSender == set.pCloseButton) {
        Post(GM_KTVPOKER_LOYALTY_VIEW_EVENT);
    } else if (pSender == set.pExclusionText) {
        // The link comes from the text's own tag. Without a linkId nothing opens, but the click is
        // used up all the same.
        if (const TKtvString<char> strLink = TextOr(pSender->GetTag(), "linkId", {}); !strLink.empty())
            CKtvPokerLibApplicationFactory::OpenAppLink(strLink, false);
    } else if (pSender == set.pOptInButton) {
        OnOptInClicked();
    } else if (pSender == set.pBonusShopButton) {
        // The page only posts the request on its stage; opening the shop is left to whoever
        // handles the message.
        Post(ZRM_KTVPOKERLIB_LOBBY_SHOW_STAGES_2);
    } else if (bStep && !m_bHoverMode && !m_bLevelSwitchInProgress) {
        // Without hover a click takes the place of pointing at the step. In hover mode the click
        // falls through to the widgets.
        ShowStepPrizeBalloon(nStep);
    } else {
        return -1;
    }
    return 0;
}

int View::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // Tested before the visibility check, so that a hidden page also forgets the data of the user
    // who has left. It returns -1 to let other receivers see the message.
    if (nMessageId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        // Under the stage lock: a level switch's last step refreshes the page on the render thread.
        CKtvStageLock lock(m_pStage);
        m_varLoyaltyData = CKtvVariant();
        m_levels = loyaltyfr::CLoyaltyFrLevels();
        ForgetComposedTexts();
        return -1;
    }
    // The methods called below use m_pDisplayObjects without testing it and rely on this check.
    if (!m_bVisible || !m_pDisplayObjects)
        return -1;
    if (pSender) {
        // If OnLevelItemClicked declines the payload, the message takes the ordinary path and may
        // still reach a widget.
        if (nMessageId == ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_SHOW && OnLevelItemClicked(payload))
            return 0;
        if (nMessageId == GM_KTVPOKER_LOYALTY_STEP_PRIZE)
            ShowStepPrizeBalloon(-1);
        else if (OnSenderMessage(pSender, nMessageId) == 0)
            return 0;
        return OfferToWidgets(pSender, nMessageId, payload);
    }
    // Messages without a sender are notices. Each case breaks instead of returning, so the widgets
    // get the notice too and their answer becomes the result.
    switch (nMessageId) {
    case libzarn::ZRM_LANGUAGE_CHANGED: {
        CKtvStageLock lock(m_pStage);
        // Composed texts hold words or formats of the old language, so they must go before the
        // page is filled again.
        ForgetComposedTexts();
        UpdatePageUI();
        break;
    }
    case ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED: {
        CKtvStageLock lock(m_pStage);
        UpdateBonusPointsDataAndUI();
        break;
    }
    case ZRM_KTVPOKERLIB_LOYALTY_UPDATED: {
        CKtvStageLock lock(m_pStage);
        // The data is read before the redraw, which would otherwise show the old levels.
        UpdateLoyaltyData();
        UpdatePageUI();
        break;
    }
    case ZRM_KTVPOKERLIB_DYNAMIC_PROMO_ACTIVATION_CHANGED:
        OnActivationChanged();
        break;
    case GM_KTVPOKER_LOYALTY_STEP_PRIZE: {
        CKtvStageLock lock(m_pStage);
        ShowStepPrizeBalloon(-1);
        break;
    }
    default:
        break;
    }
    return OfferToWidgets(pSender, nMessageId, payload);
}
