#include "client/tables/CReplayerTable.h"

std::shared_ptr<libzarn::IGameModule> CReplayerTable::CreateReplayerTableGameModule()
{
    return std::make_shared<CReplayerTable>();
}
