// The tournaments page's embedded tournament lobby view: created once on the page's "mttSpecificLobbyView", offered
// every message first, shown with a tournament on 110206, told of orientation changes around the frame, its cached
// sort settings reset on disconnection. The view's class is not part of the client yet: the page has no view, and
// each of these leaves it so.

#include "client/lobby/gamesSelector/pages/mttGames/CLobbyGamesSelectorMttPage.h"

int CLobbyGamesSelectorMttPage::OfferToLobbyView(libzarn::IDisplayObject*, int, const CKtvVariant&)
{
    return MESSAGE_PASSED_ON;
}

void CLobbyGamesSelectorMttPage::CreateLobbyViewSafe(libzarn::IStage*, __SDisplayObjectsSet__*) {}

void CLobbyGamesSelectorMttPage::ShowTournamentInLobbyView(uint64_t) {}

void CLobbyGamesSelectorMttPage::LobbyViewBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) {}

void CLobbyGamesSelectorMttPage::LobbyViewOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) {}

void CLobbyGamesSelectorMttPage::ResetLobbyViewsCachedData() {}

void CLobbyGamesSelectorMttPage::DestroyLobbyView()
{
    m_pLobbyView = nullptr;
}
