// The advent calendar page: creation from the window's definitions, the objects per stage, the day cards, the
// weekly and additional missions, the textures' loading, the full view and orientation changes.

#include "pokerlib/ui/promotions/daysOfChristmas/CDaysOfChristmasPromoViewPage.h"

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsCampaignsTable.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/daysOfChristmas/CDaysOfChristmasPromoFullViewPopup.h"
#include "pokerlib/ui/promotions/missions/MissionsViewTools.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvActingMessageIds.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Objects = CPromotionPageObjects;

} // namespace

CDaysOfChristmasPromoViewPage::CDaysOfChristmasPromoViewPage() : m_pLocalizer(Objects::DefaultLocalizer()) {}

CDaysOfChristmasPromoViewPage::~CDaysOfChristmasPromoViewPage() = default;

// Needs the campaigns table and the item's native campaign id and fails without them; the missions
// table may be missing, in which case FillStepProgress hides the step progress. m_pStage is set
// after the checks that can fail, so a refused call may be repeated, while a page that has its
// stage turns a second one down.
bool CDaysOfChristmasPromoViewPage::Create(IPromotionProviderItem* pItem,
                                           const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                           CKtvObject* pDefinitions)
{
    if (!pItem || !pDefinitions || !spContainer || m_pStage)
        return false;
    m_strContainerId = spContainer->GetID() ? spContainer->GetID() : "";
    if (m_strContainerId.empty())
        return false;
    std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pCampaignsTable = spDatabase ? QueryAppDBTable<IKtvPokerDBMissionsCampaignsTable>(*spDatabase) : nullptr;
    if (!m_pCampaignsTable)
        return false;
    m_pMissionsTable = missions::FindMissionsTable(spDatabase);
    if (!pItem->GetPromotionProviderItemNativeId(m_strCampaignId))
        return false;
    CKtvVariant configuration;
    if (!calendars::ReadPageDefinitions(pItem, pDefinitions, "defDaysOfChristmasPromoView", configuration, m_aDefinitions))
        return false;
    m_configuration = configuration;
    m_pItem = pItem;
    m_pStage = spContainer->GetStage();
    if (const CKtvVariant* pTextures = dbread::IsMap(&configuration) ? dbread::Find(configuration, "textures") : nullptr;
        dbread::VectorSize(pTextures) > 0) {
        // Owner and list are set before the loading starts. The loader is kept until
        // HandleLoaderNotice accepts a notice from it; a missing or empty texture list creates
        // none.
        m_upLoader = std::make_unique<CCachedAssetsLoadingHelper>();
        m_upLoader->SetMessageOwnerObject(m_pStage);
        m_upLoader->SetTexturesList(pTextures->AsVector());
        m_upLoader->StartEnqueueAssetsByCachedFileService();
    }
    m_colours = calendars::ReadCardColours(configuration);
    m_weeklyCounts = calendars::ReadWeeklyCounts(configuration);
    if (const CKtvVariant* pId = dbread::IsMap(&configuration) ? dbread::Find(configuration, "messageIdPageHeaderCustomButton") : nullptr;
        dbread::IsNumber(pId))
        m_nCustomButtonMessageId = pId->AsInt();
    missions::ReadText(&configuration, "langIdPageHeaderCustomButtonLabel", m_strCustomButtonLabelId);
    // OpenFullView creates the popup from these on a later button press, so the definitions have
    // to stay alive after this call.
    m_pDefinitions = pDefinitions;
    return true;
}

// A refused id is reported as -1, and OnMessage accepts positive ids alone, so such an id cannot
// open the full view.
int CDaysOfChristmasPromoViewPage::GetCustomButtonMessageId() const
{
    return CKtvActingMessageIds::IsRefused(m_nCustomButtonMessageId) ? -1 : m_nCustomButtonMessageId;
}

// Looks the text up on each call, so it follows a language change. The reference is to a member
// that the next call overwrites; a caller that needs the earlier text has to copy it.
const TKtvString<char>& CDaysOfChristmasPromoViewPage::GetCustomButtonLabelText() const
{
    m_strCustomButtonLabel = Objects::Localized(m_pLocalizer, m_strCustomButtonLabelId);
    return m_strCustomButtonLabel;
}

bool CDaysOfChristmasPromoViewPage::GetPageBannerDefinition(CKtvVariant& out)
{
    return m_pItem && Objects::CopyBannerDefinition(m_pItem->GetPromotionProviderItemCustomDefData(), out);
}

// bFind comes back from AssignSet and tells whether the children have to be looked up, which
// spares the search otherwise. Orientation 2 takes definition 1, any other takes 0. m_pSet can
// become null here, so Show and OnOrientationChanged test it afterwards.
void CDaysOfChristmasPromoViewPage::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    bool bFind = false;
    SDisplayObjectsSet* pSet = Objects::AssignSet(m_mapSets, pStage, m_strContainerId,
                                                  m_aDefinitions[nOrientation == 2 ? 1 : 0], m_strRootId, bFind);
    if (pSet && bFind)
        FindObjects(*pSet, nOrientation);
    m_pSet = pSet;
}

void CDaysOfChristmasPromoViewPage::FindObjects(SDisplayObjectsSet& set, int nOrientation)
{
    libzarn::IDisplayObject* pRoot = set.spRoot.get();
    const CKtvVariant* pPatterns = calendars::Patterns(m_configuration, nOrientation);
    calendars::SPageObjects objects = calendars::FindPageObjects(pRoot, m_strRootId, pPatterns, false);
    set.spExpiredText = std::move(objects.spExpiredText);
    set.spReadMoreLayout = std::move(objects.spReadMoreLayout);
    set.vecDayItems = std::move(objects.vecDayItems);
    set.vecAdditionalMissions = std::move(objects.vecAdditionalMissions);
    // The weekly part has two levels: this container wraps the block and is what gets hidden,
    // while the slot inside it carries the texts. The slot is emptied first, so a layout without
    // the container keeps nothing from an earlier search.
    set.spWeeklyContainer = Objects::Find(pRoot, m_strRootId + "ContainerWeeklyMission");
    set.weekly = calendars::SMissionSlot();
    if (set.spWeeklyContainer) {
        set.weekly = calendars::FindMissionSlot(Objects::Find(pRoot, m_strRootId + "ContainerWeeklyMissionData"), pPatterns,
                                                "additionalMissionRewardDescription");
    }
}

// Without a campaign record the missions parts get id 0 and a null campaign, and the cards are
// hidden. Otherwise everything is filled from one record, which holds the data pCampaign points to
// and so must outlive the calls.
void CDaysOfChristmasPromoViewPage::UpdateViewData()
{
    if (!m_pSet)
        return;
    IKtvPokerDBMissionsCampaignsTable::SMissionCampaignData record;
    if (!m_pCampaignsTable || !m_pCampaignsTable->GetCampaignData(m_strCampaignId, record) || !record.m_spCampaign) {
        UpdateWeeklyMissionsData(0, nullptr);
        UpdateAdditionalMissionsData(0, nullptr);
        HideDayCards();
        return;
    }
    const CKtvVariant* pCampaign = record.m_spCampaign.get();
    const int64_t nActive = m_pCampaignsTable->GetActiveMissionId(m_strCampaignId);
    const CKtvVariant::VariantVector* pMissions = calendars::Missions(pCampaign);
    // The cards need an active mission, a layout with cards and a mission list. If one of these is
    // missing the cards are hidden at the end, while the expiry text and the other missions are
    // still updated.
    const bool bFill = nActive > 0 && !m_pSet->vecDayItems.empty() && pMissions;
    if (bFill) {
        const int64_t nFirst = calendars::MissionId(pMissions->front().get());
        const calendars::SDayCard& card = m_pSet->vecDayItems.front();
        // The symbol is numbered by the distance between ids, the day by the place in the list.
        // They agree while ids are consecutive: with first id 500 and active id 504 the symbol is
        // 4 and, at index 4, the day reads 5.
        calendars::SetImageTexture(card.spImageDaySymbol.get(), calendars::Numbered(calendars::DAY_SYMBOL_TEXTURE_FORMAT, nActive - nFirst));
        calendars::SetBlackWhite(card.spImageDaySymbol.get(), false);
        const int64_t nIndex = calendars::FindMission(*pMissions, nActive);
        if (nIndex >= 0)
            FillFirstCard(card, nActive, (*pMissions)[static_cast<size_t>(nIndex)].get(), nIndex);
        Objects::SetVisible(card.spContainer.get(), true);
        if (nIndex >= 0)
            FillFurtherCards(*pMissions, nActive, nFirst, nIndex);
    }
    Objects::SetText(m_pSet->spExpiredText.get(), missions::ExpiryText(record.m_ullEnd));
    UpdateWeeklyMissionsData(nActive, pCampaign);
    UpdateAdditionalMissionsData(nActive, pCampaign);
    if (!bFill)
        HideDayCards();
}

// Fills the active day's card by whether the mission's first step is done: completed colours and a
// checkmark, or the active colours without it. The result of FillStepTexts decides whether the
// step progress is filled as well.
void CDaysOfChristmasPromoViewPage::FillFirstCard(const calendars::SDayCard& card, int64_t nActive,
                                                  const CKtvVariant* pMission, int64_t nIndex)
{
    const bool bDone = calendars::FirstStepDone(pMission);
    if (calendars::FillStepTexts(card, pMission, m_pLocalizer, &m_colours, bDone))
        FillStepProgress(card, nActive);
    missions::SetTextColor(card.spTextRewardLabel.get(), bDone ? m_colours.uRewardCompleted : m_colours.uRewardActive);
    Objects::SetVisible(card.spImageCheckmark.get(), bDone);
    const uint32_t uCalendar = bDone ? m_colours.uCalendarCompleted : m_colours.uCalendarActive;
    Objects::SetText(card.spTextDayOfMonth.get(), calendars::Numbered("%d", nIndex + 1));
    missions::SetTextColor(card.spTextDayOfMonth.get(), uCalendar);
    calendars::ReloadTexture(card.spImageCalendar.get());
    calendars::SetColour(card.spImageCalendar.get(), uCalendar);
}

// Card k shows the mission k places after the active one; card 0 belongs to FillFirstCard. Near
// the campaign's end the cards run out of missions and are hidden: with 24 missions and active
// index 22, card 1 shows day 24 and card 2, at index 24, disappears.
void CDaysOfChristmasPromoViewPage::FillFurtherCards(const CKtvVariant::VariantVector& vecMissions, int64_t nActive,
                                                     int64_t nFirst, int64_t nIndex)
{
    const std::vector<calendars::SDayCard>& vecCards = m_pSet->vecDayItems;
    for (size_t k = 1; k < vecCards.size(); ++k) {
        const calendars::SDayCard& card = vecCards[k];
        const int64_t nMission = nIndex + static_cast<int64_t>(k);
        const bool bInside = nMission < static_cast<int64_t>(vecMissions.size());
        if (bInside) {
            calendars::SetImageTexture(card.spImageDaySymbol.get(),
                                       calendars::Numbered(calendars::DAY_SYMBOL_TEXTURE_FORMAT, nActive - nFirst + static_cast<int64_t>(k)));
            Objects::SetText(card.spTextDayOfMonth.get(), calendars::Numbered("%d", nMission + 1));
            calendars::ReloadTexture(card.spImageCalendar.get());
            calendars::FillStepTexts(card, vecMissions[static_cast<size_t>(nMission)].get(), m_pLocalizer, nullptr, false);
        }
        Objects::SetVisible(card.spContainer.get(), bInside);
    }
}

void CDaysOfChristmasPromoViewPage::FillStepProgress(const calendars::SDayCard& card, int64_t nActive)
{
    // The table takes 32-bit ids, so a larger one has to be stopped before the cast: 4294967297
    // would turn into 1 and ask for another mission.
    if (!m_pMissionsTable || nActive <= 0 || nActive > UINT32_MAX) {
        Objects::SetVisible(card.spTextStepProgress.get(), false);
        return;
    }
    std::shared_ptr<CKtvPokerMissionRecord> spRecord = m_wpMissionRecord.lock();
    if (!spRecord) {
        spRecord = m_pMissionsTable->GetMissionRecordById(static_cast<uint32_t>(nActive));
        m_wpMissionRecord = spRecord;
    }
    SKtvPokerMissionPhaseRecord phase;
    // Progress comes from the first step of the first phase not yet completed. With no record,
    // phase or step, null is handed on and calendars::FillStepProgress deals with that case.
    const bool bPhase = spRecord && spRecord->GetPhase(spRecord->GetFirstNotCompletedPhaseNo(), phase) &&
                        !phase.m_vecStepProgress.empty();
    calendars::FillStepProgress(card, bPhase ? phase.m_vecStepProgress.front().get() : nullptr);
}

void CDaysOfChristmasPromoViewPage::HideDayCards()
{
    for (const calendars::SDayCard& card : m_pSet->vecDayItems)
        Objects::SetVisible(card.spContainer.get(), false);
}

// The inner slot is switched on here but not off, because hiding spWeeklyContainer covers it.
void CDaysOfChristmasPromoViewPage::UpdateWeeklyMissionsData(int64_t nActiveMissionId, const CKtvVariant* pCampaign)
{
    if (!m_pSet || !m_pSet->spWeeklyContainer)
        return;
    const calendars::SWeeklyMission week = calendars::ReadWeeklyMission(pCampaign, nActiveMissionId, m_weeklyCounts);
    if (week.bShown) {
        const calendars::SMissionSlot& slot = m_pSet->weekly;
        calendars::FillWeeklyTexts(slot, week, m_pLocalizer);
        Objects::SetVisible(slot.spContainer.get(), true);
        // With nothing required there is no count to show, so the progress is hidden. Otherwise 3
        // of 5 takes the default colour and 5 of 5 the completed one.
        if (week.nRequired != 0) {
            Objects::SetText(slot.spProgress.get(), calendars::ProgressText(week.nDone, week.nRequired));
            missions::SetTextColor(slot.spProgress.get(), week.nDone >= week.nRequired ? m_colours.uCalendarCompleted
                                                                                        : m_colours.uCalendarDefault);
        }
        Objects::SetVisible(slot.spProgress.get(), week.nRequired != 0);
    }
    Objects::SetVisible(m_pSet->spWeeklyContainer.get(), week.bShown);
}

void CDaysOfChristmasPromoViewPage::UpdateAdditionalMissionsData(int64_t nActiveMissionId, const CKtvVariant* pCampaign)
{
    if (!m_pSet)
        return;
    calendars::SAdditionalMissionsQuery query;
    query.pDefinitions = dbread::IsMap(&m_configuration) ? dbread::Find(m_configuration, "additionalMissions") : nullptr;
    query.pCampaign = pCampaign;
    // A null campaign gives a count of 0 without asking the table, which matches the call
    // UpdateViewData makes when it has no record.
    query.nCompleted = m_pCampaignsTable && pCampaign ? m_pCampaignsTable->GetCompletedMissionsCount(m_strCampaignId) : 0;
    query.nActive = nActiveMissionId;
    query.nNow = CDateTimeUtil::GetTimestamp();
    query.nSlots = m_pSet->vecAdditionalMissions.size();
    calendars::FillPageAdditionalMissions(m_pSet->vecAdditionalMissions, calendars::ChooseAdditionalMissions(query),
                                          query.nCompleted, m_pLocalizer, m_colours);
}

// m_bVisible changes as the last step, so a page whose objects could not be assigned still counts
// as hidden and the next Show(true) tries again. The contents are filled before the root appears.
// Hiding the page also hides the full view, which would otherwise stay open without it.
bool CDaysOfChristmasPromoViewPage::Show(bool bShow)
{
    if (bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage, Objects::DeviceOrientation());
        if (!m_pSet)
            return false;
        UpdateViewData();
    } else if (m_spPopup) {
        m_spPopup->Show(false);
    }
    if (m_pSet)
        Objects::SetVisible(m_pSet->spRoot.get(), bShow);
    m_bVisible = bShow;
    return true;
}

// m_bVisible is left true for OnOrientationChanged to bring the page back. The popup is told in
// any case and goes by its own visibility.
void CDaysOfChristmasPromoViewPage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_bVisible && m_pSet) {
        CKtvStageLock lock(m_pStage);
        Objects::SetVisible(m_pSet->spRoot.get(), false);
    }
    if (m_spPopup)
        m_spPopup->OnBeforeOrientationChanged(eOrientation);
}

// The popup gets the new stage whatever the page's own state. m_pStage is replaced for a hidden
// page too, since the next Show assigns its objects from it.
void CDaysOfChristmasPromoViewPage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                         libzarn::IStage* pStage)
{
    if (m_spPopup)
        m_spPopup->OnOrientationChanged(eOrientation, pStage);
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(m_pStage, static_cast<int>(eOrientation));
    if (!m_pSet)
        return;
    UpdateViewData();
    Objects::SetVisible(m_pSet->spRoot.get(), true);
}

// The popup is made on the first press and reused afterwards. It is kept if Create succeeds, so a
// failed attempt is repeated at the next press. The campaign id has to be set before Show, which
// fills the view by it. The popup's Show takes a stage lock of its own inside the one held here,
// so the two nest.
void CDaysOfChristmasPromoViewPage::OpenFullView()
{
    CKtvStageLock lock(m_pStage);
    if (!m_spPopup && m_pStage) {
        auto spPopup = std::make_shared<CDaysOfChristmasPromoFullViewPopup>();
        spPopup->SetCampaignId(m_strCampaignId);
        if (spPopup->Create(m_pStage->GetDisplayObjectPtr(std::string(FULL_VIEW_CONTAINER_ID)), m_pDefinitions))
            m_spPopup = std::move(spPopup);
    }
    if (m_spPopup)
        m_spPopup->Show(true);
}

// True tells OnMessage that the notice belonged to this page's loader and goes no further.
// Completion refreshes a page that is showing; a hidden one needs nothing, as Show fills it anew.
// The loader is released after any accepted notice, completed or not.
bool CDaysOfChristmasPromoViewPage::HandleLoaderNotice(libzarn::IDisplayObject* pSender, int nMessageId,
                                                       const CKtvVariant& payload)
{
    if (!Objects::IsLoaderNotice(m_upLoader.get(), pSender, nMessageId, payload))
        return false;
    if (nMessageId == libzarn::ZRM_ASSETS_LOAD_COMPLETED && m_bVisible && m_pSet) {
        CKtvStageLock lock(m_pStage);
        UpdateViewData();
    }
    m_upLoader.reset();
    return true;
}

// The order matters. Loader notices come first and are handled for a hidden page too, so the
// loader is freed. Language and campaign notices refresh the page without being consumed, which
// lets the popup refresh itself from the same message. The custom button opens the full view and
// ends there; what remains goes to the popup, which handles its own close button and backdrop.
int CDaysOfChristmasPromoViewPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (HandleLoaderNotice(pSender, nMessageId, payload))
        return MESSAGE_CONSUMED;
    if (m_bVisible && m_pSet) {
        if (!pSender && (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED ||
                         nMessageId == IKtvPokerDBMissionsCampaignsTable::ZRM_KTVPOKERLIB_MISSIONS_CAMPAIGNS_NOTIFICATION)) {
            CKtvStageLock lock(m_pStage);
            UpdateViewData();
        }
        if (pSender && nMessageId == GetCustomButtonMessageId() && nMessageId > 0) {
            OpenFullView();
            return MESSAGE_CONSUMED;
        }
    }
    if (m_spPopup)
        return m_spPopup->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED ? MESSAGE_CONSUMED : MESSAGE_PASSED_ON;
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
