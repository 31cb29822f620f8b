// The tournament table's in-the-money animations: at a seated table the money bubble on the layout's
// "mttItmBubbleAnimationMainAnimation" (also told of the modal stage, whose objects may bubble too) and the coin
// rain on "mttItmCoinRainTableView", both driven by the table's 110328-110333; released with the table's views.

#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"

#include "framework/stage/CStage.h"
#include "pokerlib/table/mtt/itm/CKtvMttItmBubbleTableAnimation.h"
#include "pokerlib/table/mtt/itm/CKtvMttItmCoinRainTableAnimation.h"

namespace ktvpokerlib {

void CMttPokerTableLibBase::CreateLayoutStageUIElements(libzarn::CStage* pStage)
{
    CKtvPokerTableBase::CreateLayoutStageUIElements(pStage);
    CreateItmAnimations(pStage);
}

void CMttPokerTableLibBase::CreateItmAnimations(libzarn::CStage* pStage)
{
    if (!pStage || IsSpectatingTable())
        return;
    if (!m_spItmBubble) {
        auto spBubble = std::make_shared<CKtvMttItmBubbleTableAnimation>();
        if (CreateRegisteredView(pStage, "mttItmBubbleAnimationMainAnimation", spBubble, spBubble, TABLE_STAGE_LAYOUT)) {
            spBubble->RegisterStageObject(GetActiveModalStageByCurrentOrientation());
            m_spItmBubble = spBubble;
        }
    }
    if (!m_spItmCoinRain) {
        auto spRain = std::make_shared<CKtvMttItmCoinRainTableAnimation>();
        if (CreateRegisteredView(pStage, "mttItmCoinRainTableView", spRain, spRain, TABLE_STAGE_LAYOUT))
            m_spItmCoinRain = spRain;
    }
}

void CMttPokerTableLibBase::DestroyItmAnimations()
{
    // Taken out under the handlers' lock (a message may be reaching them), released after it.
    std::shared_ptr<CKtvMttItmBubbleTableAnimation> spBubble;
    std::shared_ptr<CKtvMttItmCoinRainTableAnimation> spRain;
    std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
    spBubble.swap(m_spItmBubble);
    spRain.swap(m_spItmCoinRain);
}

} // namespace ktvpokerlib
