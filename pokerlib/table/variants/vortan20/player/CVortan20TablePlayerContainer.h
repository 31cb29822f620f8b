#pragma once
// A levelled table's seat: the ordinary seat whose player's level travels as the avatar id; a rise within the
// level range plays the two level-up animations (and, on the hero's seat, the level-up sound); its all-in equity
// is the levelled equity bar.

#include <array>
#include <cstdint>
#include <memory>

#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"

namespace ktvpokerlib {

class CSpineAnimation;

class CVortan20TablePlayerContainer : public CKtvPokerTablePlayerContainer {
public:
    static constexpr int32_t kDefaultStartAvatarId = 5000;
    static constexpr int32_t kDefaultSenseiAvatarId = 5009;

    struct __SVortan20PlayerDisplayObjectsSet__ : public __SPlayerDisplayObjectsSet__ {
        std::shared_ptr<CSpineAnimation> m_spAvatarLevelUpAnimation;
        std::shared_ptr<CSpineAnimation> m_spLevelUpAnimation;
    };
    struct __SVortan20PlayerConfigData__ : public __SPlayerConfigData__ {
        libzarn::TPoint<int> m_ptAvatarLevelUpOffset;
        float m_fAvatarLevelUpScale = 1.0f;
        libzarn::TPoint<int> m_ptLevelUpOffset;
    };
    // The index paths of the avatar level-up and the level-up animation, per orientation (1 and 2).
    struct SVortanPatterns {
        CKtvPokerTableSeatChildrenPatterns::Path avatarLevelUp;
        CKtvPokerTableSeatChildrenPatterns::Path levelUp;
    };

    explicit CVortan20TablePlayerContainer(IKtvPokerTable* pTable);

    // The end of a level-up animation hides it (and the eliminated group once both ended); passed on (-1).
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value) override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(Orientation eOrientation) override;
    void OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage) override;
    // Reads the level ids, masks and (until some seat has them) the class-wide animation paths.
    void SetCommonConfig(const CKtvVariant& config) override;
    void SetPlayerState(int32_t eStatus) override;
    void UpdateAvatarIdByPlayerStateValue(int32_t nAvatarId) override;

    // An animation name from a mask of one integer conversion (%d, %i or %u, with flags and a width below 100)
    // given the value; %% is a percent sign. Empty for a mask with no conversion, another one or more than one.
    static TKtvString<char> FormatLevelMask(const TKtvString<char>& strMask, int32_t nValue);
    static void ResetClassWidePatternsForTests();
    static const SVortanPatterns& ClassWidePatterns(int nOrientation);

    int32_t GetStartAvatarId() const { return m_nStartAvatarId; }
    int32_t GetSenseiAvatarId() const { return m_nSenseiAvatarId; }
    int32_t GetCurrentAvatarId() const { return m_nCurrentAvatarId; }
    const __SVortan20PlayerDisplayObjectsSet__* GetVortanSet() const;

protected:
    std::unique_ptr<__SPlayerDisplayObjectsSet__> CreatePlayerDisplayObjectsSet() override;
    void AssignAddionalObjects(libzarn::IStage* pStage, __SPlayerDisplayObjectsSet__& set,
                               Orientation eOrientation) override;
    std::unique_ptr<__SPlayerConfigData__> CreatePlayerConfigData() override;
    void ConfigureAdditionalData(const CKtvVariant& seatConfig, const CKtvVariant& commonConfig,
                                 __SPlayerConfigData__& config) override;
    void ConfigureAdditionalDisplayObjects(__SPlayerDisplayObjectsSet__& set, __SPlayerConfigData__& config) override;
    void CreateEquityBoxControl() override;

private:
    void ReadCommonEntry(const CKtvVariant& entry, int nOrientation);
    // Starts the named animation once; false when the name is empty or the animation lacks it.
    static bool StartNamed(CSpineAnimation* pSpine, const TKtvString<char>& strName);
    void StopLevelUpAnimations();
    std::shared_ptr<libzarn::IDisplayObject> EliminatedGroup() const;
    void PlayLevelUpSound();

    int32_t m_nStartAvatarId = kDefaultStartAvatarId;
    int32_t m_nSenseiAvatarId = kDefaultSenseiAvatarId;
    TKtvString<char> m_strAvatarLevelUpAnimationIdMask;
    TKtvString<char> m_strLevelUpAnimationIdMask;
    TKtvString<char> m_strLevelUpAnimationIdDefault;
    int32_t m_nCurrentAvatarId = 0;

    static std::array<SVortanPatterns, 2> ms_aVortanChildrenPatterns;
};

} // namespace ktvpokerlib
