/*
 * Fades the seat's root object out and in, where the other states dim just its fadeable group.
 */
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateNoPlayer.h"

#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"

namespace ktvpokerlib {

namespace {

constexpr int64_t kSeatFadeMs = 500;

} // namespace

void CKtvPokerTablePlayerStateNoPlayer::Enter(CKtvPokerTablePlayerContainer* pSeat)
{
    if (!pSeat)
        return;
    // Applied as end properties, so the seat stays visible while its alpha runs down to 0.
    CKtvVariant endProperties;
    endProperties.Reset(CKtvVariant::Type::MAP);
    endProperties.AddToMap("visible", CKtvVariant(false));
    TweenDisplayGroupProperty(pSeat, "alpha", CKtvVariant(0.0f), kSeatFadeMs, true, endProperties, 0);
    HideFoldedCards(pSeat);
    HideHUDElements(pSeat);
    if (std::shared_ptr<libzarn::IDisplayObject> spRoot = GetDisplayGroup(pSeat))
        spRoot->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_SEAT_EMPTIED, CKtvVariant(pSeat->GetLocalIndex()));
}

void CKtvPokerTablePlayerStateNoPlayer::Exit(CKtvPokerTablePlayerContainer* pSeat)
{
    std::shared_ptr<libzarn::IDisplayObject> spRoot = GetDisplayGroup(pSeat);
    if (!spRoot)
        return;
    // Alpha goes to 0 before the seat is made visible; otherwise it could flash at its old alpha
    // before the fade. The root test above also covers a null seat.
    spRoot->SetAlpha(0.0f);
    TweenDisplayGroupProperty(pSeat, "alpha", CKtvVariant(1.0f), kSeatFadeMs, true, CKtvVariant(), 0);
    spRoot->SetVisible(true);
    pSeat->Show(true);
}

} // namespace ktvpokerlib
