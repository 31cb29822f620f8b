/*
 * Sells a bonus shop bundle for bonus points, sending one purchase request per unit chosen on a
 * slider. Create binds the container, Open loads a bundle and shows the popup, and Show can only
 * close it. Bundle, price and count belong to the popup, while display objects are kept per stage,
 * so a rotation swaps the objects and keeps the choice. Slider moves reach OnMessage as posted
 * messages, and the handlers there take the stage lock before changing the view. CanBuy governs
 * both the submit button and the purchase.
 */
#include "pokerlib/ui/buyin/CBuyInPopupSteps.h"
#include "pokerlib/ui/buyin/CKtvPokerBonusShopBuyBundlePopup.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBBonusShopBundlesTable.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

using viewlookups::QueryTable;
using viewlookups::AsText;

// Children are found by the container's id followed directly by the suffix, so an id of "Buy"
// would give "BuySlider". A child that the layout lacks has to be expected by the callers.
libzarn::IDisplayObject* Child(libzarn::IStage* pStage, const TKtvString<char>& strPrefix, const char* pszSuffix)
{
    return pStage->GetDisplayObject(std::string(strPrefix.c_str()) + pszSuffix);
}

// Seconds far beyond any real validity (about 900 years) yet far from the int64 limits, so sums cannot overflow.
constexpr int64_t SECONDS_LIMIT = int64_t{1} << 35;

int64_t ClampedSeconds(uint64_t nSeconds)
{
    // The minimum is taken while the value is still unsigned; casting first could turn a huge
    // value negative and slip past the limit.
    return static_cast<int64_t>(std::min<uint64_t>(nSeconds, SECONDS_LIMIT));
}

// Runs where the slider moves (the render thread while dragged): hands the value to the slider's message queue.
void PostSliderMoved(libzarn::IEvent* pEvent)
{
    // An event from anything but a CSlider, or one without a value, is dropped. The posted value
    // merely accompanies the message: OnMessage ignores it and OnSliderChange reads the slider
    // itself.
    auto* pSlider = pEvent ? dynamic_cast<CSlider*>(pEvent->GetTarget()) : nullptr;
    auto* pValue = pEvent ? static_cast<const int64_t*>(pEvent->GetUserData()) : nullptr;
    if (pSlider && pValue)
        pSlider->PostFrameworkMessage(CKtvPokerBonusShopBuyBundlePopup::ZRM_KTVPOKERLIB_BUY_BUNDLE_SLIDER_MOVED,
                                      CKtvVariant(static_cast<long long>(*pValue)));
}

} // namespace

CKtvPokerBonusShopBuyBundlePopup::CKtvPokerBonusShopBuyBundlePopup()
{
    m_pCurrencyFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_pLangLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    m_spAppDB = CKtvPokerLibApplicationFactory::GetAppDatabase();
    // Both tables are looked up once. Create fails when either is missing, which is why Open can
    // use the bundles table without a check.
    m_pBonusShopBundlesTable = QueryTable<IKtvPokerDBBonusShopBundlesTable>(m_spAppDB);
    m_pBalanceTable = QueryTable<IKtvPokerDBBalanceTable>(m_spAppDB);
}

CKtvPokerBonusShopBuyBundlePopup::~CKtvPokerBonusShopBuyBundlePopup()
{
    // A stage that is gone took its sliders with it; the listeners end with the sets.
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    if (!spStage)
        return;
    CKtvStageLock lock(spStage.get());
    // Goes through the sets of all stages, not just the current one, because each bound set
    // registered its own listener. Sliders that no longer exist fail the weak lock and are
    // skipped.
    m_mapDisplayObjectsSets.ForEach([](__SDisplayObjectsSet__& set) {
        const std::shared_ptr<libzarn::IDisplayObject> spSlider = set.wpSlider.lock();
        if (spSlider && set.spSliderListener)
            spSlider->RemoveEventListener(set.spSliderListener);
    });
}

std::shared_ptr<CSlider> CKtvPokerBonusShopBuyBundlePopup::Slider() const
{
    // The set holds the slider weakly, so the result is null once the slider is gone or before a
    // set is selected. Callers keep the returned pointer for as long as they use the slider.
    return m_pDisplayObjectsSet ? std::dynamic_pointer_cast<CSlider>(m_pDisplayObjectsSet->wpSlider.lock()) : nullptr;
}

// How many bundles the points pay for, held between 1 and MAX_COUNT. With a price of 1000, 2500
// points allow 2, if MAX_COUNT permits. 500 points give 0, raised to 1 so that the slider keeps a
// valid range; CanBuy is what refuses that purchase.
int CKtvPokerBonusShopBuyBundlePopup::CountLimit(int64_t nPoints, int64_t nPrice)
{
    if (nPrice <= 0 || nPoints <= 0)
        return 1;
    return static_cast<int>(std::clamp<int64_t>(nPoints / nPrice, 1, MAX_COUNT));
}

CKtvPokerBonusShopBuyBundlePopup::SBundleItem CKtvPokerBonusShopBuyBundlePopup::ReadBundleItem(
    const CKtvVariant& bundle, int64_t nNow)
{
    SBundleItem item;
    // Only the bundle's first item is read. If it is missing or not a map, the default item is
    // returned.
    const CKtvVariant* pItems = dbread::Find(bundle, "items");
    const CKtvVariant* pItem = pItems ? dbread::At(*pItems, 0) : nullptr;
    if (!dbread::IsMap(pItem))
        return item;
    const int64_t nRelative = ClampedSeconds(dbread::UInt64(dbread::Find(*pItem, "expirytime")));
    const int64_t nAbsolute = ClampedSeconds(dbread::UInt64(dbread::Find(*pItem, "absoluteexpirytime")));
    nNow = std::clamp<int64_t>(nNow, 0, SECONDS_LIMIT);
    int64_t nSeconds = 0;
    // With both expiries present the earlier one counts. At nNow 1000000, a relative 172800 ends
    // at 1172800, but an absolute 1086400 comes first and leaves 86400 seconds.
    if (nRelative > 0 && nAbsolute > 0)
        nSeconds = std::min(nNow + nRelative, nAbsolute) - nNow;
    else if (nRelative > 0)
        nSeconds = nRelative;
    else if (nAbsolute > 0)
        nSeconds = nAbsolute - nNow;
    // An absolute expiry already past leaves no day of validity rather than a negative count.
    item.nDays = std::max<int64_t>(0, nSeconds / SECONDS_PER_DAY);
    const CKtvVariant* pType = dbread::Find(*pItem, "itemtype");
    // The type is tested before the value is read as a string, so an item type stored as a number
    // never counts as a ticket.
    item.bCashGameTicket = pType && pType->GetType() == CKtvVariant::Type::STRING &&
                           dbread::String(pType) == BUNDLE_TYPE_CASHGAME_TICKET;
    if (item.bCashGameTicket)
        item.nTurnover = dbread::Int64(dbread::Find(*pItem, "reqturnover"));
    return item;
}

int64_t CKtvPokerBonusShopBuyBundlePopup::GetTotal() const
{
    int64_t nTotal = 0;
    // On overflow the total saturates instead of wrapping: equal signs of price and count give the
    // maximum, differing signs the minimum. A wrapped total could look affordable to CanBuy.
    if (__builtin_mul_overflow(static_cast<int64_t>(m_nCount), m_nBundlePrice, &nTotal))
        return (m_nBundlePrice < 0) == (m_nCount < 0) ? std::numeric_limits<int64_t>::max()
                                                      : std::numeric_limits<int64_t>::min();
    return nTotal;
}

bool CKtvPokerBonusShopBuyBundlePopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!m_pBonusShopBundlesTable || !m_pBalanceTable)
        return false;
    libzarn::IStage* pStage = CBuyInPopupSteps::TakeContainer(container, m_strContainerId);
    if (!pStage)
        return false;
    CKtvStageLock lock(pStage);
    m_bVisible = false;
    // Selects the stage's set and, on first use, binds its children and slider listener. The
    // container stays hidden until Open.
    AssignObjects(pStage);
    m_stage.Set(pStage);
    return true;
}

// Must run once per set, which SelectBound ensures through bBound. A second run would register
// another slider listener and lose the pointer needed to remove the first.
void CKtvPokerBonusShopBuyBundlePopup::LookUpChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const TKtvString<char>& id = m_strContainerId;
    set.pContainer = pStage->GetDisplayObject(std::string(id.c_str()));
    set.pOuterTouchArea = Child(pStage, id, "OuterTouchArea");
    set.pSliderContainer = Child(pStage, id, "SliderContainer");
    set.pTextMinCounterValue = AsText(Child(pStage, id, "TextMinCounterValue"));
    // The same child is kept under two types: the text field for setting its text, the display
    // object for visibility and click comparison. Both are null when the child is not a text
    // field, so testing one covers the other.
    set.pMinCounterObject = set.pTextMinCounterValue ? Child(pStage, id, "TextMinCounterValue") : nullptr;
    set.pTextMaxCounterValue = AsText(Child(pStage, id, "TextMaxCounterValue"));
    set.pMaxCounterObject = set.pTextMaxCounterValue ? Child(pStage, id, "TextMaxCounterValue") : nullptr;
    libzarn::IDisplayObject* pSliderObject = Child(pStage, id, "Slider");
    auto* pSlider = dynamic_cast<CSlider*>(pSliderObject);
    // GetSelfDisplayObjectPtr can throw std::bad_weak_ptr when no shared pointer owns the object.
    // Such a slider is treated as absent and gets no listener, since the set could not refer to it
    // later.
    try {
        if (pSlider)
            set.wpSlider = pSliderObject->GetSelfDisplayObjectPtr();
    } catch (const std::bad_weak_ptr&) {
        pSlider = nullptr;
    }
    set.pTextPurchaseValue = AsText(Child(pStage, id, "TextPurchaseValue"));
    set.pTextDescription = AsText(Child(pStage, id, "TextDescription"));
    set.pDescriptionObject = set.pTextDescription ? Child(pStage, id, "TextDescription") : nullptr;
    set.pTextCashGameStaticDesc = AsText(Child(pStage, id, "TextCashGameStaticDesc"));
    set.pCashGameStaticDescObject = set.pTextCashGameStaticDesc ? Child(pStage, id, "TextCashGameStaticDesc") : nullptr;
    set.pButtonSubmit = Child(pStage, id, "ButtonSubmit");
    set.pButtonCancel = Child(pStage, id, "ButtonCancel");
    if (pSlider) {
        // The set keeps the listener because the destructor needs the same pointer to remove it.
        set.spSliderListener = libzarn::CEventListener::Create(CSlider::EVENT_SLIDER_CHANGED, &PostSliderMoved);
        pSlider->AddEventListener(set.spSliderListener);
    }
}

void CKtvPokerBonusShopBuyBundlePopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    m_pDisplayObjectsSet = &CBuyInPopupSteps::SelectBound(
        m_mapDisplayObjectsSets, pStage, [&](__SDisplayObjectsSet__& set) { LookUpChildren(pStage, set); });
}

void CKtvPokerBonusShopBuyBundlePopup::Open(uint32_t nBundleId)
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    // A bundle id of 0 stands for no bundle, and an open popup is not switched to another one; it
    // has to be closed first.
    if (!spStage || nBundleId == 0 || m_bVisible)
        return;
    // This opening continues with whatever the table holds at the lookup below, so a bundle that
    // is still absent shows as not buyable.
    if (!m_pBonusShopBundlesTable->HasRecords())
        pokerapi::GetBundles();
    CKtvStageLock lock(spStage.get());
    AssignObjects(spStage.get());
    m_nBundleId = nBundleId;
    if (const std::shared_ptr<CSlider> spSlider = Slider())
        spSlider->SetValue(1);
    m_nCount = 1;
    // Nothing of an earlier opening carries over: an unknown bundle or one without a price cannot be bought.
    m_varBundle = CKtvVariant();
    m_nBundlePrice = 0;
    m_bBundleFound = m_pBonusShopBundlesTable->GetBundleById(nBundleId, m_varBundle);
    if (m_bBundleFound)
        m_nBundlePrice = dbread::Int64(dbread::Find(m_varBundle, "price"));
    // Price and points must be set before SetupSliderRange, which derives the limits from them.
    // UpdatePopupValues follows because it shows the slider's maximum and the resulting total.
    m_nBonusPoints = CurrentBonusPoints();
    SetupSliderRange();
    UpdatePopupValues();
    m_bVisible = true;
    if (m_pDisplayObjectsSet->pContainer)
        m_pDisplayObjectsSet->pContainer->SetVisible(true);
}

int64_t CKtvPokerBonusShopBuyBundlePopup::CurrentBonusPoints() const
{
    return m_pBalanceTable ? m_pBalanceTable->GetBonusPoints() : 0;
}

void CKtvPokerBonusShopBuyBundlePopup::SetupSliderRange()
{
    const std::shared_ptr<CSlider> spSlider = Slider();
    CSlider* pSlider = spSlider.get();
    if (!pSlider)
        return;
    // Limits go in before the value, so that the value is held to the new range: a count of 5
    // becomes 3 when the range ends at 3.
    pSlider->SetLimits(1, CountLimit(m_nBonusPoints, m_nBundlePrice), 1);
    pSlider->SetValue(m_nCount);
    // The slider clamped the count; the count follows it at once so that the total and Submit agree with it.
    m_nCount = static_cast<int>(std::clamp<int64_t>(pSlider->GetValue(), 1, MAX_COUNT));
}

void CKtvPokerBonusShopBuyBundlePopup::OnSliderChange()
{
    const std::shared_ptr<CSlider> spSlider = Slider();
    if (!spSlider)
        return;
    // Takes the slider's current position, so several queued move messages all lead to the latest
    // count. The clamp keeps the value inside int and the permitted range whatever the slider
    // reports.
    m_nCount = static_cast<int>(std::clamp<int64_t>(spSlider->GetValue(), 1, MAX_COUNT));
    UpdatePopupValues();
}

TKtvString<char> CKtvPokerBonusShopBuyBundlePopup::Localized(const char* pszLabel) const
{
    // Without a localizer the text is empty, and the callers format it all the same.
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(pszLabel, false) : TKtvString<char>();
}

bool CKtvPokerBonusShopBuyBundlePopup::CanBuy(int64_t nPoints) const
{
    // With a price of 400, two bundles cost 800 and pass at 1000 points, while three cost 1200 and
    // fail. The test for a positive price matters, as a total of zero or less would otherwise fit
    // any balance.
    return m_bBundleFound && m_nBundleId != 0 && m_nBundlePrice > 0 && m_nCount >= 1 && m_nCount <= MAX_COUNT &&
           GetTotal() <= nPoints;
}

// Rewrites every text and the button's state from the popup's fields without changing those
// fields, so it can be repeated after any change. The slider's limits must already be set.
void CKtvPokerBonusShopBuyBundlePopup::UpdatePopupValues()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    if (pSet->pTextMinCounterValue)
        pSet->pTextMinCounterValue->SetText("x1");
    const std::shared_ptr<CSlider> spSlider = Slider();
    if (pSet->pTextMaxCounterValue && spSlider)
        pSet->pTextMaxCounterValue->SetText(("x" + std::to_string(spSlider->GetMax())).c_str());
    if (pSet->pTextPurchaseValue) {
        const int64_t nTotal = GetTotal();
        pSet->pTextPurchaseValue->SetText(
            m_pCurrencyFormatter ? m_pCurrencyFormatter->FormatCredits(nTotal, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED)
                                 : TKtvString<char>(std::to_string(nTotal).c_str()));
    }
    const SBundleItem item = ReadBundleItem(m_varBundle, CDateTimeUtil::GetTimestamp());
    if (pSet->pTextDescription) {
        // A ticket with a turnover requirement shows that requirement in place of the expiry. A
        // ticket without one falls through to the days, and with less than one full day left the
        // line is hidden.
        if (item.bCashGameTicket && item.nTurnover > 0) {
            pSet->pTextDescription->SetText(FormatStringWithTags(Localized("bonusShop.seeFlopsToUnlockMoney").c_str(),
                                                                 std::to_string(item.nTurnover).c_str()));
            pSet->pDescriptionObject->SetVisible(true);
        } else if (item.nDays >= 1) {
            pSet->pTextDescription->SetText(
                FormatStringWithTags(Localized("bonusShop.expires2").c_str(), std::to_string(item.nDays).c_str()));
            pSet->pDescriptionObject->SetVisible(true);
        } else {
            pSet->pDescriptionObject->SetVisible(false);
        }
    }
    if (pSet->pTextCashGameStaticDesc) {
        // Tickets show this line even at 0 days; for other items the old text stays but is hidden.
        if (item.bCashGameTicket)
            pSet->pTextCashGameStaticDesc->SetText(FormatStringWithTags(
                Localized("bonusShop.remainsActiveIfUsedInDays").c_str(), std::to_string(item.nDays).c_str()));
        pSet->pCashGameStaticDescObject->SetVisible(item.bCashGameTicket);
    }
    // The points are read again: points spent elsewhere since the opening disable the purchase.
    if (pSet->pButtonSubmit)
        pSet->pButtonSubmit->SetEnabled(CanBuy(CurrentBonusPoints()));
}

void CKtvPokerBonusShopBuyBundlePopup::ProceedWithBuyBundle()
{
    // The same test as the button's state: a click that raced a change of points or count buys nothing.
    if (!CanBuy(CurrentBonusPoints()))
        return;
    // Each request buys a single bundle, so a count of 3 sends three. The loop must finish before
    // Show, which resets m_nBundleId to 0. No answer is awaited before closing.
    for (int nBundle = 0; nBundle < m_nCount; ++nBundle)
        pokerapi::BuyBundle(m_nBundleId);
    Show(false);
}

bool CKtvPokerBonusShopBuyBundlePopup::Show(bool bShow)
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    // Showing is refused because an opening needs a bundle id and so has to go through Open. True
    // is returned only when this call really closed the popup.
    if (bShow || bShow == m_bVisible || !spStage)
        return false;
    CKtvStageLock lock(spStage.get());
    // Clearing the bundle and its id makes CanBuy false while the popup is closed.
    m_varBundle = CKtvVariant();
    m_bBundleFound = false;
    m_nBundleId = 0;
    m_bVisible = false;
    if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->pContainer)
        m_pDisplayObjectsSet->pContainer->SetVisible(false);
    return true;
}

// Relies on OnMessage having checked that a set is selected and the target is not null. Children
// missing from the layout are null in the set and therefore never match.
int CKtvPokerBonusShopBuyBundlePopup::OnClick(libzarn::IDisplayObject* pTarget)
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (pTarget == pSet->pButtonCancel || pTarget == pSet->pOuterTouchArea) {
        Show(false);
        // Cancelling reports an empty result on the stage; closing through Submit posts no such
        // message.
        if (const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock())
            spStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_BONUS_SHOP_BUY_BUNDLE_RESULT, CKtvVariant());
        return MESSAGE_CONSUMED;
    }
    if (pTarget == pSet->pButtonSubmit) {
        ProceedWithBuyBundle();
        return MESSAGE_CONSUMED;
    }
    if (pTarget == pSet->pMinCounterObject || pTarget == pSet->pMaxCounterObject) {
        const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
        CKtvStageLock lock(spStage.get());
        if (const std::shared_ptr<CSlider> spSlider = spStage ? Slider() : nullptr) {
            // m_nCount is not touched here; it follows when the slider's move message arrives.
            if (pTarget == pSet->pMinCounterObject)
                spSlider->GoToMin();
            else
                spSlider->GoToMax();
        }
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

int CKtvPokerBonusShopBuyBundlePopup::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    // A closed popup handles nothing, so language changes are not applied then; Open rewrites the
    // texts anyway.
    if (!m_bVisible || !m_pDisplayObjectsSet || !spStage)
        return MESSAGE_PASSED_ON;
    // Messages for an object on the current stage are slider moves or clicks. Everything else,
    // including a target on another stage, goes on to the broadcast checks below.
    if (pTarget && pTarget->GetStage() == spStage.get()) {
        const std::shared_ptr<CSlider> spSlider = Slider();
        // The target is compared with the current set's slider, so a move of some other slider on
        // the stage is not taken for this one.
        if (nId == ZRM_KTVPOKERLIB_BUY_BUNDLE_SLIDER_MOVED && spSlider &&
            pTarget == static_cast<libzarn::IDisplayObject*>(spSlider.get())) {
            CKtvStageLock lock(spStage.get());
            OnSliderChange();
            return MESSAGE_CONSUMED;
        }
        return nId == libzarn::ZRM_LCLICK_END ? OnClick(pTarget) : MESSAGE_PASSED_ON;
    }
    if (nId == ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED) {
        CKtvStageLock lock(spStage.get());
        SetupSliderRange();
        UpdatePopupValues();
    } else if (nId == libzarn::ZRM_LANGUAGE_CHANGED) {
        CKtvStageLock lock(spStage.get());
        UpdatePopupValues();
    }
    // Broadcasts are passed on even after being handled, so that other views can react to them
    // too.
    return MESSAGE_PASSED_ON;
}

void CKtvPokerBonusShopBuyBundlePopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // m_bVisible stays true although the container is hidden; OnOrientationChanged relies on it to
    // show the popup again on the new stage.
    if (m_bVisible && m_pDisplayObjectsSet && m_pDisplayObjectsSet->pContainer)
        m_pDisplayObjectsSet->pContainer->SetVisible(false);
}

void CKtvPokerBonusShopBuyBundlePopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                            libzarn::IStage* pStage)
{
    // The stage is recorded even for a closed popup, so that the next Open works on the new one
    // and selects its set there.
    m_stage.Set(pStage);
    if (!pStage || !m_bVisible)
        return;
    CKtvStageLock lock(pStage);
    // The new stage's set must be selected first, because the next two calls write to the current
    // set. The new slider then receives the count chosen before the rotation.
    AssignObjects(pStage);
    SetupSliderRange();
    UpdatePopupValues();
    if (m_pDisplayObjectsSet->pContainer)
        m_pDisplayObjectsSet->pContainer->SetVisible(true);
}

} // namespace ktvpokerlib
