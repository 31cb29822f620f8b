// The tournament table's seats: tournament seat containers, which show progressive-knockout bounties on the
// tables of such tournaments.

#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"
#include "pokerlib/table/mtt/player/CMttTablePlayerContainer.h"

namespace ktvpokerlib {

std::shared_ptr<CKtvPokerTablePlayerContainer> CMttPokerTableLibBase::CreatePlayerContainer(int32_t nIndex,
                                                                                          libzarn::CStage* pStage)
{
    return SetUpPlayerContainer(std::make_shared<CMttTablePlayerContainer>(this), nIndex, pStage);
}

} // namespace ktvpokerlib
