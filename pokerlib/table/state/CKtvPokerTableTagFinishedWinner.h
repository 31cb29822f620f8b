#pragma once
// The finished-winner record of a "finished" message: the winnings per pot, the showdown hand strengths and the
// winning hands by seat, and the rabbit-hunt cards when the payload carries them.

#include <cstddef>

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerTableTagFinishedWinner {
public:
    // The "finished" array of at least five elements (the caller checks the length).
    explicit CKtvPokerTableTagFinishedWinner(const CKtvVariant::VariantVector& vecFinished);
    virtual ~CKtvPokerTableTagFinishedWinner() = default;

    // One element per pot, each an array of entries [seat, amount, ...]; empty when not an array.
    const CKtvVariant::VariantVector& GetWinnings() const { return m_winnings.AsVector(); }
    // The pot's element as an array; empty for a pot outside the list or an element that is not an array.
    const CKtvVariant::VariantVector& GetPotWinners(size_t nPot) const;
    // Entries [seat, text]; empty when absent.
    const CKtvVariant::VariantVector& GetShowdownHandStrength() const { return m_strengths.AsVector(); }
    const CKtvVariant::VariantVector& GetWinningHandsData() const { return m_winningHands.AsVector(); }

    virtual bool IsRabbiHuntDataAvailable() const;
    virtual const CKtvVariant& GetRabbitHuntData() const { return m_rabbitHunt; }
    // Stores a non-empty value and answers whether it did.
    virtual bool UpdateRabbitHuntData(const CKtvVariant& data);

private:
    // A value with content: not none, and not an empty container or text.
    static bool HasContent(const CKtvVariant& value);

    CKtvVariant m_winnings;
    CKtvVariant m_unread;
    CKtvVariant m_strengths;
    CKtvVariant m_winningHands;
    CKtvVariant m_rabbitHunt;
};

} // namespace ktvpokerlib
