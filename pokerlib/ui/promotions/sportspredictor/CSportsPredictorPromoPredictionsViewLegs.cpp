// The predictions view's leg: event slots built from the category's definition, each event drawn from the item's
// data (teams, options, the stored prediction, result, cancellation, event time) and the player's local picks.

#include "pokerlib/ui/promotions/sportspredictor/CSportsPredictorPromoPredictionsView.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/CSportsPredictorDataLock.h"
#include "pokerlib/ui/promotions/sportspredictor/SportsPredictorViewObjects.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

using namespace sportspredictor;

namespace {

// The offset that makes the month-abbreviation formatter use the player's zone.
constexpr int kSportsPredictorUserZone = 86400;

// Anything but a non-empty map is ignored, so a property set that was never configured leaves the
// object's present look untouched instead of resetting it.
void ApplyProps(const std::shared_ptr<libzarn::IDisplayObject>& spObject, const CKtvVariant& props)
{
    if (spObject && dbread::IsMap(&props) && !props.AsMap().empty())
        spObject->SetPropertiesAsVariant(props);
}

// Pushes whatever ChildAt returns without filtering, so the result has one entry per path and
// index i keeps meaning path i. The callers rely on that, because the index later serves as the
// team or option number. A value that is not a vector gives an empty list.
std::vector<std::shared_ptr<libzarn::IDisplayObject>> ChildrenAt(libzarn::IDisplayObject* pRoot, const CKtvVariant* pPaths)
{
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vec;
    if (!dbread::IsVector(pPaths))
        return vec;
    for (const std::shared_ptr<CKtvVariant>& spPath : pPaths->AsVector())
        vec.push_back(ChildAt(pRoot, spPath.get()));
    return vec;
}

} // namespace

// Returns null unless the layout has a pattern list and the entry for the current orientation is a
// map, so callers need to test just one pointer. Orientation 2 takes entry 1, any other value
// entry 0.
const CKtvVariant* CSportsPredictorPromoPredictionsView::EventPatterns() const
{
    const CKtvVariant* pLayout = CategoryLayout();
    const CKtvVariant* pPatterns = pLayout ? dbread::Find(*pLayout, "eventItemChildrenPatterns") : nullptr;
    // The shared empty variant stands in for a missing list, since At needs something to
    // dereference. The IsVector test in the return is what turns that case into null.
    const CKtvVariant* pEntry = dbread::At(*(pPatterns ? pPatterns : &CKtvVariant::ms_varEmpty), m_nOrientation == 2 ? 1 : 0);
    return dbread::IsVector(pPatterns) && dbread::IsMap(pEntry) ? pEntry : nullptr;
}

// Grows the slots until they can hold the events of nLeg and never shrinks them. The slots are not
// tied to a leg: UpdateLegData refills them for the leg shown and hides the spare ones. One built
// tree can carry several slots, so trees and slots are counted apart.
void CSportsPredictorPromoPredictionsView::CreateEventItems(int32_t nLeg)
{
    const CKtvVariant* pPatterns = EventPatterns();
    const CKtvVariant* pLayout = CategoryLayout();
    if (!m_pSet || !m_pSet->spEventItems || !m_pItem || !pPatterns || !pLayout)
        return;
    // An empty list of slot paths is one slot, as a missing one is: the count never divides by zero.
    const CKtvVariant* pContainers = dbread::Find(*pPatterns, "container");
    const size_t nSlotsPerItem = std::max<size_t>(1, dbread::VectorSize(pContainers));
    const size_t nEvents = static_cast<size_t>(std::max<int32_t>(0, m_pItem->GetLegPredictionsCount(nLeg)));
    // Rounds up, so a partly filled item still gets built: 5 events with 2 slots per item need (5
    // + 1) / 2 = 3 items, the last with one spare slot.
    const size_t nNeeded = (nEvents + nSlotsPerItem - 1) / nSlotsPerItem;
    // Counts trees, not slots, and starts from those already in the container, so a second call
    // for a longer leg builds just the shortfall.
    size_t nExisting = static_cast<size_t>(std::max(0, m_pSet->spEventItems->GetChildrenCount()));
    const TKtvString<char> strName =
        dbread::String(dbread::Find(*pLayout, "defEventItemPrefix")) + OrientationSuffix(m_nOrientation);
    for (; nExisting < nNeeded; ++nExisting) {
        std::shared_ptr<libzarn::IDisplayObject> spTree = BuildFromDefinition(m_pDefinitions, strName);
        // A failed build stops the growth but keeps the slots made so far. UpdateLegData walks the
        // slots, not the events, so an event without a slot is left undrawn and nothing is indexed
        // out of range.
        if (!spTree)
            return;
        m_pSet->spEventItems->AddChild(spTree, true);
        for (size_t s = 0; s < nSlotsPerItem; ++s) {
            __SEventItemDisplayObjectsSet__ slot;
            // With a single slot the tree itself is the slot, even if the list names one path.
            // This also keeps a missing list from being dereferenced, as it always gives a count
            // of 1.
            slot.spRoot = nSlotsPerItem == 1 ? spTree : ChildAt(spTree.get(), dbread::At(*pContainers, s));
            libzarn::IDisplayObject* pSlot = slot.spRoot.get();
            // The paths are followed from the slot and not from the tree, which lets one set of
            // patterns serve all the slots of an item.
            slot.spConfirmHighlight = ChildAt(pSlot, dbread::Find(*pPatterns, "confirmHighlight"));
            slot.spEventTime = KeepText(ChildAt(pSlot, dbread::Find(*pPatterns, "textEventTime")));
            slot.spCancelledContainer = ChildAt(pSlot, dbread::Find(*pPatterns, "containerCancelled"));
            slot.spCancelledText = KeepText(ChildAt(pSlot, dbread::Find(*pPatterns, "textCancelled")));
            // Images and texts go into two parallel lists; ApplyTeams pairs them by index, so both
            // path lists must name the teams in the same order.
            for (std::shared_ptr<libzarn::IDisplayObject>& spImage : ChildrenAt(pSlot, dbread::Find(*pPatterns, "imageTeams")))
                slot.vecTeamImages.push_back(KeepImage(std::move(spImage)));
            for (std::shared_ptr<libzarn::IDisplayObject>& spText : ChildrenAt(pSlot, dbread::Find(*pPatterns, "textTeams")))
                slot.vecTeamTexts.push_back(KeepText(std::move(spText)));
            for (std::shared_ptr<libzarn::IDisplayObject>& spOption :
                 ChildrenAt(pSlot, dbread::Find(*pPatterns, "predictionsItems"))) {
                // The paths of an option's parts start at the option's own root, so the same
                // patterns apply to all options of the slot.
                __SPredictionItemDisplayObjectsSet__ option;
                libzarn::IDisplayObject* pOption = spOption.get();
                option.spReadyForSelection = ChildAt(pOption, dbread::Find(*pPatterns, "predItemReadyForSelection"));
                option.spConfirmed = ChildAt(pOption, dbread::Find(*pPatterns, "predItemConfirmed"));
                option.spSelection = ChildAt(pOption, dbread::Find(*pPatterns, "predItemSelection"));
                option.spWin = ChildAt(pOption, dbread::Find(*pPatterns, "predItemWin"));
                option.spLoose = ChildAt(pOption, dbread::Find(*pPatterns, "predItemLoose"));
                option.spRoot = std::move(spOption);
                // The position in this list is the option number that data.selection, data.result
                // and the local picks are compared with, so the order of the configured paths
                // matters.
                slot.vecPredictionItems.push_back(std::move(option));
            }
            m_pSet->vecEventItems.push_back(std::move(slot));
        }
    }
}

// Draws the teams by walking the image slots, so a text without an image at the same index is left
// alone, while an image without a text is drawn by itself. nOptions decides how the result is
// read: as a team index, or as an outcome that includes a draw.
void CSportsPredictorPromoPredictionsView::ApplyTeams(__SEventItemDisplayObjectsSet__& slot,
                                                      const Item::SPredictionData& data, size_t nOptions)
{
    const size_t nTeamSlots = slot.vecTeamImages.size();
    for (size_t i = 0; i < nTeamSlots; ++i) {
        const std::shared_ptr<libzarn::IDisplayObject>& spImage = slot.vecTeamImages[i];
        const std::shared_ptr<libzarn::IDisplayObject> spText = i < slot.vecTeamTexts.size() ? slot.vecTeamTexts[i] : nullptr;
        // The slot may have shown an event with more teams before, so the surplus is hidden and
        // not just skipped.
        if (i >= data.teams.size()) {
            SetShown(spImage, false);
            SetShown(spText, false);
            continue;
        }
        const int32_t nTeam = data.teams[i];
        const int64_t llResult = data.result;
        const int64_t llIndex = static_cast<int64_t>(i);
        const CKtvVariant* pProps = &m_varNormalTeamProps;
        // A negative result means undecided and keeps the normal look. With two team slots and
        // three options, result 0 gives differences 0 and -1, so team 0 wins; result 2 gives 2 and
        // 1, so team 1 wins. With no more options than team slots, the result is the winner's
        // index itself.
        if (llResult >= 0) {
            // With a draw among the options (team 0, draw, team 1) a draw makes both teams winners.
            const bool bWins = nOptions > nTeamSlots ? (llResult == 1 || llResult - llIndex == 0 || llResult - llIndex == 1)
                                                     : llResult == llIndex;
            pProps = bWins ? &m_varWinningTeamProps : &m_varDefeatedTeamProps;
        }
        // Applied before the text and visibility are set, so those have the last word over a
        // property of the same kind.
        ApplyProps(spImage, *pProps);
        ApplyProps(spText, *pProps);
        if (libzarn::IImage* pImage = ImageOf(spImage.get())) {
            // Without a texture format the image keeps its present texture but is still made
            // visible.
            if (!m_strTextureFormatTeam.empty()) {
                TKtvString<char> strTexture;
                // The cast fixes the argument at long long, so the conversion in the configured
                // format has to match that width.
                strTexture.Format(m_strTextureFormatTeam.c_str(), static_cast<long long>(nTeam));
                pImage->SetTexture(std::string(strTexture.c_str()));
            }
            spImage->SetVisible(true);
        }
        if (spText) {
            // Team 7 is looked up as "teams.team7" among the campaign's strings; if that gives
            // nothing, or there is no item, the text reads "Team 7".
            const std::string strKey = "teams.team" + std::to_string(nTeam);
            TKtvString<char> strName =
                m_pItem ? m_pItem->GetTranslatedCampaignString("sportspredictor", strKey.c_str()) : TKtvString<char>();
            if (strName.empty())
                strName = ("Team " + std::to_string(nTeam)).c_str();
            SetText(spText, strName);
            spText->SetVisible(true);
        }
    }
}

void CSportsPredictorPromoPredictionsView::ApplyEventTime(__SEventItemDisplayObjectsSet__& slot,
                                                          const Item::SPredictionData& data, bool bSettled,
                                                          uint64_t ullNow, bool bCancelled)
{
    TKtvString<char> strTime;
    // The time is formatted just for an event still ahead in an unsettled leg. Otherwise the
    // string stays empty, and setting it below wipes the time an earlier event left in this slot.
    // At the exact start time it is already empty, which agrees with ApplyOptions counting that
    // instant as started.
    if (!bSettled && ullNow < data.eventTime)
        strTime = CKtvPokerLibHelpersCollection::FormatTimestampWithMonthAbbrev(data.eventTime, nullptr, 0,
                                                                                kSportsPredictorUserZone, m_pLocalizer);
    SetText(slot.spEventTime, strTime);
    // The event time and the cancelled container exclude each other: bCancelled shows one and
    // hides the other.
    SetShown(slot.spEventTime, !bCancelled);
    SetShown(slot.spCancelledContainer, bCancelled);
    // Set even while its container is hidden, so the text is in the current language when a
    // cancellation shows it.
    SetText(slot.spCancelledText, ViewString("text.cancelled"));
}

// Works out whether the event is decided, cancelled, started or confirmed, then sets the marks of
// each option from that. bLegOpen is only ever raised here, never cleared, so the caller starts it
// at false and collects the answer over all events of the leg.
void CSportsPredictorPromoPredictionsView::ApplyOptions(__SEventItemDisplayObjectsSet__& slot,
                                                        const Item::SPredictionData& data, int32_t nPick,
                                                        uint64_t ullNow, bool& bLegOpen)
{
    const int64_t llOptions = static_cast<int64_t>(slot.vecPredictionItems.size());
    const bool bDecided = data.result >= 0;
    // A result past the last option index stands for a cancelled event: with three options, 0 to 2
    // name the outcome and 3 or more means cancelled. UpdateLegData makes the same test for
    // ApplyEventTime, so the two must stay in step.
    const bool bCancelled = bDecided && data.result >= llOptions;
    const bool bStarted = ullNow >= data.eventTime;
    const CKtvVariant& marks = bDecided || data.confirmed ? m_varConfirmedSelectionProps : m_varNormalSelectionProps;
    for (int64_t j = 0; j < llOptions; ++j) {
        __SPredictionItemDisplayObjectsSet__& option = slot.vecPredictionItems[static_cast<size_t>(j)];
        if (!option.spRoot)
            continue;
        // Does not depend on j: all options of an event open and close together.
        const bool bOpen = !data.confirmed && !bDecided && !bStarted;
        const bool bServer = data.selection >= 0 && data.selection == j;
        option.spRoot->SetTouchable(bOpen);
        SetShown(option.spReadyForSelection, bOpen);
        ApplyProps(option.spConfirmed, marks);
        // Appears on all options of the event, not just the picked one, once the event has started
        // or is confirmed.
        SetShown(option.spConfirmed, (bStarted || data.confirmed) && !bCancelled);
        ApplyProps(option.spSelection, marks);
        // The stored selection and the local pick are both marked, so with a stored 0 and a pick
        // of 2 two options show the mark. Once there is a result the mark goes and the win or
        // loose object takes over.
        SetShown(option.spSelection, !bDecided && (bServer || nPick == j));
        // The verdict sits on the option the server has stored. With selection 1, result 1 shows
        // win on option 1, result 2 shows loose on option 1 and nothing on option 2, and a
        // cancelled event shows neither.
        const bool bJudged = bDecided && bServer && data.result < llOptions;
        SetShown(option.spWin, bJudged && data.selection == data.result);
        SetShown(option.spLoose, bJudged && data.selection != data.result);
        bLegOpen = bLegOpen || bOpen;
    }
}

// Redraws the whole leg: copies its predictions, fits the picks and slots to them, draws slot by
// slot, then updates the parts that belong to the leg as a whole. The local picks survive a
// redraw, so it can run on any notice without losing what the player chose.
void CSportsPredictorPromoPredictionsView::UpdateLegData(int32_t nLeg)
{
    if (!m_pItem || !m_pSet || nLeg < 0 || nLeg >= m_nLegsCount)
        return;
    // The lock covers just this copy. All drawing below works on the copy, so the lock is not held
    // during the display work and the data cannot change halfway through.
    std::vector<Item::SPredictionData> vecEvents;
    {
        CSportsPredictorDataLock lock(m_pItem);
        if (!m_pItem->GetLegPredictions(nLeg, vecEvents))
            return;
    }
    // The check at the top tests m_nLegsCount alone, so m_vecPicks must hold at least that many
    // entries.
    std::vector<int32_t>& vecPicks = m_vecPicks[static_cast<size_t>(nLeg)];
    // Picks stay with their event index when the number changes. Growing from 3 to 5 events keeps
    // the first three and starts the new ones at -1, which means no pick; shrinking drops the
    // tail.
    if (vecPicks.size() != vecEvents.size())
        vecPicks.resize(vecEvents.size(), -1);
    if (m_pSet->vecEventItems.size() < vecEvents.size())
        CreateEventItems(nLeg);
    // Clamped before the cast, because a negative timestamp would become a huge unsigned value and
    // make the events look started.
    const uint64_t ullNow = static_cast<uint64_t>(std::max<int64_t>(0, CDateTimeUtil::GetTimestamp()));
    const bool bSettled = m_pItem->IsLegSettled(nLeg);
    bool bLegOpen = false;
    std::vector<__SEventItemDisplayObjectsSet__>& vecSlots = m_pSet->vecEventItems;
    // Runs over the slots and not the events, so slots left from a longer leg are hidden.
    for (size_t e = 0; e < vecSlots.size(); ++e) {
        __SEventItemDisplayObjectsSet__& slot = vecSlots[e];
        if (e >= vecEvents.size()) {
            SetShown(slot.spRoot, false);
            continue;
        }
        const Item::SPredictionData& data = vecEvents[e];
        const int32_t nPick = vecPicks[e];
        const int64_t llOptions = static_cast<int64_t>(slot.vecPredictionItems.size());
        SetShown(slot.spConfirmHighlight, nPick >= 0);
        ApplyTeams(slot, data, slot.vecPredictionItems.size());
        ApplyEventTime(slot, data, bSettled, ullNow, data.result >= 0 && data.result >= llOptions);
        ApplyOptions(slot, data, nPick, ullNow, bLegOpen);
        // Shown last, after the slot's contents have been replaced.
        SetShown(slot.spRoot, true);
    }
    SetShown(m_pSet->spMissionIncompleted, m_pItem->IsMissionIncompletedForLeg(nLeg));
    // The confirmation part stays visible as long as one option of one drawn event can still be
    // picked.
    SetShown(m_pSet->spConfirmation, bLegOpen);
    // Needed here too, since fitting the picks to the events may have dropped the last one that
    // could be confirmed.
    UpdateConfirmButton(nLeg);
    UpdateLegTexts(nLeg);
}

// Uses m_pSet and m_pItem without testing them, so it must be called after checks like those in
// UpdateLegData.
void CSportsPredictorPromoPredictionsView::UpdateLegTexts(int32_t nLeg)
{
    __SDisplayObjectsSet__& set = *m_pSet;
    // The cap comes before the signed cast: a start time of UINT64_MAX would otherwise turn into
    // -1.
    const TKtvString<char> strLastStart = CDateTimeUtil::FormatTimestamp(
        static_cast<int64_t>(std::min<uint64_t>(m_pItem->GetLegLastEventStartTime(nLeg), INT64_MAX / 2)),
        "%Y-%m-%d  %H:%M", true, true, false);
    SetText(set.spTextDescription, FormatStringWithTags(ViewString("text.description").c_str(), strLastStart.c_str()));
    SetText(set.spTextTitle, ViewString("text.title"));
    SetText(set.spTextLegs, ViewString("text.legs"));
    SetText(set.spTextDescription2, ViewString("text.description2"));
    if (set.pConfirmLabel)
        set.pConfirmLabel->SetText(ViewString("text.confirm"));
    SetText(set.spTextWaiting, ViewString("text.waitingForConfirmation"));
    SetText(set.spTextError, ViewString("text.confirmationError"));
    SetText(set.spTextMissionIncomplete, ViewString("text.missionIncompleted"));
}

// Toggles a pick and its marks. A click on the picked option takes the pick back, while another
// option replaces it. Where the item allows one prediction per leg, the event itself is the choice
// and nOption is not used.
void CSportsPredictorPromoPredictionsView::SelectPredictionItem(int32_t nLeg, int32_t nEvent, int32_t nOption)
{
    if (nLeg < 0 || nEvent < 0 || nOption < 0 || nLeg >= m_nLegsCount || !m_pSet)
        return;
    std::vector<int32_t>& vecPicks = m_vecPicks[static_cast<size_t>(nLeg)];
    const size_t nAt = static_cast<size_t>(nEvent);
    // Only an event the leg has and the view shows, and an option that event has.
    if (nAt >= vecPicks.size() || nAt >= m_pSet->vecEventItems.size() ||
        static_cast<size_t>(nOption) >= m_pSet->vecEventItems[nAt].vecPredictionItems.size())
        return;
    if (m_pItem && m_pItem->GetPredictionType() == Item::PREDICTION_TYPE_ONE_PER_LEG) {
        // Read before the loop, which sets all picks to -1. With event 0 picked, a click on event
        // 1 clears 0 and picks 1; a second click on event 1 finds it picked and just clears it.
        const bool bWasPicked = vecPicks[nAt] >= 0;
        for (size_t e = 0; e < vecPicks.size(); ++e) {
            if (vecPicks[e] >= 0) {
                UpdatePredictionItem(static_cast<int32_t>(e), 0, false);
                vecPicks[e] = -1;
            }
        }
        if (!bWasPicked) {
            UpdatePredictionItem(nEvent, 0, true);
            // The pick is stored as option 0 whichever option was clicked, matching the option
            // that was marked.
            vecPicks[nAt] = 0;
        }
    } else if (vecPicks[nAt] == nOption) {
        UpdatePredictionItem(nEvent, nOption, false);
        vecPicks[nAt] = -1;
    } else {
        // The old option is unmarked before the new one is marked, as UpdatePredictionItem also
        // switches the event's shared highlight. In the reverse order the event would end up
        // without it.
        if (vecPicks[nAt] >= 0)
            UpdatePredictionItem(nEvent, vecPicks[nAt], false);
        UpdatePredictionItem(nEvent, nOption, true);
        vecPicks[nAt] = nOption;
    }
    UpdateConfirmButton(nLeg);
}

// Changes the display and not m_vecPicks, so a caller has to store the pick itself. The highlight
// belongs to the whole event, so it is set even if nOption has no slot.
void CSportsPredictorPromoPredictionsView::UpdatePredictionItem(int32_t nEvent, int32_t nOption, bool bSelected)
{
    if (nEvent < 0 || nOption < 0 || !m_pSet || static_cast<size_t>(nEvent) >= m_pSet->vecEventItems.size())
        return;
    __SEventItemDisplayObjectsSet__& slot = m_pSet->vecEventItems[static_cast<size_t>(nEvent)];
    SetShown(slot.spConfirmHighlight, bSelected);
    if (static_cast<size_t>(nOption) < slot.vecPredictionItems.size())
        SetShown(slot.vecPredictionItems[static_cast<size_t>(nOption)].spSelection, bSelected);
}

bool CSportsPredictorPromoPredictionsView::IsExistItemsToConfirm(int32_t nLeg)
{
    // Checked against the list itself, so a negative leg or one that is gone counts as having
    // nothing to confirm.
    if (nLeg < 0 || static_cast<size_t>(nLeg) >= m_vecPicks.size())
        return false;
    return IsExistItemsToConfirm(m_vecPicks[static_cast<size_t>(nLeg)]);
}

bool CSportsPredictorPromoPredictionsView::IsExistItemsToConfirm(const std::vector<int32_t>& vecPicks)
{
    // Option 0 is a real pick and -1 is none, hence the test for 0 or more. An empty list gives
    // false.
    return std::any_of(vecPicks.begin(), vecPicks.end(), [](int32_t nPick) { return nPick >= 0; });
}

} // namespace ktvpokerlib
