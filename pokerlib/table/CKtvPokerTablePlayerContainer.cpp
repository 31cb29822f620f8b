/*
 * Holds a seat's display container, configuration and player alias for the table module. Create
 * and Configure are independent, and each refuses unusable input before changing anything.
 */
#include "pokerlib/table/CKtvPokerTablePlayerContainer.h"

#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"

namespace ktvpokerlib {

void CKtvPokerTablePlayerContainer::SetCommonConfig(const CKtvVariant& config)
{
    m_varCommonConfig = config;
}

bool CKtvPokerTablePlayerContainer::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                           CKtvObject* /*pDefinitions*/)
{
    if (!spContainer)
        return false;
    m_spContainer = spContainer;
    return true;
}

bool CKtvPokerTablePlayerContainer::Configure(int32_t nSeatsCount, const CKtvVariant& seatConfig)
{
    if (nSeatsCount <= 0)
        return false;
    // Reset first, so a missing or malformed "dealPos" gives the default point and not that of an
    // earlier layout.
    m_ptDeal = libzarn::TPoint<int>();
    if (const CKtvVariant* pDeal = dbread::Find(seatConfig, "dealPos")) {
        const CKtvVariant* pX = dbread::At(*pDeal, 0);
        const CKtvVariant* pY = dbread::At(*pDeal, 1);
        // Both coordinates must be numbers; a half-valid pair is dropped whole.
        if (dbread::IsNumber(pX) && dbread::IsNumber(pY))
            m_ptDeal = libzarn::TPoint<int>(dbread::Int(pX), dbread::Int(pY));
    }
    // Unlike the deal point, the deck data of an earlier call stays when the key is absent.
    if (const CKtvVariant* pDeck = dbread::Find(seatConfig, "cardsDeck"))
        m_varCardsDeck = *pDeck;
    m_bConfigured = true;
    return true;
}

void CKtvPokerTablePlayerContainer::OnPlayerDataChangedNotify(
    const std::shared_ptr<CKtvPokerTableDataPlayerState>& spPlayer)
{
    // An emptied seat loses its alias, so the previous player's name does not linger.
    m_strAlias = spPlayer ? spPlayer->GetScreenName() : TKtvString<char>();
}

} // namespace ktvpokerlib
