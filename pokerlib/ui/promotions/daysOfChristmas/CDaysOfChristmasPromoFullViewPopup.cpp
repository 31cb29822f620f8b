// The advent calendar's full view: creation, the calendar grid built once per stage, the days, the weekly and
// additional missions, showing and hiding with their notices, closing and orientation changes.

#include "pokerlib/ui/promotions/daysOfChristmas/CDaysOfChristmasPromoFullViewPopup.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsCampaignsTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/missions/MissionsViewTools.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Objects = CPromotionPageObjects;

// Gives null when the application object or its creator is not there, or when the definition is no
// map or an empty one. BuildCalendar relies on this: a row or cell definition that was not loaded
// ends up here as null and stops the build before it reaches the creator.
std::shared_ptr<libzarn::IDisplayObject> CreateTree(const CKtvVariant& definition)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!pCreator || !dbread::IsMap(&definition) || definition.AsMap().empty())
        return nullptr;
    return pCreator->CreateDisplayObjectFromDefWithChildren(definition);
}

} // namespace

CDaysOfChristmasPromoFullViewPopup::CDaysOfChristmasPromoFullViewPopup() : m_pLocalizer(Objects::DefaultLocalizer()) {}

CDaysOfChristmasPromoFullViewPopup::~CDaysOfChristmasPromoFullViewPopup() = default;

// Succeeds once: m_pStage is set at the end and doubles as the created mark, so a call that failed
// can be repeated while one after a success is refused. The container must have an id and a stage,
// because AssignObjects finds the root and its children by names built from that id.
bool CDaysOfChristmasPromoFullViewPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                                CKtvObject* pDefinitions)
{
    if (!pDefinitions || !spContainer || m_pStage)
        return false;
    // Without a database the view is still created and m_pCampaignsTable stays null, which the
    // update methods allow for. A database that lacks the table makes creation fail.
    if (std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase()) {
        m_pCampaignsTable = QueryAppDBTable<IKtvPokerDBMissionsCampaignsTable>(*spDatabase);
        if (!m_pCampaignsTable)
            return false;
    }
    TKtvString<char> strConfigurationId;
    missions::ReadText(&spContainer->GetTag(), "configurationDefId", strConfigurationId);
    const CKtvVariant configuration =
        strConfigurationId.empty() ? CKtvVariant() : Objects::Definition(pDefinitions, strConfigurationId);
    if (configuration.GetType() == CKtvVariant::Type::NONE || !spContainer->GetID() || !*spContainer->GetID() ||
        !spContainer->GetStage())
        return false;
    m_configuration = configuration;
    const CKtvVariant* pColours = dbread::IsMap(&configuration) ? dbread::Find(configuration, "colors") : nullptr;
    // The members' present values serve as fallbacks, so a configuration without these colours
    // keeps 0xff808080 and 0xffffffff from the declaration.
    m_uColourDefault = missions::ReadUInt(pColours, "colorTextDayOfMonthDefaut", m_uColourDefault);
    m_uColourToday = missions::ReadUInt(pColours, "colorTextDayOfMonthToday", m_uColourToday);
    m_weeklyCounts = calendars::ReadWeeklyCounts(configuration);
    // Index 1 is landscape and 0 portrait, the same mapping as nSlot in BuildCalendar. For device
    // type 1 the portrait entries stay empty, so a grid built in portrait there gets no rows.
    m_aDayRowDefinitions[1] = Objects::Definition(pDefinitions, "defDaysOfChristmasFullViewItemDayContainerLandscape");
    m_aDayCellDefinitions[1] = Objects::Definition(pDefinitions, "defDaysOfChristmasFullViewItemDayLandscape");
    if (Objects::DeviceType() != 1) {
        m_aDayRowDefinitions[0] = Objects::Definition(pDefinitions, "defDaysOfChristmasFullViewItemDayContainerPortrait");
        m_aDayCellDefinitions[0] = Objects::Definition(pDefinitions, "defDaysOfChristmasFullViewItemDayPortrait");
    }
    m_strContainerId = spContainer->GetID();
    m_pStage = spContainer->GetStage();
    AssignObjects(m_pStage);
    return true;
}

// Makes m_pSet the set of this stage, looking its objects up on the first visit and reusing them
// later. A set whose root was not found keeps a null spRoot, so the next call from Show or
// OnOrientationChanged tries again. A null stage leaves m_pSet as it was.
void CDaysOfChristmasPromoFullViewPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<SDisplayObjectsSet>& upSet = m_mapSets[pStage];
    if (!upSet)
        upSet = std::make_unique<SDisplayObjectsSet>();
    m_pSet = upSet.get();
    // A known root means BuildCalendar has run for this set; running it again would append a
    // second series of days to vecDays and vecRows.
    if (m_pSet->spRoot)
        return;
    m_pSet->spRoot = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    if (!m_pSet->spRoot)
        return;
    const int nOrientation = Objects::DeviceOrientation();
    const CKtvVariant* pPatterns = calendars::Patterns(m_configuration, nOrientation);
    libzarn::IDisplayObject* pRoot = m_pSet->spRoot.get();
    m_pSet->spOuterQuad = Objects::Find(pRoot, m_strContainerId + "OuterQuad");
    m_pSet->spClose = Objects::Find(pRoot, m_strContainerId + "ButtonClose");
    Objects::AttachLinkOpener(Objects::Find(pRoot, m_strContainerId + "ReadMoreLayout").get());
    m_pSet->weekly = calendars::FindMissionSlot(Objects::Find(pRoot, m_strContainerId + "ContainerWeeklyMissionData"),
                                                pPatterns, "additionalMissionRewardDescription");
    m_pSet->vecAdditionalMissions =
        calendars::FindMissionSlots(pRoot, m_strContainerId, pPatterns, "additionalMissionRewardDescription");
    BuildCalendar(pStage, *m_pSet, nOrientation);
}

// Fills vecDays in day order, which UpdateDays depends on: cell j shows mission j of the campaign.
// A definition that yields no object ends the build early, and the cells made so far stay in the
// set.
void CDaysOfChristmasPromoFullViewPopup::BuildCalendar(libzarn::IStage* pStage, SDisplayObjectsSet& set, int nOrientation)
{
    std::shared_ptr<libzarn::IDisplayObject> spDays = pStage->GetDisplayObjectPtr(std::string(DAYS_CONTAINER_ID));
    const calendars::SGridSetup grid = calendars::ReadGridSetup(m_configuration, nOrientation);
    const CKtvVariant* pPatterns = calendars::Patterns(m_configuration, nOrientation);
    const size_t nSlot = nOrientation == 2 ? 1 : 0;
    if (!spDays)
        return;
    // Rows another view built here are its own: it puts them back when it shows.
    spDays->RemoveChildren(0, -1, false);
    std::shared_ptr<libzarn::IDisplayObject> spRow;
    for (int64_t i = 0; i < grid.nDays; ++i) {
        // StartsRow has to be true for day 0, since spRow is null until the first row is made.
        const bool bNewRow = calendars::StartsRow(grid, i);
        if (bNewRow) {
            spRow = CreateTree(m_aDayRowDefinitions[nSlot]);
            if (!spRow)
                return;
            spDays->AddChild(spRow, true);
            set.vecRows.push_back(spRow);
            // The first row is shifted by whole columns so that day 0 falls in its start column:
            // with nStartColumn 3 and fColumnWidth 0.125 the margin is 0.375. Later rows get the
            // row margin instead.
            if (i == 0)
                calendars::SetRelativeMargin(spRow.get(), false, grid.fColumnWidth * static_cast<float>(grid.nStartColumn));
            else
                calendars::SetRelativeMargin(spRow.get(), true, grid.fRowMarginTop);
        }
        SItemDisplayObjectsSet day;
        day.spDay = CreateTree(m_aDayCellDefinitions[nSlot]);
        if (!day.spDay)
            return;
        spRow->AddChild(day.spDay, true);
        if (bNewRow)
            calendars::SetRelativeMargin(day.spDay.get(), false, 0.0f);
        day.spDaySymbol = calendars::ChildByPattern(day.spDay.get(), pPatterns, "imageDaySymbol");
        day.spDayOfMonth = calendars::ChildByPattern(day.spDay.get(), pPatterns, "textDayOfMonth");
        day.spCover = calendars::ChildByPattern(day.spDay.get(), pPatterns, "imageNotCompletedCover");
        set.vecDays.push_back(std::move(day));
    }
}

// Hands the same active id and campaign to the three parts, so they agree with each other. record
// holds the campaign through m_spCampaign and must outlive the calls, as pCampaign is a bare
// pointer into it. pCampaign stays null without a table or campaign data.
void CDaysOfChristmasPromoFullViewPopup::UpdateViewData()
{
    if (!m_pSet)
        return;
    int64_t nActive = 0;
    IKtvPokerDBMissionsCampaignsTable::SMissionCampaignData record;
    const CKtvVariant* pCampaign = nullptr;
    if (m_pCampaignsTable) {
        nActive = m_pCampaignsTable->GetActiveMissionId(m_strCampaignId);
        if (m_pCampaignsTable->GetCampaignData(m_strCampaignId, record))
            pCampaign = record.m_spCampaign.get();
    }
    UpdateDays(nActive, pCampaign);
    UpdateWeeklyMissionsData(nActive, pCampaign);
    UpdateAdditionalMissionsData(nActive, pCampaign);
}

// Expects m_pSet to be set, which UpdateViewData has checked. A completed day is in colour without
// cover or number; the active one, while not completed, is in colour with its cover and its number
// in the today colour; the rest are black and white, covered, with the number in the default
// colour.
void CDaysOfChristmasPromoFullViewPopup::UpdateDays(int64_t nActive, const CKtvVariant* pCampaign)
{
    const CKtvVariant::VariantVector* pMissions = calendars::Missions(pCampaign);
    const size_t nMissions = pMissions ? pMissions->size() : 0;
    for (size_t j = 0; j < m_pSet->vecDays.size(); ++j) {
        const SItemDisplayObjectsSet& day = m_pSet->vecDays[j];
        const CKtvVariant* pMission = j < nMissions ? (*pMissions)[j].get() : nullptr;
        // Cells beyond the mission list are hidden: 31 cells with 24 missions leave indices 24 to
        // 30 invisible. An entry that is no map, or an empty one, hides its cell without moving
        // the days after it.
        const bool bEntry = dbread::IsMap(pMission) && !pMission->AsMap().empty();
        Objects::SetVisible(day.spDay.get(), bEntry);
        if (!bEntry)
            continue;
        const int64_t nId = calendars::MissionId(pMission);
        const bool bCompleted = calendars::FirstStepDone(pMission);
        // Counts from 0 for the symbol texture and from 1 for the text: index 4 takes symbol 4 and
        // reads 5.
        const int64_t nDay = static_cast<int64_t>(j);
        calendars::SetImageTexture(day.spDaySymbol.get(), calendars::Numbered(calendars::DAY_SYMBOL_TEXTURE_FORMAT, nDay));
        calendars::SetBlackWhite(day.spDaySymbol.get(), !bCompleted && nId != nActive);
        calendars::ReloadTexture(day.spCover.get());
        Objects::SetVisible(day.spCover.get(), !bCompleted);
        missions::SetTextColor(day.spDayOfMonth.get(), nId == nActive ? m_uColourToday : m_uColourDefault);
        Objects::SetText(day.spDayOfMonth.get(), bCompleted ? TKtvString<char>() : calendars::Numbered("%d", nDay + 1));
    }
}

void CDaysOfChristmasPromoFullViewPopup::UpdateWeeklyMissionsData(int64_t nActiveMissionId, const CKtvVariant* pCampaign)
{
    if (!m_pSet || !m_pSet->weekly.spContainer)
        return;
    const calendars::SWeeklyMission week = calendars::ReadWeeklyMission(pCampaign, nActiveMissionId, m_weeklyCounts);
    if (week.bShown) {
        calendars::FillWeeklyTexts(m_pSet->weekly, week, m_pLocalizer);
    }
    Objects::SetVisible(m_pSet->weekly.spContainer.get(), week.bShown);
}

// nSlots tells the choice how many places this stage's layout has; slot n then shows choice n and
// slots left over are hidden. With two choices and three slots, slot 2 disappears. Without a table
// the completed count is 0.
void CDaysOfChristmasPromoFullViewPopup::UpdateAdditionalMissionsData(int64_t nActiveMissionId, const CKtvVariant* pCampaign)
{
    if (!m_pSet)
        return;
    calendars::SAdditionalMissionsQuery query;
    query.pDefinitions = dbread::IsMap(&m_configuration) ? dbread::Find(m_configuration, "additionalMissions") : nullptr;
    query.pCampaign = pCampaign;
    query.nCompleted = m_pCampaignsTable ? m_pCampaignsTable->GetCompletedMissionsCount(m_strCampaignId) : 0;
    query.nActive = nActiveMissionId;
    query.nNow = CDateTimeUtil::GetTime();
    query.nSlots = m_pSet->vecAdditionalMissions.size();
    query.bJudgeOnlyWithDoneDays = true;
    const std::vector<calendars::SAdditionalMission> vecShown = calendars::ChooseAdditionalMissions(query);
    for (size_t n = 0; n < m_pSet->vecAdditionalMissions.size(); ++n) {
        const calendars::SMissionSlot& slot = m_pSet->vecAdditionalMissions[n];
        if (n < vecShown.size()) {
            const calendars::SAdditionalMission& mission = vecShown[n];
            // Only the count is a format; the localized text is taken as it is.
            TKtvString<char> strCount;
            // The count is capped at the target: with a target of 5, 7 completed gives ":
            // {c2}5{c1}/5" and 3 completed gives ": {c2}3{c1}/5".
            strCount.Format(": {c2}%lld{c1}/%lld", static_cast<long long>(std::min(query.nCompleted, mission.nTarget)),
                            static_cast<long long>(mission.nTarget));
            Objects::SetText(slot.spDescription.get(),
                             missions::LocalText(m_pLocalizer, mission.strPrefix + "description") + strCount);
            Objects::SetText(slot.spReward.get(), missions::LocalText(m_pLocalizer, mission.strPrefix + "reward"));
        }
        Objects::SetVisible(slot.spContainer.get(), n < vecShown.size());
    }
}

// Compares the container's children with vecRows by count, then by identity and order, and changes
// nothing when they match. A set without rows leaves the container alone, as it has nothing to put
// there.
void CDaysOfChristmasPromoFullViewPopup::ReclaimCalendar(libzarn::IStage* pStage, const SDisplayObjectsSet& set)
{
    std::shared_ptr<libzarn::IDisplayObject> spDays = pStage->GetDisplayObjectPtr(std::string(DAYS_CONTAINER_ID));
    if (!spDays || set.vecRows.empty())
        return;
    bool bOwn = spDays->GetChildrenCount() == static_cast<int>(set.vecRows.size());
    for (size_t n = 0; bOwn && n < set.vecRows.size(); ++n)
        bOwn = spDays->GetChildAt(static_cast<int>(n)) == set.vecRows[n];
    if (bOwn)
        return;
    // vecRows shares ownership of the rows, so they outlive the time another view's rows take
    // their place. They go back in build order, which the check above compares against.
    spDays->RemoveChildren(0, -1, false);
    for (const auto& spRow : set.vecRows)
        spDays->AddChild(spRow, true);
}

bool CDaysOfChristmasPromoFullViewPopup::Show(bool bShow)
{
    if (!m_pStage || !m_pSet || bShow == m_bVisible)
        return false;
    {
        // The lock ends with this block, before the notice is posted. By then m_bVisible is set,
        // so a receiver that asks GetVisible gets the new state.
        CKtvStageLock lock(m_pStage);
        if (bShow) {
            // OnOrientationChanged stores a new stage for a hidden view without looking up its
            // objects, so the set has to be brought in line here before its rows are compared and
            // filled.
            AssignObjects(m_pStage);
            ReclaimCalendar(m_pStage, *m_pSet);
            UpdateViewData();
        }
        Objects::SetVisible(m_pSet->spRoot.get(), bShow);
        m_bVisible = bShow;
    }
    m_pStage->PostFrameworkMessage(bShow ? ZRM_KTVPOKERLIB_DAYS_OF_PROMO_FULL_VIEW_POPUP_SHOWN
                                         : ZRM_KTVPOKERLIB_DAYS_OF_PROMO_FULL_VIEW_POPUP_HIDDEN,
                                   CKtvVariant());
    return true;
}

int CDaysOfChristmasPromoFullViewPopup::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant&)
{
    if (!m_bVisible || !m_pSet)
        return MESSAGE_PASSED_ON;
    // The test of pSender matters: a layout without a close button or backdrop leaves those
    // pointers null, and a message without a sender would match them.
    if (pSender && nMessageId == libzarn::ZRM_LCLICK_END &&
        (pSender == m_pSet->spClose.get() || pSender == m_pSet->spOuterQuad.get())) {
        Show(false);
        return MESSAGE_CONSUMED;
    }
    // The notice is passed on after the refresh, so other receivers still get it. A hidden view
    // skips it, because Show(true) reads everything anew.
    if (!pSender && (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED ||
                     nMessageId == IKtvPokerDBMissionsCampaignsTable::ZRM_KTVPOKERLIB_MISSIONS_CAMPAIGNS_NOTIFICATION)) {
        CKtvStageLock lock(m_pStage);
        UpdateViewData();
    }
    return MESSAGE_PASSED_ON;
}

// m_bVisible stays true, which is how OnOrientationChanged knows that the view has to come back.
void CDaysOfChristmasPromoFullViewPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pSet)
        return;
    CKtvStageLock lock(m_pStage);
    Objects::SetVisible(m_pSet->spRoot.get(), false);
}

void CDaysOfChristmasPromoFullViewPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    if (!m_pSet || !m_pSet->spRoot)
        return;
    UpdateViewData();
    Objects::SetVisible(m_pSet->spRoot.get(), true);
}

} // namespace ktvpokerlib
