// The bingo board at the table: the popup made on the layout stage at the side bar's first request, registered
// for messages and orientation changes, then shown; the side bar's second click hides it.

#include "framework/stage/CStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/popups/promotions/CBingoPromoTableBingoBoardPopup.h"

namespace ktvpokerlib {

int CKtvPokerTableBase::HandleBingoBoardPopupRequest(int nMessageId)
{
    std::shared_ptr<CBingoPromoTableBingoBoardPopup> spPopup;
    {
        std::lock_guard<std::recursive_mutex> handlersLock(m_mutexMessageHandlers);
        if (!m_spBingoBoardPopup && nMessageId == ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_SHOW) {
            auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveLayoutStageByCurrentOrientation());
            if (!pStage)
                return -1;
            auto spNew = std::make_shared<CBingoPromoTableBingoBoardPopup>(this);
            CKtvStageLock stageLock(pStage);
            if (!CreateRegisteredView(pStage, CBingoPromoTableBingoBoardPopup::CONTAINER_ID, spNew, spNew,
                                      TABLE_STAGE_LAYOUT))
                return -1;
            m_spBingoBoardPopup = std::move(spNew);
        }
        spPopup = m_spBingoBoardPopup;
    }
    if (spPopup)
        spPopup->Show(nMessageId == ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_SHOW);
    return -1;
}

} // namespace ktvpokerlib
