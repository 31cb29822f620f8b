#pragma once
// A seat's hole card: a table card whose lift applies at once, whose known card arriving face up at an opponent's
// seat plays the reveal instead of the deal, whose code can be forgotten without an animation, and which keeps the
// place its seat gives it (and the geometry of its images) inside a parent that lays out its children.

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

    // The seat places the card and the card its images: a layout pass moves and sizes neither.
    void Layout(int left, int top, int right, int bottom) override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;

protected:
    CKtvPokerTablePlayerCard() = default;
};

} // namespace ktvpokerlib
