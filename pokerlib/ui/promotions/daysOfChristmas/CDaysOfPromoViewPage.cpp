// The days-of-promo page: creation through the promotions service's provider, the objects per stage, the day
// cards with their pictures and calendar days from today, the additional missions and the day pictures' release.

#include "pokerlib/ui/promotions/daysOfChristmas/CDaysOfPromoViewPage.h"

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsCampaignsTable.h"
#include "pokerlib/services/promotions/IPromotionProviderDaysOfPromo.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/missions/MissionsViewTools.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Objects = CPromotionPageObjects;

// Step from one card's calendar day to the next: the card at position 2 uses the current time plus
// 172800 seconds.
constexpr int64_t DAY_SECONDS = 86400;

} // namespace

// The texture services are optional. If the query fails, m_pTextureServices stays null, and
// SetDayPicture then hands the picture's id straight to the image.
CDaysOfPromoViewPage::CDaysOfPromoViewPage() : m_pLocalizer(Objects::DefaultLocalizer())
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTextureServices::IID, &pService))
        m_pTextureServices = static_cast<IKtvPokerTextureServices*>(pService);
}

// A virtual call in a destructor runs this class's own version, so an override of UnloadDayImages
// in a derived page is not reached from here.
CDaysOfPromoViewPage::~CDaysOfPromoViewPage() { UnloadDayImages(); }

// A stored m_pStage marks the page as created and makes a second call fail. It is assigned only
// after every check has passed, so a failed attempt can be repeated.
bool CDaysOfPromoViewPage::Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                  CKtvObject* pDefinitions)
{
    if (!pItem || !pDefinitions || !spContainer || m_pStage)
        return false;
    // GetID may return null, which must not reach the string; it becomes an empty id and is
    // refused below.
    m_strContainerId = spContainer->GetID() ? spContainer->GetID() : "";
    if (m_strContainerId.empty())
        return false;
    IPromotionsHelperService* pService = CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
    void* pProvider = nullptr;
    if (!pService || !pService->QueryProviderItem(IPromotionProviderDaysOfPromo::IID, false, &pProvider) || !pProvider)
        return false;
    m_pProvider = static_cast<IPromotionProviderDaysOfPromo*>(pProvider);
    // Read into a local first, so that m_configuration keeps its value when the definitions cannot
    // be read.
    CKtvVariant configuration;
    if (!calendars::ReadPageDefinitions(pItem, pDefinitions, "defDaysOfPromoView", configuration, m_aDefinitions))
        return false;
    m_configuration = configuration;
    m_pItem = pItem;
    m_pStage = spContainer->GetStage();
    m_colours = calendars::ReadCardColours(configuration);
    if (const CKtvVariant* pImages = dbread::IsMap(&configuration) ? dbread::Find(configuration, "daySymbolImages") : nullptr)
        m_daySymbolImages = *pImages;
    m_pDefinitions = pDefinitions;
    return true;
}

bool CDaysOfPromoViewPage::GetPageBannerDefinition(CKtvVariant& out)
{
    // Without an item the call short-circuits and leaves out untouched.
    return m_pItem && Objects::CopyBannerDefinition(m_pItem->GetPromotionProviderItemCustomDefData(), out);
}

// Selects the set for the stage and makes it current. A null result is stored too, and the fill
// methods then return at once instead of writing to objects of an earlier stage.
void CDaysOfPromoViewPage::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    bool bFind = false;
    // Orientation 2 takes the second definition and any other value the first. bFind reports
    // whether the objects in the set still have to be looked up.
    SDisplayObjectsSet* pSet = Objects::AssignSet(m_mapSets, pStage, m_strContainerId,
                                                  m_aDefinitions[nOrientation == 2 ? 1 : 0], m_strRootId, bFind);
    if (pSet && bFind)
        FindObjects(*pSet, nOrientation);
    m_pSet = pSet;
}

// Expects set.spRoot to be filled already, since the lookup starts from it. The name patterns
// depend on the orientation, so the caller must pass the same one it used to pick the definition.
void CDaysOfPromoViewPage::FindObjects(SDisplayObjectsSet& set, int nOrientation)
{
    libzarn::IDisplayObject* pRoot = set.spRoot.get();
    const CKtvVariant* pPatterns = calendars::Patterns(m_configuration, nOrientation);
    calendars::SPageObjects objects = calendars::FindPageObjects(pRoot, m_strRootId, pPatterns, true);
    set.spExpiredText = std::move(objects.spExpiredText);
    set.spReadMoreLayout = std::move(objects.spReadMoreLayout);
    set.vecDayItems = std::move(objects.vecDayItems);
    set.vecAdditionalMissions = std::move(objects.vecAdditionalMissions);
}

// nDay counts from 0: with a first mission id of 501 and an active id of 504 the caller passes 3,
// which selects the fourth entry. True means that a picture was assigned or requested, not that it
// has finished loading.
bool CDaysOfPromoViewPage::SetDayPicture(const calendars::SDayCard& card, int64_t nDay)
{
    libzarn::IImage* pImage = calendars::AsImage(card.spImageDaySymbol.get());
    const size_t nImages = dbread::VectorSize(&m_daySymbolImages);
    // Past this test nDay is neither negative nor beyond the list, so the narrowing cast and the
    // element access below stay in range.
    if (!pImage || nDay < 0 || static_cast<uint64_t>(nDay) >= nImages)
        return false;
    const CKtvVariant* pEntry = dbread::At(m_daySymbolImages, static_cast<size_t>(nDay));
    const CKtvVariant* pId = dbread::IsMap(pEntry) ? dbread::Find(*pEntry, "id") : nullptr;
    // The type is tested before AsString, so an entry whose id is not text counts as a day without
    // a picture.
    if (!pId || pId->GetType() != CKtvVariant::Type::STRING || pId->AsString().empty())
        return false;
    IKtvPokerTextureServices::TexturePtr spTexture;
    // The subscriber id starts at 0, for which the services hand out a new one. Later requests
    // pass that same id, so a single call in UnloadDayImages can release all the pictures.
    if (m_pTextureServices)
        spTexture =
            m_pTextureServices->RequestUserTexture(pId->AsString(), *pEntry, DayPictureCallback(), m_llDayImagesSubscriberId);
    // With no texture at hand yet, the image gets the id as its texture name for now; the loaded
    // message leads to another fill, which asks again.
    if (spTexture)
        pImage->SetTexture(spTexture);
    else
        pImage->SetTexture(std::string(pId->AsString().c_str()));
    return true;
}

IKtvPokerTextureServices::TextureCallbackPtr CDaysOfPromoViewPage::DayPictureCallback()
{
    // A picture that loads after the fill is shown by the next one, started from the window's message thread: the
    // texture services answer on their own threads, where no stage lock may be taken.
    if (!m_spDayPictureCallback && m_pStage) {
        // The lambda captures copies of the stage pointer and a weak token rather than this,
        // because it may run after the page is gone.
        libzarn::IStage* pStage = m_pStage;
        const CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
        m_spDayPictureCallback = std::make_shared<IKtvPokerTextureServices::TextureCallback>(
            [pStage, wpToken](const std::vector<IKtvPokerTextureServices::TexturePtr>&) {
                wpToken.RunIfAlive(
                    [pStage] { pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_DAYS_OF_PROMO_DAY_PICTURE_LOADED, CKtvVariant()); });
            });
    }
    return m_spDayPictureCallback;
}

// Refreshes the whole page from the provider. The end time and the additional missions are updated
// even when there is no active mission to fill cards with. It takes no stage lock itself; Show and
// OnMessage hold one around the call.
void CDaysOfPromoViewPage::UpdateViewData()
{
    if (!m_pSet || !m_pProvider)
        return;
    const int64_t nNow = CDateTimeUtil::GetTime();
    const int64_t nActive = m_pProvider->GetActiveMissionId();
    // Holding the shared pointer to the end of the method keeps the record alive while pMissions
    // and the mission pointers refer into it.
    const std::shared_ptr<const CKtvVariant> spCampaign = m_pProvider->GetCampaignDataRecord();
    const CKtvVariant::VariantVector* pMissions = calendars::Missions(spCampaign.get());
    const bool bFill = nActive >= 1 && !m_pSet->vecDayItems.empty() && pMissions;
    if (bFill) {
        const int64_t nFirst = calendars::MissionId(pMissions->front().get());
        const calendars::SDayCard& card = m_pSet->vecDayItems.front();
        // Pictures are chosen by the distance between mission ids, while texts use the position in
        // the list. The two agree only while ids rise by one: for ids 501, 502, 503 and active 503
        // both are 2.
        SetDayPicture(card, nActive - nFirst);
        calendars::SetBlackWhite(card.spImageDaySymbol.get(), false);
        // Negative when the active mission is not in the list. There is then no record to read, so
        // the first card gets its picture but no texts.
        const int64_t nIndex = calendars::FindMission(*pMissions, nActive);
        if (nIndex >= 0)
            FillFirstCard(card, (*pMissions)[static_cast<size_t>(nIndex)].get(), nNow);
        Objects::SetVisible(card.spContainer.get(), true);
        if (nIndex >= 0)
            FillFurtherCards(*pMissions, nActive - nFirst, nIndex, nNow);
    }
    Objects::SetText(m_pSet->spExpiredText.get(), missions::ExpiryText(m_pProvider->GetCampaignEndTime()));
    UpdateAdditionalMissionsData(nActive, spCampaign);
    // Runs when nothing could be filled, so that cards from an earlier fill do not stay on screen.
    if (!bFill)
        HideDayCards();
}

// Fills today's card. Whether the mission's first step is done decides the reward colour, the
// checkmark and the calendar colour together, so the card cannot show a mix of both states.
void CDaysOfPromoViewPage::FillFirstCard(const calendars::SDayCard& card, const CKtvVariant* pMission, int64_t nNow)
{
    const bool bDone = calendars::FirstStepDone(pMission);
    // The progress record is fetched only when the step texts were filled.
    if (calendars::FillStepTexts(card, pMission, m_pLocalizer, &m_colours, bDone)) {
        const std::shared_ptr<CKtvVariant> spProgress = m_pProvider->GetActiveMissionPhaseStepProgressRecord();
        calendars::FillStepProgress(card, spProgress.get());
    }
    missions::SetTextColor(card.spTextRewardLabel.get(), bDone ? m_colours.uRewardCompleted : m_colours.uRewardActive);
    Objects::SetVisible(card.spImageCheckmark.get(), bDone);
    const uint32_t uCalendar = bDone ? m_colours.uCalendarCompleted : m_colours.uCalendarActive;
    // The day is taken in UTC, so near midnight it can differ from the date on the player's
    // device.
    Objects::SetText(card.spTextDayOfMonth.get(), calendars::Numbered("%d", calendars::UtcDayOfMonth(nNow)));
    missions::SetTextColor(card.spTextDayOfMonth.get(), uCalendar);
    calendars::ReloadTexture(card.spImageCalendar.get());
    calendars::SetColour(card.spImageCalendar.get(), uCalendar);
}

// Fills the cards after today's, where card k shows the mission k places after the active one.
// With 24 missions, an active index of 22 and five cards, card 1 shows index 23 and cards 2 to 4
// are hidden.
void CDaysOfPromoViewPage::FillFurtherCards(const CKtvVariant::VariantVector& vecMissions, int64_t nDayOffset,
                                            int64_t nIndex, int64_t nNow)
{
    const std::vector<calendars::SDayCard>& vecCards = m_pSet->vecDayItems;
    // Starts at 1 because card 0 belongs to FillFirstCard.
    for (size_t k = 1; k < vecCards.size(); ++k) {
        const calendars::SDayCard& card = vecCards[k];
        const int64_t nK = static_cast<int64_t>(k);
        const bool bInside = nIndex + nK < static_cast<int64_t>(vecMissions.size());
        if (bInside) {
            SetDayPicture(card, nDayOffset + nK);
            // Adding whole days to the time lets the month roll over by itself: two days after 30
            // December the card shows 1, not 32.
            Objects::SetText(card.spTextDayOfMonth.get(),
                             calendars::Numbered("%d", calendars::UtcDayOfMonth(nNow + nK * DAY_SECONDS)));
            calendars::ReloadTexture(card.spImageCalendar.get());
            // Coming missions are passed as not done and without card colours.
            calendars::FillStepTexts(card, vecMissions[static_cast<size_t>(nIndex + nK)].get(), m_pLocalizer, nullptr, false);
        }
        // Set for every card in both directions, so one hidden by an earlier fill returns once a
        // mission falls on it again.
        Objects::SetVisible(card.spContainer.get(), bInside);
    }
}

// Hides the card containers only; the root and the other texts keep their state. The caller must
// have checked m_pSet.
void CDaysOfPromoViewPage::HideDayCards()
{
    for (const calendars::SDayCard& card : m_pSet->vecDayItems)
        Objects::SetVisible(card.spContainer.get(), false);
}

// Detaches the textures from the current set's images but leaves the subscription alone, so the
// next fill can request the pictures under the same id.
void CDaysOfPromoViewPage::ClearDayPictures()
{
    if (!m_pSet)
        return;
    for (const calendars::SDayCard& card : m_pSet->vecDayItems) {
        if (libzarn::IImage* pImage = calendars::AsImage(card.spImageDaySymbol.get()))
            pImage->ClearTexture();
    }
}

// Gathers the campaign, the completed count, the time and the number of available slots into one
// query, then writes the chosen missions into the slots. The campaign pointer may be null here,
// since UpdateViewData passes on whatever the provider returned.
void CDaysOfPromoViewPage::UpdateAdditionalMissionsData(int64_t nActiveMissionId,
                                                        const std::shared_ptr<const CKtvVariant>& spCampaign)
{
    if (!m_pSet || !m_pProvider)
        return;
    calendars::SAdditionalMissionsQuery query;
    query.pDefinitions = dbread::IsMap(&m_configuration) ? dbread::Find(m_configuration, "additionalMissions") : nullptr;
    query.pCampaign = spCampaign.get();
    query.nCompleted = m_pProvider->GetCompletedMissionsCount();
    query.nActive = nActiveMissionId;
    query.nNow = CDateTimeUtil::GetTimestamp();
    query.nSlots = m_pSet->vecAdditionalMissions.size();
    query.bMonetaryRule = true;
    query.bMonetary = m_pProvider->IsJurisdictionMonetary();
    calendars::FillPageAdditionalMissions(m_pSet->vecAdditionalMissions, calendars::ChooseAdditionalMissions(query),
                                          query.nCompleted, m_pLocalizer, m_colours);
}

void CDaysOfPromoViewPage::UnloadDayImages()
{
    // An id of 0 means that nothing is registered. This makes repeated calls harmless, as when the
    // window closes and the page is destroyed afterwards.
    if (!m_pTextureServices || m_llDayImagesSubscriberId <= 0)
        return;
    m_pTextureServices->RemoveUserTexturesBySubscriberId(m_llDayImagesSubscriberId, false);
    // The texture services hand out a new id only for 0: the next showing registers its pictures afresh.
    m_llDayImagesSubscriberId = 0;
}

// Returns true only when the visibility really changed. If no set can be assigned, m_bVisible
// stays false, so a later Show(true) tries again.
bool CDaysOfPromoViewPage::Show(bool bShow)
{
    if (bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        // Repeated at each showing, because a rotation while the page was hidden updates only the
        // stage.
        AssignObjects(m_pStage, Objects::DeviceOrientation());
        if (!m_pSet)
            return false;
        // Filled before the root becomes visible, so no outdated content appears.
        UpdateViewData();
    }
    if (m_pSet)
        Objects::SetVisible(m_pSet->spRoot.get(), bShow);
    m_bVisible = bShow;
    return true;
}

// Hides the old layout but leaves m_bVisible set, which is how OnOrientationChanged knows that it
// has to bring the page back. The day pictures are detached even when the page is hidden.
void CDaysOfPromoViewPage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_pSet)
        return;
    CKtvStageLock lock(m_pStage);
    if (m_bVisible)
        Objects::SetVisible(m_pSet->spRoot.get(), false);
    ClearDayPictures();
}

void CDaysOfPromoViewPage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // Stored before the visibility test, so that a hidden page also uses the new stage at its next
    // Show.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(m_pStage, static_cast<int>(eOrientation));
    if (!m_pSet)
        return;
    UpdateViewData();
    Objects::SetVisible(m_pSet->spRoot.get(), true);
}

void CDaysOfPromoViewPage::OnNotifyParentViewClosing()
{
    {
        // The inner scope ends the stage lock before UnloadDayImages calls the texture services.
        // The images drop their textures first, so none of the current set still shows a picture
        // when the subscription is removed.
        CKtvStageLock lock(m_pStage);
        ClearDayPictures();
    }
    UnloadDayImages();
}

int CDaysOfPromoViewPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant&)
{
    using Campaigns = IKtvPokerDBMissionsCampaignsTable;
    // Campaign and language notices count only without a sender. A hidden page ignores them, as
    // Show refills everything anyway.
    const bool bChanged = !pSender && (nMessageId == Campaigns::ZRM_KTVPOKERLIB_MISSIONS_CAMPAIGNS_NOTIFICATION ||
                                       nMessageId == libzarn::ZRM_LANGUAGE_CHANGED);
    // The picture-loaded message comes from the stage the page posted it to.
    if (m_bVisible && m_pSet && (bChanged || nMessageId == ZRM_KTVPOKERLIB_DAYS_OF_PROMO_DAY_PICTURE_LOADED)) {
        CKtvStageLock lock(m_pStage);
        UpdateViewData();
    }
    // Returned in every case, even after a refresh, so handling a notice here never reports it as
    // consumed.
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
