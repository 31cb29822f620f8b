/*
 * Binds a cash table's buy-in popup to the objects of a stage, then opens, closes and re-binds it.
 * Create must succeed first: it reads the configuration, builds the ticket list provider and fills
 * a set of child pointers for the stage. Show then takes the stage lock and runs OpenLocked or
 * CloseLocked, which work through the current set. An orientation change can bring another stage,
 * so sets are kept per stage and AssignObjects makes the matching one current. Slider moves leave
 * the listener as posted messages instead of changing the popup directly.
 */
#include "pokerlib/ui/buyin/CBuyInPopupSteps.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopup.h"

#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/displayobject/controls/CToggle.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopupTicketsListDataProvider.h"
#include "pokerlib/ui/buyin/CPopupAvatarSelector.h"
#include "pokerlib/ui/controls/CKtvComboBoxHelper.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

using viewlookups::QueryTable;
using viewlookups::QueryService;

// Children are found by name: the container's id with the suffix appended, so id "BuyIn" and
// suffix "Slider" look up "BuyInSlider". The stage must not be null.
libzarn::IDisplayObject* Child(libzarn::IStage* pStage, const TKtvString<char>& strPrefix, const char* pszSuffix)
{
    return pStage->GetDisplayObject(std::string(strPrefix.c_str()) + pszSuffix);
}

libzarn::ITextField* TextChild(libzarn::IStage* pStage, const TKtvString<char>& strPrefix, const char* pszSuffix)
{
    // The object is asked for its text interface instead of being cast, so a child of another kind
    // gives null just as an absent one does.
    libzarn::IDisplayObject* pObject = Child(pStage, strPrefix, pszSuffix);
    return pObject ? static_cast<libzarn::ITextField*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

} // namespace

CKtvPokerCashGameBuyInPopup::CKtvPokerCashGameBuyInPopup(IKtvPokerTable* pTable) : m_pTable(pTable)
{
    m_pCurrencyFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_pLangLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    // The database has to be fetched before the four tables, since each of them is queried from
    // it.
    m_spAppDB = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pBalanceTable = QueryTable<IKtvPokerDBBalanceTable>(m_spAppDB);
    m_pCashGamesTable = QueryTable<IKtvPokerDBCashGamesTable>(m_spAppDB);
    m_pCashGamesTicketsTable = QueryTable<IKtvPokerDBCashGamesTicketsTable>(m_spAppDB);
    m_pUserSettingsTable = QueryTable<IKtvCommonDBUserSettingsTable>(m_spAppDB);
    m_allowance.SetService(QueryService<IKtvPokerJurisdictionService>());
    m_pTablesManager = QueryService<IKtvPokerTablesManager>();
}

CKtvPokerCashGameBuyInPopup::~CKtvPokerCashGameBuyInPopup()
{
    // The selector, the combo box and the sets are released in the body, not left to member
    // destruction, because the lock ends with the body and they must go while it is held.
    CKtvStageLock lock(m_pStage);
    m_pAvatarSelector.reset();
    m_pTicketsComboBox.reset();
    // The slider belongs to the stage, not to the set, so dropping the set alone would leave the
    // listener registered on it. The set is taken by reference, so the reset empties the stored
    // record itself.
    m_mapDisplayObjectsSets.ForEach([](std::unique_ptr<__SDisplayObjectsSet__>& upSet) {
        if (upSet && upSet->pSlider && upSet->spSliderListener)
            upSet->pSlider->RemoveEventListener(upSet->spSliderListener);
        upSet.reset();
    });
}

// Returns false without a stage or a usable configuration. In both cases m_pStage is not assigned,
// and Show refuses to act while it is null.
bool CKtvPokerCashGameBuyInPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                         CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = CBuyInPopupSteps::TakeContainer(container, m_strContainerId);
    if (!pStage)
        return false;
    m_bVisible = false;
    const CKtvObject definitions = pDefinitions ? *pDefinitions : CKtvObject();
    CKtvObject configuration;
    const CKtvVariant& tag = container->GetTag();
    if (tag.GetType() == CKtvVariant::Type::MAP)
        configuration = CKtvObject(&tag.AsMap());
    TKtvString<char> strConfigurationId;
    // A configurationId in the container's tag names a child of the definitions, which replaces
    // the tag's map as a whole; nothing is merged, so the named entry must itself carry
    // ticketsListProviderPrefix. If no such child exists, the tag's map stays in use.
    if (configuration.GetParameter("configurationId", strConfigurationId) && !strConfigurationId.empty()) {
        CKtvObject named;
        if (definitions.GetChild(strConfigurationId, named))
            configuration = named;
    }
    if (!ReadPopupConfigurationData(configuration, definitions))
        return false;
    // The sense is inverted: an excluded jurisdiction gives false, and OpenLocked then hides the
    // auto top-up container instead of updating its toggle.
    m_bAutoTopUpAllowed = !CKtvPokerLibHelpersCollection::IsCurrentJurisdictionExcludedByAppConfig(
        "cashGamesAutoTopUpExcludedJurisdictions");
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    auto spSelector = std::make_shared<CPopupAvatarSelector>();
    CKtvObject selectorDefinitions = definitions;
    // The selector is optional. It is kept only if its creation succeeds, so m_pAvatarSelector may
    // stay null after a successful Create and has to be tested before use.
    if (spSelector->Create(pStage->GetDisplayObjectPtr(m_strContainerId + "AvatarSelector"), &selectorDefinitions)) {
        spSelector->Show(false);
        m_pAvatarSelector = std::move(spSelector);
    }
    // Assigned last, so a Create that failed earlier leaves a fresh popup without a stage and
    // therefore closed.
    m_pStage = pStage;
    return true;
}

// Builds the provider in a local pointer and stores it once everything required has succeeded, so
// a failed read leaves m_spTicketsProvider as it was. The prefix is required; the two colours are
// optional.
bool CKtvPokerCashGameBuyInPopup::ReadPopupConfigurationData(const CKtvObject& configuration,
                                                             const CKtvObject& definitions)
{
    TKtvString<char> strPrefix;
    if (!configuration.GetParameter("ticketsListProviderPrefix", strPrefix))
        return false;
    auto spProvider = std::make_shared<CKtvPokerCashGameBuyInPopupTicketsListDataProvider>(this);
    if (!spProvider->Initialize(definitions, strPrefix))
        return false;
    CKtvVariant color;
    // A missing or non-numeric colour is skipped without failing, and the provider keeps whatever
    // colour it has.
    if (configuration.GetParameter("colorTicketListItemNormal", color) && dbread::IsNumber(&color)) {
        libzarn::SColor normal(dbread::UInt(&color));
        spProvider->SetListItemNormalColor(normal);
    }
    if (configuration.GetParameter("colorTicketListItemSelected", color) && dbread::IsNumber(&color)) {
        libzarn::SColor selected(dbread::UInt(&color));
        spProvider->SetListItemSelectedColor(selected);
    }
    m_spTicketsProvider = std::move(spProvider);
    return true;
}

void CKtvPokerCashGameBuyInPopup::LookUpChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set) const
{
    const TKtvString<char>& id = m_strContainerId;
    set.pContainer = pStage->GetDisplayObject(std::string(id.c_str()));
    set.pOutsideTouchArea = Child(pStage, id, "OutsideTouchArea");
    set.pInnerContainer = Child(pStage, id, "Container");
    set.pButtonClose = Child(pStage, id, "ButtonClose");
    set.pMainMoveableArea = Child(pStage, id, "MainMoveableArea");
    set.pTicketSelectionContainer = Child(pStage, id, "TicketSelectionContainer");
    set.pTicketSelector = Child(pStage, id, "TicketSelector");
    set.pTextStakesValue = TextChild(pStage, id, "TextStakesValue");
    set.pTextGameTypeValue = TextChild(pStage, id, "TextGameTypeValue");
    set.pTicketBalanceContainer = Child(pStage, id, "TicketBalanceContainer");
    set.pTextTicketBalanceValue = TextChild(pStage, id, "TextTicketBalanceValue");
    set.pCashBalanceContainer = Child(pStage, id, "CashBalanceContainer");
    set.pTextCashBalanceValue = TextChild(pStage, id, "TextCashBalanceValue");
    set.pBalanceHiddenIndicator = Child(pStage, id, "BalanceHiddenIndicator");
    set.pPaymentMethodSubLayout = Child(pStage, id, "PaymentMethodSubLayout");
    set.pPaymentMethodCashButton = Child(pStage, id, "PaymentMethodCashButton");
    // dynamic_cast accepts null, so an absent child and one of another class both end as null
    // here, as they do for the slider and the toggle.
    set.pPaymentMethodTicketButton = dynamic_cast<CCheckBox2*>(Child(pStage, id, "PaymentMethodTicketButton"));
    set.pSliderContainer = Child(pStage, id, "SliderContainer");
    set.pMinBuyInContainer = Child(pStage, id, "MinBuyInContainer");
    set.pMaxBuyInContainer = Child(pStage, id, "MaxBuyInContainer");
    set.pTextMinBuyInValue = TextChild(pStage, id, "TextMinBuyInValue");
    set.pTextMaxBuyInValue = TextChild(pStage, id, "TextMaxBuyInValue");
    set.pSlider = dynamic_cast<CSlider*>(Child(pStage, id, "Slider"));
    set.pValueContainer = Child(pStage, id, "ValueContainer");
    set.pInputValueText = TextChild(pStage, id, "InputValueText");
    set.pInputValueObject = Child(pStage, id, "InputValue");
    set.pInputValue = set.pInputValueObject ? static_cast<libzarn::IEditBox*>(set.pInputValueObject->QueryInterface(
                                                  libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX))
                                            : nullptr;
    // Keeps the pair consistent: either both the object and its edit box interface are set, or
    // both are null, so testing one of them is enough.
    if (!set.pInputValue)
        set.pInputValueObject = nullptr;
    set.pButtonBuyIn = Child(pStage, id, "ButtonBuyIn");
    set.pButtonDeposit = Child(pStage, id, "ButtonDeposit");
    set.pAutoTopUpContainer = Child(pStage, id, "AutoTopUpContainer");
    set.pAutoTopUpToggle = dynamic_cast<CToggle*>(Child(pStage, id, "AutoTopUpToggle"));
    set.pAutoTopUpStatusText = TextChild(pStage, id, "AutoTopUpStatusText");
    set.pBottomInfoText = TextChild(pStage, id, "BottomInfoText");
}

// Makes the set of this stage current, creating and filling it when needed. A non-null pContainer
// marks a set as filled, so reopening on the same stage reuses its pointers and adds no second
// slider listener.
void CKtvPokerCashGameBuyInPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplayObjectsSets.Select(pStage);
    if (!upSet)
        upSet.reset(CreateDisplayObjectsSet());
    __SDisplayObjectsSet__* pSet = upSet.get();
    if (!pSet->pContainer) {
        LookUpChildren(pStage, *pSet);
        // One combo box serves all stages: it is created on the first stage that has a ticket
        // selector, and OnOrientationChanged later hands it the new stage.
        if (pSet->pTicketSelector && !m_pTicketsComboBox) {
            auto upCombo = std::make_unique<CKtvComboBoxHelper>();
            if (upCombo->Create(pStage->GetDisplayObjectPtr(m_strContainerId + "TicketSelector"), nullptr))
                m_pTicketsComboBox = std::move(upCombo);
        }
        if (pSet->pSlider) {
            // The listener runs where the slider moves (the render thread while dragged): it only posts the value
            // to the slider, and OnMessage does the work on the message thread.
            pSet->spSliderListener = libzarn::CEventListener::Create(
                CSlider::EVENT_SLIDER_CHANGED, [](libzarn::IEvent* pEvent) {
                    // The lambda captures nothing, so it does not depend on the popup. The user
                    // data is read as a pointer to int64_t, and the number itself goes into the
                    // message, because the pointer may no longer be valid when the message is
                    // handled.
                    auto* pSlider = pEvent ? dynamic_cast<CSlider*>(pEvent->GetTarget()) : nullptr;
                    auto* pValue = pEvent ? static_cast<const int64_t*>(pEvent->GetUserData()) : nullptr;
                    if (pSlider && pValue)
                        pSlider->PostFrameworkMessage(ZRM_KTVPOKERLIB_CASH_BUYIN_SLIDER_MOVED, CKtvVariant(*pValue));
                });
            pSet->pSlider->AddEventListener(pSet->spSliderListener);
        }
        // Runs when a set is being filled, before it becomes current. An override must therefore
        // work on the set it is given, as Set() still returns the previous one or null.
        AssignAdditionalObjects(pStage, pSet);
    }
    m_pDisplayObjectsSet = pSet;
}

// Ownership passes to AssignObjects, which puts the result in a unique_ptr. An override may return
// a derived set with more members; the virtual destructor of the base lets it be deleted
// correctly.
CKtvPokerCashGameBuyInPopup::__SDisplayObjectsSet__* CKtvPokerCashGameBuyInPopup::CreateDisplayObjectsSet()
{
    return new __SDisplayObjectsSet__();
}

void CKtvPokerCashGameBuyInPopup::AssignAdditionalObjects(libzarn::IStage*, __SDisplayObjectsSet__*) {}

bool CKtvPokerCashGameBuyInPopup::GetVisible() const { return m_bVisible; }

// Returns true only when the visibility really changed. The check for a current set is what lets
// OpenLocked and CloseLocked use it without testing, and m_bVisible keeps its old value until they
// have finished.
bool CKtvPokerCashGameBuyInPopup::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage || !m_pDisplayObjectsSet)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow)
        OpenLocked();
    else
        CloseLocked();
    m_bVisible = bShow;
    return true;
}

void CKtvPokerCashGameBuyInPopup::OpenLocked()
{
    // The record first, so that the fixed texts of a first opening for a rebuy have their stakes.
    GetCashGameData();
    // Needed again although Create did it: the orientation may have changed while the popup was
    // hidden, which replaces m_pStage but leaves the old stage's set current.
    AssignObjects(m_pStage);
    SetMoveableAreaOffset(true);
    SetupCashGameFixedValuesUIElements();
    SetupBottomInfoText();
    m_bBalanceRevealed = false;
    m_allowance.BeginOpening();
    CKtvVariant showBalance;
    // If the setting is missing or not a scalar, the flag keeps its earlier value, which is true
    // at the start.
    if (m_pUserSettingsTable && m_pUserSettingsTable->GetValue("showBalance", showBalance) &&
        dbread::IsScalar(&showBalance))
        m_bShowBalance = dbread::Bool(&showBalance, m_bShowBalance);
    // A first buy-in starts with cash only when no ticket was offered and the seat has no ticket
    // value: no tickets with -1 gives cash, while one ticket, or a seat value of 0, gives ticket
    // payment. A rebuy leaves the method alone and refreshes the ticket's balance if the first
    // buy-in was paid with one.
    if (IsInitialBuyInMode())
        m_bPayWithCash = m_vecTickets.empty() && m_nSeatTicketValue < 0;
    else if (!m_bInitialBuyInPaidWithCash)
        UpdateCashTicketBalance(m_nSelectedTicketId);
    // The order matters: limits first, then the default amount, then the display that shows both.
    RefreshLimits();
    SetDefaultBuyInValueRatio(GetBuyInDefaultValueRatioFromSettings(), false);
    UpdateLayoutAndValues();
    if (m_spTicketsProvider) {
        // Id 0 means that no ticket is selected, so the provider's own selection is left
        // untouched.
        if (m_nSelectedTicketId != 0)
            m_spTicketsProvider->SetSelectedTicketId(m_nSelectedTicketId);
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        // The list's observers are notified explicitly when the orientation call returns false.
        // Without a device, landscape is assumed.
        if (!m_spTicketsProvider->NotifyOrientationChanged(
                pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE))
            m_spTicketsProvider->NotifyObserversOnChanged();
        if (m_pTicketsComboBox)
            m_pTicketsComboBox->SetDataProvider(m_spTicketsProvider);
    }
    if (m_pAvatarSelector) {
        // The identity can be chosen only for the first buy-in; while rebuying, the player is
        // already seated and the picker just shows the seat's name and avatar.
        m_pAvatarSelector->SetReadOnly(!IsInitialBuyInMode());
        m_pAvatarSelector->SetEnabled(IsInitialBuyInMode());
        if (!IsInitialBuyInMode())
            ShowSeatedIdentity();
        m_pAvatarSelector->Show(true);
    }
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (m_bAutoTopUpAllowed)
        UpdateAutoTopUpToggleState();
    else if (pSet->pAutoTopUpContainer)
        pSet->pAutoTopUpContainer->SetVisible(false);
    if (pSet->pContainer)
        pSet->pContainer->SetVisible(true);
}

// Uses m_pAvatarSelector without testing it, relying on the check in OpenLocked; another caller
// needs the same check. Without a table, a state or a seat, the selector's identity is not
// touched.
void CKtvPokerCashGameBuyInPopup::ShowSeatedIdentity()
{
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    const CKtvPokerDataTableState::SeatPtr spSeat = pState ? pState->GetPlayerData(0) : nullptr;
    if (spSeat)
        m_pAvatarSelector->SetReadOnlyModeIdentity(spSeat->GetScreenName(), spSeat->GetAvatarId());
}

void CKtvPokerCashGameBuyInPopup::CloseLocked()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (pSet->pContainer)
        pSet->pContainer->SetVisible(false);
    if (m_pTicketsComboBox)
        m_pTicketsComboBox->CloseDropDownView();
    if (m_pAvatarSelector)
        m_pAvatarSelector->Show(false);
    // The message is posted after a low-stack warning or in first buy-in mode, so the flag may be
    // cleared only after this test. The payload is the table's instance, or an empty string
    // without a table.
    if (m_bLowStackWarning || IsInitialBuyInMode())
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED,
                                       CKtvVariant(m_pTable ? m_pTable->GetTableInstance() : TKtvString<char>()));
    m_bLowStackWarning = false;
    // Closing a rebuy leaves the allowance gate as it is; only a first buy-in drops it.
    if (IsInitialBuyInMode())
        m_allowance.Drop(m_pStage);
}

// The selector and the combo box are told even while the popup is hidden. For an open popup the
// slider's value is saved here, while the old stage's set is still current.
void CKtvPokerCashGameBuyInPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_pAvatarSelector)
        m_pAvatarSelector->OnBeforeOrientationChanged(eOrientation);
    if (m_pTicketsComboBox)
        m_pTicketsComboBox->OnBeforeOrientationChanged(eOrientation);
    if (!m_bVisible || !m_pDisplayObjectsSet)
        return;
    if (m_pDisplayObjectsSet->pSlider)
        m_nSavedSliderValue = m_pDisplayObjectsSet->pSlider->GetValue();
    if (m_pDisplayObjectsSet->pContainer)
        m_pDisplayObjectsSet->pContainer->SetVisible(false);
}

void CKtvPokerCashGameBuyInPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                       libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Taken over even while hidden, so that the next opening works on the new stage. The rest of
    // the re-binding is needed only for an open popup.
    m_pStage = pStage;
    if (m_pAvatarSelector)
        m_pAvatarSelector->OnOrientationChanged(eOrientation, pStage);
    if (m_pTicketsComboBox)
        m_pTicketsComboBox->OnOrientationChanged(eOrientation, pStage);
    if (!m_bVisible)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    SetMoveableAreaOffset(true);
    SetupCashGameFixedValuesUIElements();
    SetupBottomInfoText();
    RefreshLimits();
    UpdateLayoutAndValues();
    if (m_spTicketsProvider) {
        if (m_nSelectedTicketId != 0)
            m_spTicketsProvider->SetSelectedTicketId(m_nSelectedTicketId);
        m_spTicketsProvider->NotifyOrientationChanged(eOrientation);
    }
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    // Restored after the limits and the layout have been set up, because the new stage has its own
    // slider: a value of 750 saved from the old one is put on the new one here.
    if (pSet->pSlider)
        pSet->pSlider->SetValue(m_nSavedSliderValue);
    if (pSet->pAutoTopUpToggle)
        UpdateAutoTopUpToggleState();
    if (pSet->pContainer)
        pSet->pContainer->SetVisible(true);
}

void CKtvPokerCashGameBuyInPopup::SetMoveableAreaOffset(bool bWithAvatar)
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    // The entry's properties stay applied: only a change of entry (or of stage, a new set) applies them again.
    const int nApplied = bWithAvatar ? 1 : 0;
    // A new set starts at -1, so the first call with avatar applies the entry and stores 1; a
    // second such call on the same stage returns here.
    if (!pSet || !pSet->pMainMoveableArea || pSet->nMoveableAreaOffset == nApplied)
        return;
    CBuyInPopupSteps::ApplyMoveableAreaOffset(pSet->pMainMoveableArea, bWithAvatar);
    pSet->nMoveableAreaOffset = nApplied;
}

} // namespace ktvpokerlib
