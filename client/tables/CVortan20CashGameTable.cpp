#include "client/tables/CVortan20CashGameTable.h"

std::shared_ptr<libzarn::IGameModule> CVortan20CashGameTable::CreateVortan20CashGameTableGameModule()
{
    return std::make_shared<CVortan20CashGameTable>();
}
