/*
 * Takes the figures out of a trigger message, keeps them as texts and per-period numbers, and
 * paints them into display objects found by fixed ids. OnTrigger reads first, looks the objects up
 * again if the orientation has changed, then paints and shows the container. The figures stay in
 * members until Hide, so OnOrientationChanged can repaint them on another stage without the
 * payload. Reading, painting and hiding run under the stage lock, and OnButton broadcasts only
 * after Hide has released it.
 */
#include "pokerlib/ui/compliance/CRealityCheckPopup.h"

#include <algorithm>
#include <cstdio>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;

// Index i means the same period here, in kPeriodNames, in m_aPeriodObjects and in m_aPeriods, so
// the orders must match. These lower-case keys read the payload; the capitalised names below
// become part of display object ids.
constexpr const char* kPeriodKeys[CRealityCheckPopup::PERIOD_COUNT] = {"daily", "weekly", "monthly"};
constexpr const char* kPeriodNames[CRealityCheckPopup::PERIOD_COUNT] = {"Daily", "Weekly", "Monthly"};

// Falls back to landscape when there is no device, the same value m_eOrientation starts with.
libzarn::IDevice::eDeviceOrientation CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

// The duration and amount objects are held as plain display objects, so the text interface is
// asked for at the time of writing; callers must check the result for null.
libzarn::ITextField* TextInterface(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

// One figure: native and euro amounts (hundredths) in the currency.
struct SFigure {
    int64_t llNative = 0;
    int64_t llEuro = 0;
    Str strCurrency;
};

// A block, when given, replaces the flat payload keys completely: an amount missing from it is not
// looked up under pszNative or pszEuro. Its currency code overrides strCurrency only if it is
// present.
SFigure ReadFigure(const CKtvVariant& payload, const CKtvVariant* pBlock, const char* pszNative, const char* pszEuro,
                   const Str& strCurrency)
{
    SFigure figure;
    figure.strCurrency = strCurrency;
    if (pBlock) {
        if (const CKtvVariant* pCode = dbread::Find(*pBlock, "currencycode"))
            figure.strCurrency = dbread::String(pCode);
        figure.llNative = dbread::Int64(dbread::Find(*pBlock, "amount"));
        figure.llEuro = dbread::Int64(dbread::Find(*pBlock, "euramount"));
        return figure;
    }
    figure.llNative = dbread::Int64(dbread::Find(payload, pszNative));
    figure.llEuro = dbread::Int64(dbread::Find(payload, pszEuro));
    return figure;
}

// The euro amount always comes first; the native one follows in brackets only if the two numbers
// differ. With 1250 and 1250 only the euro text is returned; with native 5400, euro 1250 and
// currency PLN, " (54.00 PLN)" is added to it.
Str FigureText(const SFigure& figure)
{
    std::shared_ptr<CKtvPokerCurrencyFormatter> spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    Str strText = spFormatter ? spFormatter->FormatEuro(figure.llEuro, libzarn::FORMAT_AMOUNT_AUTO_GROUPED) : Str();
    if (figure.llNative == figure.llEuro)
        return strText;
    // Single precision, as the operator's other clients print it.
    char szNative[64];
    // 64 characters are ample: the largest 64-bit amount divided by 100 has 17 digits before the
    // point.
    std::snprintf(szNative, sizeof(szNative), "%.2f",
                  static_cast<double>(static_cast<float>(figure.llNative) / 100.0f));
    return strText + " (" + szNative + " " + figure.strCurrency + ")";
}

// Gives null unless both the parent and the member are maps, which lets ReadLimits nest two
// lookups and test only the last result.
const CKtvVariant* MapMember(const CKtvVariant* pMap, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::IsMap(pMap) ? dbread::Find(*pMap, pszKey) : nullptr;
    return dbread::IsMap(pValue) ? pValue : nullptr;
}

} // namespace

// Needs a container that is on a stage and has an id, because OnOrientationChanged finds the next
// container by that id. m_pStage and m_wpContainer are set last; until then OnTrigger and Hide
// return at once.
bool CRealityCheckPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    if (!pStage || !container->GetID() || !*container->GetID())
        return false;
    m_strContainerId = container->GetID();
    container->SetVisible(false);
    m_bVisible = false;
    CKtvVariant configuration;
    if (pDefinitions && pDefinitions->GetParameter(CONFIGURATION_PARAMETER, configuration))
        ReadConfigurationData(&configuration);
    CKtvStageLock lock(pStage);
    m_eOrientation = CurrentOrientation();
    AssignObjects(pStage, container);
    m_pStage = pStage;
    m_wpContainer = container;
    return true;
}

// A configuration that is not a map leaves the present ranges alone; a map replaces them as a
// whole.
bool CRealityCheckPopup::ReadConfigurationData(const CKtvVariant* pConfiguration)
{
    if (!dbread::IsMap(pConfiguration))
        return false;
    m_vecCircleRanges = realitycheck::ReadCircleRanges(*pConfiguration);
    return true;
}

// The pointers belong to the stage given here, so they must be looked up again after an
// orientation change and before anything is painted. Objects that are missing or of another type
// become null, which the painting methods check.
void CRealityCheckPopup::AssignObjects(libzarn::IStage* pStage,
                                       const std::shared_ptr<libzarn::IDisplayObject>& spContainer)
{
    if (!pStage || !spContainer)
        return;
    auto find = [pStage](const char* pszId) { return pStage->GetDisplayObject(std::string(pszId)); };
    m_pButtonOk = find("realityCheckPopupButtonOk");
    m_pButtonFinish = find("realityCheckPopupButtonFinish");
    m_pTextDuration = find("realityCheckPopupTextDuration");
    m_pTextWinAmount = find("realityCheckPopupTextWinAmount");
    m_pContainerSessionLimit = find("realityCheckPopupContainerSessionLimit");
    for (int i = 0; i < PERIOD_COUNT; ++i) {
        const std::string strName = kPeriodNames[i];
        SPeriodObjects& objects = m_aPeriodObjects[i];
        // For i = 0 the three ids are realityCheckPopupContainerDailySessionLimit,
        // realityCheckPopupTextDailySessionLimit and realityCheckPopupProgressCtrlDaily.
        objects.pContainer = find(("realityCheckPopupContainer" + strName + "SessionLimit").c_str());
        objects.pText = dynamic_cast<libzarn::CTextField*>(find(("realityCheckPopupText" + strName + "SessionLimit").c_str()));
        objects.pRing = dynamic_cast<CCircleProgressBar*>(find(("realityCheckPopupProgressCtrl" + strName).c_str()));
    }
    m_pTextTimeRemaining = dynamic_cast<libzarn::CTextField*>(find("realityCheckPopupTextTimeRemainingValue"));
}

// A message with a sender comes from a control and counts only while the popup shows; one without
// a sender is a framework message. The three closing messages return -1 even after hiding, like
// messages that are not handled here.
int CRealityCheckPopup::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (pSender)
        return nId == libzarn::ZRM_LCLICK_END && m_bVisible ? OnButton(pSender) : -1;
    switch (nId) {
    case ZRM_KTVPOKERLIB_REALITY_CHECK_TRIGGERED:
        OnTrigger(data);
        return 0;
    case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED:
    case ZRM_KTVPOKERLIB_REALITY_CHECK_CONTINUE:
    case ZRM_KTVPOKERLIB_REALITY_CHECK_FINISH:
        Hide();
        return -1;
    default:
        return -1;
    }
}

int CRealityCheckPopup::OnButton(libzarn::IDisplayObject* pSender)
{
    const bool bOk = pSender == m_pButtonOk;
    if (!bOk && pSender != m_pButtonFinish)
        return -1;
    // Hiding comes first so that the broadcast goes out without the stage lock. When the same
    // message comes back to OnMessage, m_bVisible is already false and the second Hide changes
    // nothing.
    Hide();
    Broadcast(bOk ? ZRM_KTVPOKERLIB_REALITY_CHECK_CONTINUE : ZRM_KTVPOKERLIB_REALITY_CHECK_FINISH, CKtvVariant());
    return 0;
}

bool CRealityCheckPopup::Show(bool bShow)
{
    if (!bShow)
        Hide();
    return false;
}

void CRealityCheckPopup::Hide()
{
    std::shared_ptr<libzarn::IDisplayObject> spContainer = m_wpContainer.lock();
    if (!spContainer || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    // Checked under the lock, so that of two closing calls only one hides the container and clears
    // the figures.
    if (!m_bVisible)
        return;
    spContainer->SetVisible(false);
    m_bVisible = false;
    m_strDurationText.clear();
    m_strWinLossText.clear();
    // ReadLimits overwrites only the periods it finds in a payload. Without this reset, the limits
    // of an earlier reality check would show again after a trigger that carries none.
    for (SPeriodFigures& period : m_aPeriods)
        period = SPeriodFigures();
}

// pOperator points into the payload and is valid only during this call. A trigger that arrives
// while the popup is showing repaints it in place.
void CRealityCheckPopup::OnTrigger(const CKtvVariant& payload)
{
    std::shared_ptr<libzarn::IDisplayObject> spContainer = m_wpContainer.lock();
    if (!spContainer || !m_pStage)
        return;
    const CKtvVariant* pOperator = MapMember(&payload, "operator");
    CKtvStageLock lock(m_pStage);
    ReadDuration(payload, pOperator);
    ReadAmounts(payload, pOperator);
    ReadLimits(payload);
    const libzarn::IDevice::eDeviceOrientation eOrientation = CurrentOrientation();
    // OnOrientationChanged does not look up objects for a hidden popup and leaves m_eOrientation
    // as it was. The difference is noticed here, before the two setup methods write into the
    // objects.
    if (eOrientation != m_eOrientation) {
        m_eOrientation = eOrientation;
        AssignObjects(m_pStage, spContainer);
    }
    SetupTimeLimitUI();
    SetupTextObjects();
    spContainer->SetVisible(true);
    m_bVisible = true;
}

// The operator's duration wins over sessionlength. If it exists but is not a scalar, there is no
// second try and the text stays empty, which hides the field.
void CRealityCheckPopup::ReadDuration(const CKtvVariant& payload, const CKtvVariant* pOperator)
{
    m_strDurationText.clear();
    const CKtvVariant* pDuration = pOperator ? dbread::Find(*pOperator, "duration") : nullptr;
    if (!pDuration)
        pDuration = dbread::IsMap(&payload) ? dbread::Find(payload, "sessionlength") : nullptr;
    if (dbread::IsScalar(pDuration))
        m_strDurationText = realitycheck::TimePlayedText(dbread::Int(pDuration));
}

void CRealityCheckPopup::ReadAmounts(const CKtvVariant& payload, const CKtvVariant* pOperator)
{
    m_strWinLossText.clear();
    if (!dbread::IsMap(&payload))
        return;
    const Str strCurrency = dbread::String(dbread::Find(payload, "currency"));
    const CKtvVariant* pWinLoss = pOperator ? MapMember(pOperator, "winloss") : nullptr;
    const CKtvVariant* pWagered = pOperator ? MapMember(pOperator, "wagered") : nullptr;
    const SFigure first = ReadFigure(payload, pWinLoss, "win", "eurwin", strCurrency);
    const SFigure second = ReadFigure(payload, pWagered, "loss", "eurloss", strCurrency);
    // The second figure is the wagered amount if the operator sends one, otherwise the loss, so
    // the sentence has to be chosen by the same condition.
    const char* pszKey = pWagered ? "realityCheck.popup.winLooseWagerAmount" : "realityCheck.popup.wonAmount";
    const Str strFirst = FigureText(first);
    const Str strSecond = FigureText(second);
    m_strWinLossText = FormatStringWithTags(realitycheck::Localized(pszKey).c_str(), strFirst.c_str(), strSecond.c_str());
}

// Expects limits, then session, then daily, weekly or monthly, each with limit and remaining. A
// period is shown only if it has a limit, because strLimitText doubles as its shown flag; a
// remaining time alone does not make it appear.
void CRealityCheckPopup::ReadLimits(const CKtvVariant& payload)
{
    const CKtvVariant* pSession = MapMember(MapMember(&payload, "limits"), "session");
    if (!pSession)
        return;
    const Str strUnit = realitycheck::Localized("units.h");
    for (int i = 0; i < PERIOD_COUNT; ++i) {
        const CKtvVariant* pPeriod = MapMember(pSession, kPeriodKeys[i]);
        if (!pPeriod)
            continue;
        SPeriodFigures& period = m_aPeriods[i];
        if (const CKtvVariant* pLimit = dbread::Find(*pPeriod, "limit")) {
            period.ullLimit = dbread::UInt64(pLimit);
            period.strLimitText = realitycheck::HoursText(period.ullLimit, strUnit);
        }
        if (const CKtvVariant* pRemaining = dbread::Find(*pPeriod, "remaining"))
            period.ullRemaining = dbread::UInt64(pRemaining);
    }
}

void CRealityCheckPopup::SetupTextObjects()
{
    const std::pair<libzarn::IDisplayObject*, const Str*> texts[] = {{m_pTextDuration, &m_strDurationText},
                                                                    {m_pTextWinAmount, &m_strWinLossText}};
    for (const auto& [pObject, pText] : texts) {
        if (!pObject)
            continue;
        libzarn::ITextField* pField = TextInterface(pObject);
        if (pField && !pText->empty())
            pField->SetText(*pText);
        // An object without text is hidden, so a text from an earlier trigger cannot stay on
        // screen.
        pObject->SetVisible(!pText->empty());
    }
}

// The time left is the smallest among the shown periods: with 1800 daily and 90000 weekly it is
// 1800. A period counts here even if its own container is missing on this stage.
void CRealityCheckPopup::SetupTimeLimitUI()
{
    if (!m_pContainerSessionLimit)
        return;
    bool bAnyShown = false;
    uint64_t ullSmallestRemaining = UINT64_MAX;
    for (int i = 0; i < PERIOD_COUNT; ++i) {
        const SPeriodFigures& period = m_aPeriods[i];
        const bool bShown = !period.strLimitText.empty();
        if (bShown) {
            bAnyShown = true;
            ullSmallestRemaining = std::min(ullSmallestRemaining, period.ullRemaining);
        }
        const SPeriodObjects& objects = m_aPeriodObjects[i];
        if (!objects.pContainer)
            continue;
        if (bShown) {
            if (objects.pText)
                objects.pText->SetText(period.strLimitText);
            if (objects.pRing) {
                objects.pRing->SetProgressRatio(CalculateProgress(period.ullLimit, period.ullRemaining));
                objects.pRing->SetColor(CalculateProgressColor(period.ullLimit, period.ullRemaining));
            }
        }
        objects.pContainer->SetVisible(bShown);
    }
    m_pContainerSessionLimit->SetVisible(bAnyShown);
    // With no period shown the minimum is still UINT64_MAX and must not be formatted.
    if (!bAnyShown || !m_pTextTimeRemaining)
        return;
    // The cap keeps the cast to a signed type from turning a huge value negative.
    const int64_t llLeft = static_cast<int64_t>(std::min<uint64_t>(ullSmallestRemaining, INT64_MAX));
    m_pTextTimeRemaining->SetText(CDateTimeUtil::FormatTimeLeft(llLeft, false, false));
}

float CRealityCheckPopup::CalculateProgress(uint64_t ullLimit, uint64_t ullRemaining)
{
    return realitycheck::UsedShare(ullLimit, ullRemaining);
}

// The colour is looked up by the share left, while the ring's length uses the share used, so the
// configured ranges must be given as shares left. Colour 0 stands in when no range matches.
libzarn::SColor CRealityCheckPopup::CalculateProgressColor(uint64_t ullLimit, uint64_t ullRemaining)
{
    return realitycheck::RangeColor(m_vecCircleRanges, realitycheck::LeftShare(ullLimit, ullRemaining))
        .value_or(libzarn::SColor(0u));
}

void CRealityCheckPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) {}

void CRealityCheckPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                              libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    m_pStage = pStage;
    // The new stage has its own container under the same id. If there is none, m_pStage has
    // already changed but the old container is kept.
    std::shared_ptr<libzarn::IDisplayObject> spContainer =
        pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    if (!spContainer)
        return;
    CKtvStageLock lock(pStage);
    m_wpContainer = spContainer;
    if (m_bVisible) {
        m_eOrientation = eOrientation;
        AssignObjects(pStage, spContainer);
        SetupTimeLimitUI();
        SetupTextObjects();
    }
    // Set in both cases, because the new container's own visibility need not match the popup's
    // state.
    spContainer->SetVisible(m_bVisible);
}

void CRealityCheckPopup::Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

} // namespace ktvpokerlib
