#include "client/tables/CMttPokerTable.h"

std::shared_ptr<libzarn::IGameModule> CMttPokerTable::CreateMttPokerTableGameModule()
{
    return std::make_shared<CMttPokerTable>();
}
