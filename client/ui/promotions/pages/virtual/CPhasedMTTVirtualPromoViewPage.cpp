// The phased tournament page: flights and phase 2 from the series' tournaments, the period texts, the prize-pool
// cells and the open button.

#include "client/ui/promotions/pages/virtual/CPhasedMTTVirtualPromoViewPage.h"

#include <algorithm>
#include <string>

#include "client/ui/promotions/pages/virtual/CSeriesMTTVirtualPromoViewPage.h"
#include "client/ui/promotions/pages/virtual/CVirtualPromoTourList.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/promotions/IVirtualPromoPromotionProviderItem.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using Tours = CVirtualPromoTourList;

namespace {


// Presents a two-phase tournament from the tournaments table: the open flights, the period, the
// phase-2 start, the prize pool and one button. Showing the page reads the series tags and then
// calls UpdateViewData, which walks the tournaments once and passes the result to the texts, the
// cells and the button. The walk also leaves m_bPhase1Open and m_ullPhase2Id behind, and both the
// button's label and its click depend on them. Text refreshes take the same path while the page is
// visible.
uint64_t NumberOf(const CKtvVariant& tournament, const char* pszKey)
{
    const CKtvVariant* p = dbread::Find(tournament, pszKey);
    return dbread::IsNumber(p) ? dbread::UInt64(p) : 0;
}

libzarn::CLangLocalizer* Localizer() { return libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr); }

// Gives an empty format when the localizer or the label is missing, whereas LabelText falls back
// to the id itself.
TKtvString<char> LocalizedFormat(const TKtvString<char>& strLangId)
{
    const libzarn::CLangLocalizer* pLocalizer = Localizer();
    return pLocalizer && pLocalizer->IsLabelExists(strLangId) ? pLocalizer->GetText(strLangId, false) : TKtvString<char>();
}

} // namespace

bool CPhasedMTTVirtualPromoViewPage::ReadPageKeys(const CKtvVariant& customData, CKtvObject& definitions)
{
    if (!CVirtualPromoViewPageBase::ReadPageKeys(customData, definitions))
        return false;
    // These ids are optional: an empty period or start id leaves that text untouched, and an empty
    // button id selects the built-in label.
    m_strLangIdPhase1Period = StringKey(customData, "langIdPhase1Period");
    m_strLangIdPhase2Start = StringKey(customData, "langIdPhase2Start");
    m_strLangIdPhase1OpenButtonLabel = StringKey(customData, "langIdPhase1OpenButtonLabel");
    m_strLangIdPhase2OpenButtonLabel = StringKey(customData, "langIdPhase2OpenButtonLabel");
    m_spTournaments = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTournamentsDataTable();
    return true;
}

void CPhasedMTTVirtualPromoViewPage::AssignChildren(__SDisplayObjectsSet__& set)
{
    CVirtualPromoViewPageBase::AssignChildren(set);
    set.spButtonOpenTournaments = Child(set, "ButtonOpenTournaments");
    set.pButtonOpenTournamentsLabel = HeldText(set, set.spButtonOpenTournaments);
    set.pTextPromoInfo = TextChild(set, "TextPromoInfo");
    ApplyPromoInfoText(set.pTextPromoInfo);
    set.pTextPhase1Period = TextChild(set, "TextPhase1Period");
    set.pTextPhase1TotalTours = TextChild(set, "TextPhase1TotalTours");
    set.pTextPhase2Start = TextChild(set, "TextPhase2Start");
    set.pTextPhase2Qualifiers = TextChild(set, "TextPhase2Qualifiers");
    set.spContainerTourItems = Child(set, "ContainerTourItems");
    CollectTourItemTexts(set);
    // Emptied first so that assigning the same set again does not append its cells twice.
    set.vecPrizePoolDigits.clear();
    // Cells are numbered from 0 without gaps, and the first missing or unsuitable one ends the
    // loop. With digits 0, 1 and 3 defined, only 0 and 1 are collected.
    for (int n = 0;; ++n) {
        const std::string strSuffix = "PrizepoolValueDigit" + std::to_string(n);
        const Object spCell = Child(set, strSuffix.c_str());
        auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(spCell.get());
        if (!pCell)
            break;
        pCell->SetDigit(0, true);
        set.vecPrizePoolDigits.push_back(pCell);
    }
}

void CPhasedMTTVirtualPromoViewPage::OnShowing()
{
    // The tags come first because the tournament query in UpdateViewData filters by them.
    ReadSeriesTags();
    UpdateViewData();
}

void CPhasedMTTVirtualPromoViewPage::OnHidden()
{
    // Clears the phase results so that the getters report no phase while the page is hidden.
    m_ullPhase2Id = 0;
    m_bPhase1Open = false;
}

// Needs a current set, which UpdateViewData checks. Ended or cancelled tournaments count for
// neither phase.
CPhasedMTTVirtualPromoViewPage::SPhases CPhasedMTTVirtualPromoViewPage::WalkTournaments(uint64_t ullStart, uint64_t ullEnd)
{
    SPhases phases;
    const std::vector<libzarn::ITextField*>& vecTexts = m_pCurrentSet->vecTourItemTexts;
    size_t nFilled = 0;
    if (m_spTournaments && m_bHasTags) {
        const int64_t nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
        for (const CKtvVariant& tournament : Tours::Query(*m_spTournaments, m_varTags, ullStart, ullEnd)) {
            if (!dbread::IsMap(&tournament) || Tours::IsEndedOrCancelled(tournament))
                continue;
            if (Tours::IsPhaseTwo(tournament)) {
                // Each phase-2 value is taken from the first tournament that gives a non-zero one,
                // independently of the other two. If the first has id 70 but no pool and the
                // second has id 71 and pool 5000, the result is id 70 with pool 5000.
                if (phases.nPhase2PrizePool == 0)
                    phases.nPhase2PrizePool = dbread::Int64(dbread::Find(tournament, "prizePool"));
                if (phases.ullPhase2Time == 0)
                    phases.ullPhase2Time = NumberOf(tournament, "time");
                if (phases.ullPhase2Id == 0)
                    phases.ullPhase2Id = NumberOf(tournament, "trid");
                continue;
            }
            if (!Tours::IsOpenFlight(tournament, nNow))
                continue;
            // Set before the check for a free text, so a flight counts even when it cannot be
            // listed. With five open flights and three texts, three are listed and the walk still
            // goes on to find phase 2.
            phases.bPhase1Open = true;
            if (nFilled < vecTexts.size()) {
                vecTexts[nFilled]->SetText(Tours::TournamentText(tournament));
                SetTextVisible(vecTexts[nFilled++], true);
            }
        }
    }
    // Also runs without a table or tags, and then hides every tour text left from an earlier
    // update.
    for (size_t n = nFilled; n < vecTexts.size(); ++n)
        SetTextVisible(vecTexts[n], false);
    return phases;
}

void CPhasedMTTVirtualPromoViewPage::UpdateViewData()
{
    if (!m_pCurrentSet)
        return;
    uint64_t ullStart = 0;
    uint64_t ullEnd = 0;
    // Both ends are reset on failure, so a partly written period is not used.
    if (!m_pVirtualItem || !m_pVirtualItem->GetPromotionPeriod(ullStart, ullEnd))
        ullStart = ullEnd = 0;
    m_ullPhase2Id = 0;
    m_bPhase1Open = false;
    const SPhases phases = WalkTournaments(ullStart, ullEnd);
    m_ullPhase2Id = phases.ullPhase2Id;
    m_bPhase1Open = phases.bPhase1Open;
    const int64_t nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    // Phase 2 is pending up to and including its start: time 1000 is pending at 1000 but not at
    // 1001. The sign test comes first because a negative clock cast to unsigned would become huge
    // and make each start look past.
    const bool bPending = phases.ullPhase2Time != 0 && (nNow < 0 || phases.ullPhase2Time >= static_cast<uint64_t>(nNow));
    UpdatePeriodTexts(ullStart, ullEnd, phases, bPending);
    ShowPrizePool(m_pCurrentSet->vecPrizePoolDigits, bPending, Tours::PoolInCurrencyUnits(phases.nPhase2PrizePool));
    if (m_pCurrentSet->spContainerTourItems)
        m_pCurrentSet->spContainerTourItems->SetVisible(m_bPhase1Open);
    // Comes after the walk because it reads the phase members stored above.
    UpdateOpenButton();
}

void CPhasedMTTVirtualPromoViewPage::UpdatePeriodTexts(uint64_t ullStart, uint64_t ullEnd, const SPhases& phases, bool bPending)
{
    // One zone, taken at the period's start, serves all the moments shown. The clamp keeps the
    // cast from turning a huge start negative.
    const Tours::SZone zone = Tours::ZoneAt(static_cast<int64_t>(std::min<uint64_t>(ullStart, INT64_MAX)));
    auto endText = [&](uint64_t ullMoment) -> TKtvString<char> {
        // Zero means an unknown moment and reads "N/A", with no zone abbreviation.
        if (ullMoment == 0)
            return NOT_AVAILABLE;
        TKtvString<char> strText = Tours::FormatMoment(ullMoment, zone);
        if (!zone.strAbbreviation.empty())
            strText += TKtvString<char>(" ") + zone.strAbbreviation;
        return Tours::WithNoBreakSpaces(strText);
    };
    if (m_pCurrentSet->pTextPhase1Period && !m_strLangIdPhase1Period.empty()) {
        TKtvString<char> strStart = NOT_AVAILABLE;
        if (ullStart != 0) {
            // Unlike the end text, a known start ends with a space, with or without an
            // abbreviation.
            strStart = Tours::FormatMoment(ullStart, zone) + " ";
            if (!zone.strAbbreviation.empty())
                strStart += zone.strAbbreviation + " ";
            strStart = Tours::WithNoBreakSpaces(strStart);
        }
        const TKtvString<char> strEnd = endText(ullEnd);
        // The format receives the start first and the end second. The temporary format string
        // lives until the whole statement ends, so its c_str() stays valid during the call.
        m_pCurrentSet->pTextPhase1Period->SetText(
            FormatStringWithTags(LocalizedFormat(m_strLangIdPhase1Period).c_str(), strStart.c_str(), strEnd.c_str()));
    }
    if (m_pCurrentSet->pTextPhase2Start && !m_strLangIdPhase2Start.empty()) {
        // Once phase 2 has started, its time is replaced by "N/A", just as the prize-pool cells go
        // blank.
        const TKtvString<char> strStart = bPending ? endText(phases.ullPhase2Time) : TKtvString<char>(NOT_AVAILABLE);
        m_pCurrentSet->pTextPhase2Start->SetText(FormatStringWithTags(LocalizedFormat(m_strLangIdPhase2Start).c_str(), strStart.c_str()));
    }
}

void CPhasedMTTVirtualPromoViewPage::ShowPrizePool(const std::vector<ktvpokerlib::CDigitalDigitCell*>& vecCells, bool bShow,
                                                   int64_t nValue)
{
    // Cell 0 is the rightmost digit. The value 1234 on six cells puts 4, 3, 2, 1 into cells 0 to 3
    // and blanks the other two. With bShow false the list is empty, so every cell is blanked.
    const std::vector<char> vecDigits = bShow ? Tours::DigitsFromRight(nValue) : std::vector<char>();
    for (size_t n = 0; n < vecCells.size(); ++n) {
        if (n < vecDigits.size())
            vecCells[n]->SetDigit(vecDigits[n], false);
        else
            vecCells[n]->SetDigit(0, true);
    }
}

// An empty id gives the default label, and an id unknown to the localizer is shown as it stands.
TKtvString<char> CPhasedMTTVirtualPromoViewPage::LabelText(const TKtvString<char>& strLangId, const char* pszDefault) const
{
    if (strLangId.empty())
        return pszDefault;
    const libzarn::CLangLocalizer* pLocalizer = Localizer();
    return pLocalizer && pLocalizer->IsLabelExists(strLangId) ? pLocalizer->GetText(strLangId, false) : strLangId;
}

void CPhasedMTTVirtualPromoViewPage::UpdateOpenButton()
{
    const Object& spButton = m_pCurrentSet->spButtonOpenTournaments;
    libzarn::ITextField* pLabel = m_pCurrentSet->pButtonOpenTournamentsLabel;
    // Phase 1 has priority: with an open flight and a known phase-2 id, the label is the phase-1
    // one. With neither, the button is hidden and its label keeps the old text.
    const bool bShown = m_bPhase1Open || m_ullPhase2Id != 0;
    if (pLabel && bShown)
        pLabel->SetText(m_bPhase1Open ? LabelText(m_strLangIdPhase1OpenButtonLabel, DEFAULT_PHASE1_LABEL)
                                      : LabelText(m_strLangIdPhase2OpenButtonLabel, DEFAULT_PHASE2_LABEL));
    if (spButton)
        spButton->SetVisible(bShown);
}

int CPhasedMTTVirtualPromoViewPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // A hidden page ignores refreshes too, since OnShowing rebuilds everything.
    if (!m_pStage || !m_bVisible || !m_pCurrentSet)
        return MESSAGE_PASSED_ON;
    if (pSender && nMessageId == libzarn::ZRM_LCLICK_END) {
        if (pSender != m_pCurrentSet->spButtonOpenTournaments.get())
            return MESSAGE_PASSED_ON;
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        // Tests the phases in the same order as UpdateOpenButton, so the click does what the label
        // says.
        if (m_bPhase1Open)
            pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_TOURNAMENT_SCHEDULE_FILTERED_OPEN,
                                             CSeriesMTTVirtualPromoViewPage::SchedulePayload(m_bHasTags, m_varTags));
        else if (m_ullPhase2Id != 0)
            pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_TOURNAMENT_LOBBY_OPEN,
                                             CKtvVariant(static_cast<unsigned long long>(m_ullPhase2Id)));
        return MESSAGE_CONSUMED;
    }
    if (IsTextRefresh(pSender, nMessageId, payload))
        UpdateViewData();
    return MESSAGE_PASSED_ON;
}
