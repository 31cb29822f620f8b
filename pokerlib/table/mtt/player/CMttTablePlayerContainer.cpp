/*
 * Extends the table seat with the objects, bounty record and badge that progressive-knockout
 * tables need. SetCommonConfig reads the child paths and animation masks; for an orientation's
 * record, AssignAddionalObjects follows those paths to the objects and remembers the designed
 * place of the bounty container, from which ConfigureAdditionalDisplayObjects derives the place
 * for the avatar's side. Bounty records arrive separately through SetJPPKOBountyData, which makes
 * the badge when it is first needed.
 */
#include "pokerlib/table/mtt/player/CMttTablePlayerContainer.h"

#include <utility>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/mtt/player/CMttJpPkoLevelFormat.h"
#include "pokerlib/table/mtt/player/CPlayerJPPKOBountyBadge.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatChildrenPatterns.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatIndicators.h"

namespace ktvpokerlib {

namespace {

using Patterns = CKtvPokerTableSeatChildrenPatterns;
// The order must match the three index constants below, which address the same columns in
// SMttPatterns::m_arrPaths.
constexpr const char* kPathKeys[3] = {"jppkoBountyContainer", "jppkoAvatarLevelDownAnimation",
                                      "jppkoAvatarLevelUpAnimation"};
constexpr size_t kBountyContainer = 0;
constexpr size_t kLevelDown = 1;
constexpr size_t kLevelUp = 2;

// Guards reads of seat configurations that other tables' threads may be reading at the same time.
std::mutex& PatternsMutex()
{
    static std::mutex s_mutex;
    return s_mutex;
}

// Orientation 1 uses entry 0; any other value falls to entry 1.
size_t OrientationEntry(int nOrientation) { return nOrientation == 1 ? 0 : 1; }

// A mask from the configuration replaces the one read so far only when it is a level mask.
void ReadMask(const CKtvVariant& entry, const char* pszKey, TKtvString<char>& strMask)
{
    const CKtvVariant* pMask = dbread::Find(entry, pszKey);
    if (pMask && pMask->GetType() == CKtvVariant::Type::STRING && CMttJpPkoLevelFormat::IsLevelMask(pMask->AsString()))
        strMask = pMask->AsString();
}

} // namespace

CMttTablePlayerContainer::CMttTablePlayerContainer(IKtvPokerTable* pTable) : CKtvPokerTablePlayerContainer(pTable) {}

CMttTablePlayerContainer::~CMttTablePlayerContainer() = default;

// Builds the patterns as a new object that is shared as const, so readers need no lock once it is
// returned. A key that is missing or not a string leaves its path empty, which
// AssignAddionalObjects takes as not configured.
std::shared_ptr<const CMttTablePlayerContainer::SMttPatterns> CMttTablePlayerContainer::ReadMttPatterns(
    const CKtvVariant& config)
{
    // Entry 0 portrait and 1 landscape; one map serves both, as for the seat's own patterns.
    const bool bOneMap = dbread::IsMap(&config);
    // Both entries must be present, since the loop below dereferences them without a further test.
    if (!bOneMap && (dbread::VectorSize(&config) < 2 || !config.AsVector()[0] || !config.AsVector()[1]))
        return nullptr;
    auto spPatterns = std::make_shared<SMttPatterns>();
    std::lock_guard<std::mutex> lock(PatternsMutex());
    for (size_t i = 0; i < 2; ++i) {
        const CKtvVariant& entry = bOneMap ? config : *config.AsVector()[i];
        const CKtvVariant* pChildren = dbread::Find(entry, "childrenPatterns");
        for (size_t k = 0; k < 3; ++k) {
            const CKtvVariant* pPath = pChildren ? dbread::Find(*pChildren, kPathKeys[k]) : nullptr;
            if (pPath && pPath->GetType() == CKtvVariant::Type::STRING)
                spPatterns->m_arrPaths[i][k] = Patterns::ParsePath(pPath->AsString());
        }
        // The masks are not kept per orientation: a valid one in entry 1 replaces that of entry 0,
        // while a missing or invalid one leaves it standing.
        ReadMask(entry, "mttJpPkoAnimationAvatarLevelDowndIdMask", spPatterns->m_strLevelDownIdMask);
        ReadMask(entry, "mttJpPkoAnimationAvatarLevelUpdIdMask", spPatterns->m_strLevelUpIdMask);
    }
    return spPatterns;
}

// The first configuration that can be read wins and later ones do not change the patterns. After a
// null result the next call tries again.
void CMttTablePlayerContainer::SetCommonConfig(const CKtvVariant& config)
{
    CKtvPokerTablePlayerContainer::SetCommonConfig(config);
    if (!m_spMttPatterns)
        m_spMttPatterns = ReadMttPatterns(config);
}

bool CMttTablePlayerContainer::IsJpPko() const { return m_pTable && m_pTable->IsMttJpPkoTable(); }

// Gives the base class the extended record, so that the casts in MttObjects, GetMttObjects and the
// two override methods below find the added fields.
std::unique_ptr<CKtvPokerTablePlayerContainer::__SPlayerDisplayObjectsSet__>
CMttTablePlayerContainer::CreatePlayerDisplayObjectsSet()
{
    return std::make_unique<__SMttPlayerDisplayObjectsSet__>();
}

std::unique_ptr<CKtvPokerTablePlayerContainer::__SPlayerConfigData__> CMttTablePlayerContainer::CreatePlayerConfigData()
{
    return std::make_unique<__SPlayerConfigData__>();
}

CMttTablePlayerContainer::__SMttPlayerDisplayObjectsSet__* CMttTablePlayerContainer::MttObjects()
{
    return dynamic_cast<__SMttPlayerDisplayObjectsSet__*>(m_pObjects);
}

// Null while no record is current, so callers have to test the result.
const CMttTablePlayerContainer::__SMttPlayerDisplayObjectsSet__* CMttTablePlayerContainer::GetMttObjects() const
{
    return dynamic_cast<const __SMttPlayerDisplayObjectsSet__*>(m_pObjects);
}

// Looks up the added objects under the seat's root for one orientation. The eliminated group comes
// from the base's patterns, the others from the tournament patterns, and either source may be
// absent. An animation path that leads to another kind of object gives null through the cast.
void CMttTablePlayerContainer::AssignAddionalObjects(libzarn::IStage* /*pStage*/, __SPlayerDisplayObjectsSet__& base,
                                                     Orientation eOrientation)
{
    auto* pSet = dynamic_cast<__SMttPlayerDisplayObjectsSet__*>(&base);
    if (!pSet || !pSet->m_spRoot)
        return;
    libzarn::IDisplayObject* pRoot = pSet->m_spRoot.get();
    if (m_spPatterns) {
        const Patterns::Path& group = m_spPatterns->For(eOrientation).m_arrPaths[Patterns::ELIMINATED_GROUP];
        if (!group.empty())
            pSet->m_spEliminatedGroup = libzarn::CDisplayObject::GetChildByIntArrayPattern(pRoot, group);
    }
    if (!m_spMttPatterns)
        return;
    const auto& paths = m_spMttPatterns->m_arrPaths[OrientationEntry(eOrientation)];
    if (!paths[kBountyContainer].empty())
        pSet->m_spJpPkoBountyContainer = libzarn::CDisplayObject::GetChildByIntArrayPattern(pRoot, paths[kBountyContainer]);
    // Position and anchor are saved here as designed, before ConfigureAdditionalDisplayObjects
    // moves the container; the mirroring needs these original values.
    if (IsJpPko() && pSet->m_spJpPkoBountyContainer) {
        pSet->m_ptDesignedBountyContainerPos = pSet->m_spJpPkoBountyContainer->GetPos();
        pSet->m_ptDesignedBountyContainerAnchor = pSet->m_spJpPkoBountyContainer->GetAnchorPoint();
    }
    if (!paths[kLevelDown].empty())
        pSet->m_spLevelDownAnimation = std::dynamic_pointer_cast<CSpineAnimation>(
            libzarn::CDisplayObject::GetChildByIntArrayPattern(pRoot, paths[kLevelDown]));
    if (!paths[kLevelUp].empty())
        pSet->m_spLevelUpAnimation = std::dynamic_pointer_cast<CSpineAnimation>(
            libzarn::CDisplayObject::GetChildByIntArrayPattern(pRoot, paths[kLevelUp]));
}

// Puts the bounty container on the avatar's side and lays both level animations over the avatar.
// It starts from the saved design values and not from the current position, so repeated calls give
// the same result instead of mirroring back and forth.
void CMttTablePlayerContainer::ConfigureAdditionalDisplayObjects(__SPlayerDisplayObjectsSet__& base,
                                                                 __SPlayerConfigData__& /*config*/)
{
    auto* pSet = dynamic_cast<__SMttPlayerDisplayObjectsSet__*>(&base);
    if (!pSet || !IsJpPko())
        return;
    if (const ObjectPtr& spContainer = pSet->m_spJpPkoBountyContainer) {
        if (IsAvatarAlignedLeft()) {
            spContainer->SetPos(pSet->m_ptDesignedBountyContainerPos);
            spContainer->SetAnchorPoint(pSet->m_ptDesignedBountyContainerAnchor);
        } else {
            // Mirrors across the plate: with a width of 200, a designed x of 30 becomes 170 and an
            // anchor x of 0.25 becomes 0.75. The designed plate width steps in when there is no
            // plate image.
            const int nPlate = pSet->m_spPlateImage ? pSet->m_spPlateImage->GetWidth() : pSet->m_nDesignedPlateWidth;
            spContainer->SetPos(nPlate - pSet->m_ptDesignedBountyContainerPos.x, pSet->m_ptDesignedBountyContainerPos.y);
            spContainer->SetAnchorPoint(libzarn::TPoint<float>(1.0f - pSet->m_ptDesignedBountyContainerAnchor.x,
                                                               pSet->m_ptDesignedBountyContainerAnchor.y));
        }
    }
    // Without an avatar the animations get a default point and scale 1.
    const libzarn::TPoint<int> ptAvatar = pSet->m_spAvatar ? pSet->m_spAvatar->GetPos() : libzarn::TPoint<int>();
    const float fScale = pSet->m_spAvatar ? pSet->m_spAvatar->GetScaleX() : 1.0f;
    for (const auto& spAnimation : {pSet->m_spLevelDownAnimation, pSet->m_spLevelUpAnimation})
        if (spAnimation) {
            spAnimation->SetPos(ptAvatar);
            spAnimation->SetScale(fScale);
        }
}

// May be null, when no record is current or the layout has no such container; the bounty popup
// then keeps its placement.
CMttTablePlayerContainer::ObjectPtr CMttTablePlayerContainer::GetJpPkoBountyContainerObj() const
{
    const __SMttPlayerDisplayObjectsSet__* pSet = GetMttObjects();
    return pSet ? pSet->m_spJpPkoBountyContainer : nullptr;
}

int32_t CMttTablePlayerContainer::GetPlayerJPPKOBountyLevel() const
{
    return CMttJpPkoLevelFormat::LevelOf(m_varJpPkoBounty);
}

// The record is stored first, so GetPlayerJPPKOBountyLevel is right even when no badge can be
// made. An existing badge also receives empty records, but an empty one does not create a badge.
void CMttTablePlayerContainer::SetJPPKOBountyData(const CKtvVariant& record)
{
    m_varJpPkoBounty = record;
    if (m_pJPPKOBountyBadge) {
        m_pJPPKOBountyBadge->SetBounty(record);
        return;
    }
    if (!dbread::IsMap(&record) || record.AsMap().empty() || !m_pObjects)
        return;
    auto pBadge = std::make_unique<CPlayerJPPKOBountyBadge>(m_nLocalIndex);
    // The container is handed over before Create. If Create fails, the local badge is discarded
    // and the member stays empty, so the next non-empty record tries again.
    pBadge->SetDispObjContainer(GetJpPkoBountyContainerObj());
    if (!pBadge->Create(m_pObjects->m_spRoot, m_pDefinitions))
        return;
    m_pJPPKOBountyBadge = std::move(pBadge);
    m_pJPPKOBountyBadge->SetBounty(record);
    // A new badge has not been placed yet, so it is moved by the bounty offset at once.
    PositionBountyBadge();
}

// On other tables the work goes to the seat indicators, if there are any. On progressive-knockout
// tables nothing happens until SetJPPKOBountyData has made a badge.
void CMttTablePlayerContainer::PositionBountyBadge()
{
    if (!IsJpPko()) {
        if (m_pIndicators)
            m_pIndicators->PositionBountyBadge();
        return;
    }
    if (m_pJPPKOBountyBadge)
        m_pJPPKOBountyBadge->OffsetPosition(CalculateBountyBadgeOffset());
}

} // namespace ktvpokerlib
