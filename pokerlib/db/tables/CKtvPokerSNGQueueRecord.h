#pragma once
// One sit-and-go queue of the lobby as the library reads it so far: the largest prize multiplier of the queue's
// format (0 when the queue has none).

namespace ktvpokerlib {

class CKtvPokerSNGQueueRecord {
public:
    virtual ~CKtvPokerSNGQueueRecord() = default;

    virtual float GetMaxMultiplier() const { return m_fMaxMultiplier; }
    void SetMaxMultiplier(float fMultiplier) { m_fMaxMultiplier = fMultiplier; }

private:
    float m_fMaxMultiplier = 0.0f;
};

} // namespace ktvpokerlib
