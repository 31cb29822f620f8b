// The promotion-game page's data: end date, daily attempts, tier rows with tokens and opt-in rules, progress per
// game kind and the steps of each tier's mission.

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/db/tables/promogames/IKtvTokensTiersPromoGameTable.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/ui/promotions/pages/CGenericPromoGamesPromoViewPages.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

// The text length comes from the end pointer that to_chars returns, because to_chars writes no
// terminating null.
TKtvString<char> NumberText(int64_t nNumber)
{
    // The longest int64_t value takes 20 characters, 19 digits and a sign, so 24 are enough and
    // the conversion cannot run out of room.
    char szNumber[24];
    const std::to_chars_result result = std::to_chars(szNumber, szNumber + sizeof(szNumber), nNumber);
    return TKtvString<char>(szNumber, static_cast<size_t>(result.ptr - szNumber));
}

// A prefix "step" and the number 3 give "step3". MissionStepText builds its localizer labels this
// way.
TKtvString<char> Label(const TKtvString<char>& strPrefix, int64_t nNumber)
{
    return strPrefix + NumberText(nNumber);
}

// Empty for a label the localizer does not know.
TKtvString<char> LocalizedText(const TKtvString<char>& strLabel)
{
    // Without a localizer the result is the empty text, the same answer as for an unknown label,
    // so callers need to test for one case only.
    const libzarn::CLangLocalizer* pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr);
    return pLocalizer ? pLocalizer->GetText(strLabel, false) : TKtvString<char>();
}

// Step parameters as the tags' texts: numbers and flags are written out, other kinds give the empty text.
CKtvVariant::VariantVector TagTexts(CKtvVariant::VariantVector::const_iterator itBegin,
                                    CKtvVariant::VariantVector::const_iterator itEnd)
{
    // One entry is pushed for each parameter, whatever its kind, so that a null or unsupported
    // value does not shift the positions of the parameters after it.
    CKtvVariant::VariantVector vecTexts;
    for (auto it = itBegin; it != itEnd; ++it) {
        const CKtvVariant* pValue = it->get();
        if (pValue && pValue->GetType() == CKtvVariant::Type::STRING) {
            // A string parameter is shared with the mission record rather than copied, so the
            // texts must be treated as read-only.
            vecTexts.push_back(*it);
            continue;
        }
        TKtvString<char> strText;
        if (pValue && pValue->GetType() == CKtvVariant::Type::BOOL) {
            strText = pValue->AsBool() ? "true" : "false";
        } else if (dbread::IsNumber(pValue)) {
            const double dValue = dbread::Double(pValue);
            // A number equal to its integer reading is written without a fraction or exponent.
            // Others go through %g with six significant digits: 2.5 gives "2.5" and 1234567.5
            // gives "1.23457e+06".
            if (dValue == static_cast<double>(dbread::Int64(pValue))) {
                strText = NumberText(dbread::Int64(pValue));
            } else {
                char szNumber[64];
                std::snprintf(szNumber, sizeof(szNumber), "%g", dValue);
                strText = szNumber;
            }
        }
        vecTexts.push_back(std::make_shared<CKtvVariant>(strText));
    }
    return vecTexts;
}

} // namespace

// The end second itself still belongs to the phase: with an end of 100 the phase is over from 101.
// A clock of zero or less counts as not known, and then no phase is reported as ended. That test
// comes first, so the cast to unsigned never sees a negative time.
bool CGenericPromoGamesPromoViewPages::IsActivePhaseEnded(uint64_t ullPhaseEnd) const
{
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    return nNow > 0 && ullPhaseEnd < static_cast<uint64_t>(nNow);
}

// Play is allowed when there is no item or the item asks for no dynamic activation. Otherwise the
// user's activation must no longer be outstanding and the item must report itself as activated.
// The result only enables the tier buttons; their visibility is decided separately in
// UpdateTiersData.
bool CGenericPromoGamesPromoViewPages::IsPlayEnabled() const
{
    if (!m_pItem || !m_pItem->IsRequiredDynamicActivationProcedure())
        return true;
    if (m_pItem->IsPromotionNeedsDynamicActivationByUser(TKtvString<char>(), false))
        return false;
    return m_pItem->IsPromotionProviderItemActivedDynamically();
}

// Refills the current stage's objects from the record and does nothing until AssignObjects has set
// a current set. It finishes with the tier rows, unless the page is hidden because the promotion
// is over.
void CGenericPromoGamesPromoViewPages::UpdateViewData()
{
    if (!m_pCurrentSet || !m_spRecord)
        return;
    SDisplayObjectsSet& set = *m_pCurrentSet;
    const uint64_t ullPhaseEnd = m_spRecord->GetPromotionActivePhaseEndTime();
    // The date shown is the end of the active phase while that phase runs. After it, the later
    // code switches to the date on which the promotion expires.
    uint64_t ullShown = ullPhaseEnd;
    if (IsActivePhaseEnded(ullPhaseEnd)) {
        if (libzarn::ITextField* pInfo = TextOf(set.spInfoMessage)) {
            pInfo->SetTextLangId(m_strInactivePhaseLangId);
            set.spInfoMessage->SetVisible(m_bShowInactivePhaseMessage);
        }
        // After the phase a record that is still active keeps the page up, so that left-over
        // tokens can still be shown. An inactive one hides the root, and the remaining fields are
        // not refreshed.
        if (!m_spRecord->IsActive()) {
            SetVisible(set.spRoot, false);
            return;
        }
        ullShown = m_spRecord->GetPromotionExpireDate();
    }
    const auto [nCount, nLimit] = m_spRecord->GetDailyAttempts();
    // A limit of zero or less means there is no daily attempt counter to show, so the whole
    // container goes away and its texts are left alone.
    SetVisible(set.spDailyAttempts, nLimit > 0);
    if (nLimit > 0) {
        // With a limit of 3, a count of 2 gives the active colour and a count of 3 the completed
        // one. The fraction and its caption share the colour.
        const uint32_t uColor = nCount == nLimit ? m_uColorDailyProgressCompleted : m_uColorDailyProgressActive;
        SetTextAndColor(set.spDailyAttemptsProgress, Fraction(nCount, nLimit), uColor);
        SetColor(set.spDailyAttemptsInfo, uColor);
    }
    if (libzarn::ITextField* pExpired = TextOf(set.spExpired))
        pExpired->SetText(FormatEndDate(ullShown));
    UpdateTiersData();
}

// The position of a row in vecRows is its tier number, as BuildRows pushed the rows in the order
// of their numbered ids. Changing that order would show one tier's tokens in another tier's row.
void CGenericPromoGamesPromoViewPages::UpdateTiersData()
{
    if (!m_pCurrentSet || !m_spRecord)
        return;
    const bool bPlayEnabled = IsPlayEnabled();
    // Missions are brought up to date for all rows before the loop, which then only fills the
    // daily limit of each mission tier.
    if (m_bMissionBased)
        UpdateMissionsDataAndView();
    const bool bPhaseEnded = IsActivePhaseEnded(m_spRecord->GetPromotionActivePhaseEndTime());
    for (size_t n = 0; n < m_pCurrentSet->vecRows.size(); ++n) {
        SItemDisplayObjectsSet* pRow = m_pCurrentSet->vecRows[n].get();
        if (!pRow)
            continue;
        const int nTier = static_cast<int>(n);
        const int nTokens = m_spRecord->GetAvailableTokensByTier(nTier);
        // Once the phase has ended, a tier stays visible only while it still has tokens: 2 tokens
        // keep an available tier on the page, 0 tokens hide it. An unavailable tier is hidden in
        // either case.
        const bool bShown = (!bPhaseEnded || nTokens != 0) && m_spRecord->IsTierAvailable(nTier);
        if (bShown) {
            if (libzarn::ITextField* pCounter = TextOf(pRow->spTokensCounter))
                pCounter->SetText(NumberText(nTokens));
            if (m_bMissionBased)
                UpdateMissionBasedTierView(nTier, *pRow);
            else
                UpdateGenericProgressTierView(nTier, *pRow);
            if (pRow->spButton) {
                pRow->spButton->SetEnabled(bPlayEnabled);
                // The button appears only when the page has a games manager. A visible button can
                // still be disabled while the promotion waits for activation.
                pRow->spButton->SetVisible(m_bHasGamesManager);
            }
        }
        // Visibility is set after the contents, so a row that appears already carries its current
        // values. A hidden row keeps its old texts until it is shown again.
        SetVisible(pRow->spRoot, bShown);
    }
}

// Fills a tier that earns tokens by play: first the tier's own daily limit, then one progress row
// for each game kind that BuildProgressRows has set up.
void CGenericPromoGamesPromoViewPages::UpdateGenericProgressTierView(int nTier, SItemDisplayObjectsSet& row)
{
    if (!m_spRecord)
        return;
    const auto [nEarned, nLimit] = m_spRecord->GetEarnedTokens(nTier);
    // Without a daily limit the tier has nothing to measure, so the limit block and all progress
    // rows are hidden together.
    if (nLimit == 0) {
        SetVisible(row.spDailyLimit, false);
        for (SProgressRow& progress : row.vecProgressRows)
            SetVisible(progress.spContainer, false);
        return;
    }
    const uint32_t uBlockColor = nEarned == nLimit ? m_uColorDailyProgressCompleted : m_uColorDailyProgressActive;
    SetTextAndColor(row.spDailyLimitProgress, Fraction(nEarned, nLimit), uBlockColor);
    SetColor(row.spDailyLimitInfo, uBlockColor);
    SetVisible(row.spDailyLimit, true);
    // The colour of the rows follows the tier's limit, not their own progress. At 5 of 5 earned
    // tokens the limit block turns to the completed colour and each row to the inactive one, even
    // a row that stands at 2 of 10.
    const uint32_t uRowColor = nEarned == nLimit ? m_uColorProgressItemInactive : m_uColorProgressItemActive;
    for (SProgressRow& progress : row.vecProgressRows) {
        // Rows keep the kind as two plain integers taken from the configured order. The record
        // expects the enums, hence the casts.
        const std::pair<ePokerTableTypes, ePokerGameVariant> kind(static_cast<ePokerTableTypes>(progress.kind.first),
                                                                 static_cast<ePokerGameVariant>(progress.kind.second));
        const auto [nValue, nMax] = m_spRecord->GetProgressForTableTypeByTier(kind, nTier);
        // A maximum of zero means this game kind does not count for the tier. Only this row is
        // hidden, and the loop goes on with the next.
        if (nMax == 0) {
            SetVisible(progress.spContainer, false);
            continue;
        }
        SetTextAndColor(progress.spProgress, Fraction(nValue, nMax), uRowColor);
        SetColor(progress.spInfo, uRowColor);
        // Needed on each update, because an earlier one may have hidden the container.
        SetVisible(progress.spContainer, true);
    }
}

// In a mission tier the limit block counts daily attempts instead of earned tokens. The steps
// themselves are drawn by UpdateMissionStepsView.
void CGenericPromoGamesPromoViewPages::UpdateMissionBasedTierView(int nTier, SItemDisplayObjectsSet& row)
{
    if (!m_spRecord)
        return;
    const auto [nCount, nLimit] = m_spRecord->GetDailyAttemptsByTier(nTier);
    // A negative count hides the block just as a missing limit does; a count of 0 with a positive
    // limit is valid and shows as a fraction.
    const bool bShown = nLimit > 0 && nCount >= 0;
    if (bShown) {
        const uint32_t uColor = nCount == nLimit ? m_uColorDailyProgressCompleted : m_uColorDailyProgressActive;
        SetTextAndColor(row.spDailyLimitProgress, Fraction(nCount, nLimit), uColor);
        SetColor(row.spDailyLimitInfo, uColor);
    }
    SetVisible(row.spDailyLimit, bShown);
}

// Works in two passes: the first finds the mission and phase of each row, the second updates the
// objects. The second pass relies on m_vecTierMissions and m_vecTierPhases both being complete and
// indexed by row.
void CGenericPromoGamesPromoViewPages::UpdateMissionsDataAndView()
{
    if (!m_spRecord || !m_pMissions || !m_pCurrentSet)
        return;
    const size_t nRows = m_pCurrentSet->vecRows.size();
    // Entries start as null and stay so for a tier without mission ids, which later code reads as
    // "no mission here".
    std::vector<std::shared_ptr<CKtvPokerMissionRecord>> vecMissions(nRows);
    m_vecTierPhases.resize(nRows);
    for (size_t n = 0; n < nRows; ++n) {
        const std::vector<int> vecIds = m_spRecord->GetMissionIdsByTier(static_cast<int>(n));
        // Only the first mission id of a tier is used, even if the record lists several.
        if (!vecIds.empty())
            vecMissions[n] = m_pMissions->GetMissionRecordById(static_cast<uint32_t>(vecIds.front()));
        // Records are compared by pointer, so the phase is read again only when the table hands
        // out a different record object. The size test covers the first run, when no missions are
        // remembered yet.
        const bool bSame = n < m_vecTierMissions.size() && m_vecTierMissions[n] == vecMissions[n];
        if (!bSame) {
            // The phase is emptied first, so a tier that has lost its mission keeps no steps of
            // the previous one.
            m_vecTierPhases[n] = SKtvPokerMissionPhaseRecord();
            if (vecMissions[n])
                vecMissions[n]->GetPhase(1, m_vecTierPhases[n]);
        }
    }
    // This must happen before the second pass, since both step methods read the mission from the
    // member and return at once if it is null.
    m_vecTierMissions = std::move(vecMissions);
    for (size_t n = 0; n < nRows; ++n) {
        if (!m_vecTierMissions[n])
            continue;
        // The objects have to exist before the view is filled: UpdateMissionStepsView writes only
        // to step objects that are already there.
        UpdateMissionStepsDynamicObjects(n, DeviceOrientation());
        UpdateMissionStepsView(n);
    }
}

// Adds the step objects that the mission container still lacks and never removes any. Objects made
// for an earlier mission are therefore used again by the next one.
void CGenericPromoGamesPromoViewPages::UpdateMissionStepsDynamicObjects(size_t nRow, int nOrientation)
{
    if (!m_pCurrentSet || nRow >= m_pCurrentSet->vecRows.size() || nRow >= m_vecTierMissions.size() ||
        nRow >= m_vecTierPhases.size() || !m_vecTierMissions[nRow] || !m_pCurrentSet->vecRows[nRow] ||
        !m_pCurrentSet->vecRows[nRow]->spMissionContainer)
        return;
    SItemDisplayObjectsSet& row = *m_pCurrentSet->vecRows[nRow];
    const int nHave = row.spMissionContainer->GetChildrenCount();
    const SKtvPokerMissionPhaseRecord& phase = m_vecTierPhases[nRow];
    // At most 64 step objects are built for a row, however many steps the phase has.
    const int nNeed = static_cast<int>(std::min<size_t>(phase.m_vecSteps.size(), 64));
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    // With 2 children in place and 5 steps in the phase, three objects are created, for the
    // positions 2, 3 and 4.
    if (nNeed > nHave && m_pDefinitions && pCreator) {
        CKtvVariant layout;
        const TKtvString<char> strName = m_strMissionProgressItemDefId + (nOrientation == 1 ? "Portrait" : "Landscape");
        // The index must match the one BuildRows uses when it stores the patterns: 0 for
        // orientation 1, 1 otherwise. The layout name picks its suffix by the same test.
        const SMissionProgressItemChildrenPatterns& patterns = m_missionPatterns[nOrientation == 1 ? 0 : 1];
        if (m_pDefinitions->GetParameter(strName, layout) && layout.GetType() == CKtvVariant::Type::MAP &&
            !layout.AsMap().empty()) {
            for (int n = nHave; n < nNeed; ++n) {
                SProgressItemObjects step;
                step.spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(layout);
                // If creation fails, the row keeps the objects made so far, and
                // UpdateMissionStepsView limits itself to that number.
                if (!step.spRoot)
                    break;
                // A new step stays invisible until UpdateMissionStepsView has given it texts and
                // colours.
                step.spRoot->SetVisible(false);
                auto child = [&step](const TKtvString<char>& strPattern) {
                    return strPattern.empty() ? nullptr
                                              : libzarn::CDisplayObject::GetChildByIndexPattern(step.spRoot.get(), strPattern);
                };
                step.spProgress = child(patterns.strProgress);
                step.spCompleted = child(patterns.strCompleted);
                step.spDescription = child(patterns.strDescription);
                row.spMissionContainer->AddChild(step.spRoot, false);
                // The container holds the root as its child and the row keeps the handles. The
                // lambda refers to the local step, so the children must be looked up before the
                // move.
                row.vecMissionSteps.push_back(std::move(step));
            }
        }
    }
    row.spMissionContainer->RequestLayout();
}

// A step is a vector of its number, its completion mark and then any parameters. The step [7, 0,
// 10] has the number 7 and the single parameter text "10", and its description label ends in 7.
TKtvString<char> CGenericPromoGamesPromoViewPages::MissionStepText(const CKtvVariant& step) const
{
    if (dbread::VectorSize(&step) < 2)
        return {};
    const CKtvVariant::VariantVector& vecStep = step.AsVector();
    const int64_t nNumber = dbread::Int64(vecStep[0].get());
    // Skipping two entries leaves out the completion mark, which UpdateMissionStepsView reads. The
    // size check above keeps the start iterator within the vector.
    const CKtvVariant::VariantVector vecParameters = TagTexts(vecStep.begin() + 2, vecStep.end());
    TKtvString<char> strText;
    if (!vecParameters.empty())
        strText = FormatStringWithTags(LocalizedText(Label(m_strMissionStepDescPrefix, nNumber)).c_str(), vecParameters);
    // The name label is the fallback, used when the step has no parameters or its description came
    // out empty. Tags are filled in only if there are parameters.
    if (strText.empty()) {
        const TKtvString<char> strName = LocalizedText(Label(m_strMissionStepNamePrefix, nNumber));
        strText = vecParameters.empty() ? strName : FormatStringWithTags(strName.c_str(), vecParameters);
    }
    return strText;
}

// Writes description, colour, counter and completed mark of each step into the objects made
// before. Step j always goes to object j.
void CGenericPromoGamesPromoViewPages::UpdateMissionStepsView(size_t nRow)
{
    if (!m_pCurrentSet || nRow >= m_pCurrentSet->vecRows.size() || nRow >= m_vecTierMissions.size() ||
        nRow >= m_vecTierPhases.size() || !m_vecTierMissions[nRow] || !m_pCurrentSet->vecRows[nRow])
        return;
    SItemDisplayObjectsSet& row = *m_pCurrentSet->vecRows[nRow];
    const SKtvPokerMissionPhaseRecord& phase = m_vecTierPhases[nRow];
    // Both lists bound the loop, because creation may have stopped early or at its cap: 5 steps
    // with 3 objects fill three.
    const size_t m = std::min(phase.m_vecSteps.size(), row.vecMissionSteps.size());
    bool bAnyProgress = false;
    for (size_t j = 0; j < m; ++j) {
        SProgressItemObjects& objects = row.vecMissionSteps[j];
        if (!objects.spRoot)
            continue;
        const CKtvVariant* pStep = phase.m_vecSteps[j].get();
        // An entry without both a number and a completion mark cannot be shown, so its object is
        // hidden and the others keep their positions.
        if (dbread::VectorSize(pStep) < 2) {
            objects.spRoot->SetVisible(false);
            continue;
        }
        const int64_t nNumber = dbread::Int64(dbread::At(*pStep, 0));
        // The completion mark may be stored as a number or as a flag, so both readings are tried.
        const bool bCompleted = dbread::Int64(dbread::At(*pStep, 1)) != 0 || dbread::Bool(dbread::At(*pStep, 1));
        const uint32_t uColor = bCompleted ? m_uColorProgressItemInactive : m_uColorProgressItemActive;
        SetTextAndColor(objects.spDescription, MissionStepText(*pStep), uColor);
        const CKtvVariant* pProgress = nullptr;
        // Takes the first progress entry that names this step number. The index tells apart steps
        // with the same number: if positions 0 and 2 both hold step 7, an entry with index 2
        // serves only position 2. An entry with no index or a negative one fits any position.
        for (const std::shared_ptr<CKtvVariant>& spEntry : phase.m_vecStepProgress) {
            if (!dbread::IsMap(spEntry.get()) || dbread::Int64(dbread::Find(*spEntry, "step"), -1) != nNumber)
                continue;
            const CKtvVariant* pIndex = dbread::Find(*spEntry, "index");
            const int64_t nIndex = dbread::IsNumber(pIndex) ? dbread::Int64(pIndex) : -1;
            if (nIndex < 0 || nIndex == static_cast<int64_t>(j)) {
                pProgress = spEntry.get();
                break;
            }
        }
        // A step with no progress entry and one whose maximum is zero are treated alike: the
        // counter is hidden and its old text left in place.
        const int64_t nMax = pProgress ? dbread::Int64(dbread::Find(*pProgress, "max")) : 0;
        if (nMax != 0) {
            SetTextAndColor(objects.spProgress, Fraction(dbread::Int64(dbread::Find(*pProgress, "current")), nMax), uColor);
            bAnyProgress = true;
        }
        SetVisible(objects.spProgress, nMax != 0);
        SetVisible(objects.spCompleted, bCompleted);
        objects.spRoot->SetVisible(true);
    }
    // The container is shown only if at least one step has a counter. Completed marks or
    // descriptions alone do not bring it up.
    SetVisible(row.spMissionContainer, bAnyProgress);
}

} // namespace ktvpokerlib
