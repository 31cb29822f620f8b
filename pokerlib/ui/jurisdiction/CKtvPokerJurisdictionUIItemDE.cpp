/*
 * Looks up the German button container and its buttons, and switches visibility through the
 * container alone.
 */
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemDE.h"

namespace ktvpokerlib {

using namespace jurisdictionui;

CKtvPokerJurisdictionUIItemDE::~CKtvPokerJurisdictionUIItemDE()
{
    // Called here because virtual calls made from a base destructor no longer reach this class's
    // ShowObjects.
    HideForDestruction();
}

void CKtvPokerJurisdictionUIItemDE::LookUpObjects(libzarn::IStage& stage, SKtvJurisdictionObjectsDE& set)
{
    set.pButtonsContainer = Find(stage, SpecialButtonsContainerId("DE").c_str());
    set.vecButtons = FindSpecialActionButtons(stage, "DE");
}

void CKtvPokerJurisdictionUIItemDE::ShowObjects(bool bShow)
{
    if (m_pObjects)
        SetVisible(m_pObjects->pButtonsContainer, bShow);
}

} // namespace ktvpokerlib
