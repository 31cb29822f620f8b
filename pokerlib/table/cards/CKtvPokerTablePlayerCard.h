#pragma once
// A seat's hole card: a table card whose lift applies at once, whose known card arriving face up at an opponent's
// seat plays the reveal instead of the deal, and whose code can be forgotten without an animation.

#include <memory>

#include "pokerlib/table/cards/CKtvPokerTableCardBase.h"

namespace ktvpokerlib {

class CKtvPokerTablePlayerCard : public CKtvPokerTableCardBase {
public:
    static std::shared_ptr<CKtvPokerTablePlayerCard> Create();

    // Stores the lift and moves the face, back and highlight images to card y minus it.
    void SetCardZ(int z) override;
    void AnimateDeal(bool faceDown, bool animate) override;
    void AnimateReveal(bool animate) override { CKtvPokerTableCardBase::AnimateReveal(animate); }
    void SetFlipRotation(float degrees) override { CKtvPokerTableCardBase::SetFlipRotation(degrees); }

    // "none", no face texture, the back towards the viewer; the dealt flags stay.
    void ClearCardId();

protected:
    CKtvPokerTablePlayerCard() = default;
};

} // namespace ktvpokerlib
