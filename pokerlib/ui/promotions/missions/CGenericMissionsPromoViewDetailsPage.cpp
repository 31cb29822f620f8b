/*
 * Shows the steps of one mission phase as rows that can be expanded one at a time.
 * SetMissionIdAndPhaseNo chooses the phase; Show selects the stage's display objects, loads the
 * phase, adds missing rows, opens the first unfinished step and fills the rows. Update messages
 * load the phase again, whereas a click, a language change or a rotation works from the copy in
 * m_phase. m_nExpandedStep is the index of the open row, or -1, and FillStep reads it, so it has
 * to be set before UpdateStepsData runs.
 */
#include "pokerlib/ui/promotions/missions/CGenericMissionsPromoViewDetailsPage.h"

#include <algorithm>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/missions/CGenericMissionsPromoViewContextPage.h"
#include "pokerlib/ui/promotions/missions/MissionsViewTools.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;
using namespace leaderboards;

// The order has to agree with EPattern, which indexes the patterns read with these keys and the
// row children found by them.
constexpr const char* PATTERN_KEYS[] = {"containerProgress", "textProgress",           "textAction",
                                        "textDetailedDesc",  "indicatorExpandDetails", "indicatorCompleted"};

// An absent or non-numeric value gives the default. pMap is dereferenced unchecked, so the caller
// must rule out null first, as ReadVariables does.
float ReadFloat(const CKtvVariant* pMap, const char* pszKey, float fDefault)
{
    const CKtvVariant* pValue = dbread::Find(*pMap, pszKey);
    return dbread::IsNumber(pValue) ? pValue->AsFloat() : fDefault;
}

} // namespace

CGenericMissionsPromoViewDetailsPage::CGenericMissionsPromoViewDetailsPage()
    : m_strStepNamePrefix(missions::DEFAULT_STEP_NAME_PREFIX),
      m_strStepDescPrefix(missions::DEFAULT_STEP_DESC_PREFIX),
      m_strPhasePrizePrefix(missions::DEFAULT_PHASE_PRIZE_PREFIX)
{
}

CGenericMissionsPromoViewDetailsPage::~CGenericMissionsPromoViewDetailsPage() = default;

bool CGenericMissionsPromoViewDetailsPage::Create(const Object& spParent, CKtvObject* pDefinitions,
                                                  CKtvVariant* pCustomData)
{
    const CKtvVariant* pBlock = nullptr;
    // m_pStage doubles as the mark of a completed Create and is assigned last, so a call that
    // fails at the table lookup can be made again.
    if (!pDefinitions || m_pStage ||
        !missions::ReadPageBlock(spParent, pCustomData, "detailsPage", m_strContainerId, m_strDetailsDefPrefix, pBlock))
        return false;
    // Kept as a member because m_pMissionsTable is a raw pointer found through this database.
    m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pMissionsTable = missions::FindMissionsTable(m_spDatabase);
    if (!m_pMissionsTable)
        return false;
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(nullptr);
    m_pDefinitions = pDefinitions;
    // Needs m_pDefinitions, which is why that is assigned just before.
    ReadVariables(*pBlock);
    m_pCustomData = pCustomData;
    m_pStage = spParent->GetStage();
    return m_pStage != nullptr;
}

void CGenericMissionsPromoViewDetailsPage::ReadVariables(const CKtvVariant& block)
{
    CKtvVariant holder;
    const CKtvVariant* pVariables = missions::FindVariables(m_pDefinitions, block, holder);
    if (!pVariables)
        return;
    const CKtvVariant* pColors = dbread::Find(*pVariables, "itemsColors");
    // Members serve as their own defaults, so a setting that is not given keeps its earlier value.
    m_uColorProgressCompleted = missions::ReadUInt(pColors, "colorTextProgressCompleted", m_uColorProgressCompleted);
    m_uColorProgressActive = missions::ReadUInt(pColors, "colorTextProgressActive", m_uColorProgressActive);
    m_uColorDescriptionCompleted =
        missions::ReadUInt(pColors, "colorTextDescriptionCompleted", m_uColorDescriptionCompleted);
    m_uColorDescriptionActive = missions::ReadUInt(pColors, "colorTextDescriptionActive", m_uColorDescriptionActive);
    // The two keys name the action the indicator offers, not the row's state: the "ToOpen" angle
    // is used on a collapsed row and the "ToClose" angle on the expanded one.
    m_fRotationCollapsed = ReadFloat(pVariables, "expandDetailIndicatorRotationToOpen", m_fRotationCollapsed);
    m_fRotationExpanded = ReadFloat(pVariables, "expandDetailIndicatorRotationToClose", m_fRotationExpanded);
    missions::ReadText(pVariables, "langIdPrefixAction", m_strStepNamePrefix);
    missions::ReadText(pVariables, "langIdPrefixDescription", m_strStepDescPrefix);
    missions::ReadText(pVariables, "langIdPrefixReward", m_strPhasePrizePrefix);
}

// Copies the chosen phase into m_phase. The result tells whether the mission exists, not whether
// the phase does; for the latter callers ask PhaseLoaded().
bool CGenericMissionsPromoViewDetailsPage::LoadPhase()
{
    m_phase = SKtvPokerMissionPhaseRecord();
    m_spRecord = m_pMissionsTable ? m_pMissionsTable->GetMissionRecordById(m_uMissionId) : nullptr;
    // Reset once more on failure, so that nothing GetPhase may have written is taken for a loaded
    // phase.
    if (m_spRecord && !m_spRecord->GetPhase(m_nPhaseNo, m_phase))
        m_phase = SKtvPokerMissionPhaseRecord();
    return m_spRecord != nullptr;
}

// Index of the first valid step not yet done, or -1 when there is none, as with an empty phase.
// For steps that are done, invalid and open, in this order, it returns 2.
int CGenericMissionsPromoViewDetailsPage::FirstOpenStep() const
{
    for (size_t n = 0; n < m_phase.m_vecSteps.size(); ++n) {
        const missions::SMissionStep step = missions::ReadStep(m_phase.m_vecSteps[n].get());
        if (step.bValid && !step.bDone)
            return static_cast<int>(n);
    }
    return -1;
}

void CGenericMissionsPromoViewDetailsPage::SetMissionIdAndPhaseNo(uint32_t uMissionId, int nPhaseNo)
{
    if (uMissionId == m_uMissionId && nPhaseNo == m_nPhaseNo)
        return;
    m_uMissionId = uMissionId;
    m_nPhaseNo = nPhaseNo;
    // While hidden, the new choice is just stored; Show loads the phase and picks the row to open.
    if (!m_bVisible)
        return;
    // The old index belongs to the previous phase. Without this reset, the refresh below would
    // expand whichever new step has the same position.
    m_nExpandedStep = -1;
    RefreshMissionData();
    if (!PhaseLoaded())
        return;
    // Can be determined only now, since it reads the steps that the refresh has just loaded.
    m_nExpandedStep = FirstOpenStep();
    // RefreshMissionData held the lock just for its own duration, so the access to the rows takes
    // it again.
    CKtvStageLock lock(m_pStage);
    if (!m_pCurrentSet)
        return;
    for (size_t n = 0; n < m_pCurrentSet->vecItems.size(); ++n)
        SetVisibleOf(m_pCurrentSet->vecItems[n].awpChildren[TEXT_DETAILED].lock().get(),
                     static_cast<int>(n) == m_nExpandedStep);
}

Object CGenericMissionsPromoViewDetailsPage::GetPageContainerDisplayObject()
{
    CKtvStageLock lock(m_pStage);
    // Builds the root without step rows when there is no set yet; the rows are added once a phase
    // is loaded.
    if (!m_pCurrentSet && m_pStage)
        AssignObjects(m_pStage, missions::CurrentOrientation());
    return m_pCurrentSet ? m_pCurrentSet->wpRoot.lock() : nullptr;
}

void CGenericMissionsPromoViewDetailsPage::AssignObjects(libzarn::IStage* pStage, eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    // Each stage has its own record, and a live root there is reused together with its rows. If
    // the root has expired, the page is built anew.
    if (__SDisplayObjectsSet__* pSet = m_records.Find(pStage); pSet && pSet->wpRoot.lock()) {
        m_pCurrentSet = pSet;
        return;
    }
    // After a failed build no set is selected, and the methods that work on the page then return
    // early.
    m_pCurrentSet = nullptr;
    const Object spRoot = missions::BuildPageRoot(pStage, m_strContainerId, m_pDefinitions,
                                                  m_strDetailsDefPrefix + OrientationSuffix(eOrientation), m_strRootId);
    if (!spRoot)
        return;
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    // Clears rows left from a destroyed page. Since a row's position in vecItems is its step
    // index, leftovers would shift the new rows.
    set = __SDisplayObjectsSet__();
    set.wpRoot = spRoot;
    set.wpItemsContainer = missions::FindNamed(pStage, spRoot, m_strRootId, "ItemsContainer");
    set.wpExpiredValue = missions::FindNamed(pStage, spRoot, m_strRootId, "TextExpiredValue");
    set.wpRewardValue = missions::FindNamed(pStage, spRoot, m_strRootId, "TextRewardValue");
    set.wpReadMoreLayout = missions::FindReadMoreLayout(pStage, spRoot, m_strRootId);
    // Stored by orientation instead of in the set, for rows that are built later from the same
    // layout.
    missions::ReadPatterns(spRoot, PATTERN_KEYS, PATTERNS_COUNT,
                           m_aPatterns[missions::PatternSlot(eOrientation)].astrPatterns);
    m_pCurrentSet = &set;
}

void CGenericMissionsPromoViewDetailsPage::CheckMissionStepsItems(eDeviceOrientation eOrientation)
{
    const Object spItems = m_pCurrentSet ? m_pCurrentSet->wpItemsContainer.lock() : nullptr;
    // The phase held must be the one asked for, otherwise the number of rows would be taken from
    // the wrong steps.
    if (!m_spRecord || !spItems || m_phase.m_nPhaseNo != m_nPhaseNo)
        return;
    const int nHave = spItems->GetChildrenCount();
    const int nNeed = static_cast<int>(m_phase.m_vecSteps.size());
    const TKtvString<char> strItemDef = m_strDetailsDefPrefix + missions::ItemSuffix(eOrientation);
    const __SItemChildrenPatterns__& patterns = m_aPatterns[missions::PatternSlot(eOrientation)];
    // Existing rows are reused for whatever phase is shown, and just the shortfall is built: 3
    // rows and 5 steps make two new ones.
    for (int n = nHave; n < nNeed; ++n) {
        __SItemDisplayObjectsSet__ item;
        const Object spItem =
            missions::BuildItem(m_pDefinitions, strItemDef, patterns.astrPatterns, PATTERNS_COUNT, item.awpChildren);
        // Stops at the first failure, so no later step takes the position of the one that failed.
        // The next call counts the children again and resumes from there.
        if (!spItem)
            break;
        item.wpRoot = spItem;
        m_pCurrentSet->vecItems.push_back(std::move(item));
        // Hands the row to the container; the set itself keeps weak pointers to the row and its
        // children.
        spItems->AddChild(spItem, true);
    }
    spItems->RequestLayout();
}

// Finds the progress entry of a step by id and, if the entry has one, by index. The first match
// decides. The text is empty without a match, with a maximum of 0, or when the count has reached
// the maximum: 4 of 10 gives "4/10", 10 of 10 gives nothing.
TKtvString<char> CGenericMissionsPromoViewDetailsPage::ProgressText(int32_t nStepId, int nStep) const
{
    for (const auto& spEntry : m_phase.m_vecStepProgress) {
        if (!dbread::IsMap(spEntry.get()) || dbread::Int(dbread::Find(*spEntry, "step"), -1) != nStepId)
            continue;
        const CKtvVariant* pIndex = dbread::Find(*spEntry, "index");
        // A missing or non-numeric index becomes -1 and fits any position. A real one tells apart
        // steps that share an id: an entry with index 2 is passed over for the step at position 0.
        const int64_t nIndex = dbread::IsNumber(pIndex) ? dbread::Int64(pIndex) : -1;
        if (nIndex >= 0 && nIndex != nStep)
            continue;
        const int32_t nMax = dbread::Int(dbread::Find(*spEntry, "max"));
        const int32_t nCurrent = dbread::Int(dbread::Find(*spEntry, "current"));
        TKtvString<char> strText;
        if (nMax != 0 && nMax != nCurrent)
            strText.Format("%d/%d", nCurrent, nMax);
        return strText;
    }
    return {};
}

// Fills one row and returns whether it shows a count, which UpdateStepsData needs for the progress
// containers. nStep must be a valid index into the phase's steps and the row's root must be alive;
// the caller ensures both.
bool CGenericMissionsPromoViewDetailsPage::FillStep(const __SItemDisplayObjectsSet__& item, int nStep)
{
    const Object spRoot = item.wpRoot.lock();
    const missions::SMissionStep step = missions::ReadStep(m_phase.m_vecSteps[static_cast<size_t>(nStep)].get());
    if (!step.bValid) {
        spRoot->SetVisible(false);
        return false;
    }
    const auto child = [&item](EPattern ePattern) { return item.awpChildren[ePattern].lock(); };
    const Object spAction = child(TEXT_ACTION);
    SetTextOf(spAction.get(), missions::StepText(m_pLocalizer, m_strStepNamePrefix, step));
    missions::SetTextColor(spAction.get(), step.bDone ? m_uColorDescriptionCompleted : m_uColorDescriptionActive);
    const Object spDetailed = child(TEXT_DETAILED);
    SetTextOf(spDetailed.get(), missions::StepText(m_pLocalizer, m_strStepDescPrefix, step));
    // The detailed text is filled for collapsed rows too, so expanding one is a matter of
    // visibility.
    SetVisibleOf(spDetailed.get(), nStep == m_nExpandedStep);
    SetVisibleOf(child(INDICATOR_DONE).get(), step.bDone);
    if (const Object spExpand = child(INDICATOR_EXPAND)) {
        spExpand->SetRotation(nStep == m_nExpandedStep ? m_fRotationExpanded : m_fRotationCollapsed);
        // A finished step shows the completed indicator in place of the expand indicator.
        spExpand->SetVisible(!step.bDone);
    }
    bool bCount = false;
    if (const Object spProgress = child(TEXT_PROGRESS)) {
        const TKtvString<char> strProgress = ProgressText(step.nId, nStep);
        bCount = !strProgress.empty();
        SetTextOf(spProgress.get(), strProgress);
        missions::SetTextColor(spProgress.get(), step.bDone ? m_uColorProgressCompleted : m_uColorProgressActive);
    }
    // Needed even for an existing row, which may have been hidden as surplus or for an invalid
    // step.
    spRoot->SetVisible(true);
    return bCount;
}

void CGenericMissionsPromoViewDetailsPage::UpdateStepsData()
{
    if (!m_pCurrentSet || !PhaseLoaded())
        return;
    const std::vector<__SItemDisplayObjectsSet__>& vecItems = m_pCurrentSet->vecItems;
    const size_t nSteps = m_phase.m_vecSteps.size();
    // Bounded by both counts: 5 steps with 3 rows fill three, 2 steps with 4 rows fill two and
    // leave rows 2 and 3 to be hidden below.
    const size_t nFilled = std::min(nSteps, vecItems.size());
    bool bAnyCount = false;
    for (size_t n = 0; n < nFilled; ++n) {
        if (vecItems[n].wpRoot.lock())
            bAnyCount = FillStep(vecItems[n], static_cast<int>(n)) || bAnyCount;
    }
    // A second pass, because the answer is known only after the last row. One count anywhere turns
    // on the progress container in the other filled rows as well, even where their own text is
    // empty.
    for (size_t n = 0; n < nFilled; ++n)
        SetVisibleOf(vecItems[n].awpChildren[CONTAINER_PROGRESS].lock().get(), bAnyCount);
    for (size_t n = nSteps; n < vecItems.size(); ++n)
        SetVisibleOf(vecItems[n].wpRoot.lock().get(), false);
    TKtvString<char> strPrize;
    // The prize text is looked up by the phase's id, which is separate from its number in the
    // mission.
    strPrize.Format("%d", m_phase.m_nPhaseId);
    SetTextOf(m_pCurrentSet->wpRewardValue.lock().get(),
              missions::LocalText(m_pLocalizer, m_strPhasePrizePrefix + strPrize));
    SetTextOf(m_pCurrentSet->wpExpiredValue.lock().get(), missions::ExpiryText(m_phase.m_ullExpires));
}

void CGenericMissionsPromoViewDetailsPage::SetRootVisible(bool bVisible)
{
    if (m_pCurrentSet)
        SetVisibleOf(m_pCurrentSet->wpRoot.lock().get(), bVisible);
}

void CGenericMissionsPromoViewDetailsPage::RefreshMissionData()
{
    CKtvStageLock lock(m_pStage);
    // False means that the mission itself is no longer found, and the page is hidden.
    if (!LoadPhase()) {
        SetRootVisible(false);
        return;
    }
    CheckMissionStepsItems(missions::CurrentOrientation());
    UpdateStepsData();
}

void CGenericMissionsPromoViewDetailsPage::SetupReadMoreLinkId()
{
    if (m_pCurrentSet)
        missions::SetupReadMoreLink(m_pCurrentSet->wpReadMoreLayout.lock().get(), m_pItem);
}

void CGenericMissionsPromoViewDetailsPage::Show(bool bShow)
{
    CKtvStageLock lock(m_pStage);
    if (bShow == m_bVisible)
        return;
    // Hiding discards the phase, the record and the expanded row, but keeps the display objects
    // for the next Show.
    if (!bShow) {
        SetRootVisible(false);
        m_nExpandedStep = -1;
        m_phase = SKtvPokerMissionPhaseRecord();
        m_spRecord.reset();
        m_bVisible = false;
        return;
    }
    const eDeviceOrientation eOrientation = missions::CurrentOrientation();
    AssignObjects(m_pStage, eOrientation);
    if (!m_pCurrentSet)
        return;
    // The result is not used, since PhaseLoaded() is the test that matters: a mission may exist
    // without the chosen phase.
    LoadPhase();
    if (!PhaseLoaded()) {
        // m_bVisible is still false here, so a later Show(true) starts over.
        m_spRecord.reset();
        return;
    }
    CheckMissionStepsItems(eOrientation);
    SetupReadMoreLinkId();
    // With no open step the index is left alone; after a hide that is -1, so a completed phase
    // comes up with its rows collapsed.
    if (const int nOpen = FirstOpenStep(); nOpen >= 0)
        m_nExpandedStep = nOpen;
    UpdateStepsData();
    SetRootVisible(true);
    m_bVisible = true;
}

void CGenericMissionsPromoViewDetailsPage::OnBeforeOrientationChanged(eDeviceOrientation)
{
    // The flag stays true, which tells OnOrientationChanged to bring the page back.
    if (m_bVisible)
        SetRootVisible(false);
}

void CGenericMissionsPromoViewDetailsPage::OnOrientationChanged(eDeviceOrientation eOrientation,
                                                                libzarn::IStage* pStage)
{
    // Recorded for a hidden page too, as its next Show uses this stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage, eOrientation);
    if (!m_pCurrentSet)
        return;
    // m_phase and m_nExpandedStep outlive the rotation, so the other layout opens with the same
    // step expanded and without reading the table.
    CheckMissionStepsItems(eOrientation);
    SetupReadMoreLinkId();
    UpdateStepsData();
    SetRootVisible(true);
}

int CGenericMissionsPromoViewDetailsPage::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    if (!m_bVisible || !m_pCurrentSet)
        return MESSAGE_PASSED_ON;
    if (!pTarget) {
        if (nId == libzarn::ZRM_LANGUAGE_CHANGED) {
            // Needed here because UpdateStepsData does not lock, while RefreshMissionData in the
            // other branch does.
            CKtvStageLock lock(m_pStage);
            UpdateStepsData();
        } else if (nId == CGenericMissionsPromoViewContextPage::ZRM_KTVPOKERLIB_MISSIONS_UPDATED && m_uMissionId != 0) {
            RefreshMissionData();
        }
        // Passed on even when handled, since messages without a target may concern other
        // receivers.
        return MESSAGE_PASSED_ON;
    }
    if (nId != libzarn::ZRM_LCLICK_END)
        return MESSAGE_PASSED_ON;
    if (pTarget == m_pCurrentSet->wpReadMoreLayout.lock().get())
        return MESSAGE_CONSUMED;
    const std::vector<__SItemDisplayObjectsSet__>& vecItems = m_pCurrentSet->vecItems;
    for (size_t n = 0; n < vecItems.size(); ++n) {
        if (vecItems[n].wpRoot.lock().get() != pTarget)
            continue;
        const int nStep = static_cast<int>(n);
        // Toggles the row: with step 2 open, a click on it gives -1, and a click on step 3 gives
        // 3.
        m_nExpandedStep = m_nExpandedStep == nStep ? -1 : nStep;
        CKtvStageLock lock(m_pStage);
        // Refills the rows, which closes the row that was open as well as opening the new one.
        UpdateStepsData();
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
