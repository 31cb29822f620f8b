#pragma once
// Estimates how fast a pointer moves from the positions recorded while it is dragged, with a strategy chosen by
// name (least-squares fits or an integrating filter). Every operation takes the tracker's recursive lock.

#include <bitset>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/tools/IMonotonicClock.h"

namespace libzarn {

class CVelocityTrackerStrategy;

class CVelocityTracker {
public:
    // Pointer ids are 0 to 15; bit n of a set stands for id n.
    static constexpr int MAX_POINTERS = 16;
    using PointerIdBits = std::bitset<32>;

    struct Position {
        float x = 0.0f;
        float y = 0.0f;
    };

    // A polynomial of x and y over the time in seconds relative to the newest movement used, lowest order first:
    // coefficient 1 is the velocity.
    struct Estimator {
        static constexpr int MAX_DEGREE = 4;

        int64_t time = 0;
        float xCoeff[MAX_DEGREE + 1] = {};
        float yCoeff[MAX_DEGREE + 1] = {};
        uint32_t degree = 0;
        float confidence = 0.0f;

        void Clear() { *this = Estimator(); }
    };

    static constexpr const char* DEFAULT_STRATEGY = "lsq2";

    // An empty, null or unknown name gives the default strategy.
    explicit CVelocityTracker(const char* pszStrategy = nullptr);
    virtual ~CVelocityTracker();

    CVelocityTracker(const CVelocityTracker&) = delete;
    CVelocityTracker& operator=(const CVelocityTracker&) = delete;

    // A new strategy by its exact name, or null for an unknown one.
    static std::unique_ptr<CVelocityTrackerStrategy> CreateStrategy(const char* pszStrategy);
    // Replaces the strategy when the name is known; the history is lost.
    bool ConfigureStrategy(const char* pszStrategy);

    void Clear();
    void ClearPointers(const PointerIdBits& idBits);
    // positions holds one entry per set bit, in increasing id order.
    void AddMovement(int64_t eventTime, const PointerIdBits& idBits, const std::vector<Position>& positions);
    // Records one pointer at the clock's current time; ids outside 0 to 15 are ignored.
    void AddMovementAtNow(int id, int x, int y);

    // A negative id means the active pointer.
    bool GetVelocity(int id, float& vx, float& vy) const;
    bool GetEstimator(int id, Estimator& estimator) const;
    // Stores the velocity of the pointer scaled to units per second (1000 gives pixels per second),
    // each axis clamped to plus or minus maxVelocity.
    void ComputeCurrentVelocity(int id, int units, float maxVelocity);
    bool GetComputedVelocity(int id, float& vx, float& vy) const;
    float GetXVelocity(int id) const;
    float GetYVelocity(int id) const;

    // The clock AddMovementAtNow reads; the steady clock unless replaced. A null clock restores it.
    void SetClock(std::shared_ptr<IMonotonicClock> spClock);

private:
    // Pointers are treated as stopped after this long without a movement.
    static constexpr int64_t ASSUME_POINTER_STOPPED_TIME = 80'000'000;

    // The id a caller means (negative: the active pointer), or -1 when it names no pointer that is down.
    int ResolveCurrentId(int id) const;
    static int LowestId(const PointerIdBits& idBits);

    int64_t m_llLastEventTime = 0;
    PointerIdBits m_bitsCurrentPointerIds;
    int m_nActivePointerId = -1;
    std::unique_ptr<CVelocityTrackerStrategy> m_upStrategy;
    struct ComputedVelocity {
        float vx = 0.0f;
        float vy = 0.0f;
    };
    ComputedVelocity m_aComputedVelocities[MAX_POINTERS];
    mutable std::recursive_mutex m_mutex;
    std::shared_ptr<IMonotonicClock> m_spClock;
};

} // namespace libzarn
