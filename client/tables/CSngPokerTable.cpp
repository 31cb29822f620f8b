#include "client/tables/CSngPokerTable.h"

std::shared_ptr<libzarn::IGameModule> CSngPokerTable::CreateSngPokerTableGameModule()
{
    return std::make_shared<CSngPokerTable>();
}
