#pragma once
// The look of a seat for one player status: Enter and Exit change the seat handed to them (fades, blur, status
// text, sit-out icon); a state holds nothing of the seat, and every helper does nothing without a seat.

#include <cstdint>
#include <memory>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IDisplayObject;
}

namespace ktvpokerlib {

class CKtvPokerTablePlayerContainer;

class CKtvPokerTablePlayerStateBase {
public:
    virtual ~CKtvPokerTablePlayerStateBase() = default;

    virtual void Enter(CKtvPokerTablePlayerContainer* pSeat);
    virtual void Exit(CKtvPokerTablePlayerContainer* pSeat);
    virtual std::shared_ptr<libzarn::IDisplayObject> GetDisplayGroup(CKtvPokerTablePlayerContainer* pSeat);
    // Target 0 is the seat's root object, 1 its fadeable group.
    virtual void TweenDisplayGroupProperty(CKtvPokerTablePlayerContainer* pSeat, const TKtvString<char>& strName,
                                           const CKtvVariant& value, int64_t nDurationMs, bool bRestart,
                                           const CKtvVariant& endProperties, int32_t nTarget);
    virtual void TweenAvatarProperty(CKtvPokerTablePlayerContainer* pSeat, const TKtvString<char>& strName,
                                     const CKtvVariant& value, int64_t nDurationMs, bool bRestart);
    virtual void ShowSitOutTurnModeIcon(CKtvPokerTablePlayerContainer* pSeat, bool bShow);
    virtual void HideFoldedCards(CKtvPokerTablePlayerContainer* pSeat);
    virtual void SetActionStatusText(CKtvPokerTablePlayerContainer* pSeat, const TKtvString<char>& strText);
    virtual void HideHUDElements(CKtvPokerTablePlayerContainer* pSeat);

protected:
    // The player is out of the hand: the fadeable group to 0.7, the avatar blurred to 15 or at half alpha.
    void FadeOut(CKtvPokerTablePlayerContainer* pSeat);
    // Back in the hand: the fadeable group to 1.0, the avatar unblurred at full alpha.
    void FadeIn(CKtvPokerTablePlayerContainer* pSeat);
    // The default localizer's text of the key, empty when the key has none.
    static TKtvString<char> LanguageText(const char* pszKey);
};

} // namespace ktvpokerlib
