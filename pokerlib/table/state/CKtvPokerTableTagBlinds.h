#pragma once
// The blinds record of a "blinds" message: the seats that post the blinds, from the message, and the amounts,
// which the table state fills from its own blinds after the update.

#include <cstdint>

namespace ktvpokerlib {

class CKtvPokerTableTagBlinds {
public:
    CKtvPokerTableTagBlinds(uint32_t uSmallBlindSeat, uint32_t uBigBlindSeat)
        : m_uSmallBlindSeat(uSmallBlindSeat), m_uBigBlindSeat(uBigBlindSeat)
    {
    }
    virtual ~CKtvPokerTableTagBlinds() = default;

    virtual void SetBlindsAmount(int64_t nSmallBlind, int64_t nBigBlind)
    {
        m_nSmallBlind = nSmallBlind;
        m_nBigBlind = nBigBlind;
    }
    virtual uint32_t GetSmallBlindPosition() const { return m_uSmallBlindSeat; }
    virtual uint32_t GetBigBlindPosition() const { return m_uBigBlindSeat; }
    virtual int64_t GetSmallBlind() const { return m_nSmallBlind; }
    virtual int64_t GetBigBlind() const { return m_nBigBlind; }

private:
    uint32_t m_uSmallBlindSeat = 0;
    uint32_t m_uBigBlindSeat = 0;
    int64_t m_nSmallBlind = 0;
    int64_t m_nBigBlind = 0;
};

} // namespace ktvpokerlib
