// The rebuy and add-on popup's objects, its opening and closing, the offer's values and the slider.

#include "pokerlib/table/tournament/CKtvPokerMttRebuyAddonPopup.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/mtt/SMttTableRebuyAddonData.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/ui/buyin/CBuyInPopupSteps.h"
#include "pokerlib/ui/buyin/CPopupAvatarSelector.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

using viewlookups::AsText;
using viewlookups::QueryService;
using viewlookups::QueryTable;
using viewlookups::SetVisible;

// Ids are the base name plus a suffix: base Rebuy with Slider gives RebuySlider. Callers take a
// null result as an element the layout does not have.
libzarn::IDisplayObject* Child(libzarn::IStage* pStage, const TKtvString<char>& strBase, const char* pszSuffix)
{
    return pStage->GetDisplayObject(std::string(strBase.c_str()) + pszSuffix);
}

// An unchanged text is not written again, which spares the field on countdown ticks and slider
// steps that leave it the same. A null field is skipped, so optional texts need no check at the
// call.
void SetText(libzarn::ITextField* pField, const TKtvString<char>& strText)
{
    if (pField && pField->GetText() != strText)
        pField->SetText(strText);
}

// Amounts stop at the limit instead of wrapping to the other sign: 3 times INT64_MAX gives
// INT64_MAX. Zero cannot overflow, so on overflow the two signs alone tell the direction.
int64_t SaturatedProduct(int64_t nA, int64_t nB)
{
    int64_t nOut = 0;
    if (__builtin_mul_overflow(nA, nB, &nOut))
        return (nA < 0) != (nB < 0) ? INT64_MIN : INT64_MAX;
    return nOut;
}

// On overflow the sign of nB gives the direction: INT64_MAX minus -1 ends at INT64_MAX, and
// INT64_MIN minus 1 ends at INT64_MIN.
int64_t SaturatedDifference(int64_t nA, int64_t nB)
{
    int64_t nOut = 0;
    if (__builtin_sub_overflow(nA, nB, &nOut))
        return nB < 0 ? INT64_MAX : INT64_MIN;
    return nOut;
}

} // namespace

CKtvPokerMttRebuyAddonPopup::CKtvPokerMttRebuyAddonPopup(IKtvPokerTable* pTable) : m_pTable(pTable)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_pLangLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    m_spAppDB = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pTournamentsTable = QueryTable<IKtvPokerDBTournamentsDataTable>(m_spAppDB);
    m_pTicketsTable = QueryTable<IKtvPokerDBTournamentTicketsTable>(m_spAppDB);
    m_allowance.SetService(QueryService<IKtvPokerJurisdictionService>());
}

CKtvPokerMttRebuyAddonPopup::~CKtvPokerMttRebuyAddonPopup()
{
    m_lifeToken.End();
    m_spBuyUnlock.reset();
    CKtvStageLock lock(m_pStage);
    m_spAvatarSelector.reset();
    // AssignObjects gives the slider of each bound stage its own listener, so they are removed
    // from all sets and not just from the current one.
    m_sets.ForEach([](__SDisplayObjectsSet__& set) {
        if (set.pSlider && set.spSliderListener)
            set.pSlider->RemoveEventListener(set.spSliderListener);
    });
}

// No entry at all means both payments are taken, while an entry counts just what it names as true:
// real true without ticket gives FUNDING_REAL, and an empty map gives 0.
int32_t CKtvPokerMttRebuyAddonPopup::ReadFunding(const CKtvVariant* pEntry)
{
    if (!pEntry)
        return FUNDING_REAL | FUNDING_TICKET;
    const CKtvVariant* pReal = dbread::Find(*pEntry, "real");
    const CKtvVariant* pTicket = dbread::Find(*pEntry, "ticket");
    return (dbread::IsScalar(pReal) && dbread::Bool(pReal) ? FUNDING_REAL : 0) |
           (dbread::IsScalar(pTicket) && dbread::Bool(pTicket) ? FUNDING_TICKET : 0);
}

// Minutes are not split into hours, and seconds are padded: 125 gives 2:05 and 3600 gives 60:00. A
// negative time gives an empty text.
TKtvString<char> CKtvPokerMttRebuyAddonPopup::MinutesText(int64_t nSeconds)
{
    if (nSeconds < 0)
        return TKtvString<char>();
    char szText[48];
    std::snprintf(szText, sizeof(szText), "%lld:%02d", static_cast<long long>(nSeconds / 60),
                  static_cast<int>(nSeconds % 60));
    return TKtvString<char>(szText);
}

bool CKtvPokerMttRebuyAddonPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                         CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = CBuyInPopupSteps::TakeContainer(container, m_strBaseName);
    if (!pStage)
        return false;
    m_bShown = false;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    auto spSelector = std::make_shared<CPopupAvatarSelector>();
    // The selector is optional: if its creation fails none is kept, and the other methods test
    // m_spAvatarSelector before using it.
    if (spSelector->Create(pStage->GetDisplayObjectPtr(m_strBaseName + "AvatarSelector"), pDefinitions)) {
        spSelector->Show(false);
        m_spAvatarSelector = std::move(spSelector);
    }
    m_pStage = pStage;
    return true;
}

void CKtvPokerMttRebuyAddonPopup::LookUpChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const TKtvString<char>& id = m_strBaseName;
    // Fills an object and its text field as a pair. An object that is no text field is dropped to
    // null, so a timer or visibility change on the object cannot act where no text can be written.
    const auto textChild = [&](const char* pszSuffix, libzarn::IDisplayObject*& pObjectOut) {
        pObjectOut = Child(pStage, id, pszSuffix);
        libzarn::ITextField* pText = AsText(pObjectOut);
        if (!pText)
            pObjectOut = nullptr;
        return pText;
    };
    set.pRoot = pStage->GetDisplayObject(std::string(id.c_str()));
    set.pButtonClose = Child(pStage, id, "ButtonClose");
    set.pContainer = Child(pStage, id, "Container");
    set.pTextOperationInfo = AsText(Child(pStage, id, "TextOperationInfo"));
    set.pTextChipsInfo = AsText(Child(pStage, id, "TextChipsInfo"));
    set.pNoTicketsInfoContainer = Child(pStage, id, "NoTicketsInfoContainer");
    set.pPaymentMethodSubLayout = Child(pStage, id, "PaymentMethodSubLayout");
    set.pPaymentMethodCashButton = Child(pStage, id, "PaymentMethodCashButton");
    set.pPaymentMethodTicketButton = dynamic_cast<CCheckBox2*>(Child(pStage, id, "PaymentMethodTicketButton"));
    set.pSliderContainer = Child(pStage, id, "SliderContainer");
    set.pTextMinCounterValue = textChild("TextMinCounterValue", set.pTextMinCounterValueObject);
    set.pTextMaxCounterValue = textChild("TextMaxCounterValue", set.pTextMaxCounterValueObject);
    set.pSlider = dynamic_cast<CSlider*>(Child(pStage, id, "Slider"));
    set.pValueContainer = Child(pStage, id, "ValueContainer");
    set.pInputValueText = AsText(Child(pStage, id, "InputValueText"));
    set.pButtonBuyIn = Child(pStage, id, "ButtonBuyIn");
    set.pTextTimeLeft = textChild("TextTimeLeft", set.pTextTimeLeftObject);
}

void CKtvPokerMttRebuyAddonPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = CBuyInPopupSteps::SelectBound(m_sets, pStage, [&](__SDisplayObjectsSet__& bound) {
        LookUpChildren(pStage, bound);
        if (!bound.pSlider)
            return;
        // The slider moves on the render thread while dragged: its listener only posts the value to the slider,
        // and the message thread does the work.
        bound.spSliderListener =
            libzarn::CEventListener::Create(CSlider::EVENT_SLIDER_CHANGED, [](libzarn::IEvent* pEvent) {
                auto* pSlider = pEvent ? dynamic_cast<CSlider*>(pEvent->GetTarget()) : nullptr;
                auto* pValue = pEvent ? static_cast<const int64_t*>(pEvent->GetUserData()) : nullptr;
                if (pSlider && pValue)
                    pSlider->PostFrameworkMessage(ZRM_KTVPOKERLIB_MTT_REBUY_SLIDER_MOVED, CKtvVariant(*pValue));
            });
        // The set keeps the listener too, since the destructor needs the same object to detach it.
        bound.pSlider->AddEventListener(bound.spSliderListener);
    });
    m_pSet = &set;
}

// The offer follows m_nMode, so the mode has to be set before any value is read. It is asked from
// the table on each call and not cached here; the result is null without a table, in MODE_NONE or
// when the table fills in nothing.
SMttTableRebuyAddonData* CKtvPokerMttRebuyAddonPopup::Offer() const
{
    SMttTableRebuyAddonData* pOffer = nullptr;
    if (!m_pTable)
        return nullptr;
    if (m_nMode == MODE_REBUY)
        m_pTable->GetMttRebuyData(&pOffer);
    else if (m_nMode == MODE_ADDON)
        m_pTable->GetMttAddonData(&pOffer);
    return pOffer;
}

// Anything but MODE_REBUY reads the add-on rules, MODE_NONE included.
int32_t CKtvPokerMttRebuyAddonPopup::ModeFunding() const
{
    return m_nMode == MODE_REBUY ? m_nRebuyFunding : m_nAddonFunding;
}

TKtvString<char> CKtvPokerMttRebuyAddonPopup::Money(int64_t nAmount, int nFormat) const
{
    return m_pTable ? m_pTable->FormatMoney(nAmount, static_cast<eMoneyFormat>(nFormat),
                                            IKtvPokerTable::SPECIAL_CHIPS_FORMAT_NONE)
                    : TKtvString<char>(std::to_string(nAmount).c_str());
}

// Without a localizer the key itself becomes the text.
TKtvString<char> CKtvPokerMttRebuyAddonPopup::Localized(const char* pszKey) const
{
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(pszKey, false) : TKtvString<char>(pszKey);
}

// Opening picks the mode, loads the tournament data and fills the controls before the root becomes
// visible. Closing resets mode, count and tickets, so they do not carry over to the next offer.
// The result is true when the popup opened or closed, and false for a repeated call, a missing
// stage or table, or no offer that can be opened.
bool CKtvPokerMttRebuyAddonPopup::Show(bool bShow)
{
    if (bShow == m_bShown || !m_pStage || !m_pTable)
        return false;
    if (!bShow) {
        {
            // The inner scope releases this stage lock before the hidden message is posted; the
            // opening branch does the same for the shown message.
            CKtvStageLock lock(m_pStage);
            if (m_pSet)
                SetVisible(m_pSet->pRoot, false);
            if (m_spAvatarSelector)
                m_spAvatarSelector->Show(false);
            StopTimeLeftTimer();
            UnlockBuy();
            // From here Offer returns null, so a slider message that arrives late changes no text.
            m_nMode = MODE_NONE;
            m_nCount = 1;
            m_vecTickets.clear();
            m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED,
                                           CKtvVariant(m_pTable->GetTableInstance()));
            if (const int64_t nPending = m_allowance.GetRequestId(); nPending > 0) {
                // The service forgets the request; it is told through the root window.
                if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
                    pBoss->PostMessageRootWindow(nullptr,
                                                 IKtvPokerJurisdictionService::ZRM_KTVPOKERLIB_BUYIN_COMPLIANCE_REQUEST_DROPPED,
                                                 CKtvVariant(static_cast<long long>(nPending)));
                m_allowance.Drop(nullptr);
            }
            m_bShown = false;
        }
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_POPUP_HIDDEN, CKtvVariant());
        return true;
    }
    // With both offers available the rebuy is opened; the add-on gets its turn when there is no
    // rebuy.
    const bool bRebuy = m_pTable->IsMttRebuyAvailable();
    if (!bRebuy && !m_pTable->IsMttAddonAvailable())
        return false;
    // A rebuy offer whose time is already out opens nothing (it would show until the countdown's first tick),
    // unless an add-on keeps the popup, as it does at that tick.
    SMttTableRebuyAddonData* pRebuy = nullptr;
    // With a timeout of 30 received at 1000, the time 1030 leaves 0 and still opens, while 1031
    // gives -1 and does not. A timeout of 0 or less skips the test.
    if (bRebuy && !m_pTable->IsMttAddonAvailable() && m_pTable->GetMttRebuyData(&pRebuy) && pRebuy &&
        pRebuy->nRebuyTimeout > 0 && SecondsLeft(*pRebuy) < 0)
        return false;
    {
        CKtvStageLock lock(m_pStage);
        AssignObjects(m_pStage);
        if (m_spAvatarSelector) {
            m_spAvatarSelector->SetReadOnly(true);
            m_spAvatarSelector->SetEnabled(false);
            CKtvPokerDataTableState* pState = m_pTable->GetCurrentTableState();
            if (auto spHero = pState ? pState->GetPlayerData(0) : nullptr)
                m_spAvatarSelector->SetReadOnlyModeIdentity(spHero->GetScreenName(), spHero->GetAvatarId());
            m_spAvatarSelector->Show(true);
        }
        // The allowance begins its opening before the values are filled, because UpdatePopupValues
        // asks it through IsBuyAllowed.
        m_allowance.BeginOpening();
        // Offer and ModeFunding depend on the mode, so it is set ahead of the loading below.
        m_nMode = bRebuy ? MODE_REBUY : MODE_ADDON;
        UnlockBuy();
        // The tags go into the ticket search and the funding picks the starting payment, so both
        // must be read before ReinitializePopupData.
        GetTournamentCachedData();
        ReinitializePopupData();
        SetVisible(m_pSet->pRoot, true);
        m_bShown = true;
    }
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_POPUP_SHOWN, CKtvVariant());
    return true;
}

void CKtvPokerMttRebuyAddonPopup::GetTournamentCachedData()
{
    // Read until the tournament's tags are known: they and the funding rules do not change during a tournament.
    if (!m_vecTournamentTags.empty() || !m_pTournamentsTable || !m_pTable)
        return;
    CKtvVariant record;
    if (!m_pTournamentsTable->GetTournamentData(m_pTable->GetTableParameters().m_uTournamentId, record) ||
        !dbread::IsMap(&record))
        return;
    // An empty or missing tag list keeps the guard at the top open, so such a tournament is read
    // again at each opening.
    if (const CKtvVariant* pTags = dbread::Find(record, "tournamentTags");
        pTags && pTags->GetType() == CKtvVariant::Type::VECTOR)
        m_vecTournamentTags = pTags->AsVector();
    m_nRebuyFunding = ReadFunding(dbread::Find(record, "rebuyFunding"));
    m_nAddonFunding = ReadFunding(dbread::Find(record, "addonFunding"));
}

void CKtvPokerMttRebuyAddonPopup::ReinitializePopupData()
{
    // Tickets come first: the payment choice and the slider limit both depend on how many there
    // are.
    UpdateTicketsList();
    SMttTableRebuyAddonData* pOffer = Offer();
    // OnOrientationChanged tests the same condition to restart the timer on the new stage; the two
    // must stay alike.
    if (m_nMode == MODE_REBUY && pOffer && pOffer->nRebuyType == 2 && pOffer->nRebuyTimeout > 0)
        StartTimeLeftTimer();
    else
        StopTimeLeftTimer();
    m_nCount = 1;
    m_bPayWithMoney = true;
    const int32_t nFunding = ModeFunding();
    // With tickets in hand, tickets are preselected if the tournament takes them: both payments
    // and 2 tickets start on tickets. Without tickets money stays selected unless it is not taken;
    // then tickets remain chosen and IsBuyAllowed refuses.
    if (!m_vecTickets.empty())
        m_bPayWithMoney = !(nFunding & FUNDING_TICKET);
    else if (!(nFunding & FUNDING_REAL))
        m_bPayWithMoney = false;
    SetupSliderRange(-1);
    // Needed even after SetupSliderRange, which refreshes the texts itself just when it hides the
    // slider.
    UpdatePopupValues();
}

void CKtvPokerMttRebuyAddonPopup::UpdateTicketsList()
{
    // Cleared before the checks, so a failed lookup leaves no tickets of an earlier offer to count
    // as payment.
    m_vecTickets.clear();
    SMttTableRebuyAddonData* pOffer = Offer();
    if (!m_pStage || !m_pTicketsTable || !pOffer || !m_pTable)
        return;
    m_vecTickets = m_pTicketsTable->GetTickets(m_pTable->GetTableParameters().m_uTournamentId, pOffer->llCost,
                                               m_vecTournamentTags, true, false);
}

// Sets the range of the purchase count. nValue carries over an earlier choice, and a value below 1
// starts at the minimum. The payment and the ticket list have to be settled before the call.
void CKtvPokerMttRebuyAddonPopup::SetupSliderRange(int nValue)
{
    __SDisplayObjectsSet__* pSet = m_pSet;
    SMttTableRebuyAddonData* pOffer = Offer();
    if (!pSet || !pSet->pSlider || !pOffer)
        return;
    int32_t nLimit = std::max(1, pOffer->nMaxMultiplier);
    // Each unit paid by ticket needs one ticket: a multiplier of 5 with 3 tickets gives a limit of
    // 3. With one ticket or none the limit falls below 2 and the slider is hidden.
    if (nLimit >= 2 && !m_bPayWithMoney)
        nLimit = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(nLimit), m_vecTickets.size()));
    if (nLimit < 2) {
        SetVisible(pSet->pSliderContainer, false);
        m_nCount = 1;
        UpdatePopupValues();
        return;
    }
    pSet->pSlider->SetLimits(1, nLimit, 1);
    // A count chosen earlier may exceed the new limit: 4 with a limit of 3 becomes 3.
    if (nValue >= 1)
        pSet->pSlider->SetValue(std::min(nValue, nLimit));
    else
        pSet->pSlider->GoToMin();
    // The count follows the slider at once; the slider's own notice comes later with the same value.
    m_nCount = static_cast<int32_t>(std::clamp<int64_t>(pSet->pSlider->GetValue(), 1, nLimit));
    SetText(pSet->pTextMinCounterValue, "1x");
    char szMax[24];
    std::snprintf(szMax, sizeof(szMax), "%dx", nLimit);
    SetText(pSet->pTextMaxCounterValue, szMax);
    SetVisible(pSet->pSliderContainer, true);
}

// The value may be older than the current payment or tickets, so the limit is worked out again
// here. Paying with tickets, a multiplier of 5 and 2 tickets turn a value of 4 into 2.
void CKtvPokerMttRebuyAddonPopup::OnSliderChange(int64_t nValue)
{
    SMttTableRebuyAddonData* pOffer = Offer();
    int32_t nLimit = pOffer ? std::max(1, pOffer->nMaxMultiplier) : 1;
    if (!m_bPayWithMoney)
        nLimit = static_cast<int32_t>(std::clamp<size_t>(m_vecTickets.size(), 1, static_cast<size_t>(nLimit)));
    m_nCount = static_cast<int32_t>(std::clamp<int64_t>(nValue, 1, nLimit));
    UpdatePopupValues();
}

// Tests funding, tickets and count, and asks the allowance last, once those have passed. Paying by
// ticket needs as many tickets as the count, so a count of 3 with 2 tickets is refused.
bool CKtvPokerMttRebuyAddonPopup::IsBuyAllowed()
{
    const int32_t nFunding = ModeFunding();
    if (!(nFunding & FUNDING_REAL) && m_vecTickets.empty())
        return false;
    // A payment the tournament does not take, or tickets that went away, never buy.
    if (m_bPayWithMoney ? !(nFunding & FUNDING_REAL) : m_vecTickets.size() < static_cast<size_t>(m_nCount))
        return false;
    return m_allowance.IsAllowed();
}

// Redraws the popup from mode, count, payment and tickets, so it has to follow a change to any of
// them. It can itself switch the payment from tickets to money.
void CKtvPokerMttRebuyAddonPopup::UpdatePopupValues()
{
    __SDisplayObjectsSet__* pSet = m_pSet;
    SMttTableRebuyAddonData* pOffer = Offer();
    if (!pSet || !pOffer)
        return;
    const int32_t nFunding = ModeFunding();
    // Paying with tickets with none left turns into money only where money is taken; the texts show money then.
    if (!m_bPayWithMoney && m_vecTickets.empty() && (nFunding & FUNDING_REAL))
        m_bPayWithMoney = true;
    // The cost already includes the rake, which is subtracted for the net part. A count of 3, a
    // cost of 1100 and a rake of 100 give 3300(3000 + 300), leaving money formatting aside.
    const int64_t nTotal = SaturatedProduct(m_nCount, pOffer->llCost);
    TKtvString<char> strPrice = Money(nTotal, MONEY_FORMAT_MONEY_AND_NATIVE);
    if (pOffer->llRake > 0) {
        const TKtvString<char> strNet =
            Money(SaturatedProduct(m_nCount, SaturatedDifference(pOffer->llCost, pOffer->llRake)),
                  MONEY_FORMAT_MONEY_AND_NATIVE);
        const TKtvString<char> strRake =
            Money(SaturatedProduct(m_nCount, pOffer->llRake), MONEY_FORMAT_MONEY_AND_NATIVE);
        strPrice = strPrice + "(" + strNet + " + " + strRake + ")";
    }
    const char* pszOperation = m_nMode == MODE_ADDON ? "table.dialogs.tournamentRebuy.addonShort"
                                                     : "table.dialogs.tournamentRebuy.brokeShort";
    SetText(pSet->pTextOperationInfo, FormatStringWithTags(Localized(pszOperation).c_str(), strPrice.c_str()));
    SetText(pSet->pTextChipsInfo,
            FormatStringWithTags(Localized("table.dialogs.tournamentRebuy.chips").c_str(),
                                 Money(SaturatedProduct(m_nCount, pOffer->nChips), MONEY_FORMAT_CREDITS).c_str()));
    bool bAllowed = true;
    if (pSet->pPaymentMethodSubLayout) {
        // The choice is offered when both payments are taken and at least one ticket is held;
        // otherwise it is hidden and the preset payment stands.
        const bool bBoth = (nFunding & FUNDING_REAL) && (nFunding & FUNDING_TICKET) && !m_vecTickets.empty();
        bAllowed = IsBuyAllowed();
        pSet->pPaymentMethodSubLayout->SetVisible(bBoth);
        if (bBoth) {
            if (pSet->pPaymentMethodCashButton)
                pSet->pPaymentMethodCashButton->SetSelectedState(m_bPayWithMoney);
            if (pSet->pPaymentMethodTicketButton)
                pSet->pPaymentMethodTicketButton->SetSelectedState(!m_bPayWithMoney);
        }
        // Appears when buying is refused with tickets as the payment; a refusal while paying with
        // money does not show it.
        SetVisible(pSet->pNoTicketsInfoContainer, !bAllowed && !m_bPayWithMoney);
    } else {
        // Without the payment choice the purchase is still never paid in a way the tournament does not take.
        bAllowed = IsBuyAllowed();
        SetVisible(pSet->pNoTicketsInfoContainer, false);
    }
    SetText(pSet->pInputValueText, Money(nTotal, MONEY_FORMAT_MONEY_AND_NATIVE));
    if (pSet->pButtonBuyIn) {
        if (libzarn::ITextField* pLabel = AsText(pSet->pButtonBuyIn))
            pLabel->SetTextLangId(m_nMode == MODE_ADDON ? "table.buyin.buttons.addon" : "table.buyin.buttons.rebuy");
        // m_bBuyLocked keeps the button off even when buying is allowed, so a redraw during a lock
        // does not enable it again.
        pSet->pButtonBuyIn->SetEnabled(bAllowed && !m_bBuyLocked);
    }
    const bool bTimeLeft = pOffer->nRebuyTimeout > 0 && m_nMode == MODE_REBUY;
    SetVisible(pSet->pTextTimeLeftObject, bTimeLeft);
    // Kept as the last step: an expired time can make this call Show(false), which resets the mode
    // and clears the tickets.
    if (bTimeLeft)
        UpdateTimerTextLabel();
}

void CKtvPokerMttRebuyAddonPopup::UpdateTimerTextLabel()
{
    SMttTableRebuyAddonData* pOffer = Offer();
    if (!m_pStage || !m_pSet || !pOffer || pOffer->nRebuyTimeout <= 0)
        return;
    const int64_t nLeft = SecondsLeft(*pOffer);
    // With 0 seconds left the label still reads 0:00; the popup closes below that. If an add-on is
    // available it stays open and the label keeps its last text.
    if (nLeft < 0) {
        if (m_nMode == MODE_REBUY && m_pTable && m_pTable->IsMttAddonAvailable())
            return;
        Show(false);
        return;
    }
    // A receive time ahead of the local clock would give more than the whole period: 30 seconds
    // received at 1000 and read at 995 make 35, shown as 0:30.
    const int64_t nShown = std::clamp<int64_t>(nLeft, 0, pOffer->nRebuyTimeout);
    SetText(m_pSet->pTextTimeLeft, FormatStringWithTags(Localized("table.dialogs.tournamentRebuy.timeLeft").c_str(),
                                                        MinutesText(nShown).c_str()));
}

int64_t CKtvPokerMttRebuyAddonPopup::SecondsLeft(const SMttTableRebuyAddonData& offer)
{
    // Capped at half the range to leave room for adding the timeout. 30 seconds received at 1000
    // leave 20 at 1010.
    const int64_t nReceived = static_cast<int64_t>(std::min<uint64_t>(offer.uReceivedAt, INT64_MAX / 2));
    return offer.nRebuyTimeout + nReceived - CDateTimeUtil::GetTimestamp();
}

void CKtvPokerMttRebuyAddonPopup::StartTimeLeftTimer()
{
    // The timer hangs on the time label, so a layout without that text field starts none.
    if (m_pSet && m_pSet->pTextTimeLeftObject)
        m_pSet->pTextTimeLeftObject->SetTimer(TIME_LEFT_TIMER_MS, true);
}

void CKtvPokerMttRebuyAddonPopup::StopTimeLeftTimer()
{
    if (m_pSet && m_pSet->pTextTimeLeftObject)
        m_pSet->pTextTimeLeftObject->SetTimer(0, false);
}

void CKtvPokerMttRebuyAddonPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_spAvatarSelector)
        m_spAvatarSelector->OnBeforeOrientationChanged(eOrientation);
    if (!m_bShown || !m_pSet)
        return;
    // Has to act on the old stage's label, which m_pSet refers to until AssignObjects runs.
    StopTimeLeftTimer();
    SetVisible(m_pSet->pRoot, false);
}

void CKtvPokerMttRebuyAddonPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                       libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Taken over even while hidden, so the next Show(true) works on the new stage.
    m_pStage = pStage;
    if (m_spAvatarSelector)
        m_spAvatarSelector->OnOrientationChanged(eOrientation, pStage);
    if (!m_bShown)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    SMttTableRebuyAddonData* pOffer = Offer();
    if (m_nMode == MODE_REBUY && pOffer && pOffer->nRebuyType == 2 && pOffer->nRebuyTimeout > 0)
        StartTimeLeftTimer();
    // Passing m_nCount carries the chosen count over to the new stage's slider, cut to the limit
    // where needed.
    SetupSliderRange(m_nCount);
    UpdatePopupValues();
    SetVisible(m_pSet->pRoot, true);
}

} // namespace ktvpokerlib
