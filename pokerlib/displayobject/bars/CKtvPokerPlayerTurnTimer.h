#pragma once
// The bar that runs down while a player acts: an image consumed first along its length, then along the short
// vertical strip at its far end, tinted by colour stops by progress. Started, stopped and aligned by the seat.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/animation/CTweenTransitions.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/images/IProgressBar.h"

// The side from which the bar is consumed.
enum ePlayerTurnTimerAlign : int {
    PLAYER_TURN_TIMER_ALIGN_LEFT = 0,
    PLAYER_TURN_TIMER_ALIGN_RIGHT = 1,
};

class CKtvPokerPlayerTurnTimer : public libzarn::CImage, public libzarn::IProgressBar {
public:
    static constexpr const char* TYPE_NAME = "playerturntimer";
    // Definitions may carry any number of stops; the first ones up to this count are kept.
    static constexpr size_t MAX_COLOR_STOPS = 64;

    struct SColorStop {
        float ratio = 0.0f;
        uint32_t color = 0; // 0xAARRGGBB; the alpha is not used
        libzarn::CTweenTransitions::TransitionFunc transition;
    };

    // A new timer owned by a shared pointer; empty when it cannot be allocated.
    static std::shared_ptr<CKtvPokerPlayerTurnTimer> Create();
    // Create, then applies the definition when it is a map.
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    virtual ePlayerTurnTimerAlign GetPlayerAlign() const { return m_eAlign; }
    // Stores and redraws; the geometry follows at the next change of ratio, width or offset.
    virtual void SetPlayerAlign(ePlayerTurnTimerAlign align);
    virtual int GetBorderWidth() const { return m_nBorderWidth; }
    virtual void SetBorderWidth(int width);
    virtual int GetStartOffset() const { return m_nStartOffset; }
    virtual void SetStartOffset(int offset);
    virtual long long GetTimeout() const { return m_llTimeoutMs; }
    // Milliseconds; refused while running or when unchanged.
    virtual bool SetTimeout(long long timeoutMs);
    // Refused while running or hidden; otherwise the bar starts full from now.
    virtual bool StartTimer();
    // Refused unless running and visible.
    virtual bool StopTimer();
    virtual long long GetStartedTime() const { return m_llStartedTimeMs; }
    // System-clock milliseconds since 1970 (the seat converts the server's turn start); taken only while visible
    // and running and when above 0. The time already used is anchored once on the object's steady clock, so later
    // steps of the system clock neither freeze nor jump the bar.
    virtual void SetStartedTime(long long startedMs);

    // IProgressBar: only 0 <= ratio <= 1 is accepted.
    float GetProgressRatio() const override { return m_fRatio; }
    bool SetProgressRatio(float ratio) override;

    // Hiding a visible timer stops it.
    void SetVisible(bool visible) override;
    // "ratio", "align", "color_bar", "border_width" and "start_offset" after the image's keys.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void* QueryInterface(libzarn::eDisplayObjectInterfaces id) override;
    void OnAddedToParent() override;
    // While running: the share of the time-out used since the start, which stops the timer once it reaches 1.
    void UpdateFrame(long long elapsedMs) override;
    // The image's fitting, then the bar's own geometry again, so that a new size or texture keeps the consumed part.
    void ConfigureBounds() override;
    // After the display object's own: registers for a frame call on the new stage, leaves the old one.
    void SetStage(libzarn::IStage* stage) override;

    bool IsRunning() const { return m_bRunning; }
    int GetAnimationLength() const { return m_nAnimationLength; }
    int GetConsumedPixels() const { return m_nConsumedPixels; }
    int GetHorizontalLength() const { return m_nHorizontalLength; }
    int GetHalfHeight() const { return m_nHalfHeight; }
    // The colour the vertices carry, 0xAARRGGBB.
    uint32_t GetBarColor() const { return m_uBarColor; }
    const std::vector<SColorStop>& GetColorStops() const { return m_vecStops; }
    // The source of system-clock milliseconds (tests); null restores the system clock.
    void SetSystemClock(std::function<long long()> clock) { m_fnSystemNowMs = std::move(clock); }

protected:
    CKtvPokerPlayerTurnTimer() = default;

private:
    long long SystemNowMs() const;
    // Time used since the start: the anchored part plus the steady time since the anchor.
    long long ElapsedMs() const;
    void AnchorElapsed(long long elapsedAtAnchorMs);
    void RegisterForFrames();
    // Lengths from the current width and height, clamped at 0.
    void CalculateLengths();
    void CalculatePositions();
    void CalculateColors();
    void AppendColorStops(const CKtvVariant& stops);

    float m_fRatio = 0.0f;
    ePlayerTurnTimerAlign m_eAlign = PLAYER_TURN_TIMER_ALIGN_LEFT;
    long long m_llTimeoutMs = 0;
    int m_nBorderWidth = 0;
    int m_nStartOffset = 0;
    std::vector<SColorStop> m_vecStops;
    bool m_bRunning = false;
    long long m_llStartedTimeMs = 0;
    int m_nAnimationLength = 0;
    int m_nConsumedPixels = 0;
    int m_nHorizontalLength = 0;
    int m_nHalfHeight = 0;
    uint32_t m_uBarColor = 0xFF000000u;
    long long m_llElapsedAtAnchorMs = 0;
    long long m_llAnchorSteadyMs = 0;
    std::function<long long()> m_fnSystemNowMs;
};
