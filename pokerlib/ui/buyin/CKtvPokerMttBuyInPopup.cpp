/*
 * Runs the tournament buy-in popup from opening to the registration request. Create binds the
 * stage objects, Open loads the tournament record and sets the starting state, and slider moves
 * and timer ticks then redraw the view from that state. Payment mode, entry count, ticket list and
 * record are shared by nearly all steps, so tickets have to be read before the payment mode is
 * chosen, and the mode before the slider range. IsBuyInPossible is the one gate for both the
 * buttons and ProceedWithBuyIn, which sends the request and blocks further ones while it is
 * pending.
 */
#include "pokerlib/ui/buyin/CBuyInPopupSteps.h"
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopup.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/ui/buyin/CBuyInNativeCurrency.h"
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopupTicketsListDataProvider.h"
#include "pokerlib/ui/buyin/CPopupAvatarSelector.h"
#include "pokerlib/ui/controls/CKtvComboBoxHelper.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

using viewlookups::QueryTable;
using viewlookups::QueryService;
using viewlookups::AsText;
using viewlookups::SetVisible;

libzarn::IDisplayObject* Child(libzarn::IStage* pStage, const TKtvString<char>& strPrefix, const char* pszSuffix)
{
    return pStage->GetDisplayObject(std::string(strPrefix.c_str()) + pszSuffix);
}

void SetEnabled(libzarn::IDisplayObject* pObject, bool bEnabled)
{
    if (pObject)
        pObject->SetEnabled(bEnabled);
}

void SetText(libzarn::ITextField* pField, const TKtvString<char>& strText)
{
    // The timer refreshes twice a second: an unchanged text is not laid out again.
    if (pField && pField->GetText() != strText)
        pField->SetText(strText);
}

// Multiplies without wrapping: 500 times 3 gives 1500, while a product out of range stops at the
// limit of its sign, so a huge record value is never shown as an amount with the wrong sign.
int64_t SaturatedProduct(int64_t nA, int64_t nB)
{
    int64_t nOut = 0;
    if (__builtin_mul_overflow(nA, nB, &nOut))
        return (nA < 0) != (nB < 0) ? INT64_MIN : INT64_MAX;
    return nOut;
}

// The current time as an unsigned moment; a clock before 1970 counts as 0.
uint64_t Now()
{
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    return nNow > 0 ? static_cast<uint64_t>(nNow) : 0;
}

// Expects nLater not to lie before nEarlier, because the unsigned subtraction would wrap and show
// up as an enormous span. The callers compare the two moments first or pass 0 as the earlier one.
int64_t Difference(uint64_t nLater, uint64_t nEarlier)
{
    const uint64_t nDiff = nLater - nEarlier;
    return nDiff > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(nDiff);
}

} // namespace

CKtvPokerMttBuyInPopup::CKtvPokerMttBuyInPopup()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_pLangLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    m_pSharedAssetsManager = pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
    m_pCurrencyFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    // This service and the tables below are looked up once and kept. A table may be absent, so the
    // methods test its pointer before each use and fall back to an empty or zero value or skip the
    // step.
    m_allowance.SetService(QueryService<IKtvPokerJurisdictionService>());
    m_spAppDB = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pTournamentsDataTable = QueryTable<IKtvPokerDBTournamentsDataTable>(m_spAppDB);
    m_pUserSettingsTable = QueryTable<IKtvCommonDBUserSettingsTable>(m_spAppDB);
    m_pTournamentTicketsTable = QueryTable<IKtvPokerDBTournamentTicketsTable>(m_spAppDB);
    m_pTokenData = QueryTable<IKtvPokerTokenData>(m_spAppDB);
    m_pBalanceTable = QueryTable<IKtvPokerDBBalanceTable>(m_spAppDB);
}

CKtvPokerMttBuyInPopup::~CKtvPokerMttBuyInPopup()
{
    CKtvStageLock lock(m_pStage);
    m_pLogoLoader.reset();
    m_pAvatarSelector.reset();
    m_pTicketsComboBox.reset();
    // The sliders belong to the stage and may go on sending events, so the listener is taken off
    // in each stage's set.
    m_mapDisplayObjectsSets.ForEach([](__SDisplayObjectsSet__& set) {
        if (set.pSlider && set.spSliderListener)
            set.pSlider->RemoveEventListener(set.spSliderListener);
    });
    // The provider holds a pointer to m_vecTickets and is shared with the list control, so it
    // could outlive the popup; it has to let go of the vector before the member is destroyed.
    if (m_spTicketsProvider)
        m_spTicketsProvider->SetDataVector(nullptr);
}

// Accepts a bare number or a map: 4711 means tournament 4711 with no preferred ticket, and a map
// with "gameId" 4711 and "ticketId" 9 names both. A ticket id that is not a number counts as none,
// whereas a missing "gameId", another type or a tournament id of 0 is refused.
bool CKtvPokerMttBuyInPopup::ReadShowRequest(const CKtvVariant& data, uint64_t& nTournamentIdOut,
                                             uint64_t& nTicketIdOut)
{
    nTournamentIdOut = 0;
    nTicketIdOut = 0;
    if (dbread::IsNumber(&data)) {
        nTournamentIdOut = dbread::UInt64(&data);
    } else if (dbread::IsMap(&data)) {
        const CKtvVariant* pGame = dbread::Find(data, "gameId");
        if (!dbread::IsNumber(pGame))
            return false;
        nTournamentIdOut = dbread::UInt64(pGame);
        const CKtvVariant* pTicket = dbread::Find(data, "ticketId");
        nTicketIdOut = dbread::IsNumber(pTicket) ? dbread::UInt64(pTicket) : 0;
    }
    return nTournamentIdOut != 0;
}

// Picks one ticket per entry, the preferred one first and the rest in list order. From ids 5, 8
// and 9 with two entries, a selected 8 gives 8 and 5, and an unlisted 7 gives 5 and 8. Four
// entries give an empty result rather than a short one.
std::vector<uint64_t> CKtvPokerMttBuyInPopup::PickTicketIds(const std::vector<CTournamentTicketDBTableRecord>& vecTickets,
                                                            uint64_t nSelectedTicketId, int32_t nEntries)
{
    const size_t nWanted = static_cast<size_t>(std::max(1, nEntries));
    // At least one ticket is always wanted, so an empty list leaves here and front() below has an
    // element to return.
    if (vecTickets.size() < nWanted)
        return {};
    const bool bListed = std::any_of(vecTickets.begin(), vecTickets.end(), [&](const auto& ticket) {
        return ticket.m_uId == nSelectedTicketId;
    });
    // A preferred ticket that is not listed was never shown: the first one is.
    const uint64_t nFirst = bListed ? nSelectedTicketId : vecTickets.front().m_uId;
    std::vector<uint64_t> vecIds{nFirst};
    for (const CTournamentTicketDBTableRecord& ticket : vecTickets) {
        if (vecIds.size() >= nWanted)
            break;
        if (ticket.m_uId != nFirst)
            vecIds.push_back(ticket.m_uId);
    }
    return vecIds;
}

// Returns a copy made under the provider's lock, the same lock UpdateTicketsList holds while it
// swaps the list, so a caller can walk the result without holding anything.
std::vector<CTournamentTicketDBTableRecord> CKtvPokerMttBuyInPopup::GetTickets() const
{
    if (!m_spTicketsProvider)
        return m_vecTickets;
    m_spTicketsProvider->LockData();
    std::vector<CTournamentTicketDBTableRecord> vecCopy = m_vecTickets;
    m_spTicketsProvider->UnlockData();
    return vecCopy;
}

// Returns false without a container stage, without the provider prefix in the container's tag, or
// when the provider refuses its definitions. m_pStage is assigned last, after all steps that can
// fail, and Open does nothing without it.
bool CKtvPokerMttBuyInPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                    CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = CBuyInPopupSteps::TakeContainer(container, m_strContainerId);
    if (!pStage)
        return false;
    m_bVisible = false;
    const TKtvString<char> strPrefix = dbread::String(dbread::Find(container->GetTag(), "ticketsListProviderPrefix"));
    if (!dbread::Find(container->GetTag(), "ticketsListProviderPrefix"))
        return false;
    const CKtvObject definitions = pDefinitions ? *pDefinitions : CKtvObject();
    auto spProvider = std::make_shared<CKtvPokerMttBuyInPopupTicketsListDataProvider>();
    if (!spProvider->Initialize(definitions, strPrefix))
        return false;
    m_spTicketsProvider = std::move(spProvider);
    // The provider gets the address of the vector, not a copy. From here on a change to
    // m_vecTickets has to be made between LockData and UnlockData and announced to the observers.
    m_spTicketsProvider->SetDataVector(&m_vecTickets);
    CKtvVariant configuration;
    if (definitions.GetParameter("defMttBuyInPopupConfiguration", configuration)) {
        m_strLangIdPhaseInfoWithDate = dbread::String(dbread::Find(configuration, "LangIdPhaseInfoWithDate"));
        m_strLangIdPhaseInfoNoDate = dbread::String(dbread::Find(configuration, "LangIdPhaseInfoNoDate"));
    }
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    auto spSelector = std::make_shared<CPopupAvatarSelector>();
    CKtvObject selectorDefinitions = definitions;
    // The avatar selector is optional: it is kept only if its objects could be created, and the
    // other methods test the pointer before using it.
    if (spSelector->Create(pStage->GetDisplayObjectPtr(m_strContainerId + "AvatarSelector"), &selectorDefinitions)) {
        spSelector->Show(false);
        m_pAvatarSelector = std::move(spSelector);
    }
    m_pStage = pStage;
    return true;
}

// Finds the objects by container id plus a fixed suffix. A child the layout lacks, or one of
// another kind than expected, leaves a null pointer, which lets layouts omit parts; code using the
// set has to test for it.
void CKtvPokerMttBuyInPopup::LookUpChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const TKtvString<char>& id = m_strContainerId;
    // Fills the object and its text interface as a pair: if the child is no text field, both end
    // up null, so nothing is shown or hidden that could not be written to.
    const auto textChild = [&](const char* pszSuffix, libzarn::IDisplayObject*& pObjectOut) {
        pObjectOut = Child(pStage, id, pszSuffix);
        libzarn::ITextField* pText = AsText(pObjectOut);
        if (!pText)
            pObjectOut = nullptr;
        return pText;
    };
    set.pContainer = pStage->GetDisplayObject(std::string(id.c_str()));
    set.pOuterTouchArea = Child(pStage, id, "OuterTouchArea");
    set.pButtonClose = Child(pStage, id, "ButtonClose");
    set.pImageMttLogo = dynamic_cast<libzarn::CImage*>(Child(pStage, id, "ImageMttLogo"));
    set.pTextTournamentName = AsText(Child(pStage, id, "TextTournamentName"));
    set.pTimeStartsContainer = Child(pStage, id, "TimeStartsContainer");
    set.pTextTimeStarts = AsText(Child(pStage, id, "TextTimeStarts"));
    set.pTimeRunningContainer = Child(pStage, id, "TimeRunningContainer");
    set.pTextTimeRunning = AsText(Child(pStage, id, "TextTimeRunning"));
    set.pTimeLateRegEndsContainer = Child(pStage, id, "TimeLateRegEndsContainer");
    set.pTextTimeLateRegEnds = AsText(Child(pStage, id, "TextTimeLateRegEnds"));
    set.pTextRegistrationClosed = Child(pStage, id, "TextRegistrationClosed");
    set.pTextGameTypeValue = AsText(Child(pStage, id, "TextGameTypeValue"));
    set.pCashBalanceContainer = Child(pStage, id, "CashBalanceContainer");
    set.pTextCashBalanceValue = textChild("TextCashBalanceValue", set.pTextCashBalanceObject);
    set.pBalanceHiddenIndicator = Child(pStage, id, "BalanceHiddenIndicator");
    set.pBuyInInfoContainer = Child(pStage, id, "BuyInInfoContainer");
    set.pTextBuyInInfo = AsText(Child(pStage, id, "TextBuyInInfo"));
    set.pBuyInWithRakeInfoContainer = Child(pStage, id, "BuyInWithRakeInfoContainer");
    set.pTextBuyInWithRakeInfo = AsText(Child(pStage, id, "TextBuyInWithRakeInfo"));
    set.pNoTicketsInfoContainer = Child(pStage, id, "NoTicketsInfoContainer");
    set.pTicketSelectionContainer = Child(pStage, id, "TicketSelectionContainer");
    set.pTicketSelector = Child(pStage, id, "TicketSelector");
    set.pPaymentMethodSubLayout = Child(pStage, id, "PaymentMethodSubLayout");
    set.pPaymentMethodCashButton = Child(pStage, id, "PaymentMethodCashButton");
    set.pPaymentMethodTicketButton = dynamic_cast<CCheckBox2*>(Child(pStage, id, "PaymentMethodTicketButton"));
    set.pTextErrorMessage = textChild("TextErrorMessage", set.pTextErrorMessageObject);
    set.pPasswordContainer = Child(pStage, id, "PasswordContainer");
    set.pPasswordInputObject = Child(pStage, id, "PasswordInput");
    set.pPasswordInput = set.pPasswordInputObject ? static_cast<libzarn::IEditBox*>(set.pPasswordInputObject->QueryInterface(
                                                        libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX))
                                                  : nullptr;
    // Drops the object as well when it is no edit box. InitializePopupData relies on this pairing:
    // it tests pPasswordInput and then uses pPasswordInputObject.
    if (!set.pPasswordInput)
        set.pPasswordInputObject = nullptr;
    set.pSliderContainer = Child(pStage, id, "SliderContainer");
    set.pTextMinCounterValue = textChild("TextMinCounterValue", set.pTextMinCounterValueObject);
    set.pTextMaxCounterValue = textChild("TextMaxCounterValue", set.pTextMaxCounterValueObject);
    set.pSlider = dynamic_cast<CSlider*>(Child(pStage, id, "Slider"));
    set.pValueContainer = Child(pStage, id, "ValueContainer");
    set.pInputValueText = AsText(Child(pStage, id, "InputValueText"));
    set.pButtonBuyIn = Child(pStage, id, "ButtonBuyIn");
    set.pButtonDeposit = Child(pStage, id, "ButtonDeposit");
    set.pContainerPhaseInfo = Child(pStage, id, "ContainerPhaseInfo");
    set.pTextPhaseInfo = AsText(Child(pStage, id, "TextPhaseInfo"));
}

void CKtvPokerMttBuyInPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_mapDisplayObjectsSets.Select(pStage);
    // Open assigns the objects again each time, so this flag keeps the lookup to once per stage;
    // without it another listener would be added to the slider at every opening.
    if (!set.bBound) {
        set.bBound = true;
        LookUpChildren(pStage, set);
        if (set.pTicketSelector && !m_pTicketsComboBox) {
            auto upCombo = std::make_unique<CKtvComboBoxHelper>();
            if (upCombo->Create(pStage->GetDisplayObjectPtr(m_strContainerId + "TicketSelector"), nullptr))
                m_pTicketsComboBox = std::move(upCombo);
        }
        if (set.pSlider) {
            // The listener runs where the slider moves (the render thread while dragged): it only posts the value
            // to the slider, and OnMessage does the work on the message thread.
            set.spSliderListener = libzarn::CEventListener::Create(
                CSlider::EVENT_SLIDER_CHANGED, [](libzarn::IEvent* pEvent) {
                    auto* pSlider = pEvent ? dynamic_cast<CSlider*>(pEvent->GetTarget()) : nullptr;
                    auto* pValue = pEvent ? static_cast<const int64_t*>(pEvent->GetUserData()) : nullptr;
                    if (pSlider && pValue)
                        pSlider->PostFrameworkMessage(ZRM_KTVPOKERLIB_MTT_BUYIN_SLIDER_MOVED, CKtvVariant(*pValue));
                });
            set.pSlider->AddEventListener(set.spSliderListener);
        }
    }
    // This points into the map, so the set's entry has to stay in place for as long as the popup
    // works with the pointer.
    m_pDisplayObjectsSet = &set;
}

// Starts from a clean state for one tournament; a call while the popup is already visible is
// ignored. The record and the time zone are read before InitializePopupData, which derives
// tickets, payment mode and phase text from them.
void CKtvPokerMttBuyInPopup::Open(uint64_t nTournamentId, uint64_t nTicketId)
{
    if (!m_pStage || nTournamentId == 0 || m_bVisible)
        return;
    // Asks the server for tickets if the table has none. Opening does not wait for them and goes
    // on with what the table holds.
    if (m_pTournamentTicketsTable && !m_pTournamentTicketsTable->HasTickets())
        pokerapi::GetTourTickets();
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    m_nTournamentId = nTournamentId;
    m_nSelectedTicketId = nTicketId;
    m_bBalanceRevealed = false;
    m_bPasswordRequired = false;
    m_bRequestPending = false;
    m_allowance.BeginOpening();
    CKtvVariant value;
    if (m_pUserSettingsTable && m_pUserSettingsTable->GetValue("showBalance", value) && dbread::IsScalar(&value))
        m_bShowBalance = dbread::Bool(&value, m_bShowBalance);
    if (m_spTicketsProvider) {
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        // If the provider reports no orientation change, the observers are notified from here, so
        // the list is refreshed at each opening either way.
        if (!m_spTicketsProvider->NotifyOrientationChanged(
                pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE))
            m_spTicketsProvider->NotifyObserversOnChanged();
        if (m_pTicketsComboBox)
            m_pTicketsComboBox->SetDataProvider(m_spTicketsProvider);
    }
    if (m_pAvatarSelector) {
        m_pAvatarSelector->SetReadOnly(false);
        m_pAvatarSelector->SetEnabled(true);
        m_pAvatarSelector->Show(true);
    }
    GetTournamentCachedData();
    if (m_pUserSettingsTable && m_pUserSettingsTable->GetValue("timeZoneOffset", value) && dbread::IsNumber(&value))
        m_nTimeZoneOffset = std::clamp<int64_t>(dbread::Int64(&value), -100000, 100000) * 60;
    InitializePopupData();
    m_bVisible = true;
    SetVisible(m_pDisplayObjectsSet->pContainer, true);
}

void CKtvPokerMttBuyInPopup::GetTournamentCachedData()
{
    if (!m_vecTournamentTags.empty() || !m_pTournamentsDataTable)
        return;
    const bool bRead = m_pTournamentsDataTable->GetTournamentData(m_nTournamentId, m_varTournamentData);
    // Runs even if the read failed, so that m_optEntryAllowed always matches the record held and
    // no earlier answer lingers.
    ReadEntryAllowed();
    if (!bRead)
        return;
    const CKtvVariant& record = m_varTournamentData;
    if (const CKtvVariant* pTags = dbread::Find(record, "tournamentTags"); dbread::IsVector(pTags))
        m_vecTournamentTags = pTags->AsVector();
    // A record without "funding" takes both cash and tickets. Once the map is there, a payment
    // counts only if its key is true, so neither flag may end up set, a case IsBuyInPossible
    // refuses.
    if (const CKtvVariant* pFunding = dbread::Find(record, "funding")) {
        m_nFundingFlags = 0;
        if (dbread::Bool(dbread::Find(*pFunding, "real")))
            m_nFundingFlags |= FUNDING_REAL;
        if (dbread::Bool(dbread::Find(*pFunding, "ticket")))
            m_nFundingFlags |= FUNDING_TICKET;
    } else {
        m_nFundingFlags = FUNDING_REAL | FUNDING_TICKET;
    }
    // At least one entry, whatever the record says.
    const CKtvVariant* pEntries = dbread::Find(record, "wildwestMultiplier");
    m_nMaxEntries = std::max(1, dbread::IsNumber(pEntries) ? dbread::Int(pEntries, 1) : 1);
    if (const CKtvVariant* pTime = dbread::Find(record, "time"); dbread::IsScalar(pTime))
        m_nStartTime = dbread::UInt64(pTime);
    if (const CKtvVariant* pCloses = dbread::Find(record, "registrationCloses"); dbread::IsScalar(pCloses))
        m_nRegistrationClosesTime = dbread::UInt64(pCloses);
    if (const CKtvVariant* pBuyIn = dbread::Find(record, "buyIn"); dbread::IsScalar(pBuyIn))
        m_nBuyIn = dbread::Int64(pBuyIn);
    m_bPasswordRequired = std::any_of(m_vecTournamentTags.begin(), m_vecTournamentTags.end(), [](const auto& spTag) {
        return spTag && spTag->GetType() == CKtvVariant::Type::STRING && spTag->AsString() == "password";
    });
}

bool CKtvPokerMttBuyInPopup::HasRecord() const { return m_varTournamentData.GetType() == CKtvVariant::Type::MAP; }

// Puts the timer on one container, chosen in the same order as in UpdateValuesByTimer, which stops
// it there again. Needs m_pDisplayObjectsSet, so AssignObjects has to come first.
void CKtvPokerMttBuyInPopup::StartTimer()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    libzarn::IDisplayObject* pTimed = pSet->pTimeRunningContainer ? pSet->pTimeRunningContainer
                                                                  : pSet->pTimeLateRegEndsContainer;
    m_bTimerRunning = pTimed && pTimed->SetTimer(TIMER_INTERVAL_MS, true);
}

// Stops both containers without asking which of them carries the timer, and may be called before
// any objects are assigned.
void CKtvPokerMttBuyInPopup::StopTimers()
{
    if (!m_pDisplayObjectsSet)
        return;
    if (m_pDisplayObjectsSet->pTimeRunningContainer)
        m_pDisplayObjectsSet->pTimeRunningContainer->SetTimer(0, false);
    if (m_pDisplayObjectsSet->pTimeLateRegEndsContainer)
        m_pDisplayObjectsSet->pTimeLateRegEndsContainer->SetTimer(0, false);
    m_bTimerRunning = false;
}

// Builds the opening view, and the order is binding: the tickets decide the payment mode, the mode
// decides the slider's maximum, and the resulting entry count goes into the amounts
// UpdatePopupValues writes.
void CKtvPokerMttBuyInPopup::InitializePopupData()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    UpdateTicketsList();
    SetVisible(pSet->pTextErrorMessageObject, false);
    StartTimer();
    SetVisible(pSet->pPasswordContainer, m_bPasswordRequired);
    if (pSet->pPasswordInput) {
        pSet->pPasswordInput->SetText(TKtvString<char>());
        pSet->pPasswordInputObject->SetEnabled(true);
    }
    SetVisible(pSet->pButtonBuyIn, true);
    SetVisible(pSet->pValueContainer, true);
    SetVisible(pSet->pButtonDeposit, false);
    m_nEntriesCount = 1;
    const bool bHasTickets = !m_vecTickets.empty();
    // Tickets are the starting choice if the player holds some and the tournament takes them, or
    // if he holds none and cash is not taken, which brings up the notice about missing tickets.
    // Holding tickets for a cash-only tournament starts with cash, as does holding none where both
    // are taken.
    m_bPayWithCash = !((bHasTickets && (m_nFundingFlags & FUNDING_TICKET)) ||
                       (!bHasTickets && !(m_nFundingFlags & FUNDING_REAL)));
    SetupSliderRange(-1);
    UpdatePopupValues();
    UpdateTournamentImage();
    SetupPhaseInfoText();
}

void CKtvPokerMttBuyInPopup::UpdateTicketsList()
{
    if (!m_pStage || !m_pTournamentTicketsTable || !HasRecord())
        return;
    // The table is queried before the provider's lock is taken, so the list is blocked just for
    // the swap. The old tickets are left in vecList and released after the unlock.
    std::vector<CTournamentTicketDBTableRecord> vecList =
        m_pTournamentTicketsTable->GetTickets(m_nTournamentId, m_nBuyIn, m_vecTournamentTags, true, false);
    if (m_spTicketsProvider)
        m_spTicketsProvider->LockData();
    m_vecTickets.swap(vecList);
    if (m_spTicketsProvider) {
        m_spTicketsProvider->UnlockData();
        // Sent after the unlock, so an observer that reads the list in response does not run while
        // this method holds the lock.
        m_spTicketsProvider->NotifyObserversOnChanged();
    }
}

// Sets the slider to the entries that can be paid and takes over the count. With at most 5 entries
// and 3 tickets the range is 1 to 3, and an nValue of 4 becomes 3; paid in cash it is 1 to 5 and 4
// stays. A value below 1, such as the -1 at opening, goes to the minimum.
void CKtvPokerMttBuyInPopup::SetupSliderRange(int64_t nValue)
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!HasRecord() || !pSet || !pSet->pSlider)
        return;
    int32_t nMax = m_nMaxEntries;
    // The smaller number is taken as size_t and cast afterwards; it cannot exceed m_nMaxEntries,
    // so the cast loses nothing.
    if (!m_bPayWithCash)
        nMax = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(m_nMaxEntries), m_vecTickets.size()));
    if (nMax >= 2) {
        pSet->pSlider->SetLimits(1, nMax, 1);
        if (nValue < 1)
            pSet->pSlider->GoToMin();
        else
            pSet->pSlider->SetValue(std::min<int64_t>(nValue, nMax));
        // The counter follows the slider at once; the slider's own notice arrives later with the same value.
        m_nEntriesCount = static_cast<int32_t>(std::clamp<int64_t>(pSet->pSlider->GetValue(), 1, nMax));
        if (pSet->pSliderContainer) {
            SetText(pSet->pTextMinCounterValue, "1x");
            char szMax[24];
            std::snprintf(szMax, sizeof(szMax), "%dx", nMax);
            SetText(pSet->pTextMaxCounterValue, szMax);
            pSet->pSliderContainer->SetVisible(true);
        }
        return;
    }
    // One entry at most: the counter goes, and one entry is bought (none without tickets, which the gate stops).
    SetVisible(pSet->pSliderContainer, false);
    m_nEntriesCount = 1;
}

TKtvString<char> CKtvPokerMttBuyInPopup::Localized(const char* pszLabel) const
{
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(pszLabel, false) : TKtvString<char>();
}

// Without a formatter the raw number is returned, so the field still shows the amount, though
// without currency or separators.
TKtvString<char> CKtvPokerMttBuyInPopup::Money(int64_t nAmount, int nFormat) const
{
    return m_pCurrencyFormatter
               ? m_pCurrencyFormatter->FormatMoney(nAmount, static_cast<eMoneyFormat>(nFormat), false, false)
               : TKtvString<char>(std::to_string(nAmount).c_str());
}

// Redraws the fields from the current state and may correct m_nSelectedTicketId on the way. It
// leaves the slider alone, so after a change of tickets or payment mode SetupSliderRange has to
// run first, or the amounts would use an outdated entry count.
void CKtvPokerMttBuyInPopup::UpdatePopupValues()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!HasRecord() || !pSet)
        return;
    const CKtvVariant& record = m_varTournamentData;
    if (const CKtvVariant* pName = dbread::Find(record, "tname"); dbread::IsScalar(pName))
        SetText(pSet->pTextTournamentName, dbread::String(pName));
    if (pSet->pTextGameTypeValue) {
        const CKtvVariant* pGame = dbread::Find(record, "game");
        TKtvString<char> strText;
        if (dbread::IsScalar(pGame))
            strText = Localized(("jpSNGMainSelectionView.menu." + std::string(dbread::String(pGame).c_str())).c_str());
        if (const CKtvVariant* pType = dbread::Find(record, "type"); dbread::IsScalar(pType))
            strText = strText + " " + dbread::String(pType);
        pSet->pTextGameTypeValue->SetText(strText);
    }
    // The price covers all entries: a buy-in of 1000 with 3 entries shows 3000. The rake further
    // down is multiplied in the same way.
    const int64_t nTotal = SaturatedProduct(m_nBuyIn, m_nEntriesCount);
    SetVisible(pSet->pBuyInInfoContainer, m_nBuyIn > 0);
    if (m_nBuyIn > 0)
        SetText(pSet->pTextBuyInInfo, Money(nTotal, MONEY_FORMAT_MONEY_AND_NATIVE));
    const CKtvVariant* pRake = dbread::Find(record, "rake");
    const bool bRake = m_nBuyIn != 0 && pRake;
    SetVisible(pSet->pBuyInWithRakeInfoContainer, bRake);
    if (bRake) {
        const TKtvString<char> strJurisdiction = m_pTokenData ? m_pTokenData->GetJurisdiction() : TKtvString<char>();
        const TKtvString<char> strCurrency = m_pBalanceTable ? m_pBalanceTable->GetCurrency() : TKtvString<char>();
        const bool bNative = CBuyInNativeCurrency::IsNativeCurrencyPlayer(strJurisdiction, strCurrency);
        SetText(pSet->pTextBuyInWithRakeInfo, Money(SaturatedProduct(dbread::Int64(pRake), m_nEntriesCount),
                                                    bNative ? MONEY_FORMAT_NATIVE : MONEY_FORMAT_MONEY));
    }
    const bool bHasTickets = !m_vecTickets.empty();
    if (!bHasTickets)
        m_nSelectedTicketId = 0;
    const bool bBoth = (m_nFundingFlags & FUNDING_REAL) && (m_nFundingFlags & FUNDING_TICKET);
    if (pSet->pPaymentMethodSubLayout) {
        // The switch between cash and ticket appears only where there is a real choice: the
        // tournament takes both and the player holds a ticket. Otherwise the mode picked at
        // opening stands.
        const bool bSwitch = bHasTickets && bBoth;
        pSet->pPaymentMethodSubLayout->SetVisible(bSwitch);
        if (bSwitch) {
            if (pSet->pPaymentMethodCashButton)
                pSet->pPaymentMethodCashButton->SetSelectedState(m_bPayWithCash);
            if (pSet->pPaymentMethodTicketButton)
                pSet->pPaymentMethodTicketButton->SetSelectedState(!m_bPayWithCash);
        }
        SetVisible(pSet->pNoTicketsInfoContainer,
                   !bHasTickets && !(m_nFundingFlags & FUNDING_REAL) && !m_bPayWithCash);
    } else {
        SetVisible(pSet->pNoTicketsInfoContainer, false);
    }
    const bool bTicketChoice = bHasTickets && !m_bPayWithCash;
    SetVisible(pSet->pTicketSelectionContainer, bTicketChoice);
    TKtvString<char> strValue = Money(nTotal, MONEY_FORMAT_MONEY_AND_NATIVE);
    if (!m_bPayWithCash)
        strValue = strValue + " " + Localized("registerDialog.ticketButtonLabel");
    SetText(pSet->pInputValueText, strValue);
    if (m_pTicketsComboBox) {
        m_pTicketsComboBox->Show(bTicketChoice);
        m_pTicketsComboBox->SetEnabled(bTicketChoice);
    }
    if (bTicketChoice) {
        auto it = std::find_if(m_vecTickets.begin(), m_vecTickets.end(),
                               [&](const auto& ticket) { return ticket.m_uId == m_nSelectedTicketId; });
        // The ticket shown is the one sent: a preferred ticket the player does not hold gives way to the first.
        if (it == m_vecTickets.end())
            it = m_vecTickets.begin();
        m_nSelectedTicketId = it->m_uId;
        if (m_pTicketsComboBox)
            m_pTicketsComboBox->SetMainViewText(it->m_strName);
    }
    UpdateBuyInButtonsEnabledState();
    SetVisible(pSet->pButtonDeposit, false);
    UpdateBalanceFieldValue();
    UpdateValuesByTimer();
}

// A server answer in "entryAllowed" decides alone, in either direction; the clock is asked only
// when the record has none.
bool CKtvPokerMttBuyInPopup::IsRegistrationClosed() const
{
    const uint64_t nNow = Now();
    if (m_optEntryAllowed)
        return !*m_optEntryAllowed;
    return nNow > m_nRegistrationClosesTime;
}

// Leaves three states: true, false, or empty when the key is missing or not a plain value, which
// hands the decision to the clock. It has to follow each read into m_varTournamentData, or the
// answer would belong to an older record.
void CKtvPokerMttBuyInPopup::ReadEntryAllowed()
{
    // Read on every timer tick: the key is made once.
    static const TKtvString<char> s_strKey("entryAllowed");
    m_optEntryAllowed.reset();
    if (m_varTournamentData.GetType() != CKtvVariant::Type::MAP)
        return;
    const CKtvVariant::VariantMap& entries = m_varTournamentData.AsMap();
    const auto it = entries.find(s_strKey);
    const CKtvVariant* pAllowed = it == entries.end() ? nullptr : it->second.get();
    if (dbread::IsScalar(pAllowed))
        m_optEntryAllowed = dbread::Bool(pAllowed);
}

// The returned reference is to the cached text and changes with the next call for another second,
// so callers use it at once. The test for an empty text makes the first call format even if its
// seconds equal the initial value.
const TKtvString<char>& CKtvPokerMttBuyInPopup::TimeText(int64_t nSeconds)
{
    // Two ticks a second: the text of a second is formatted once.
    if (nSeconds != m_nLastTimeTextSeconds || m_strLastTimeText.empty()) {
        m_nLastTimeTextSeconds = nSeconds;
        m_strLastTimeText = CDateTimeUtil::FormatTimeLeft(nSeconds, false, true);
    }
    return m_strLastTimeText;
}

// Refreshes what depends on time, both on timer ticks and at the end of UpdatePopupValues. The
// record is reread before registration is judged, so a withdrawn "entryAllowed" hides the clock
// and disables the buttons in the same pass.
void CKtvPokerMttBuyInPopup::UpdateValuesByTimer()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    const uint64_t nNow = Now();
    const bool bBeforeStart = nNow < m_nStartTime;
    SetVisible(pSet->pTimeStartsContainer, bBeforeStart);
    if (bBeforeStart)
        SetText(pSet->pTextTimeStarts,
                CDateTimeUtil::FormatTimestamp(Difference(m_nStartTime, 0), "%d-%m-%Y %H:%M", true, false, false));
    // The record follows the table on every tick; a tournament gone from it keeps its last record.
    // (The table leaves the value untouched for a tournament it does not hold.)
    if (m_pTournamentsDataTable && m_nTournamentId != 0) {
        m_pTournamentsDataTable->GetTournamentData(m_nTournamentId, m_varTournamentData);
        ReadEntryAllowed();
    }
    const bool bClosed = IsRegistrationClosed();
    libzarn::IDisplayObject* pTimed = nullptr;
    // A layout shows either the time running or the time left for late registration, the first
    // winning if both exist. With a start at 1000, closing at 1600 and now at 1200, the first
    // shows 200 seconds and the second 400.
    if (pSet->pTimeRunningContainer) {
        pTimed = pSet->pTimeRunningContainer;
        const bool bRunning = !bBeforeStart && !bClosed;
        pTimed->SetVisible(bRunning);
        if (bRunning)
            SetText(pSet->pTextTimeRunning, TimeText(Difference(nNow, m_nStartTime)));
    } else if (pSet->pTimeLateRegEndsContainer) {
        pTimed = pSet->pTimeLateRegEndsContainer;
        const bool bLate = !bBeforeStart && nNow < m_nRegistrationClosesTime && !bClosed;
        pTimed->SetVisible(bLate);
        if (bLate)
            SetText(pSet->pTextTimeLateRegEnds, TimeText(Difference(m_nRegistrationClosesTime, nNow)));
    }
    // Once registration is closed there is nothing left to count, so the timer ends itself. At
    // opening this may happen straight after StartTimer, since InitializePopupData goes on to
    // UpdatePopupValues.
    if (bClosed && pTimed) {
        pTimed->SetTimer(0, false);
        m_bTimerRunning = false;
    }
    // An "entryAllowed" of true keeps bClosed false even after the closing time, so the time is
    // tested here too; IsBuyInPossible refuses by the clock as well.
    SetVisible(pSet->pTextRegistrationClosed, bClosed || nNow > m_nRegistrationClosesTime);
    UpdateBuyInButtonsEnabledState();
}

// The amount is visible if the user's setting says so or it was revealed during this opening, as
// Open resets m_bBalanceRevealed. For a tournament without cash funding the whole container is
// hidden and its text left as it was.
void CKtvPokerMttBuyInPopup::UpdateBalanceFieldValue()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    const bool bReal = (m_nFundingFlags & FUNDING_REAL) != 0;
    const bool bShown = m_bShowBalance || m_bBalanceRevealed;
    if (bReal) {
        if (bShown && m_pCurrencyFormatter)
            SetText(pSet->pTextCashBalanceValue,
                    m_pCurrencyFormatter->FormatEuro(m_pBalanceTable ? m_pBalanceTable->GetEuros() : 0,
                                                     libzarn::FORMAT_AMOUNT_AUTO_GROUPED));
        SetVisible(pSet->pTextCashBalanceObject, bShown);
    }
    SetVisible(pSet->pBalanceHiddenIndicator, !bShown);
    SetVisible(pSet->pCashBalanceContainer, bReal);
}

TKtvString<char> CKtvPokerMttBuyInPopup::PasswordText() const
{
    return m_pDisplayObjectsSet && m_pDisplayObjectsSet->pPasswordInput ? m_pDisplayObjectsSet->pPasswordInput->GetText()
                                                                        : TKtvString<char>();
}

bool CKtvPokerMttBuyInPopup::IsBuyInPossible()
{
    if (m_bRequestPending)
        return false;
    if (m_bPasswordRequired && PasswordText().size() < static_cast<size_t>(m_nMinPasswordLength))
        return false;
    if (!(m_nFundingFlags & FUNDING_REAL) && m_vecTickets.empty())
        return false;
    // Each payment only where the tournament takes it (a record may allow neither).
    if (m_bPayWithCash ? !(m_nFundingFlags & FUNDING_REAL) : !(m_nFundingFlags & FUNDING_TICKET))
        return false;
    // Paying with tickets needs one ticket per entry: tickets that went away never turn into a cash registration.
    if (!m_bPayWithCash && m_vecTickets.size() < static_cast<size_t>(std::max(1, m_nEntriesCount)))
        return false;
    // Either sign of closing is enough here: an "entryAllowed" of false, or the closing time
    // itself, so with closing at 5000 a buy-in at 5000 is already refused.
    if ((m_optEntryAllowed && !*m_optEntryAllowed) || Now() >= m_nRegistrationClosesTime)
        return false;
    return m_allowance.IsAllowed();
}

// Gives the button and the value row the same state. ProceedWithBuyIn reads the button's state
// back as its first test, so the two have to be kept in step with IsBuyInPossible.
void CKtvPokerMttBuyInPopup::UpdateBuyInButtonsEnabledState()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    const bool bEnabled = IsBuyInPossible();
    SetEnabled(pSet->pValueContainer, bEnabled);
    SetEnabled(pSet->pButtonBuyIn, bEnabled);
}

void CKtvPokerMttBuyInPopup::OnSliderChange(int64_t nValue)
{
    // The inner maximum keeps the upper bound from falling below 1, which std::clamp does not
    // permit. The ticket count is not applied here; IsBuyInPossible compares it with the entries.
    m_nEntriesCount = static_cast<int32_t>(std::clamp<int64_t>(nValue, 1, std::max(1, m_nMaxEntries)));
    UpdatePopupValues();
}

// Sends the registration after checking the button, the ticket table and the full set of
// conditions again, all under the stage lock. An empty ticket vector goes out for a cash buy-in.
void CKtvPokerMttBuyInPopup::ProceedWithBuyIn()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    CKtvStageLock lock(m_pStage);
    // What the player sees decides first: a disabled button or value row registers nothing, Enter included.
    if (pSet->pButtonBuyIn && !pSet->pButtonBuyIn->GetEnabled())
        return;
    // Tickets are paid with as the table holds them now, not as last announced.
    if (!m_bPayWithCash)
        UpdateTicketsList();
    // The same conditions as the buttons' state: a click, the value row or Enter that raced a refresh sends nothing.
    if (!IsBuyInPossible()) {
        // The refresh may have left fewer tickets than entries. With 3 entries chosen and 2
        // tickets left, the slider is rebuilt to 1 to 2 and set to 2, and the player has to
        // confirm the new amount with another click.
        if (!m_bPayWithCash) {
            SetupSliderRange(m_nEntriesCount);
            UpdatePopupValues();
        }
        return;
    }
    TKtvString<char> strPassword;
    if (m_bPasswordRequired && pSet->pPasswordInput)
        strPassword = pSet->pPasswordInput->GetText();
    CKtvVariant::VariantVector vecTickets;
    if (!m_bPayWithCash) {
        for (uint64_t nId : PickTicketIds(m_vecTickets, m_nSelectedTicketId, m_nEntriesCount))
            vecTickets.push_back(std::make_shared<CKtvVariant>(static_cast<unsigned long long>(nId)));
        if (vecTickets.empty())
            return;
        // The selection follows the ticket sent first, in case the preferred one was gone from the
        // refreshed list.
        m_nSelectedTicketId = vecTickets.front()->AsUInt64();
    }
    if (m_bPasswordRequired && pSet->pPasswordInputObject)
        pSet->pPasswordInputObject->SetEnabled(false);
    SetEnabled(pSet->pButtonBuyIn, false);
    SetEnabled(pSet->pValueContainer, false);
    SetVisible(pSet->pTextErrorMessageObject, false);
    // The flag, not the disabled button, is what lasts: the next timer tick recomputes the
    // button's state, and IsBuyInPossible answers false while a request is pending. It is set
    // before the call so that no second request can slip in.
    m_bRequestPending = true;
    pokerapi::AddPlayer(m_nTournamentId, vecTickets, strPassword, std::max(1, m_nEntriesCount));
}

// Shows when play goes on in the target tournament, provided the record names one and has a
// "lastPlayedLevel". The date comes from the target's own record; without a time there, or without
// a text id for it, the text without a date is used, and if that id is missing too the container
// is hidden.
void CKtvPokerMttBuyInPopup::SetupPhaseInfoText()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet || !pSet->pContainerPhaseInfo || !pSet->pTextPhaseInfo)
        return;
    bool bText = false;
    const CKtvVariant* pTarget = dbread::Find(m_varTournamentData, "targetTournament");
    if (pTarget && dbread::Find(m_varTournamentData, "lastPlayedLevel")) {
        CKtvVariant target;
        uint64_t nTime = 0;
        if (m_pTournamentsDataTable && dbread::IsNumber(pTarget) &&
            m_pTournamentsDataTable->GetTournamentData(dbread::UInt64(pTarget), target))
            nTime = dbread::UInt64(dbread::Find(target, "time"));
        if (nTime > 0 && !m_strLangIdPhaseInfoWithDate.empty()) {
            // The formatter takes an int, so the 64-bit offset is limited to that range before the
            // cast rather than cut off by it.
            const int nOffset = static_cast<int>(std::clamp<int64_t>(m_nTimeZoneOffset, INT32_MIN, INT32_MAX));
            const TKtvString<char> strDate =
                CKtvPokerLibHelpersCollection::FormatTimestampWithMonthAbbrev(nTime, nullptr, 0, nOffset,
                                                                              m_pLangLocalizer);
            pSet->pTextPhaseInfo->SetText(
                FormatStringWithTags(Localized(m_strLangIdPhaseInfoWithDate.c_str()).c_str(), strDate.c_str()));
            bText = true;
        } else if (!m_strLangIdPhaseInfoNoDate.empty()) {
            pSet->pTextPhaseInfo->SetText(Localized(m_strLangIdPhaseInfoNoDate.c_str()));
            bText = true;
        }
    }
    pSet->pContainerPhaseInfo->SetVisible(bText);
}

} // namespace ktvpokerlib
