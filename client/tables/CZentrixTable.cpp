#include "client/tables/CZentrixTable.h"

std::shared_ptr<libzarn::IGameModule> CZentrixTable::CreateZentrixTableGameModule()
{
    return std::make_shared<CZentrixTable>();
}

void CZentrixTable::OnStartingLottery()
{
    StoreLastPlayedGameInformationInt("lastPlayedZentrix", m_spParameters ? m_spParameters->m_nSngId : 0);
}
