#pragma once
// The levelled table's overlay for a big pot after the flop: named objects of the game stage play tween animations
// whose keys come from the definitions, partly drawn at random (values never repeating), with an optional delayed
// sound; the scene ends on its time-out, or after its last animation when it has none, or when the table ends it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IAnimateable;
class IJuggler;
class IAnimation;
class IDisplayObject;
class IStage;
class ITweenAnimation;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerSoundsManager;

class CVortan20TableBigPotPostFlopScene : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    // Posted to the stage when the scene starts and ends (empty payloads).
    static constexpr int ZRM_KTVPOKERLIB_VORTAN20_BIG_POT_SCENE_STARTED = 110315;
    static constexpr int ZRM_KTVPOKERLIB_VORTAN20_BIG_POT_SCENE_FINISHED = 110316;
    // Keys of one rule's random tweens at most; a rule that would make more is refused.
    static constexpr int64_t kMaxRandomKeys = 10000;
    // Draws until a value differs from the previous one, at most this often (then the last draw is nudged).
    static constexpr int kMaxRedraws = 64;

    struct __SScenarioAnimationRandomTweenRecord__ {
        TKtvString<char> property;
        double minValue = 0.0;
        double maxValue = 0.0;
        int32_t timeStep = 0;
        bool continuous = true;
        bool useCurrentObjectValue = false;
    };
    struct __SScenarioAnimationData__ {
        CKtvVariant tweens;
        int32_t randomTweensStartTime = -1;
        int32_t randomTweensEndTime = -1;
        std::vector<__SScenarioAnimationRandomTweenRecord__> randomTweens;
    };
    struct __SScenarioObjectData__ {
        std::shared_ptr<libzarn::IDisplayObject> displayObject[2];
        libzarn::IAnimation* animation[2] = {nullptr, nullptr};
        libzarn::ITweenAnimation* tweenAnimation[2] = {nullptr, nullptr};
        std::shared_ptr<libzarn::IDisplayObject> firstChild[2];
        bool centerOnStageResize = false;
        bool keepVisible = false;
        __SScenarioAnimationData__ animationData;
        CKtvVariant builtTweens[2];
        bool savedPlaying = false;
        int32_t savedFrame = 0;
    };
    using Engine = std::mt19937;

    CVortan20TableBigPotPostFlopScene();
    ~CVortan20TableBigPotPostFlopScene() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // Needs a container on a stage whose tag names the block ("bigPotPostFlopScenarioConfigurationId") and a block
    // with "objectsList".
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void OnStageResizedNotify();
    virtual void AssignObjects(int nOrientation);
    virtual void StartScenario(int nOrientation, bool bRestore);
    virtual void InterruptScenario(int nOrientation, bool bKeep);
    virtual void CreateAndSetupAnimationsTweens(__SScenarioObjectData__& object, int nOrientation);

    // The random tween keys of one rule from t = start to end, drawn from the engine, starting from base.
    static bool BuildRandomKeys(const __SScenarioAnimationRandomTweenRecord__& rule, int32_t nStart, int32_t nEnd,
                                double dBase, bool bHasCurrent, double dCurrent, Engine& engine,
                                std::vector<std::shared_ptr<CKtvVariant>>& vecKeys);
    // Reads one rule; false when it breaks a condition (it is then skipped).
    static bool ReadRule(const CKtvVariant& rule, __SScenarioAnimationRandomTweenRecord__& out);

    // Tests: the seed of every following tween build (product code seeds each build from the random device).
    void SetRandomSeedForTests(uint32_t uSeed) { m_bSeeded = true, m_uSeed = uSeed; }
    const std::map<TKtvString<char>, __SScenarioObjectData__>& GetObjects() const { return m_mapObjects; }
    size_t GetPlayingObjectsCount() const { return m_vecPlayingObjects.size(); }
    int64_t GetTimeSceneDefined() const { return m_llTimeSceneDefined; }
    bool HasSoundTimer() const { return m_spSoundTimer != nullptr; }

private:
    static int Index(int nOrientation) { return nOrientation == 2 ? 1 : 0; }
    void ReadObject(const TKtvString<char>& strName, const CKtvVariant* pProps, int nOrientation);
    void FindObjectInterfaces(__SScenarioObjectData__& object, int nIndex, const TKtvString<char>& strName);
    void PlaySceneSound();
    libzarn::IJuggler* Juggler() const;

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvVariant m_configuration;
    CKtvVariant m_objectsList;
    CKtvVariant m_objectsProps;
    bool m_bListsHeld = false;
    int64_t m_llTimeSceneDefined = 0;
    TKtvString<char> m_strSceneSoundId;
    TKtvString<char> m_strSoundFeatureId;
    int64_t m_llSceneSoundStartDelay = 0;
    int64_t m_llSceneSoundId = -1;
    std::map<TKtvString<char>, __SScenarioObjectData__> m_mapObjects;
    std::vector<libzarn::IDisplayObject*> m_vecPlayingObjects;
    std::shared_ptr<libzarn::IAnimateable> m_spSceneTimer;
    std::shared_ptr<libzarn::IAnimateable> m_spSoundTimer;
    IKtvPokerSoundsManager* m_pSoundsManager = nullptr;
    bool m_bSeeded = false;
    uint32_t m_uSeed = 0;
};

} // namespace ktvpokerlib
