/*
 * Extends a table seat with level-up animations that play when the avatar id rises within a
 * configured range. SetCommonConfig reads child paths, id limits and name masks, after which the
 * Assign and Configure hooks find the two Spine animations and place them.
 * UpdateAvatarIdByPlayerStateValue compares the new id with m_nCurrentAvatarId and either starts
 * the animations or leaves the change to the base class. While one of them runs the eliminated
 * group is visible; OnMessage hides it after the last stop, and StopLevelUpAnimations does so at
 * once when the seat is hidden or its layout goes away.
 */
#include "pokerlib/table/variants/vortan20/player/CVortan20TablePlayerContainer.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/table/state/PokerTableStateTypes.h"
#include "pokerlib/table/variants/vortan20/player/CVortan20TablePlayerEquityBoxCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

// Shared by all seats, with one slot per orientation, so the paths read for one seat serve the
// others as well.
std::array<CVortan20TablePlayerContainer::SVortanPatterns, 2> CVortan20TablePlayerContainer::ms_aVortanChildrenPatterns;

namespace {

using Patterns = CKtvPokerTableSeatChildrenPatterns;

// Orientation 1 uses slot 0, and any other value uses slot 1.
size_t PatternSlot(int nOrientation)
{
    return nOrientation == 1 ? 0 : 1;
}

} // namespace

// Puts a number into a mask that holds exactly one integer conversion. The mask comes from the
// configuration, so it is parsed here and only a checked specifier reaches snprintf. With 7,
// "level_%02d" becomes "level_07" and "%d%%" becomes "7%". A mask with no number, with two, or
// with another conversion gives an empty string, which StartNamed rejects.
TKtvString<char> CVortan20TablePlayerContainer::FormatLevelMask(const TKtvString<char>& strMask, int32_t nValue)
{
    const std::string strIn(strMask.c_str());
    std::string strOut;
    bool bUsed = false;
    for (size_t i = 0; i < strIn.size(); ++i) {
        if (strIn[i] != '%') {
            strOut += strIn[i];
            continue;
        }
        if (i + 1 < strIn.size() && strIn[i + 1] == '%') {
            strOut += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < strIn.size() && (strIn[j] == '0' || strIn[j] == '-' || strIn[j] == '+' || strIn[j] == ' '))
            ++j;
        size_t nWidthDigits = 0;
        // Two width digits at most limit the number to 99 characters, which fits szNumber with its
        // terminator. In "%123d" the 3 is then found where the conversion letter should be, and
        // the mask is refused.
        while (j < strIn.size() && std::isdigit(static_cast<unsigned char>(strIn[j])) && nWidthDigits < 2) {
            ++j;
            ++nWidthDigits;
        }
        // The bound is tested before strIn[j] is read, which also refuses a mask ending in a lone
        // percent sign.
        if (bUsed || j >= strIn.size() || (strIn[j] != 'd' && strIn[j] != 'i' && strIn[j] != 'u'))
            return {};
        // The letters i and u are replaced by d, which suits the signed argument. For "%02u" the
        // substring is "%02" and the specifier becomes "%02d".
        const std::string strSpec = strIn.substr(i, j - i) + 'd';
        char szNumber[128];
        std::snprintf(szNumber, sizeof(szNumber), strSpec.c_str(), nValue);
        strOut += szNumber;
        bUsed = true;
        // This leaves i on the conversion letter, and the loop's own increment steps past it.
        i = j;
    }
    return bUsed ? TKtvString<char>(strOut.c_str()) : TKtvString<char>();
}

namespace {

// Accepts exactly two numbers, so [10, -4] gives x = 10 and y = -4. On any other input ptOut keeps
// its value, and callers rely on that to retain their defaults.
bool ReadOffset(const CKtvVariant* pValue, libzarn::TPoint<int>& ptOut)
{
    if (dbread::VectorSize(pValue) != 2 || !dbread::IsNumber(dbread::At(*pValue, 0)) ||
        !dbread::IsNumber(dbread::At(*pValue, 1)))
        return false;
    ptOut = libzarn::TPoint<int>(dbread::Int(dbread::At(*pValue, 0)), dbread::Int(dbread::At(*pValue, 1)));
    return true;
}

// A seat's own entry wins as soon as it exists. If it then turns out to be malformed, the default
// applies and not the common entry.
const CKtvVariant* SeatOrCommon(const CKtvVariant& seat, const CKtvVariant& common, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(seat, pszKey);
    return pValue ? pValue : dbread::Find(common, pszKey);
}

} // namespace

CVortan20TablePlayerContainer::CVortan20TablePlayerContainer(IKtvPokerTable* pTable)
    : CKtvPokerTablePlayerContainer(pTable)
{
}

void CVortan20TablePlayerContainer::ResetClassWidePatternsForTests()
{
    // The paths are static and are no longer read once found, so without this a later
    // configuration would still see the earlier ones.
    ms_aVortanChildrenPatterns = {};
}

const CVortan20TablePlayerContainer::SVortanPatterns& CVortan20TablePlayerContainer::ClassWidePatterns(int nOrientation)
{
    return ms_aVortanChildrenPatterns[PatternSlot(nOrientation)];
}

const CVortan20TablePlayerContainer::__SVortan20PlayerDisplayObjectsSet__* CVortan20TablePlayerContainer::GetVortanSet() const
{
    return dynamic_cast<const __SVortan20PlayerDisplayObjectsSet__*>(m_pObjects);
}

void CVortan20TablePlayerContainer::SetCommonConfig(const CKtvVariant& config)
{
    CKtvPokerTablePlayerContainer::SetCommonConfig(config);
    if (dbread::VectorSize(&config) < 2)
        return;
    // Entry 0 belongs to orientation 1 and entry 1 to orientation 2. The order matters: the second
    // read fills the slot that closes path reading, so swapping the calls would lose the paths of
    // orientation 1. For the ids and masks, which are not kept per orientation, a value in entry 1
    // replaces that of entry 0.
    ReadCommonEntry(*dbread::At(config, 0), 1);
    ReadCommonEntry(*dbread::At(config, 1), 2);
}

void CVortan20TablePlayerContainer::ReadCommonEntry(const CKtvVariant& entry, int nOrientation)
{
    // The paths are class-wide: read until some seat has found those of the landscape layout.
    if (ms_aVortanChildrenPatterns[PatternSlot(2)].avatarLevelUp.empty()) {
        if (const CKtvVariant* pPatterns = dbread::Find(entry, "childrenPatterns"); dbread::IsMap(pPatterns)) {
            SVortanPatterns& patterns = ms_aVortanChildrenPatterns[PatternSlot(nOrientation)];
            if (const CKtvVariant* p = dbread::Find(*pPatterns, "vortan20AvatarLevelUpAnimation"))
                patterns.avatarLevelUp = Patterns::ParsePath(dbread::String(p));
            if (const CKtvVariant* p = dbread::Find(*pPatterns, "vortan20LevelUpAnimation"))
                patterns.levelUp = Patterns::ParsePath(dbread::String(p));
        }
    }
    // From here on the values belong to this seat and are read on every call. A key that is absent
    // leaves the earlier value in place.
    if (const CKtvVariant* p = dbread::Find(entry, "vortan20StartAvatarId"); dbread::IsNumber(p))
        m_nStartAvatarId = dbread::Int(p);
    if (const CKtvVariant* p = dbread::Find(entry, "vortan20SenseiAvatarId"); dbread::IsNumber(p))
        m_nSenseiAvatarId = dbread::Int(p);
    if (const CKtvVariant* p = dbread::Find(entry, "vortan20AvatarLevelUpAnimationIdMask"))
        m_strAvatarLevelUpAnimationIdMask = dbread::String(p);
    if (const CKtvVariant* p = dbread::Find(entry, "vortan20LevelUpAnimationIdMask"))
        m_strLevelUpAnimationIdMask = dbread::String(p);
    if (const CKtvVariant* p = dbread::Find(entry, "vortan20LevelUpAnimationIdDefault"))
        m_strLevelUpAnimationIdDefault = dbread::String(p);
}

std::unique_ptr<CKtvPokerTablePlayerContainer::__SPlayerDisplayObjectsSet__>
CVortan20TablePlayerContainer::CreatePlayerDisplayObjectsSet()
{
    // The hooks below cast the set and the config data back to the extended types, so both
    // factories have to return those.
    return std::make_unique<__SVortan20PlayerDisplayObjectsSet__>();
}

std::unique_ptr<CKtvPokerTablePlayerContainer::__SPlayerConfigData__> CVortan20TablePlayerContainer::CreatePlayerConfigData()
{
    return std::make_unique<__SVortan20PlayerConfigData__>();
}

void CVortan20TablePlayerContainer::AssignAddionalObjects(libzarn::IStage*, __SPlayerDisplayObjectsSet__& set,
                                                         Orientation eOrientation)
{
    auto* pSet = dynamic_cast<__SVortan20PlayerDisplayObjectsSet__*>(&set);
    if (!pSet || !set.m_spRoot)
        return;
    // The paths must have been read by SetCommonConfig beforehand, because an empty path leaves
    // its animation null.
    const SVortanPatterns& patterns = ClassWidePatterns(static_cast<int>(eOrientation));
    auto find = [&](const Patterns::Path& path) -> std::shared_ptr<CSpineAnimation> {
        if (path.empty())
            return nullptr;
        // A child that is found but is not a Spine animation also becomes null through the cast,
        // and the level-up code then skips it.
        return std::dynamic_pointer_cast<CSpineAnimation>(
            libzarn::CDisplayObject::GetChildByIntArrayPattern(set.m_spRoot.get(), path));
    };
    pSet->m_spAvatarLevelUpAnimation = find(patterns.avatarLevelUp);
    pSet->m_spLevelUpAnimation = find(patterns.levelUp);
}

void CVortan20TablePlayerContainer::ConfigureAdditionalData(const CKtvVariant& seatConfig,
                                                           const CKtvVariant& commonConfig,
                                                           __SPlayerConfigData__& config)
{
    auto* pConfig = dynamic_cast<__SVortan20PlayerConfigData__*>(&config);
    if (!pConfig)
        return;
    ReadOffset(SeatOrCommon(seatConfig, commonConfig, "vortan20OffsetAnimationAvatarLevelUp"),
               pConfig->m_ptAvatarLevelUpOffset);
    if (const CKtvVariant* p = SeatOrCommon(seatConfig, commonConfig, "vortan20ScaleAnimationAvatarLevelUp");
        dbread::IsNumber(p))
        pConfig->m_fAvatarLevelUpScale = static_cast<float>(dbread::Double(p));
    ReadOffset(SeatOrCommon(seatConfig, commonConfig, "vortan20OffsetAnimationLevelUp"), pConfig->m_ptLevelUpOffset);
}

void CVortan20TablePlayerContainer::ConfigureAdditionalDisplayObjects(__SPlayerDisplayObjectsSet__& set,
                                                                     __SPlayerConfigData__& config)
{
    auto* pSet = dynamic_cast<__SVortan20PlayerDisplayObjectsSet__*>(&set);
    auto* pConfig = dynamic_cast<__SVortan20PlayerConfigData__*>(&config);
    if (!pSet || !pConfig)
        return;
    // The offset is relative to the avatar: with the avatar at (50, 60) and an offset of (10, -4),
    // the animation goes to (60, 56).
    if (pSet->m_spAvatarLevelUpAnimation && set.m_spAvatar) {
        const libzarn::TPoint<int>& pt = set.m_spAvatar->GetPos();
        pSet->m_spAvatarLevelUpAnimation->SetPos(pt.x + pConfig->m_ptAvatarLevelUpOffset.x,
                                                 pt.y + pConfig->m_ptAvatarLevelUpOffset.y);
        pSet->m_spAvatarLevelUpAnimation->SetScale(pConfig->m_fAvatarLevelUpScale);
    }
    // This animation is placed relative to the fadeable group and not the avatar, and it has no
    // configured scale.
    if (pSet->m_spLevelUpAnimation && set.m_spFadeableGroup) {
        const libzarn::TPoint<int>& pt = set.m_spFadeableGroup->GetPos();
        pSet->m_spLevelUpAnimation->SetPos(pt.x + pConfig->m_ptLevelUpOffset.x, pt.y + pConfig->m_ptLevelUpOffset.y);
    }
}

void CVortan20TablePlayerContainer::CreateEquityBoxControl()
{
    // An existing box is kept, so repeated calls do not create a second one.
    if (m_pEquityBox || !m_pStage)
        return;
    m_pEquityBox = std::make_unique<CVortan20TablePlayerEquityBoxCtrl>(m_pTable);
    if (!m_pEquityBox->Create(m_pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()) + "EquityBox"),
                              m_pDefinitions))
        m_pEquityBox.reset();
}

// Looked up anew on each call with the path for the present orientation, so no pointer to the
// other layout's group is kept. Null when the objects, the patterns or the path are missing, which
// callers have to test.
std::shared_ptr<libzarn::IDisplayObject> CVortan20TablePlayerContainer::EliminatedGroup() const
{
    if (!m_pObjects || !m_pObjects->m_spRoot || !m_spPatterns)
        return nullptr;
    const Patterns::Path& path = m_spPatterns->For(static_cast<int>(m_eOrientation)).m_arrPaths[Patterns::ELIMINATED_GROUP];
    return path.empty() ? nullptr : libzarn::CDisplayObject::GetChildByIntArrayPattern(m_pObjects->m_spRoot.get(), path);
}

bool CVortan20TablePlayerContainer::StartNamed(CSpineAnimation* pSpine, const TKtvString<char>& strName)
{
    // The name is checked before anything is touched, so a false result leaves the animation as it
    // was and the caller can try another name.
    if (!pSpine || strName.empty() || !pSpine->IsAnimationExist(strName))
        return false;
    pSpine->StartSpineAnimation(strName, false);
    pSpine->SetVisible(true);
    return true;
}

void CVortan20TablePlayerContainer::UpdateAvatarIdByPlayerStateValue(int32_t nAvatarId)
{
    const int32_t nPrevious = m_nCurrentAvatarId;
    auto* pSet = dynamic_cast<__SVortan20PlayerDisplayObjectsSet__*>(m_pObjects);
    // Only a rise within the range is animated. With a start id of 100 and an upper id of 120,
    // going from 103 to 104 qualifies, while 119 to 120, a repeated id or a drop does not.
    const bool bInRange =
        m_nStartAvatarId <= nPrevious && nPrevious < nAvatarId && nAvatarId < m_nSenseiAvatarId;
    if (!pSet || !pSet->m_spAvatar || !bInRange) {
        m_nCurrentAvatarId = nAvatarId;
        CKtvPokerTablePlayerContainer::UpdateAvatarIdByPlayerStateValue(nAvatarId);
        return;
    }
    // The index is that of the level being left: 103 with a start id of 100 gives 3, and a jump
    // from 103 to 106 gives 3 as well.
    const int32_t nLevelIndex = nPrevious - m_nStartAvatarId;
    bool bStarted = false;
    if (pSet->m_spAvatarLevelUpAnimation && !m_strAvatarLevelUpAnimationIdMask.empty() &&
        StartNamed(pSet->m_spAvatarLevelUpAnimation.get(), FormatLevelMask(m_strAvatarLevelUpAnimationIdMask, nLevelIndex))) {
        // The avatar is hidden only when its own animation really started. OnMessage has its
        // visibility worked out again when that animation stops.
        pSet->m_spAvatar->SetVisible(false);
        bStarted = true;
    }
    if (CSpineAnimation* pLevelUp = pSet->m_spLevelUpAnimation.get()) {
        const TKtvString<char> strMasked =
            m_strLevelUpAnimationIdMask.empty() ? TKtvString<char>() : FormatLevelMask(m_strLevelUpAnimationIdMask, nLevelIndex);
        // The name made from the mask is tried first, and the default only if that one could not
        // be started.
        if (StartNamed(pLevelUp, strMasked) || StartNamed(pLevelUp, m_strLevelUpAnimationIdDefault))
            bStarted = true;
    }
    m_nCurrentAvatarId = nAvatarId;
    // If neither animation could start, the base class handles the change like any other.
    if (!bStarted) {
        CKtvPokerTablePlayerContainer::UpdateAvatarIdByPlayerStateValue(nAvatarId);
        return;
    }
    // The group has to be visible while a level-up animation runs; OnMessage and
    // StopLevelUpAnimations hide it again.
    if (std::shared_ptr<libzarn::IDisplayObject> spGroup = EliminatedGroup())
        spGroup->SetVisible(true);
    // The base class is not called on this path, so the new id is set here. If the avatar is
    // hidden, it already has the new id when it reappears.
    pSet->m_spAvatar->SetAvatarId(nAvatarId);
    if (IsHeroSeat())
        PlayLevelUpSound();
}

void CVortan20TablePlayerContainer::PlayLevelUpSound()
{
    void* pService = nullptr;
    // Without the sound service the level-up is simply silent.
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerSoundsManager::IID, &pService) && pService)
        static_cast<IKtvPokerSoundsManager*>(pService)->PlayRegisteredFeatureSound("vortan20", "vortanLevelUp", m_pStage,
                                                                                  false, -1, 1.0f, false);
}

int CVortan20TablePlayerContainer::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value)
{
    // The base class sees each message first, and one it handles is not examined here.
    if (CKtvPokerTablePlayerContainer::OnMessage(pTarget, nId, value) != -1)
        return 0;
    auto* pSet = dynamic_cast<__SVortan20PlayerDisplayObjectsSet__*>(m_pObjects);
    if (nId != libzarn::ZRM_ANIMATION_STOPPED || !pSet || !pTarget)
        return -1;
    CSpineAnimation* pAvatarLevelUp = pSet->m_spAvatarLevelUpAnimation.get();
    CSpineAnimation* pLevelUp = pSet->m_spLevelUpAnimation.get();
    const bool bAvatar = pAvatarLevelUp && pTarget == static_cast<libzarn::IDisplayObject*>(pAvatarLevelUp);
    const bool bLevel = pLevelUp && pTarget == static_cast<libzarn::IDisplayObject*>(pLevelUp);
    if (!bAvatar && !bLevel)
        return -1;
    CKtvStageLock lock(m_pStage);
    CSpineAnimation* pOther = bAvatar ? pLevelUp : pAvatarLevelUp;
    // With both animations running, the first stop leaves the group visible for the other one, and
    // the second stop hides it.
    if (!pOther || !pOther->IsPlaying())
        if (std::shared_ptr<libzarn::IDisplayObject> spGroup = EliminatedGroup())
            spGroup->SetVisible(false);
    pTarget->SetVisible(false);
    // Only the avatar's own animation hides the avatar, so only its end has to bring the
    // visibility up to date.
    if (bAvatar)
        UpdateAvatarVisibility();
    // The result is -1 even after acting on the stop, the same as for a message that does not
    // concern this seat.
    return -1;
}

// Ends both animations at once, whether or not they are running, and hides their group. It does
// not touch the avatar, so a caller that keeps the seat visible has to update the avatar's
// visibility afterwards.
void CVortan20TablePlayerContainer::StopLevelUpAnimations()
{
    auto* pSet = dynamic_cast<__SVortan20PlayerDisplayObjectsSet__*>(m_pObjects);
    if (!pSet)
        return;
    for (CSpineAnimation* pSpine : {pSet->m_spAvatarLevelUpAnimation.get(), pSet->m_spLevelUpAnimation.get()}) {
        if (!pSpine)
            continue;
        pSpine->Play(false);
        pSpine->SetVisible(false);
    }
    if (std::shared_ptr<libzarn::IDisplayObject> spGroup = EliminatedGroup())
        spGroup->SetVisible(false);
}

bool CVortan20TablePlayerContainer::Show(bool bShow)
{
    const bool bResult = CKtvPokerTablePlayerContainer::Show(bShow);
    // Only a call that really hid the seat stops the animations.
    if (!bShow && bResult)
        StopLevelUpAnimations();
    return bResult;
}

void CVortan20TablePlayerContainer::OnBeforeOrientationChanged(Orientation eOrientation)
{
    // This runs before the base handler, while m_eOrientation still matches the layout to be
    // stopped, because EliminatedGroup chooses its path by it. The avatar may have been hidden by
    // a running animation, so its visibility is worked out again.
    if (eOrientation == m_eOrientation) {
        StopLevelUpAnimations();
        UpdateAvatarVisibility();
    }
    CKtvPokerTablePlayerContainer::OnBeforeOrientationChanged(eOrientation);
}

void CVortan20TablePlayerContainer::OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage)
{
    CKtvPokerTablePlayerContainer::OnOrientationChanged(eOrientation, pStage);
}

void CVortan20TablePlayerContainer::SetPlayerState(int32_t eStatus)
{
    CKtvPokerTablePlayerContainer::SetPlayerState(eStatus);
    // An emptied seat forgets its avatar id, so the next player is not compared with the last one.
    // With a start id above 0, the value 0 lies outside the range and the first avatar appears
    // without a level-up.
    if (eStatus == POKER_TABLE_PLAYER_STATUS_NO_PLAYER)
        m_nCurrentAvatarId = 0;
}

} // namespace ktvpokerlib
