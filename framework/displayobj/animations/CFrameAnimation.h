#pragma once
// The flip-book of child frames: a frame layout whose children are shown one at a time, each for its own delay in
// milliseconds on the object's clock. Plays only while it has as many delays as children.

#include <memory>
#include <vector>

#include "framework/displayobj/animations/CAnimationStepper.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/animations/IAnimation.h"

namespace libzarn {

class CFrameAnimation : public CFrameLayout, public IAnimation {
public:
    static std::shared_ptr<CFrameAnimation> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // IAnimation
    int GetFrameCount() const override;
    int GetCurrentFrame() override;
    long long GetTimeLength() override;
    // Shows only the child of that index; an index outside the children hides them all.
    int ShowFrame(int frame) override;
    int GetStopAtFrameValue() override;
    int StopAtFrame(int frame) override;
    bool IsPlaying() const override;
    // Refuses to start unless there is at least one child and exactly one delay per child.
    bool Play(bool start) override;
    bool StartAt(long long startMs) override;
    float GetSpeed() const override;
    void SetSpeed(float speed) override;
    int GetRepeat() const override;
    void SetRepeat(int repeat) override;
    bool GetReverse() const override;
    void SetReverse(bool reverse) override;

    // Ends playing; on a stage, posts the stop message and then dispatches "animation_stop".
    virtual void StopPlaying();
    // The sum of the first n delays.
    virtual long long GetTimeIndex(int n);

    const std::vector<long long>& GetDelays() const { return m_vecDelays; }
    // "delays" (with a "children" list of the same length), "repeat", "reverse" and "play".
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    // "frame" reads and shows the current frame.
    bool GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value) override;
    void SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value) override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    void OnAddedToParent() override;
    void SetStage(IStage* stage) override;
    // Steps on the object's clock; the elapsed time handed in is not used.
    void UpdateFrame(long long elapsedMs) override;

protected:
    CFrameAnimation() = default;

private:
    // Ready to start: not playing and able to play; shows frame 0 when no frame is shown.
    bool PrepareStart();
    void RegisterWithStage();

    CAnimationStepper m_stepper;
    std::vector<long long> m_vecDelays;
};

} // namespace libzarn
