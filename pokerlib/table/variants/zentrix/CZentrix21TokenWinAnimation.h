#pragma once
// The overlay a multiplier table plays when the player wins a multiplier-21 token: a token flies in, the two
// jumbotrons spin through random tokens, slow down onto the won tier, and the overlay hides when both have stopped.

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "framework/animation/CTweenTransitions.h"
#include "framework/app/IDevice.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/game/promo/CTweenAnimatedHelperObject.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CImage;
class CTextField;
} // namespace libzarn

namespace ktvpokerlib {

class CZentrix21TokenWinAnimation : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOW = 110334;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOWN = 110338;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_HIDDEN = 110339;
    // Keys one built list may hold; a timeline that would grow past it is refused.
    static constexpr size_t MAX_KEYS_PER_LIST = 10000;
    // The lowest slowdown speed factor, whatever the definitions say (a key time is divided by it).
    static constexpr float MIN_SPEED_FLOOR = 0.01f;
    static constexpr int TOKEN_COUNT = 4;
    static constexpr int DIAMOND_TOKEN = 3;

    using KeyList = std::vector<std::shared_ptr<CKtvVariant>>;
    // The four key lists a run built, in the order the animations take them.
    struct STimeline {
        KeyList metal;
        KeyList diamond;
        KeyList glow;
        KeyList tierText;
        // Token index of every fast step and every slowdown step, in play order.
        std::vector<int> vecFastTokens;
        std::vector<int> vecSlowTokens;
        bool bOverflow = false;
    };

    CZentrix21TokenWinAnimation();
    ~CZentrix21TokenWinAnimation() override;
    CZentrix21TokenWinAnimation(const CZentrix21TokenWinAnimation&) = delete;
    CZentrix21TokenWinAnimation& operator=(const CZentrix21TokenWinAnimation&) = delete;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Only hides: Show(true) does nothing. False in every case.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;

    // A token win {"tier", "x", "y"}: starts the overlay, or posts 110339 when it cannot play the request.
    virtual void Start(const CKtvVariant& request);
    virtual void AssignObjects(libzarn::IStage* pStage);
    // Appends a copy of every key of the list that has "time", shifted by the offset; false when the list is full.
    virtual bool AddTweens(const CKtvVariant* pList, float fOffset, KeyList& out);
    // Builds and installs the spin of the current tier; plays it when asked. False when the timeline is refused.
    virtual bool PrepareAndStartJumbotronSpinAnimations(bool bStart);
    virtual void ApplyRatioToTimeValue(const libzarn::CTweenTransitions::TransitionFunc& fnTransition, float fSpan,
                                       float fKeyTime, float fSpanAgain, float& fTime);

    // Whether the definitions, the objects and the tier allow a spin (a positive step, four coloured lists, four
    // glow colours, a text colour for the tier, both jumbotrons with animations, a bounded number of steps).
    bool CanPlayTier(int nTier) const;
    // Builds the spin of the current tier without installing it (the spin duration is drawn on the first call);
    // false when the definitions cannot make one or it would outgrow its bound.
    bool BuildTimeline(STimeline& timeline);
    // The timeline of the last PrepareAndStartJumbotronSpinAnimations.
    const STimeline& GetLastTimeline() const { return m_lastTimeline; }
    int32_t GetSpinDuration() const { return m_nSpinDuration; }
    float GetIntroDuration() const { return m_fIntroDuration; }
    int32_t GetTier() const { return m_nTier; }
    // Reseeds the random draws (tests).
    void SetRandomSeedForTest(uint64_t ullSeed) { m_random.seed(ullSeed); }

protected:
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        CTweenAnimatedHelperObject introFly;
        CTweenAnimatedHelperObject metal;
        CTweenAnimatedHelperObject diamond;
        CTweenAnimatedHelperObject glow;
        CTweenAnimatedHelperObject tierTextAnimation;
        libzarn::CTextField* pTierText = nullptr;
        libzarn::CImage* pGlowImage = nullptr;
    };
    struct SSavedState {
        bool bPlaying = false;
        int32_t nFrame = 0;
    };

private:
    void ReadVariables(const CKtvVariant& variables);
    void Refuse();
    float ReadIntroDuration() const;
    void StartIntro(float fX, float fY);
    float StepLength() const;
    void BuildFastPhase(STimeline& timeline, float fStep, float& fPeak);
    void BuildSlowdown(STimeline& slow, float fStep);
    void MergeSlowdown(STimeline& timeline, const STimeline& slow, float fStep, float fPeak);
    void InstallTimeline(const STimeline& timeline);
    void UpdateTierText();
    CTweenAnimatedHelperObject* Animation(int nIndex) const;
    int DrawToken();

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    int32_t m_nTimeMinSpinLimit = 1000;
    int32_t m_nTimeMaxSpinLimit = 1500;
    float m_fTimeShowWinningToken = 1000.0f;
    float m_fSlowdownMinSpeed = 0.3f;
    uint64_t m_ullNumberOfSlowdownColorIterations = 3;
    float m_fSlowdownTransitionConstant = 100.0f;
    float m_fLilHexDeltaX = -4.68f;
    float m_fLilHexDeltaY = -4.68f;
    TKtvString<char> m_strSlowdownTransition;
    TKtvString<char> m_strTierPrizeTextLangIdPrefix;
    CKtvVariant m_tierPrizeTextColors;
    CKtvVariant m_tierGlowColors;
    int32_t m_nSpinDuration = -1;
    float m_fIntroDuration = 900.0f;
    SSavedState m_saved[4];
    int32_t m_nTier = -1;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
    // Copies of the definitions' key-frame lists (NONE when a list is missing).
    CKtvVariant m_greyTokenTweens;
    CKtvVariant m_coloredTokenTweenDefinitions;
    CKtvVariant m_glowWinAnimationTweens;
    CKtvVariant m_tierWinTextAnimationTweens;
    std::mt19937_64 m_random;
    STimeline m_lastTimeline;
};

} // namespace ktvpokerlib
