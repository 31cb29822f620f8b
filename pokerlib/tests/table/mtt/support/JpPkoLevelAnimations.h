#pragma once
// Plays a tournament seat's started level animations to their ends, as frames would, and hands the seat their stop
// messages, as the window would.

#include "framework/displayobj/animations/IAnimation.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/table/mtt/player/CMttTablePlayerContainer.h"

namespace ktvpokertest {

inline void RunLevelAnimationsToTheirEnds(ktvpokerlib::CMttTablePlayerContainer& seat)
{
    const auto* pSet = seat.GetMttObjects();
    if (!pSet || !pSet->m_spLevelUpAnimation || !pSet->m_spLevelDownAnimation)
        return;
    for (int i = 0; i < 100 && (pSet->m_spLevelUpAnimation->IsPlaying() || pSet->m_spLevelDownAnimation->IsPlaying()); ++i) {
        pSet->m_spLevelUpAnimation->UpdateFrame(50);
        pSet->m_spLevelDownAnimation->UpdateFrame(50);
    }
    for (const auto& spSpine : {pSet->m_spLevelDownAnimation, pSet->m_spLevelUpAnimation})
        seat.OnMessage(spSpine.get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
}

} // namespace ktvpokertest
