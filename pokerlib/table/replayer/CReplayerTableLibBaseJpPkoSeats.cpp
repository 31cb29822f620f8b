// The replayer's seats: tournament seat containers, which show the bounties of replayed progressive-knockout hands.

#include "pokerlib/table/mtt/player/CMttTablePlayerContainer.h"
#include "pokerlib/table/replayer/CReplayerTableLibBase.h"

namespace ktvpokerlib {

std::shared_ptr<CKtvPokerTablePlayerContainer> CReplayerTableLibBase::CreatePlayerContainer(int32_t nIndex,
                                                                                          libzarn::CStage* pStage)
{
    return SetUpPlayerContainer(std::make_shared<CMttTablePlayerContainer>(this), nIndex, pStage);
}

} // namespace ktvpokerlib
