#pragma once
// One elimination over the tournament table as an animated scene: a Spine chosen by the loser's bounty level, the
// winners, amount and loser text, and the won amount that runs through a shuffle of amounts before it settles.

#include <cstdint>
#include <memory>
#include <random>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CTextField;
class IAnimateable;
class IAnimation;
class ITweenAnimation;
} // namespace libzarn

namespace ktvpokerlib {

class CSpineAnimation;
class IKtvPokerTable;

class CMttJpPkoEliminationAnimationScene : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;
    using Orientation = libzarn::IDevice::eDeviceOrientation;
    using Engine = std::linear_congruential_engine<uint32_t, 48271, 0, 2147483647>;
    static constexpr const char* CONFIG_ID = "defMttJpPkoEliminationAnimationSceneConfiguration";
    static constexpr const char* DEFAULT_PREFIX = "defMttJpPkoEliminationAnimationScene";
    static constexpr const char* DEFAULT_SPINE_ID = "JB_pop_up_animation_base";
    // Durations below one frame count as one frame; a scene never holds more key frames than this.
    static constexpr float MIN_FRAME_DURATION_MS = 16.0f;
    static constexpr size_t MAX_KEY_FRAMES = 2000;
    // Posted to the scene's root by a delayed call when its Spine cannot play: the scene closes.
    static constexpr int ZRM_KTVPOKERLIB_JPPKO_SCENE_INTERNAL_CLOSE_DUE = 109997;

    struct __SDisplayObjectsSet__ {
        ObjectPtr spRoot;
        std::shared_ptr<CSpineAnimation> spSpine;
        ObjectPtr spEliminatedTextObject;
        libzarn::IAnimation* pEliminatedText = nullptr;
        std::shared_ptr<libzarn::CTextField> spEliminationText;
        ObjectPtr spWinAmountObject;
        libzarn::IAnimation* pWinAmount = nullptr;
        libzarn::ITweenAnimation* pWinAmountTweens = nullptr;
        std::shared_ptr<libzarn::CTextField> spWinAmountText;
        std::shared_ptr<CSpineAnimation> spScanLines;
        ObjectPtr spLevelUpDelayObject;
        libzarn::IAnimation* pLevelUpDelay = nullptr;
    };

    explicit CMttJpPkoEliminationAnimationScene(IKtvPokerTable* pTable);
    ~CMttJpPkoEliminationAnimationScene() override;
    CMttJpPkoEliminationAnimationScene(const CMttJpPkoEliminationAnimationScene&) = delete;
    CMttJpPkoEliminationAnimationScene& operator=(const CMttJpPkoEliminationAnimationScene&) = delete;

    // While shown: a click on the root skips; the Spine's end closes; the delay animation's end is the level-up
    // moment (all consumed).
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // False without container, definitions or stage, when created already, or without the configuration and its
    // non-empty "animationWinAmountFrameDurations".
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    // Showing does nothing (false); hiding closes the scene, posting 110365.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(Orientation eOrientation) override;
    void OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage) override;

    virtual void SetParentContainer(const ObjectPtr& spParent);
    // Shows the item (110364); an item it cannot show posts 110365 so that the sequence goes on.
    virtual bool ShowEliminationData(const CKtvVariant& item);
    virtual void SkipActivity();
    virtual bool AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void DisplayData(bool bAnimate);
    virtual void ClearDisplayObjects();
    virtual void CreateTweensAnimationWinAmount();

    // The seed of the amount shuffle: 0 (the default) seeds from the clock on every call, as the production rule
    // says, unless KTV_TEST_RANDOM_SEED is set; any other value seeds every call with it.
    void SetRandomSeed(uint32_t uSeed) { m_uFixedSeed = uSeed; }
    // The seed rule: the clock's microseconds, low 32 bits, modulo the engine's modulus, 1 for 0.
    static uint32_t SeedFromMicroseconds(uint64_t ullMicroseconds);

    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_sets.Current(); }
    const CKtvVariant& GetElimination() const { return m_varElimination; }
    const CKtvVariant& GetLastKeyFrames() const { return m_varLastKeyFrames; }
    int64_t GetWinAmount() const { return m_nWinAmount; }
    // The level index DisplayData used last (−1: none).
    int32_t GetLevelIndex() const { return m_nLevelIndex; }
    float GetTextAppearsTime() const { return m_fTextAppearsTime; }
    float GetWinAppearsTime() const { return m_fWinAppearsTime; }
    float GetWinDisappearsTime() const { return m_fWinDisappearsTime; }

private:
    void ReadConfiguration(const CKtvVariant& config);
    Str DisplayText() const;
    int32_t LevelIndexOfLoser() const;
    Str FormatAmount(int64_t nAmount) const;
    void AddPasses(std::vector<std::shared_ptr<CKtvVariant>>& vecKeys, const std::vector<int64_t>& vecDraw,
                   Engine& engine) const;
    uint32_t NextSeed() const;
    // Posts the level-up moment unless it was posted for the item already.
    void PostLevelUpMoment();
    void ArmCloseWithoutSpine();
    void StopAll(bool bRememberFrames);
    void Post(int nId, const CKtvVariant& payload);

    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    Str m_strSceneId;
    bool m_bShown = false;
    bool m_bCreated = false;
    CKtvVariant m_varElimination;
    ObjectPtr m_spParentContainer;
    CKtvObject* m_pDefinitions = nullptr;
    Str m_strDefPrefix = DEFAULT_PREFIX;
    CKtvVariant m_varSpineAnimationIdsByLevel;
    CKtvVariant m_varColorAnimatedWinAmountByLevel;
    CKtvVariant m_varWinAmountFrameDurations;
    int32_t m_nNextActivityFrameNo = 0;
    bool m_bEnableSkipActivity = true;
    int64_t m_nWinAmount = 0;
    float m_fTextAppearsTime = 2000.0f;
    float m_fWinAppearsTime = 7000.0f;
    float m_fWinDisappearsTime = 9000.0f;
    TKtvStageRecords<__SDisplayObjectsSet__> m_sets;
    int32_t m_nLevelIndex = -1;
    bool m_bLevelUpPosted = false;
    uint32_t m_uFixedSeed = 0;
    CKtvVariant m_varLastKeyFrames;
    std::shared_ptr<libzarn::IAnimateable> m_spCloseCall;
    // Frames kept over an orientation change: Spine, eliminated text, win amount, level-up delay, scan lines.
    int32_t m_arrSavedFrames[5] = {-1, -1, -1, -1, -1};
    bool m_bSavedLevelUpDelayPlaying = false;
    CKtvVariant m_varSavedWinAmountTweens;
    // Numbers the items shown, so that a close due for an earlier item is dropped.
    uint64_t m_uItemSerial = 0;
};

} // namespace ktvpokerlib
