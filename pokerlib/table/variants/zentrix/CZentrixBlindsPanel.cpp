/*
 * Keeps one set of display objects per stage and feeds its blinds texts, digits and colon from two
 * inputs: records handed to Update and timer messages from the current set's timer layout. Update
 * stores the blinds and the level end; UpdateTimeLeftUI turns that end into digits and a colour
 * and arms the timer, whose messages lead back to it. Once the end is more than a second past, it
 * calls Update with an empty record to take the blinds from the table state. Create has to succeed
 * first, and an orientation change moves the texts and the timer to the new stage's set.
 */
#include "pokerlib/table/variants/zentrix/CZentrixBlindsPanel.h"

#include <algorithm>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

// Hundredths shown in whole units, truncated toward zero.
TKtvString<char> WholeUnits(int64_t llHundredths)
{
    // Integer division drops the fraction: 2550 becomes "25" and 99 becomes "0".
    return TKtvString<char>(std::to_string(llHundredths / 100).c_str());
}

void SetTextOf(const std::shared_ptr<libzarn::ITextField>& spText, const TKtvString<char>& strText)
{
    if (spText)
        spText->SetText(strText);
}

TKtvString<char> TextOf(const std::shared_ptr<libzarn::ITextField>& spText)
{
    return spText ? spText->GetText() : TKtvString<char>();
}

} // namespace

CZentrixBlindsPanel::CZentrixBlindsPanel(IKtvPokerTable* pTable) : m_pTable(pTable) {}

CZentrixBlindsPanel::~CZentrixBlindsPanel() = default;

bool CZentrixBlindsPanel::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* /*pDefinitions*/)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!spContainer || !spContainer->GetStage() || !pszId || !*pszId)
        return false;
    // The id is also the prefix under which AssignObjects looks up the parts, so a container with
    // the id "Blinds" has its first cell at "BlindsDigit0".
    m_strContainerId = pszId;
    spContainer->SetVisible(false);
    m_bVisible = false;
    m_pStage = spContainer->GetStage();
    AssignObjects(m_pStage);
    return true;
}

void CZentrixBlindsPanel::ReadTimerSettings(const CKtvVariant& tag)
{
    // A setting that is missing or not a number keeps the value it already has, at first the
    // default from the class.
    if (const CKtvVariant* p = dbread::Find(tag, "alphaOn"); dbread::IsNumber(p))
        m_fAlphaOn = static_cast<float>(dbread::Double(p));
    if (const CKtvVariant* p = dbread::Find(tag, "alphaOff"); dbread::IsNumber(p))
        m_fAlphaOff = static_cast<float>(dbread::Double(p));
    if (const CKtvVariant* p = dbread::Find(tag, "colorOff"); dbread::IsNumber(p))
        m_uColorOff = dbread::UInt(p);
    const CKtvVariant* pColors = dbread::Find(tag, "colorsOn");
    if (!dbread::IsVector(pColors))
        return;
    // Cleared only once a new list is known to exist. The tag is read for each stage's set, so
    // without this the entries of a second stage would be appended to those of the first.
    m_vecColorsOn.clear();
    // An entry without a threshold and a colour is a definition error: it is left out.
    for (const std::shared_ptr<CKtvVariant>& spEntry : pColors->AsVector()) {
        if (!spEntry || dbread::VectorSize(spEntry.get()) < 2)
            continue;
        // The order of the definition is kept and matters: UpdateTimeLeftUI takes the first entry
        // that fits, so thresholds have to rise.
        m_vecColorsOn.emplace_back(dbread::Int(dbread::At(*spEntry, 0)), dbread::UInt(dbread::At(*spEntry, 1)));
    }
}

void CZentrixBlindsPanel::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // The map owns each set through a pointer, so m_pCurrentSet stays valid when sets for further
    // stages are added.
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplayObjectsSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    if (!set.root) {
        const std::string strId = m_strContainerId.c_str();
        set.root = pStage->GetDisplayObjectPtr(strId);
        auto find = [&](const char* pszSuffix) { return pStage->GetDisplayObjectPtr(strId + pszSuffix); };
        auto text = [&](const char* pszSuffix) { return std::dynamic_pointer_cast<libzarn::ITextField>(find(pszSuffix)); };
        set.timerLayout = find("TimerLayout");
        // Has to come before the digit loop below, which hands the alphas and the off colour read
        // here to the cells.
        if (set.timerLayout)
            ReadTimerSettings(set.timerLayout->GetTag());
        set.smallBlindText = text("CurrentSBText");
        set.bigBlindText = text("CurrentBBText");
        set.nextBlindsText = text("NextBlindsText");
        set.extraFeatureIndicator = find("ExtraFeatureIndicator");
        set.colonLayout = find("FlashingDotsLayout");
        for (int i = 0; set.colonLayout && i < set.colonLayout->GetChildrenCount(); ++i)
            if (Obj spDot = set.colonLayout->GetChildAt(i))
                set.colonDots.push_back(std::move(spDot));
        // Cells are numbered from 0 without gaps; the first name that yields no CDigitalDigitCell
        // ends the search.
        for (int i = 0;; ++i) {
            auto spCell = std::dynamic_pointer_cast<CDigitalDigitCell>(find(("Digit" + std::to_string(i)).c_str()));
            if (!spCell)
                break;
            spCell->SetAlphaStickOff(m_fAlphaOff);
            spCell->SetAlphaStickOn(m_fAlphaOn);
            spCell->SetColorStickHighlight(libzarn::SColor(m_uColorOff));
            spCell->SetDigit(0, true);
            set.digits.push_back(std::move(spCell));
        }
    }
    m_pCurrentSet = &set;
}

void CZentrixBlindsPanel::Update(const CKtvVariant& record)
{
    if (!m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    // The table state is consulted only while a new level is awaited; otherwise a blind missing
    // from the record keeps its shown value.
    CKtvPokerDataTableState* pState =
        m_pTable && m_bAwaitingNewLevel ? m_pTable->GetCurrentTableState() : nullptr;
    auto blind = [&](const char* pszKey, int64_t& llShown, int64_t llFromState,
                     const std::shared_ptr<libzarn::ITextField>& spText) {
        // A value in the record wins over the table state. The state's value is written only when
        // it differs from the shown one, so the repeated polling does not set the same text on
        // each tick.
        if (const CKtvVariant* p = dbread::Find(record, pszKey)) {
            llShown = dbread::Int64(p);
            SetTextOf(spText, WholeUnits(llShown));
        } else if (pState && llFromState != llShown) {
            llShown = llFromState;
            SetTextOf(spText, WholeUnits(llShown));
        }
    };
    __SDisplayObjectsSet__* pSet = m_pCurrentSet;
    // Stands in for the text fields when there is no set, so the references passed below have
    // something to bind to; SetTextOf skips it. The amounts are still stored.
    static const std::shared_ptr<libzarn::ITextField> kNone;
    blind("sb", m_llSmallBlind, pState ? pState->GetSmallBlind() : 0, pSet ? pSet->smallBlindText : kNone);
    blind("bb", m_llBigBlind, pState ? pState->GetBigBlind() : 0, pSet ? pSet->bigBlindText : kNone);
    TKtvString<char> strNext;
    if (const CKtvVariant* pNext = dbread::Find(record, "nextLevel"); pNext && dbread::IsMap(pNext)) {
        strNext = WholeUnits(dbread::Int64(dbread::Find(*pNext, "sb"))) + "/" +
                  WholeUnits(dbread::Int64(dbread::Find(*pNext, "bb")));
        if (const CKtvVariant* pTime = dbread::Find(*pNext, "time")) {
            const uint64_t uTime = dbread::UInt64(pTime);
            // An unchanged end needs no refresh, as the timer already keeps the countdown going. A
            // new one is shown at once, with false so that the colon does not blink out of step.
            if (uTime != m_uLevelEnd) {
                m_uLevelEnd = uTime;
                UpdateTimeLeftUI(false);
            }
        }
    }
    // Written last on purpose: if the new end is already past, UpdateTimeLeftUI has called Update
    // again with an empty record, which emptied this text. A record without a next level leaves it
    // empty.
    if (pSet)
        SetTextOf(pSet->nextBlindsText, strNext);
}

void CZentrixBlindsPanel::SetDigits(const char* pszDigits, size_t nChars, uint32_t uColor)
{
    if (!m_pCurrentSet)
        return;
    const std::vector<std::shared_ptr<CDigitalDigitCell>>& vecDigits = m_pCurrentSet->digits;
    for (size_t i = 0; i < nChars && i < vecDigits.size(); ++i) {
        vecDigits[i]->SetColorStickHighlight(libzarn::SColor(uColor));
        vecDigits[i]->SetDigit(pszDigits[i], false);
    }
}

void CZentrixBlindsPanel::BlankDigits()
{
    if (!m_pCurrentSet)
        return;
    for (const std::shared_ptr<CDigitalDigitCell>& spCell : m_pCurrentSet->digits)
        spCell->SetDigit(0, true);
}

void CZentrixBlindsPanel::PaintColon(uint32_t uColor)
{
    if (!m_pCurrentSet)
        return;
    // An unlit colon takes the off colour and alpha whatever uColor says; the countdown colour
    // shows only in the lit half of the blink.
    const libzarn::SColor color(m_bColonOn ? uColor : m_uColorOff);
    const float fAlpha = m_bColonOn ? m_fAlphaOn : m_fAlphaOff;
    // A dot already in the wanted state is left alone: each change redraws it.
    for (const Obj& spDot : m_pCurrentSet->colonDots) {
        if (!(spDot->GetColor() == color))
            spDot->SetColor(color);
        if (spDot->GetAlpha() != fAlpha)
            spDot->SetAlpha(fAlpha);
    }
}

void CZentrixBlindsPanel::ArmTimer(bool bArm)
{
    // The flag mirrors the timer of the current set's layout. It has to be disarmed before the set
    // changes, or arming on the new layout would be skipped here as already done.
    if (bArm == m_bTimerArmed)
        return;
    if (m_pCurrentSet && m_pCurrentSet->timerLayout)
        m_pCurrentSet->timerLayout->SetTimer(bArm ? TIMER_MS : 0, bArm);
    m_bTimerArmed = bArm;
}

void CZentrixBlindsPanel::UpdateTimeLeftUI(bool bBlinkTick)
{
    // Zero means that no level end is known: nothing is counted and the timer stops.
    if (m_uLevelEnd == 0) {
        SetupTimerUIInitialState();
        return;
    }
    // The difference is taken in 64 bits and held in the range a signed 32-bit count of seconds can show; an end
    // beyond the signed range is as far off as the latest one.
    const int64_t llEnd = m_uLevelEnd > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(m_uLevelEnd);
    // A negative clock reading is raised to 0, since subtracting it from an end of INT64_MAX would
    // overflow.
    const int64_t llNow = std::max<int64_t>(CDateTimeUtil::GetTimestamp(), 0);
    const int64_t llLeft = llEnd - llNow;
    const int32_t nLeft = static_cast<int32_t>(std::clamp<int64_t>(llLeft, INT32_MIN, INT32_MAX));
    uint32_t uColor = m_uColorOff;
    // The first threshold not below the time left wins. With thresholds 10 and 60, 45 seconds left
    // take the colour of 60 and 8 seconds that of 10; 90 seconds match none and keep the off
    // colour.
    for (const auto& [nThreshold, uEntry] : m_vecColorsOn) {
        if (nThreshold >= nLeft) {
            uColor = uEntry;
            break;
        }
    }
    // "mmss"; the shown time is held at 99:59 so that it fits the four cells.
    char szDigits[5] = "0000";
    // 125 seconds give 2 minutes and 5 seconds, so "0205"; 7200 are held at 5999 and give "9959".
    // Zero and below keep "0000".
    if (nLeft > 0) {
        const int32_t nShown = std::min(nLeft, MAX_SHOWN_SECONDS);
        const int32_t nMinutes = nShown / 60, nSeconds = nShown % 60;
        szDigits[0] = static_cast<char>('0' + nMinutes / 10);
        szDigits[1] = static_cast<char>('0' + nMinutes % 10);
        szDigits[2] = static_cast<char>('0' + nSeconds / 10);
        szDigits[3] = static_cast<char>('0' + nSeconds % 10);
    }
    bool bRepaintColon = uColor != m_uLastColor;
    // The zeros stay for one second past the end; from -2 on the panel waits for a new level.
    if (nLeft >= -1) {
        SetDigits(szDigits, sizeof szDigits - 1, uColor);
        m_bAwaitingNewLevel = false;
        if (bBlinkTick) {
            m_bColonOn = !m_bColonOn;
            bRepaintColon = true;
        }
    } else {
        // Runs once on entering the wait. The flag must be set before Update below, which reads
        // the table state only when it is set, and bBlinkTick is forced so that the colon goes
        // dark even without a timer tick.
        if (!m_bAwaitingNewLevel) {
            BlankDigits();
            m_bAwaitingNewLevel = true;
            bBlinkTick = true;
        }
        // The empty record carries no "nextLevel", so Update does not call back into this method
        // and the recursion ends here.
        Update(CKtvVariant());
        if (bBlinkTick) {
            m_bColonOn = false;
            bRepaintColon = true;
        }
    }
    if (bRepaintColon)
        PaintColon(uColor);
    m_uLastColor = uColor;
    ArmTimer(true);
}

void CZentrixBlindsPanel::SetupTimerUIInitialState()
{
    ArmTimer(false);
    BlankDigits();
    m_bColonOn = false;
    PaintColon(m_uColorOff);
}

void CZentrixBlindsPanel::SetRootVisible(bool bVisible)
{
    if (m_pCurrentSet && m_pCurrentSet->root)
        m_pCurrentSet->root->SetVisible(bVisible);
}

bool CZentrixBlindsPanel::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return true;
    CKtvStageLock lock(m_pStage);
    m_bVisible = bShow;
    if (bShow) {
        // The stage may have changed while the panel was hidden, since OnOrientationChanged then
        // only stores the new one.
        AssignObjects(m_pStage);
        if (m_pCurrentSet && m_pCurrentSet->extraFeatureIndicator)
            m_pCurrentSet->extraFeatureIndicator->SetVisible(m_bIndicatorShown);
        UpdateTimeLeftUI(false);
    } else {
        SetupTimerUIInitialState();
        // Forgetting the end means that the next Show starts blank, and that a record with the
        // same end time counts as new and restarts the countdown.
        m_uLevelEnd = 0;
    }
    SetRootVisible(m_bVisible);
    return true;
}

int CZentrixBlindsPanel::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& /*payload*/)
{
    // Timer messages from the layout of another stage's set are turned away as well, because only
    // the current set's layout is compared.
    if (nId != libzarn::ZRM_STAGE_TIMER || !m_bVisible || !pSender || !m_pCurrentSet ||
        pSender != m_pCurrentSet->timerLayout.get())
        return -1;
    CKtvStageLock lock(m_pStage);
    UpdateTimeLeftUI(true);
    return 0;
}

void CZentrixBlindsPanel::ShowExtraFeatureIndicator(bool bShow)
{
    if (bShow == m_bIndicatorShown || !m_pCurrentSet || !m_pCurrentSet->extraFeatureIndicator)
        return;
    CKtvStageLock lock(m_pStage);
    m_pCurrentSet->extraFeatureIndicator->SetVisible(bShow);
    m_bIndicatorShown = bShow;
}

void CZentrixBlindsPanel::SetUIContentVisible(bool bVisible)
{
    CKtvStageLock lock(m_pStage);
    SetRootVisible(bVisible);
}

void CZentrixBlindsPanel::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/)
{
    // Disarmed while the old set is still current, so that the timer is stopped on the layout that
    // runs it.
    ArmTimer(false);
    m_bColonOn = false;
    if (!m_pCurrentSet)
        return;
    m_strSavedSmallBlind = TextOf(m_pCurrentSet->smallBlindText);
    m_strSavedBigBlind = TextOf(m_pCurrentSet->bigBlindText);
    m_strSavedNextBlinds = TextOf(m_pCurrentSet->nextBlindsText);
    if (m_pCurrentSet->extraFeatureIndicator)
        m_pCurrentSet->extraFeatureIndicator->SetVisible(false);
    // The root is asked, not m_bVisible, because SetUIContentVisible can hide the content of a
    // panel that counts as shown; it then stays hidden after the turn.
    m_bSavedVisibility = m_pCurrentSet->root && m_pCurrentSet->root->GetVisible();
    SetRootVisible(false);
}

void CZentrixBlindsPanel::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/,
                                               libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_pStage || !m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    if (!m_pCurrentSet)
        return;
    SetTextOf(m_pCurrentSet->smallBlindText, m_strSavedSmallBlind);
    SetTextOf(m_pCurrentSet->bigBlindText, m_strSavedBigBlind);
    SetTextOf(m_pCurrentSet->nextBlindsText, m_strSavedNextBlinds);
    if (m_pCurrentSet->extraFeatureIndicator)
        m_pCurrentSet->extraFeatureIndicator->SetVisible(m_bIndicatorShown);
    // Redraws the digits on the new set and arms the timer on its layout.
    UpdateTimeLeftUI(false);
    SetRootVisible(m_bSavedVisibility);
}

} // namespace ktvpokerlib
