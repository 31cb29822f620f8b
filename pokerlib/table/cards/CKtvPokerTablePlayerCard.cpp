#include "pokerlib/table/cards/CKtvPokerTablePlayerCard.h"

#include <new>

#include "framework/displayobj/images/CImage.h"

namespace ktvpokerlib {

std::shared_ptr<CKtvPokerTablePlayerCard> CKtvPokerTablePlayerCard::Create()
{
    CKtvPokerTablePlayerCard* card = new (std::nothrow) CKtvPokerTablePlayerCard();
    if (!card)
        return {};
    return std::shared_ptr<CKtvPokerTablePlayerCard>(card);
}

void CKtvPokerTablePlayerCard::SetCardZ(int z)
{
    CKtvPokerTableCardBase::SetCardZ(z);
    ApplyCardYToImages();
}

void CKtvPokerTablePlayerCard::AnimateDeal(bool faceDown, bool animate)
{
    const bool revealUsable = m_pRevealTimeline && m_pRevealTimeline->GetType() == CKtvVariant::Type::VECTOR &&
                              m_pRevealTimeline->GetSize() > 0;
    if (m_strCardId != CARD_UNKNOWN && revealUsable && !faceDown && !m_bLocalPlayer) {
        AnimateReveal(animate);
        return;
    }
    CKtvPokerTableCardBase::AnimateDeal(faceDown, animate);
}

void CKtvPokerTablePlayerCard::Layout(int, int, int, int)
{
    const libzarn::TPoint<int> pos = GetPos();
    CKtvPokerTableCardBase::Layout(pos.x, pos.y, pos.x + GetWidth(), pos.y + GetHeight());
}

void CKtvPokerTablePlayerCard::OnLayout(bool, int, int, int, int) {}

void CKtvPokerTablePlayerCard::ClearCardId()
{
    m_strCardId = CARD_NONE;
    if (m_spFace)
        m_spFace->ClearTexture();
    SetFlipRotation(0.0f);
}

} // namespace ktvpokerlib
