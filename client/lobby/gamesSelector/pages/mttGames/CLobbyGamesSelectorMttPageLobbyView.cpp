// The tournaments page's embedded tournament lobby view: created once on the page's "mttSpecificLobbyView", offered
// every message first, shown with a tournament on 110206, told of orientation changes around the frame, its cached
// sort settings reset on disconnection.

#include "client/lobby/gamesSelector/pages/mttGames/CLobbyGamesSelectorMttPage.h"

#include "client/lobby/mtt/CTalvekLobbyMttSpecific.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"

// Keeps each use of the view behind a null test on m_pLobbyView, so a page whose layout has no
// container passes messages on and ignores the other calls. CreateLobbyViewSafe is the one place
// that sets the pointer, and it does so only after the view was created successfully.
// DestroyLobbyView clears it again, and the page's destructor relies on that call.
int CLobbyGamesSelectorMttPage::OfferToLobbyView(libzarn::IDisplayObject* pSender, int nMessageId,
                                                 const CKtvVariant& payload)
{
    return m_pLobbyView ? m_pLobbyView->OnMessage(pSender, nMessageId, payload) : MESSAGE_PASSED_ON;
}

void CLobbyGamesSelectorMttPage::CreateLobbyViewSafe(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet)
{
    // The first test makes repeated calls harmless; a second view would leak the first.
    if (m_pLobbyView || !pStage || !pSet || !pSet->spRoot)
        return;
    std::shared_ptr<libzarn::IDisplayObject> spContainer =
        pStage->GetDisplayObjectPtr(TKtvString<char>(LOBBY_VIEW_CONTAINER_ID), pSet->spRoot.get());
    if (!spContainer)
        return;
    auto* pView = new CTalvekLobbyMttSpecific();
    pView->SetParentView(pSet->spRoot.get());
    // The member is still null on failure, so a later call can try again.
    if (!pView->Create(spContainer, Definitions())) {
        delete pView;
        return;
    }
    m_pLobbyView = pView;
}

void CLobbyGamesSelectorMttPage::ShowTournamentInLobbyView(uint64_t nTournamentId)
{
    if (!m_pLobbyView || nTournamentId == 0)
        return;
    // The tournament is set before the view is shown, so it doesn't appear with the previous one.
    m_pLobbyView->SetTournamentId(nTournamentId);
    m_pLobbyView->Show(true);
}

void CLobbyGamesSelectorMttPage::LobbyViewBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_pLobbyView)
        m_pLobbyView->OnBeforeOrientationChanged(eOrientation);
}

void CLobbyGamesSelectorMttPage::LobbyViewOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                             libzarn::IStage* pStage)
{
    if (m_pLobbyView)
        m_pLobbyView->OnOrientationChanged(eOrientation, pStage);
}

void CLobbyGamesSelectorMttPage::ResetLobbyViewsCachedData()
{
    CTalvekLobbyMttSpecific::ResetViewCachedData();
}

void CLobbyGamesSelectorMttPage::DestroyLobbyView()
{
    delete m_pLobbyView;
    // Clearing the pointer makes HasLobbyView false and lets CreateLobbyViewSafe build a new view.
    m_pLobbyView = nullptr;
}
