// The team collector's full view: creation from its container's configuration, the objects per stage, the
// groups of phases and their teams, the description, showing and hiding with their notices, closing, rotation.

#include "pokerlib/ui/promotions/teamCollector/CTeamCollectorPromoFullViewPopup.h"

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
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/missions/MissionsViewTools.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Objects = CPromotionPageObjects;

// At most this many groups are looked up in a layout.
constexpr int MAX_GROUPS = 256;

// Built once, on the first call, and shared afterwards. Only the two text colours are set here;
// the other fields keep what SLook gives them.
const teamcollector::SLook& PopupDefaults()
{
    static const teamcollector::SLook look = [] {
        teamcollector::SLook defaults;
        defaults.uTextCompleted = 0xFFFFFFFF;
        defaults.uTextActive = 0xFF999999;
        return defaults;
    }();
    return look;
}

// The format must contain a single %lld, matching the argument's type. With
// "mission.step.abbrev.%lld" and team 12 the result is "mission.step.abbrev.12".
TKtvString<char> Formatted(const char* pszFormat, long long nValue)
{
    TKtvString<char> str;
    str.Format(pszFormat, nValue);
    return str;
}

} // namespace

CTeamCollectorPromoFullViewPopup::CTeamCollectorPromoFullViewPopup()
    : m_pLocalizer(Objects::DefaultLocalizer()), m_look(PopupDefaults())
{
}

CTeamCollectorPromoFullViewPopup::~CTeamCollectorPromoFullViewPopup() = default;

// Every check that can fail runs before the first member is set, so a failed call leaves the popup
// unchanged and may be repeated. After a success m_pStage is set, and a second call returns false.
bool CTeamCollectorPromoFullViewPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                              CKtvObject* pDefinitions)
{
    if (!pDefinitions || !spContainer || m_pStage)
        return false;
    IKtvPokerDBMissionsTable* pMissions = nullptr;
    IKtvPokerTokenData* pToken = nullptr;
    // Having no database is accepted and leaves both tables null, so no record is found later. A
    // database without a missions table makes the creation fail.
    if (std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase()) {
        pMissions = missions::FindMissionsTable(spDatabase);
        if (!pMissions)
            return false;
        pToken = QueryAppDBTable<IKtvPokerTokenData>(*spDatabase);
    }
    TKtvString<char> strConfigurationId;
    missions::ReadText(&spContainer->GetTag(), "configurationDefId", strConfigurationId);
    // The identifier is tested for null before its first character is read. It must not be empty,
    // as the names of all parts start with it.
    if (!spContainer->GetStage() || !spContainer->GetID() || !*spContainer->GetID() || strConfigurationId.empty())
        return false;
    m_pMissionsTable = pMissions;
    m_pToken = pToken;
    m_pStage = spContainer->GetStage();
    m_strPrefix = spContainer->GetID();
    const CKtvVariant configuration = Objects::Definition(pDefinitions, strConfigurationId);
    const CKtvVariant* pPatterns = teamcollector::ChildPatterns(configuration, Objects::DeviceOrientation());
    m_strIconPath = teamcollector::PatternOf(pPatterns, "imageItemIcon");
    m_strTextPath = teamcollector::PatternOf(pPatterns, "textItemCountryAbbreviation");
    m_look = teamcollector::ReadLook(configuration, PopupDefaults());
    missions::ReadText(&configuration, "descriptionLangIdPrefix", m_strDescriptionPrefix);
    // Has to follow the assignment of m_strPrefix, from which the lookups build their names.
    AssignObjects(m_pStage);
    return true;
}

// The popup holds the record only weakly and does not keep it alive. Without a missions table the
// reference is cleared.
void CTeamCollectorPromoFullViewPopup::TakeRecord()
{
    m_wpRecord = m_pMissionsTable ? m_pMissionsTable->GetMissionRecordById(m_uMissionId)
                                  : std::shared_ptr<CKtvPokerMissionRecord>();
}

// Looks up the parts of a stage once and reuses them when that stage returns. If the root was not
// found, the set stays without one and the next call tries again.
void CTeamCollectorPromoFullViewPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<SDisplayObjectsSet>& upSet = m_mapSets[pStage];
    if (!upSet)
        upSet = std::make_unique<SDisplayObjectsSet>();
    m_pSet = upSet.get();
    if (m_pSet->spRoot)
        return;
    m_pSet->spRoot = pStage->GetDisplayObjectPtr(std::string(m_strPrefix.c_str()));
    libzarn::IDisplayObject* pRoot = m_pSet->spRoot.get();
    if (!pRoot)
        return;
    m_pSet->spClose = Objects::Find(pRoot, m_strPrefix + "ButtonClose");
    m_pSet->spOuterQuad = Objects::Find(pRoot, m_strPrefix + "OuterQuad");
    m_pSet->vecGroups.clear();
    // Numbers start at 0 and the search ends at the first gap: with groups 0, 1 and 3 in the
    // layout, only 0 and 1 are kept.
    for (int n = 0; n < MAX_GROUPS; ++n) {
        std::shared_ptr<libzarn::IDisplayObject> spGroup = Objects::Find(pRoot, Objects::Numbered(m_strPrefix + "Group", n));
        if (!spGroup)
            break;
        m_pSet->vecGroups.push_back(std::move(spGroup));
    }
    // Reached once per stage, because later calls return as soon as the root is known; the opener
    // is therefore not attached again on each show.
    Objects::AttachLinkOpener(Objects::Find(pRoot, m_strPrefix + "ReadMoreLayout").get());
    std::shared_ptr<libzarn::IDisplayObject> spDescription = Objects::Find(pRoot, m_strPrefix + "Description");
    m_pSet->spDescription = Objects::AsText(spDescription.get()) ? std::move(spDescription) : nullptr;
}

// Locking the weak reference keeps the record alive until the groups are filled. If it is gone,
// the view keeps its last content.
void CTeamCollectorPromoFullViewPopup::UpdateViewData()
{
    const std::shared_ptr<CKtvPokerMissionRecord> spRecord = m_wpRecord.lock();
    if (!m_pSet || !spRecord)
        return;
    // A negative count is raised to 0 first, since the conversion to size_t would turn it into a
    // huge number.
    const size_t nPhases = static_cast<size_t>(std::max(0, spRecord->GetPhaseCount()));
    const size_t nGroups = std::min(nPhases, m_pSet->vecGroups.size());
    // Groups count from 0 and phases from 1, so group 0 shows phase 1. With 5 phases and 3 groups,
    // phases 1 to 3 are shown.
    for (size_t g = 0; g < nGroups; ++g)
        FillGroup(m_pSet->vecGroups[g].get(), static_cast<int32_t>(g + 1), *spRecord);
    teamcollector::UpdateDescription(m_pSet->spDescription.get(), m_pToken, m_pLocalizer, m_strDescriptionPrefix,
                                     m_uMissionId, m_strLastJurisdiction);
}

// One child may be the group's title, named by index in the group's tag; the others take the
// phase's steps in order. With the title at index 2, children 0, 1 and 3 show steps 0, 1 and 2.
void CTeamCollectorPromoFullViewPopup::FillGroup(libzarn::IDisplayObject* pGroup, int32_t nPhaseNo,
                                                 CKtvPokerMissionRecord& record)
{
    SKtvPokerMissionPhaseRecord phase;
    if (!pGroup || !record.GetPhase(nPhaseNo, phase))
        return;
    const CKtvVariant& tag = pGroup->GetTag();
    const CKtvVariant* pTitleIndex = dbread::IsMap(&tag) ? dbread::Find(tag, "indexOfGroupText") : nullptr;
    // The value -1 matches no child, so without a title index every child stands for a step.
    const int64_t nTitleIndex = dbread::IsNumber(pTitleIndex) ? dbread::Int64(pTitleIndex) : -1;
    size_t nStep = 0;
    for (int n = 0; n < pGroup->GetChildrenCount(); ++n) {
        const std::shared_ptr<libzarn::IDisplayObject> spChild = pGroup->GetChildAt(n);
        if (n == nTitleIndex) {
            Objects::SetText(spChild.get(),
                             missions::LocalText(m_pLocalizer, Formatted("srv.mission.phase.name.%lld", phase.m_nPhaseId)));
            missions::SetTextColor(spChild.get(), phase.m_nDone != 0 ? m_look.uGroupCompleted : m_look.uGroupActive);
            continue;
        }
        const CKtvVariant* pStep = nStep < phase.m_vecSteps.size() ? phase.m_vecSteps[nStep].get() : nullptr;
        // Advanced before the step is checked, so an unusable step leaves its own child untouched
        // and does not shift the teams after it.
        ++nStep;
        // A step needs two entries, the team and its collected flag; this check covers both reads
        // below, and children beyond the last step end here too.
        if (dbread::VectorSize(pStep) < 2 || !spChild)
            continue;
        const CKtvVariant::VariantVector& vec = pStep->AsVector();
        const int32_t nTeam = dbread::Int(vec[0].get());
        // The flag may be stored as a boolean or as a number, where anything but 0 means
        // collected.
        const bool bCollected = dbread::Bool(vec[1].get()) || dbread::Int(vec[1].get()) != 0;
        teamcollector::SetTeamImage(Objects::ChildAt(spChild.get(), m_strIconPath).get(), nTeam,
                                    bCollected ? m_look.fCompletedAlpha : m_look.fNonCompletedAlpha);
        const std::shared_ptr<libzarn::IDisplayObject> spText = Objects::ChildAt(spChild.get(), m_strTextPath);
        if (Objects::AsText(spText.get())) {
            Objects::SetText(spText.get(), missions::LocalText(m_pLocalizer, Formatted("mission.step.abbrev.%lld", nTeam)));
            missions::SetTextColor(spText.get(), bCollected ? m_look.uTextCompleted : m_look.uTextActive);
        }
    }
}

// Returns false when nothing changes, so a notice is posted only for a real switch between shown
// and hidden.
bool CTeamCollectorPromoFullViewPopup::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    {
        // The inner block releases the lock before the notice is posted.
        CKtvStageLock lock(m_pStage);
        if (bShow) {
            // The record is fetched on each showing, which picks up changes announced while the
            // popup was hidden and OnMessage ignored them.
            TakeRecord();
            AssignObjects(m_pStage);
            UpdateViewData();
        }
        m_bVisible = bShow;
        if (m_pSet)
            Objects::SetVisible(m_pSet->spRoot.get(), bShow);
    }
    m_pStage->PostFrameworkMessage(bShow ? ZRM_KTVPOKERLIB_TEAM_COLLECTOR_PROMO_FULL_VIEW_POPUP_SHOWN
                                         : ZRM_KTVPOKERLIB_TEAM_COLLECTOR_PROMO_FULL_VIEW_POPUP_HIDDEN,
                                   CKtvVariant());
    return true;
}

int CTeamCollectorPromoFullViewPopup::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant&)
{
    if (!m_bVisible || !m_pSet || !m_pSet->spRoot)
        return MESSAGE_PASSED_ON;
    if (pSender) {
        // A click on the outer quad closes the popup just like the close button. Either object may
        // be null without matching, because pSender is not null here.
        if (nMessageId == libzarn::ZRM_LCLICK_END &&
            (pSender == m_pSet->spClose.get() || pSender == m_pSet->spOuterQuad.get())) {
            Show(false);
            return MESSAGE_CONSUMED;
        }
        return MESSAGE_PASSED_ON;
    }
    if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED || nMessageId == ZRM_KTVPOKERLIB_MISSIONS_UPDATED) {
        // Updated missions need the record fetched again before the redraw; a language change only
        // needs new texts from the record already held.
        if (nMessageId == ZRM_KTVPOKERLIB_MISSIONS_UPDATED)
            TakeRecord();
        CKtvStageLock lock(m_pStage);
        UpdateViewData();
    }
    return MESSAGE_PASSED_ON;
}

// Hides the root of the set in use before the stage changes. m_bVisible stays true, which tells
// OnOrientationChanged to show the popup again.
void CTeamCollectorPromoFullViewPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pSet)
        return;
    CKtvStageLock lock(m_pStage);
    Objects::SetVisible(m_pSet->spRoot.get(), false);
}

void CTeamCollectorPromoFullViewPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // Stored even while hidden, so that the next Show looks up and fills the objects of the new
    // stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    if (!m_pSet || !m_pSet->spRoot)
        return;
    // Filled before it is made visible, as this stage's objects may be new or still hold older
    // data.
    UpdateViewData();
    Objects::SetVisible(m_pSet->spRoot.get(), true);
}

} // namespace ktvpokerlib
