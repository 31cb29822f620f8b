/*
 * Keeps a page listing a mission's phases in step with the missions table and the stage in use.
 * Create reads the settings and finds the table, SetMissionId picks the mission, and Show builds
 * or reuses the stage's display objects, loads the record, adds missing items and fills them. A
 * rotation repeats this on the new stage with the record already held, while an update message
 * reads the record again. The methods share m_pCurrentSet, m_spRecord and m_bVisible; adding and
 * filling items do nothing without both a set and a record, so AssignObjects and the record load
 * have to come first.
 */
#include "pokerlib/ui/promotions/missions/CGenericMissionsPromoViewContextPage.h"

#include <algorithm>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/missions/MissionsViewTools.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;
using namespace leaderboards;

// Same order as EPattern: the patterns read with these keys, and the children found by them, are
// indexed by that enum.
constexpr const char* PATTERN_KEYS[] = {"textProgress",    "textPhaseNo",    "textPhaseDesc",    "textRewardDesc",
                                        "textRewardTitle", "selectIndicator", "completeIndicator"};
// Normal/active pairs in EColor order, the layout Color() relies on: PHASE_NO_TITLE is 2, so its
// active colour is entry 2 * 2 + 1 = 5, colorTextPhaseNoTitleActive.
constexpr const char* COLOR_KEYS[] = {
    "colorTextProgressNormal",         "colorTextProgressActive",         "colorTextPhaseActionNormal",
    "colorTextPhaseActionActive",      "colorTextPhaseNoTitleNormal",     "colorTextPhaseNoTitleActive",
    "colorTextPhaseRewardTitleNormal", "colorTextPhaseRewardTitleActive", "colorTextRewardDescNormal",
    "colorTextRewardDescActive"};

} // namespace

CGenericMissionsPromoViewContextPage::CGenericMissionsPromoViewContextPage()
    : m_strStepNamePrefix(missions::DEFAULT_STEP_NAME_PREFIX),
      m_strPhasePrizePrefix(missions::DEFAULT_PHASE_PRIZE_PREFIX)
{
    // Even entries are normal colours, odd ones active. They stay in force when ReadVariables
    // finds no variables.
    for (int n = 0; n < COLORS_COUNT * 2; ++n)
        m_auColors[n] = n % 2 ? missions::COLOR_ACTIVE : missions::COLOR_NORMAL;
}

CGenericMissionsPromoViewContextPage::~CGenericMissionsPromoViewContextPage() = default;

bool CGenericMissionsPromoViewContextPage::Create(const Object& spParent, CKtvObject* pDefinitions,
                                                  CKtvVariant* pCustomData)
{
    const CKtvVariant* pBlock = nullptr;
    // A stage that is already set marks an earlier successful call. m_pStage is assigned last, so
    // a call that failed on the way, for example for want of the table, can be repeated.
    if (!pDefinitions || m_pStage ||
        !missions::ReadPageBlock(spParent, pCustomData, "contextPage", m_strContainerId, m_strContextDefPrefix, pBlock))
        return false;
    // The table is a raw pointer obtained through the database, so the shared database pointer is
    // kept as a member beside it.
    m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pMissionsTable = missions::FindMissionsTable(m_spDatabase);
    if (!m_pMissionsTable)
        return false;
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(nullptr);
    // Must precede ReadVariables, which looks the variables up through this member.
    m_pDefinitions = pDefinitions;
    ReadVariables(*pBlock);
    m_pCustomData = pCustomData;
    m_pStage = spParent->GetStage();
    return m_pStage != nullptr;
}

void CGenericMissionsPromoViewContextPage::ReadVariables(const CKtvVariant& block)
{
    CKtvVariant holder;
    const CKtvVariant* pVariables = missions::FindVariables(m_pDefinitions, block, holder);
    if (!pVariables)
        return;
    const CKtvVariant* pColors = dbread::Find(*pVariables, "itemsColors");
    // The present value goes in as the default, so the constructor's colours are the fallback key
    // by key.
    for (int n = 0; n < COLORS_COUNT * 2; ++n)
        m_auColors[n] = missions::ReadUInt(pColors, COLOR_KEYS[n], m_auColors[n]);
    missions::ReadText(pVariables, "langIdPrefixAction", m_strStepNamePrefix);
    missions::ReadText(pVariables, "langIdPhaseNoTitle", m_strPhaseNoTitle);
    missions::ReadText(pVariables, "langIdPrefixReward", m_strPhasePrizePrefix);
    missions::ReadText(pVariables, "langIdPhaseCompletedText", m_strPhaseCompletedText);
}

void CGenericMissionsPromoViewContextPage::SetMissionId(uint32_t uMissionId)
{
    // The same id causes no reload; changed data for it arrives through the missions update
    // message.
    if (uMissionId == m_uMissionId)
        return;
    // While the page is hidden the id is just stored, and Show loads the record for it.
    m_uMissionId = uMissionId;
    if (m_bVisible)
        RefreshMissionData();
}

Object CGenericMissionsPromoViewContextPage::GetPageContainerDisplayObject()
{
    // Taken before the set is tested, because the calls below may create display objects and
    // replace m_pCurrentSet.
    CKtvStageLock lock(m_pStage);
    if (!m_pCurrentSet && m_pStage) {
        AssignObjects(m_pStage, missions::CurrentOrientation());
        CheckMissionPhaseItemsCount(missions::CurrentOrientation());
    }
    return m_pCurrentSet ? m_pCurrentSet->wpRoot.lock() : nullptr;
}

void CGenericMissionsPromoViewContextPage::AssignObjects(libzarn::IStage* pStage, eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    // A set is reused as long as its root is alive, so turning back to an earlier stage keeps the
    // items built there. An expired root means the page is gone and has to be built again.
    if (__SDisplayObjectsSet__* pSet = m_records.Find(pStage); pSet && pSet->wpRoot.lock()) {
        m_pCurrentSet = pSet;
        return;
    }
    // Cleared first so that a failed build leaves no set selected; callers test m_pCurrentSet to
    // learn the outcome.
    m_pCurrentSet = nullptr;
    const Object spRoot = missions::BuildPageRoot(pStage, m_strContainerId, m_pDefinitions,
                                                  m_strContextDefPrefix + OrientationSuffix(eOrientation), m_strRootId);
    if (!spRoot)
        return;
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    // Drops what a destroyed page left in this record. Old entries in vecItems would otherwise
    // push the new items to later positions, and the position decides which phase an item shows.
    set = __SDisplayObjectsSet__();
    set.wpRoot = spRoot;
    set.wpItemsContainer = missions::FindNamed(pStage, spRoot, m_strRootId, "ItemsContainer");
    set.wpExpiredValue = missions::FindNamed(pStage, spRoot, m_strRootId, "TextExpiredValue");
    set.wpReadMoreLayout = missions::FindReadMoreLayout(pStage, spRoot, m_strRootId);
    // Patterns are kept per orientation, outside the set, because items are also built later, when
    // a refresh brings more phases.
    missions::ReadPatterns(spRoot, PATTERN_KEYS, PATTERNS_COUNT,
                           m_aPatterns[missions::PatternSlot(eOrientation)].astrPatterns);
    m_pCurrentSet = &set;
}

void CGenericMissionsPromoViewContextPage::CheckMissionPhaseItemsCount(eDeviceOrientation eOrientation)
{
    const Object spItems = m_pCurrentSet ? m_pCurrentSet->wpItemsContainer.lock() : nullptr;
    if (!m_spRecord || !spItems)
        return;
    // The container's children are the count of items made so far: with 2 children and 5 phases,
    // three more are built.
    const int nHave = spItems->GetChildrenCount();
    const int nNeed = m_spRecord->GetPhaseCount();
    if (nHave >= nNeed)
        return;
    const TKtvString<char> strItemDef = m_strContextDefPrefix + missions::ItemSuffix(eOrientation);
    const __SItemChildrenPatterns__& patterns = m_aPatterns[missions::PatternSlot(eOrientation)];
    for (int n = nHave; n < nNeed; ++n) {
        __SItemDisplayObjectsSet__ item;
        const Object spItem =
            missions::BuildItem(m_pDefinitions, strItemDef, patterns.astrPatterns, PATTERNS_COUNT, item.awpChildren);
        if (!spItem)
            continue;
        item.wpRoot = spItem;
        // The set holds weak pointers, so the local spItem keeps the new item alive until it is in
        // the container. Vector and container are extended together.
        m_pCurrentSet->vecItems.push_back(std::move(item));
        spItems->AddChild(spItem, true);
    }
    // One layout request after the loop covers the whole batch.
    spItems->RequestLayout();
}

// Fills the item of one phase, numbered from 1, and gathers the expiry for the whole page through
// the two references. The caller has checked that the record is loaded and the item's root is
// alive.
void CGenericMissionsPromoViewContextPage::FillItem(const __SItemDisplayObjectsSet__& item, int nPhaseNo,
                                                    int nCurrent, uint64_t& ullExpiry, uint64_t& ullFallback)
{
    const Object spRoot = item.wpRoot.lock();
    SKtvPokerMissionPhaseRecord phase;
    if (!m_spRecord->GetPhase(nPhaseNo, phase)) {
        spRoot->SetVisible(false);
        return;
    }
    const bool bActive = nPhaseNo == nCurrent;
    // Phases come in ascending order. The current one supplies ullExpiry; until that is nonzero,
    // the others overwrite ullFallback. With three phases and nCurrent 0, the fallback ends up as
    // the expiry of phase 3.
    if (bActive)
        ullExpiry = phase.m_ullExpires;
    else if (ullExpiry == 0)
        ullFallback = phase.m_ullExpires;
    const auto child = [&item](EPattern ePattern) { return item.awpChildren[ePattern].lock(); };
    const bool bDone = phase.m_nDone != 0;
    TKtvString<char> strText;
    const Object spProgress = child(PROGRESS);
    // A finished phase shows its total on both sides, whatever the step counter says: 3 of 5 steps
    // with the done flag set gives "5/5".
    SetTextOf(spProgress.get(), strText.Format("%d/%d", bDone ? phase.m_nTotalSteps : phase.m_nDoneSteps,
                                               phase.m_nTotalSteps));
    missions::SetTextColor(spProgress.get(), Color(TEXT_PROGRESS, bActive));
    const Object spDesc = child(PHASE_DESC);
    if (bDone) {
        SetTextOf(spDesc.get(), missions::LocalText(m_pLocalizer, m_strPhaseCompletedText));
    } else {
        // The description of an unfinished phase is its first valid step that is still open; the
        // search stops there.
        for (const auto& spStep : phase.m_vecSteps) {
            const missions::SMissionStep step = missions::ReadStep(spStep.get());
            if (step.bValid && !step.bDone) {
                SetTextOf(spDesc.get(), missions::StepText(m_pLocalizer, m_strStepNamePrefix, step));
                break;
            }
        }
    }
    missions::SetTextColor(spDesc.get(), Color(PHASE_ACTION, bActive));
    const Object spPhaseNo = child(PHASE_NO);
    strText.Format("%d", nPhaseNo);
    // The number is put into the localized title as a tag argument, which leaves its position in
    // the sentence to the translation.
    SetTextOf(spPhaseNo.get(),
              FormatStringWithTags(missions::LocalText(m_pLocalizer, m_strPhaseNoTitle).c_str(), strText.c_str()));
    missions::SetTextColor(spPhaseNo.get(), Color(PHASE_NO_TITLE, bActive));
    missions::SetTextColor(child(REWARD_TITLE).get(), Color(REWARD_TITLE_COLOR, bActive));
    const Object spReward = child(REWARD_DESC);
    // The prize text is keyed by phase id, not by the phase number shown in the title. strText can
    // be reused here because the number has already been written.
    SetTextOf(spReward.get(),
              missions::LocalText(m_pLocalizer, m_strPhasePrizePrefix + strText.Format("%d", phase.m_nPhaseId)));
    missions::SetTextColor(spReward.get(), Color(REWARD_DESC_COLOR, bActive));
    SetVisibleOf(child(COMPLETE).get(), bDone);
    SetVisibleOf(child(SELECT).get(), !bDone);
    spRoot->SetVisible(true);
}

void CGenericMissionsPromoViewContextPage::UpdatePhasesData()
{
    // A record is obtained through the table alone, so this check also covers the use of
    // m_pMissionsTable below.
    if (!m_pCurrentSet || !m_spRecord)
        return;
    const int nPhases = m_spRecord->GetPhaseCount();
    // A negative answer becomes 0. Phase numbers start at 1, so no item then gets the active
    // colours.
    const int nCurrent = std::max(0, m_pMissionsTable->GetFirstNotCompletedPhaseNo(m_uMissionId));
    uint64_t ullExpiry = 0;
    uint64_t ullFallback = 0;
    const std::vector<__SItemDisplayObjectsSet__>& vecItems = m_pCurrentSet->vecItems;
    for (size_t n = 0; n < vecItems.size(); ++n) {
        if (!vecItems[n].wpRoot.lock())
            continue;
        // Item n stands for phase n + 1. With 5 items and 3 phases, items 0 to 2 are filled and
        // items 3 and 4 hidden.
        if (static_cast<int>(n) >= nPhases)
            SetVisibleOf(vecItems[n].wpRoot.lock().get(), false);
        else
            FillItem(vecItems[n], static_cast<int>(n) + 1, nCurrent, ullExpiry, ullFallback);
    }
    SetTextOf(m_pCurrentSet->wpExpiredValue.lock().get(), missions::ExpiryText(ullExpiry ? ullExpiry : ullFallback));
}

void CGenericMissionsPromoViewContextPage::SetRootVisible(bool bVisible)
{
    if (m_pCurrentSet)
        SetVisibleOf(m_pCurrentSet->wpRoot.lock().get(), bVisible);
}

void CGenericMissionsPromoViewContextPage::RefreshMissionData()
{
    CKtvStageLock lock(m_pStage);
    m_spRecord = m_pMissionsTable ? m_pMissionsTable->GetMissionRecordById(m_uMissionId) : nullptr;
    if (!m_spRecord) {
        SetRootVisible(false);
        return;
    }
    CheckMissionPhaseItemsCount(missions::CurrentOrientation());
    UpdatePhasesData();
}

void CGenericMissionsPromoViewContextPage::SetupReadMoreLinkId()
{
    if (m_pCurrentSet)
        missions::SetupReadMoreLink(m_pCurrentSet->wpReadMoreLayout.lock().get(), m_pItem);
}

// Both early returns when showing leave m_bVisible false, so a later Show(true) tries again
// instead of being taken for a repeat.
void CGenericMissionsPromoViewContextPage::Show(bool bShow)
{
    CKtvStageLock lock(m_pStage);
    if (bShow == m_bVisible)
        return;
    if (bShow) {
        const eDeviceOrientation eOrientation = missions::CurrentOrientation();
        AssignObjects(m_pStage, eOrientation);
        if (!m_pCurrentSet)
            return;
        m_spRecord = m_pMissionsTable ? m_pMissionsTable->GetMissionRecordById(m_uMissionId) : nullptr;
        if (!m_spRecord)
            return;
        SetupReadMoreLinkId();
        CheckMissionPhaseItemsCount(eOrientation);
        UpdatePhasesData();
    }
    // Comes after the filling, so the page appears with its new contents. On hiding, the record is
    // dropped but the set stays for the next Show.
    SetRootVisible(bShow);
    if (!bShow)
        m_spRecord.reset();
    m_bVisible = bShow;
}

void CGenericMissionsPromoViewContextPage::OnBeforeOrientationChanged(eDeviceOrientation)
{
    // m_bVisible is left true on purpose of the pair: OnOrientationChanged reads it to decide
    // whether to show the page again.
    if (m_bVisible)
        SetRootVisible(false);
}

void CGenericMissionsPromoViewContextPage::OnOrientationChanged(eDeviceOrientation eOrientation,
                                                                libzarn::IStage* pStage)
{
    // Stored even while hidden, because the next Show builds on this stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage, eOrientation);
    if (!m_pCurrentSet)
        return;
    CheckMissionPhaseItemsCount(eOrientation);
    SetupReadMoreLinkId();
    UpdatePhasesData();
    SetRootVisible(true);
}

int CGenericMissionsPromoViewContextPage::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    if (!m_bVisible || !m_pCurrentSet)
        return MESSAGE_PASSED_ON;
    if (!pTarget) {
        if (nId == libzarn::ZRM_LANGUAGE_CHANGED) {
            // UpdatePhasesData takes no lock itself, unlike RefreshMissionData below. The record
            // is unchanged here; filling the items again fetches their texts anew.
            CKtvStageLock lock(m_pStage);
            UpdatePhasesData();
        } else if (nId == ZRM_KTVPOKERLIB_MISSIONS_UPDATED && m_uMissionId != 0) {
            RefreshMissionData();
        }
        // Messages without a target are passed on even after being handled, so other receivers get
        // them too.
        return MESSAGE_PASSED_ON;
    }
    if (nId != libzarn::ZRM_LCLICK_END)
        return MESSAGE_PASSED_ON;
    if (pTarget == m_pCurrentSet->wpReadMoreLayout.lock().get())
        return MESSAGE_CONSUMED;
    const std::vector<__SItemDisplayObjectsSet__>& vecItems = m_pCurrentSet->vecItems;
    for (size_t n = 0; n < vecItems.size(); ++n) {
        // pTarget is not null here, so an expired item, whose lock() gives null, cannot match.
        if (vecItems[n].wpRoot.lock().get() != pTarget)
            continue;
        CKtvVariant payload{CKtvVariant::VariantMap()};
        // The posted index counts from 0: a click on the item of phase 3 sends 2.
        payload.AddToMap("selection", CKtvVariant(static_cast<int>(n)));
        if (m_pStage)
            m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_MISSION_ITEM_SELECTED, payload);
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
