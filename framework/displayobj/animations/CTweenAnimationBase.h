#pragma once
// What both key-framed animations share: the play head in milliseconds with passes, ping-pong, stop-at frame and
// speed, the reading of "tweens" items into keys, the easing cache and the variables. Subclasses keep the keys.

#include <map>
#include <memory>
#include <vector>

#include "framework/animation/CTweenTransitions.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"

namespace libzarn {

class CTweenAnimationBase : public CFrameLayout, public ITweenAnimation, public IAnimation {
public:
    using Transition = CTweenTransitions::TransitionFunc;

    // Whether a "tweens" list can be built whole: a list of maps, each with a "time" of 0 or more, or without it a
    // "maxtime" above a "mintime" of 0 or more (0 when absent). Any bad item rejects the whole list.
    static bool IsValidTweensList(const std::vector<std::shared_ptr<CKtvVariant>>& items);
    // A name that only modifies the keys of another entry: it ends at its first "_tr" or its first "_continuous".
    static bool IsModifierName(const TKtvString<char>& name);

    // IAnimation: the frames are the milliseconds of one pass.
    int GetFrameCount() const override;
    int GetCurrentFrame() override;
    long long GetTimeLength() override;
    // Refused (-1) while playing and outside 0 .. length; evaluates the keys at once.
    int ShowFrame(int frame) override;
    int GetStopAtFrameValue() override;
    // Stores frames within 0 .. length, else clears; always 0.
    int StopAtFrame(int frame) override;
    bool IsPlaying() const override;
    // Starting needs keys; the head stays where it is.
    bool Play(bool start) override;
    float GetSpeed() const override;
    // Values that are not finite are ignored.
    void SetSpeed(float speed) override;
    int GetRepeat() const override;
    void SetRepeat(int repeat) override;
    bool GetReverse() const override;
    // Turning it on when it is already on makes the next play start backward.
    void SetReverse(bool reverse) override;

    // ITweenAnimation
    int ReplaceTweensFromDef(const CKtvVariant& definition) override;
    int ReplaceTweensFromDef(const std::vector<std::shared_ptr<CKtvVariant>>& items) override;
    bool GetOriginalTweensDef(CKtvVariant& out) override;
    bool GetReversePlayMode() override;
    bool SetReversePlayMode(bool reverse) override;
    bool SetVariable(const TKtvString<char>& name, const CKtvVariant& value) override;
    void ClearVariables() override;

    // Ends playing; on a stage, posts the stop message and then dispatches "animation_stop".
    virtual void StopPlaying();
    // Makes the keys of one item; false for an item that cannot be built (nothing is made).
    virtual bool CreateTweensFromDef(const CKtvVariant& item, int index);
    // The item's name + "_tr" text, else the default transition name.
    virtual const TKtvString<char>& GetTransitionNameByPropertyFromDef(const TKtvString<char>& name,
                                                                       const CKtvVariant& item);
    // The item's name + "_continuous" as a bool, else true.
    virtual bool GetContinuousValueByPropertyFromDef(const TKtvString<char>& name, const CKtvVariant& item);
    // False (and linear easing) for a name the registry does not know.
    virtual bool SetDefaultTransition(const TKtvString<char>& name);
    // The property values at the start of a new pass (time 0 forward, the length backward).
    virtual void EvaluateFirstFrame() = 0;
    // The property values at the head, coming from the previous frame.
    virtual void EvaluateCurrentFrame(int previousFrame) = 0;
    virtual bool GetVariableValue(const TKtvString<char>& name, CKtvVariant& out) const;

    // "keepTweensDef", "transition", "speed", the subclass's own keys, "tweens", "repeat", "reverse", "play".
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    void OnAddedToParent() override;
    void SetStage(IStage* stage) override;
    // Moves the head by the elapsed milliseconds times the speed.
    void UpdateFrame(long long elapsedMs) override;
    // While the keys are evaluated, the children's invalidations end here; one follows the evaluation.
    void Invalidate(bool onlyIfVisible) override;

    bool IsEvaluating() const { return m_nEvaluating > 0; }

protected:
    CTweenAnimationBase();

    // One key made from an item entry (after the groups are split into their property names).
    virtual void AddItemKey(const TKtvString<char>& name, int time, const CKtvVariant& value,
                            const TKtvString<char>& transitionName, bool continuous) = 0;
    virtual void RemoveAllRecordSets() = 0;
    virtual bool HasRecordSets() const = 0;
    // Keys named before "tweens" is read.
    virtual void ReadKeysBeforeTweens(const CKtvVariant& definition);

    // The easing for a transition name: the cached one, a registry look-up, or the default.
    const Transition& ChooseTransition(const TKtvString<char>& name);
    // Builds the keys of a valid list; a bad list removes them all.
    void BuildTweens(const std::vector<std::shared_ptr<CKtvVariant>>& items);
    void GrowLength(int time);

    // Marks evaluation in progress, so that an animation started by its own keys is not started again inside.
    struct SEvaluating {
        explicit SEvaluating(CTweenAnimationBase& owner) : m_owner(owner) { ++m_owner.m_nEvaluating; }
        ~SEvaluating() { --m_owner.m_nEvaluating; }
        CTweenAnimationBase& m_owner;
    };

    int m_nRepeat = 1;
    int m_nPassesLeft = 1;
    bool m_bPlaying = false;
    int m_nStopAtFrame = -1;
    bool m_bReverse = false;
    float m_fSpeed = 1.0f;
    CKtvVariant m_varTweensDef;
    bool m_bKeepTweensDef = false;
    int m_nLength = 0;
    int m_nCurrentFrame = 0;
    bool m_bReversePlayMode = false;
    Transition m_fnDefaultTransition;
    TKtvString<char> m_strDefaultTransitionName;
    TKtvString<char> m_strLastTransitionName;
    Transition m_fnLastTransition;
    TKtvString<char> m_strTransitionNameResult;
    std::map<TKtvString<char>, CKtvVariant> m_mapVariables;

    // Differences between the two animations.
    bool m_bStoreTweensDefAlways = true;
    bool m_bSpeedWhilePlaying = false;
    bool m_bStopKeepsReversePlayMode = false;

private:
    void RegisterWithStage();
    int DrawRandomTime(long long minTime, long long maxTime);
    void StepForward(int cur, int step);
    void StepBackward(int cur, int step);
    void StartNextPass();

    int m_nEvaluating = 0;
};

} // namespace libzarn
