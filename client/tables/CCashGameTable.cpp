#include "client/tables/CCashGameTable.h"

std::shared_ptr<libzarn::IGameModule> CCashGameTable::CreateCashGameTableGameModule()
{
    return std::make_shared<CCashGameTable>();
}
