// The team collector page: creation from the window's definitions, the objects per stage, one phase's teams,
// prize, expiry and description, the phase labels, the textures' loading, the full view and orientation changes.

#include "pokerlib/ui/promotions/teamCollector/CTeamCollectorPromoViewPage.h"

#include <algorithm>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/daysOfChristmas/CalendarViewTools.h"
#include "pokerlib/ui/promotions/missions/MissionsViewTools.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"
#include "pokerlib/ui/promotions/teamCollector/CTeamCollectorPromoFullViewPopup.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Objects = CPromotionPageObjects;

// At most this many step slots are looked up in a layout.
constexpr int MAX_SLOTS = 256;

// Built once, on the first call. It gives the constructor its starting look and is passed to
// ReadLook as the defaults, so the page has its text colours before any configuration is read. The
// other SLook members keep their own initial values.
const teamcollector::SLook& PageDefaults()
{
    static const teamcollector::SLook look = [] {
        teamcollector::SLook defaults;
        defaults.uTextCompleted = 0xFF999999;
        defaults.uTextActive = 0xFFFFFFFF;
        return defaults;
    }();
    return look;
}

TKtvString<char> Formatted(const char* pszFormat, long long nValue)
{
    TKtvString<char> str;
    str.Format(pszFormat, nValue);
    return str;
}

// The last progress entry of the step that has both counts, as "current/max"; empty when none has.
bool StepProgress(const SKtvPokerMissionPhaseRecord& phase, int32_t nStepId, TKtvString<char>& strOut)
{
    // The loop does not stop at a match, so a later entry for the same step overwrites strOut: for
    // step 3, entries of 2 and 5, then 4 and 5, end as "4/5".
    bool bFound = false;
    for (const std::shared_ptr<CKtvVariant>& spEntry : phase.m_vecStepProgress) {
        const CKtvVariant* pEntry = spEntry.get();
        if (!dbread::IsMap(pEntry))
            continue;
        const CKtvVariant* pStep = dbread::Find(*pEntry, "step");
        const CKtvVariant* pCurrent = dbread::Find(*pEntry, "current");
        const CKtvVariant* pMax = dbread::Find(*pEntry, "max");
        // An entry lacking one of the three numbers is passed over, not read as 0, so an
        // incomplete later entry cannot displace a complete earlier one.
        if (!dbread::IsNumber(pStep) || dbread::Int(pStep) != nStepId || !dbread::IsNumber(pCurrent) ||
            !dbread::IsNumber(pMax))
            continue;
        strOut.Format("%d/%d", dbread::Int(pCurrent), dbread::Int(pMax));
        bFound = true;
    }
    return bFound;
}

} // namespace

CTeamCollectorPromoViewPage::CTeamCollectorPromoViewPage() : m_pLocalizer(Objects::DefaultLocalizer()), m_look(PageDefaults()) {}

// Defaulted here and not in the header: m_upLoader is a unique_ptr to a type the header only
// forward declares, and deleting it needs the complete type.
CTeamCollectorPromoViewPage::~CTeamCollectorPromoViewPage() = default;

bool CTeamCollectorPromoViewPage::Create(IPromotionProviderItem* pItem,
                                         const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                         CKtvObject* pDefinitions)
{
    // A set m_pStage marks a page that has been created, so a second Create is refused and the
    // existing state stays.
    if (!pItem || !pDefinitions || !spContainer || m_pStage)
        return false;
    m_strContainerId = spContainer->GetID() ? spContainer->GetID() : "";
    if (std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase()) {
        m_pMissionsTable = missions::FindMissionsTable(spDatabase);
        // Running without a database is accepted, and the page then has no record to show. A
        // database that lacks the missions table fails the creation.
        if (!m_pMissionsTable)
            return false;
        m_pToken = QueryAppDBTable<IKtvPokerTokenData>(*spDatabase);
    }
    CKtvVariant configuration;
    if (!calendars::ReadPageDefinitions(pItem, pDefinitions, "defTeamCollectorPromoView", configuration, m_aDefinitions))
        return false;
    TKtvString<char> strNativeId;
    if (!pItem->GetPromotionProviderItemNativeId(strNativeId))
        return false;
    m_uMissionId = missions::MissionIdOf(pItem);
    // Assigned after the last step that can return false, so a failed Create leaves the check on
    // m_pStage open for another attempt.
    m_pStage = spContainer->GetStage();
    m_configuration = configuration;
    if (const CKtvVariant* pTextures = dbread::IsMap(&configuration) ? dbread::Find(configuration, "textures") : nullptr;
        dbread::VectorSize(pTextures) > 0) {
        // The loader exists only when there are textures to fetch. Its owner and list are set
        // before the start, and HandleLoaderNotice destroys it once its notice arrives.
        m_upLoader = std::make_unique<CCachedAssetsLoadingHelper>();
        m_upLoader->SetMessageOwnerObject(m_pStage);
        m_upLoader->SetTexturesList(pTextures->AsVector());
        m_upLoader->StartEnqueueAssetsByCachedFileService();
    }
    m_look = teamcollector::ReadLook(configuration, PageDefaults());
    TKtvString<char> strFirst;
    missions::ReadText(&configuration, "progressiveDetailPagesAbbreviationsFirstIndex", strFirst);
    // Only the first character of the setting counts; without one the labels still start from 'A'.
    if (!strFirst.empty())
        m_cFirstAbbreviation = strFirst.c_str()[0];
    missions::ReadText(&configuration, "descriptionLangIdPrefix", m_strDescriptionPrefix);
    // Kept as a plain pointer and used again when the full view is created, so the caller's
    // definitions must outlive every opening of it.
    m_pDefinitions = pDefinitions;
    TakeRecord();
    return true;
}

// Looks the record up again by id, so that an object replaced in the table is picked up. Without a
// table the weak pointer is emptied and Record() gives null.
void CTeamCollectorPromoViewPage::TakeRecord()
{
    m_wpRecord = m_pMissionsTable ? m_pMissionsTable->GetMissionRecordById(m_uMissionId)
                                  : std::shared_ptr<CKtvPokerMissionRecord>();
}

// A missing record or a negative count gives 0, so callers can use the result as a size.
int CTeamCollectorPromoViewPage::GetViewPagesCount() const
{
    const std::shared_ptr<CKtvPokerMissionRecord> spRecord = Record();
    return spRecord ? std::max(0, spRecord->GetPhaseCount()) : 0;
}

// Phase numbers start at 1 and indexes at 0, and the last completed phase comes just before the
// first open one, hence the 2 taken off: first open 4 gives index 2. A missing record gives -1 as
// well.
int CTeamCollectorPromoViewPage::GetCompletedProgressItemNo() const
{
    const std::shared_ptr<CKtvPokerMissionRecord> spRecord = Record();
    if (!spRecord)
        return -1;
    // With 5 phases, a first open number of 9 is held to index 4. For a mission without phases the
    // inner max keeps the upper bound at -1, since std::clamp must not get an upper bound below
    // its lower one.
    const int32_t nFirstOpen = spRecord->GetFirstNotCompletedPhaseNo();
    if (nFirstOpen == 0)
        return -2;
    // Phase numbers the mission does not have (below 1, beyond its count) name no phase of the indicator.
    return std::clamp(nFirstOpen - 2, -1, std::max(-1, spRecord->GetPhaseCount() - 1));
}

// Appends to out without clearing it, so labels already there stay in front.
bool CTeamCollectorPromoViewPage::GetProgressiveDetailPagesAbbreviations(std::vector<TKtvString<char>>& out) const
{
    for (TKtvString<char>& strLabel : teamcollector::PhaseLabels(m_cFirstAbbreviation, GetViewPagesCount()))
        out.push_back(std::move(strLabel));
    return true;
}

// m_pItem comes from SetPromotionProviderItem alone. Create does not store its own pItem, so this
// returns false until the setter has run.
bool CTeamCollectorPromoViewPage::GetPageBannerDefinition(CKtvVariant& out)
{
    return m_pItem && Objects::CopyBannerDefinition(m_pItem->GetPromotionProviderItemCustomDefData(), out);
}

// Points m_pSet at the objects for a stage and looks them up only when AssignSet asks for it
// through bFind. If no set comes back, m_pSet keeps its former value; a caller that has to notice
// this clears it first, as OnOrientationChanged does.
void CTeamCollectorPromoViewPage::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    bool bFind = false;
    // Orientation value 2 takes the second definition, every other value the first.
    SDisplayObjectsSet* pSet = Objects::AssignSet(m_mapSets, pStage, m_strContainerId,
                                                  m_aDefinitions[nOrientation == 2 ? 1 : 0], m_strPageId, bFind);
    if (pSet && bFind)
        FindObjects(*pSet, nOrientation);
    if (pSet)
        m_pSet = pSet;
}

// Needs m_strPageId to be filled already, because the ids of the texts and the button are built
// from it.
void CTeamCollectorPromoViewPage::FindObjects(SDisplayObjectsSet& set, int nOrientation)
{
    libzarn::IDisplayObject* pRoot = set.spRoot.get();
    const CKtvVariant* pPatterns = teamcollector::ChildPatterns(m_configuration, nOrientation);
    const TKtvString<char> strIcon = teamcollector::PatternOf(pPatterns, "imageItemIcon");
    const TKtvString<char> strProgress = teamcollector::PatternOf(pPatterns, "textItemProgress");
    const TKtvString<char> strDescription = teamcollector::PatternOf(pPatterns, "textItemDescription");
    const TKtvString<char> strCheckmark = teamcollector::PatternOf(pPatterns, "imageItemCheckmark");
    // Emptied first, so that a repeated lookup does not append a second run of slots.
    set.vecItems.clear();
    for (int n = 0; n < MAX_SLOTS; ++n) {
        SItemDisplayObjectsSet slot;
        // Slot ids have to run from 0 without a gap, as the first missing one ends the search:
        // items 0, 1 and 3 give two slots.
        slot.spContainer = Objects::Find(pRoot, Formatted(ITEM_ID_FORMAT, n));
        if (!slot.spContainer)
            break;
        libzarn::IDisplayObject* pItem = slot.spContainer.get();
        // A child is kept only when it is of the expected kind; otherwise the slot's pointer stays
        // null. The two texts are treated the same way.
        if (std::shared_ptr<libzarn::IDisplayObject> spIcon = Objects::ChildAt(pItem, strIcon); calendars::AsImage(spIcon.get()))
            slot.spIcon = std::move(spIcon);
        if (std::shared_ptr<libzarn::IDisplayObject> spText = Objects::ChildAt(pItem, strProgress); Objects::AsText(spText.get()))
            slot.spProgress = std::move(spText);
        if (std::shared_ptr<libzarn::IDisplayObject> spText = Objects::ChildAt(pItem, strDescription); Objects::AsText(spText.get()))
            slot.spDescription = std::move(spText);
        // Needs no check of its kind, since the checkmark is only shown or hidden.
        slot.spCheckmark = Objects::ChildAt(pItem, strCheckmark);
        set.vecItems.push_back(std::move(slot));
    }
    set.spReward = Objects::Find(pRoot, m_strPageId + "RewardText");
    set.spDescription = Objects::Find(pRoot, m_strPageId + "Description");
    set.spExpired = Objects::Find(pRoot, m_strPageId + "TextExpiredValue");
    set.spOpenFullView = Objects::Find(pRoot, m_strPageId + "OpenFullViewButton");
    Objects::AttachLinkOpener(Objects::Find(pRoot, m_strPageId + "ReadMoreLayout").get());
}

// Fills the assigned objects from the record. Without objects or a record it returns and the page
// keeps what it last showed, so TakeRecord and AssignObjects have to come first. It takes no lock
// itself; the callers here hold the stage's.
void CTeamCollectorPromoViewPage::UpdateViewData()
{
    const std::shared_ptr<CKtvPokerMissionRecord> spRecord = Record();
    if (!m_pSet || !spRecord)
        return;
    // Runs only until a phase has been chosen, so a later refresh does not move the player off the
    // phase shown. First open 3 starts on phase 3; 0, with everything completed, starts on phase
    // 1.
    if (m_nCurrentPhase < 0) {
        const int32_t nFirstOpen = spRecord->GetFirstNotCompletedPhaseNo();
        m_nCurrentPhase = nFirstOpen < 2 ? 1 : nFirstOpen;
    }
    // A mission that lost phases shows its last one.
    if (const int32_t nCount = spRecord->GetPhaseCount(); nCount > 0 && m_nCurrentPhase > nCount)
        m_nCurrentPhase = nCount;
    SKtvPokerMissionPhaseRecord phase;
    if (!spRecord->GetPhase(m_nCurrentPhase, phase))
        return;
    // Steps and slots pair up by position as far as the shorter list goes: 6 steps on a layout
    // with 4 slots fill 4.
    const size_t nSteps = std::min(phase.m_vecSteps.size(), m_pSet->vecItems.size());
    for (size_t i = 0; i < nSteps; ++i)
        FillStep(m_pSet->vecItems[i], phase.m_vecSteps[i].get(), phase);
    // The text id ends in the phase's own id, not its number within the mission: id 42 reads
    // srv.mission.phase.prize.42.
    Objects::SetText(m_pSet->spReward.get(),
                     missions::LocalText(m_pLocalizer, Formatted("srv.mission.phase.prize.%lld", phase.m_nPhaseId)));
    Objects::SetText(m_pSet->spExpired.get(), missions::ExpiryText(phase.m_ullExpires));
    teamcollector::UpdateDescription(m_pSet->spDescription.get(), m_pToken, m_pLocalizer, m_strDescriptionPrefix,
                                     m_uMissionId, m_strLastJurisdiction);
}

// Reads pStep as a vector of step id, completed flag and then the arguments for the description's
// tags. The values 12, 1 and "5" show step 12 as completed, with "5" filled into
// srv.mission.step.desc.12.
void CTeamCollectorPromoViewPage::FillStep(const SItemDisplayObjectsSet& slot, const CKtvVariant* pStep,
                                           const SKtvPokerMissionPhaseRecord& phase)
{
    const size_t nSize = dbread::VectorSize(pStep);
    // Stays -1 for a step without data, so that only a progress entry numbered -1 could match it
    // further down.
    int32_t nStepId = -1;
    if (nSize > 0) {
        const CKtvVariant::VariantVector& vec = pStep->AsVector();
        nStepId = dbread::Int(vec[0].get());
        if (calendars::AsImage(slot.spIcon.get()))
            calendars::SetImageTexture(slot.spIcon.get(), teamcollector::TeamTexture(nStepId));
        std::vector<TKtvString<char>> vecArgs;
        for (size_t n = 2; n < nSize; ++n)
            vecArgs.push_back(dbread::String(vec[n].get()));
        // Gathered in a second pass, once vecArgs has stopped growing: a reallocation while
        // strings are still being added could leave earlier c_str() pointers dangling.
        std::vector<const char*> vecPointers;
        for (const TKtvString<char>& strArg : vecArgs)
            vecPointers.push_back(strArg.c_str());
        const TKtvString<char> strDesc = missions::LocalText(m_pLocalizer, Formatted("srv.mission.step.desc.%lld", nStepId));
        const TKtvString<char> strFilled =
            vecPointers.empty() ? strDesc : FormatStringWithTagArray(strDesc.c_str(), vecPointers.data(), vecPointers.size());
        TKtvString<char> strText;
        strText.Format("%s: %s", missions::LocalText(m_pLocalizer, Formatted("srv.mission.step.name.%lld", nStepId)).c_str(),
                       strFilled.c_str());
        Objects::SetText(slot.spDescription.get(), strText);
        // A step that carries only its id says nothing about completion, so alpha, colour and
        // checkmark are left alone.
        if (nSize >= 2) {
            const bool bCompleted = dbread::Int(vec[1].get()) != 0;
            if (slot.spIcon)
                slot.spIcon->SetAlpha(bCompleted ? m_look.fCompletedAlpha : m_look.fNonCompletedAlpha);
            missions::SetTextColor(slot.spDescription.get(), bCompleted ? m_look.uTextCompleted : m_look.uTextActive);
            Objects::SetVisible(slot.spCheckmark.get(), bCompleted);
        }
    }
    TKtvString<char> strProgress;
    const bool bProgress = StepProgress(phase, nStepId, strProgress);
    if (bProgress)
        Objects::SetText(slot.spProgress.get(), strProgress);
    // Hidden when no entry matches, because the slot is reused and may still hold the count of
    // another phase.
    Objects::SetVisible(slot.spProgress.get(), bProgress);
    Objects::SetVisible(slot.spContainer.get(), true);
}

// Returns true only on a change. UpdateViewData needs both the record and the objects, so it runs
// after them, and the root becomes visible last, when its content is filled. All of it happens
// under one stage lock.
bool CTeamCollectorPromoViewPage::Show(bool bShow)
{
    if (bShow == m_bVisible)
        return false;
    {
        CKtvStageLock lock(m_pStage);
        if (bShow) {
            TakeRecord();
            AssignObjects(m_pStage, Objects::DeviceOrientation());
            UpdateViewData();
        } else if (m_spPopup) {
            // The full view must not stay open over a page that is hidden.
            m_spPopup->Show(false);
        }
        if (m_pSet)
            Objects::SetVisible(m_pSet->spRoot.get(), bShow);
        m_bVisible = bShow;
    }
    return true;
}

// With 5 phases, index 2 shows phase 3, index 9 phase 5 and index -4 phase 1. Without any phase
// the number is held at 1.
void CTeamCollectorPromoViewPage::ShowDetailsPage(int nIndex)
{
    // Held to the phases so that the window's indicator and the page agree on the phase shown.
    const int64_t nCount = GetViewPagesCount();
    // Widened to 64 bits before the addition, as INT_MAX + 1 would overflow an int.
    const int64_t nPhase = std::clamp<int64_t>(static_cast<int64_t>(nIndex) + 1, 1, std::max<int64_t>(1, nCount));
    m_nCurrentPhase = static_cast<int32_t>(nPhase);
    CKtvStageLock lock(m_pStage);
    UpdateViewData();
}

// Hides the objects of the outgoing stage but leaves m_bVisible true, which tells
// OnOrientationChanged to show the page again.
void CTeamCollectorPromoViewPage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_bVisible && m_pSet) {
        CKtvStageLock lock(m_pStage);
        Objects::SetVisible(m_pSet->spRoot.get(), false);
    }
    if (m_spPopup)
        m_spPopup->OnBeforeOrientationChanged(eOrientation);
}

void CTeamCollectorPromoViewPage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                       libzarn::IStage* pStage)
{
    if (m_spPopup)
        m_spPopup->OnOrientationChanged(eOrientation, pStage);
    m_pStage = pStage;
    // A hidden page only takes over the new stage; the next Show assigns the objects with the
    // orientation the device has then.
    if (!m_bVisible)
        return;
    // The objects change on the stage the renderer draws from: under its lock like every other change.
    CKtvStageLock lock(m_pStage);
    // Cleared so that a failed assignment shows up below, and the former stage's set is not filled
    // and shown in its place.
    m_pSet = nullptr;
    AssignObjects(m_pStage, static_cast<int>(eOrientation));
    if (!m_pSet)
        return;
    UpdateViewData();
    Objects::SetVisible(m_pSet->spRoot.get(), true);
}

// The popup is created on first use and kept only if its Create succeeds, so a failed attempt is
// repeated at the next opening.
void CTeamCollectorPromoViewPage::OpenFullView()
{
    CKtvStageLock lock(m_pStage);
    if (!m_spPopup && m_pStage) {
        auto spPopup = std::make_shared<CTeamCollectorPromoFullViewPopup>();
        if (spPopup->Create(m_pStage->GetDisplayObjectPtr(std::string(FULL_VIEW_CONTAINER_ID)), m_pDefinitions))
            m_spPopup = std::move(spPopup);
    }
    if (m_spPopup) {
        // Must precede Show, which is when the popup takes up the id.
        m_spPopup->SetMissionId(m_uMissionId);
        m_spPopup->Show(true);
    }
}

bool CTeamCollectorPromoViewPage::HandleLoaderNotice(libzarn::IDisplayObject* pSender, int nMessageId,
                                                     const CKtvVariant& payload)
{
    if (!Objects::IsLoaderNotice(m_upLoader.get(), pSender, nMessageId, payload))
        return false;
    // Filling again sets the icons whose textures have now arrived. A hidden page can skip this,
    // because Show fills it anyway.
    if (nMessageId == libzarn::ZRM_ASSETS_LOAD_COMPLETED && m_bVisible && m_pStage) {
        CKtvStageLock lock(m_pStage);
        UpdateViewData();
    }
    // Whichever notice was recognised as the loader's ends its use, not just the one for
    // completion.
    m_upLoader.reset();
    return true;
}

// Loader notices are consumed first, whether or not the page is visible. After that the page's own
// button and messages are handled, and what is left goes to the popup.
int CTeamCollectorPromoViewPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (HandleLoaderNotice(pSender, nMessageId, payload))
        return MESSAGE_CONSUMED;
    if (m_bVisible && m_pSet && pSender) {
        if (nMessageId == libzarn::ZRM_LCLICK_END && m_pSet->spOpenFullView && pSender == m_pSet->spOpenFullView.get()) {
            // The click only posts a message; the full view opens when that message comes back
            // through this method, outside the click's own handling.
            if (m_pStage)
                m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TEAM_COLLECTOR_POPUP_SHOW, CKtvVariant());
            return MESSAGE_CONSUMED;
        }
        if (nMessageId == ZRM_KTVPOKERLIB_TEAM_COLLECTOR_POPUP_SHOW)
            OpenFullView();
    }
    // Notices without a sender refresh the page but are not consumed, so the popup receives them
    // too. A language change needs no new record, only new texts.
    if (m_bVisible && m_pSet && !pSender &&
        (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED || nMessageId == ZRM_KTVPOKERLIB_MISSIONS_UPDATED)) {
        if (nMessageId == ZRM_KTVPOKERLIB_MISSIONS_UPDATED)
            TakeRecord();
        CKtvStageLock lock(m_pStage);
        UpdateViewData();
    }
    // Any result of the popup other than MESSAGE_CONSUMED is reported as passed on.
    if (m_spPopup)
        return m_spPopup->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED ? MESSAGE_CONSUMED : MESSAGE_PASSED_ON;
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
