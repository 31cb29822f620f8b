#pragma once
// The seat of tournament tables: on progressive-knockout tables it adds the player's bounty record, its badge,
// the bounty container (mirrored for avatars on the right) and the level-down and level-up animations over the avatar.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"

namespace ktvpokerlib {

class CPlayerJPPKOBountyBadge;
class CSpineAnimation;

class CMttTablePlayerContainer : public CKtvPokerTablePlayerContainer {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;

    // The base's record and the progressive-knockout objects of the orientation.
    struct __SMttPlayerDisplayObjectsSet__ : __SPlayerDisplayObjectsSet__ {
        ObjectPtr m_spJpPkoBountyContainer;
        std::shared_ptr<CSpineAnimation> m_spLevelDownAnimation;
        std::shared_ptr<CSpineAnimation> m_spLevelUpAnimation;
        ObjectPtr m_spEliminatedGroup;
        libzarn::TPoint<int> m_ptDesignedBountyContainerPos;
        libzarn::TPoint<float> m_ptDesignedBountyContainerAnchor;
    };

    // The paths (bounty container, level-down, level-up animation) per orientation and the two animation-id masks,
    // read once from a seat configuration and never changed afterwards.
    struct SMttPatterns {
        using Path = std::vector<size_t>;
        std::array<std::array<Path, 3>, 2> m_arrPaths;
        Str m_strLevelDownIdMask;
        Str m_strLevelUpIdMask;
    };

    explicit CMttTablePlayerContainer(IKtvPokerTable* pTable = nullptr);
    ~CMttTablePlayerContainer() override;

    // 110370 (winner records: a level change of this seat's player) and the ends of the level animations; every
    // message is also offered to the badge.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value) override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(Orientation eOrientation) override;
    void OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage) override;
    void SetCommonConfig(const CKtvVariant& config) override;

    virtual ObjectPtr GetJpPkoBountyContainerObj() const;
    // Stores the record; a badge takes it, else the first non-empty record makes the badge.
    virtual void SetJPPKOBountyData(const CKtvVariant& record);
    // The record's "level", 0 when absent.
    virtual int32_t GetPlayerJPPKOBountyLevel() const;
    // On progressive-knockout tables the knockout badge moves by the bounty offset; elsewhere the plain badge.
    virtual void PositionBountyBadge();

    CPlayerJPPKOBountyBadge* GetJPPKOBountyBadge() const { return m_pJPPKOBountyBadge.get(); }
    const CKtvVariant& GetJPPKOBountyData() const { return m_varJpPkoBounty; }
    const __SMttPlayerDisplayObjectsSet__* GetMttObjects() const;
    int32_t GetLevelUpAvatarId() const { return m_nLevelUpAvatarId; }
    // Level animations started by the last level change and not ended yet.
    int32_t GetRunningLevelAnimations() const { return m_nRunningLevelAnimations; }
    const SMttPatterns* GetMttPatterns() const { return m_spMttPatterns.get(); }
    // The patterns and masks of one configuration vector (two entries), or null.
    static std::shared_ptr<const SMttPatterns> ReadMttPatterns(const CKtvVariant& config);

protected:
    std::unique_ptr<__SPlayerDisplayObjectsSet__> CreatePlayerDisplayObjectsSet() override;
    void AssignAddionalObjects(libzarn::IStage* pStage, __SPlayerDisplayObjectsSet__& set,
                               Orientation eOrientation) override;
    std::unique_ptr<__SPlayerConfigData__> CreatePlayerConfigData() override;
    void ConfigureAdditionalDisplayObjects(__SPlayerDisplayObjectsSet__& set, __SPlayerConfigData__& config) override;

private:
    __SMttPlayerDisplayObjectsSet__* MttObjects();
    bool IsJpPko() const;
    void OnEliminationFinished(const CKtvVariant& winners);
    // Starts one level animation; false when it cannot play (absent, or its id unknown to the skeleton).
    bool StartLevelAnimation(const std::shared_ptr<CSpineAnimation>& spAnimation, const Str& strMask, int32_t nLevel,
                             Str& strIdOut);
    bool OnLevelAnimationStopped(libzarn::IDisplayObject* pTarget);
    // The level change is over: the bounty container back, the eliminated group hidden, the badge recoloured
    // and the new avatar.
    void FinishLevelChange();
    void ResumeLevelAnimation(const std::shared_ptr<CSpineAnimation>& spAnimation, const Str& strId, int32_t nFrame);

    CKtvVariant m_varJpPkoBounty;
    std::unique_ptr<CPlayerJPPKOBountyBadge> m_pJPPKOBountyBadge;
    bool m_bSavedBountyContainerVisible = true;
    int32_t m_nLevelDownAnimationFrame = -1;
    int32_t m_nLevelUpAnimationFrame = -1;
    int32_t m_nLevelUpAvatarId = -1;
    Str m_strLevelDownAnimationId;
    Str m_strLevelUpAnimationId;
    // Animations of the running level change still to end; the change finishes when the last one ends.
    int32_t m_nRunningLevelAnimations = 0;
    bool m_bLevelChangeRunning = false;
    std::shared_ptr<const SMttPatterns> m_spMttPatterns;
};

} // namespace ktvpokerlib
