/*
 * Holds one sound handle between start and stop: the injected starter supplies it, and stopping or
 * changing the stage acts on that handle alone.
 */
#include "client/lobby/gamesSelector/CLobbyGamesSelectorAmbientSound.h"

#include <utility>

#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"

CLobbyGamesSelectorAmbientSound::CLobbyGamesSelectorAmbientSound(ktvpokerlib::IKtvPokerSoundsManager* pManager,
                                                                 Starter fnStart)
    : m_pManager(pManager), m_fnStart(std::move(fnStart))
{
}

bool CLobbyGamesSelectorAmbientSound::Start(libzarn::IStage* pStage)
{
    // A second start would lose the held loop: it could never be stopped again.
    if (!m_pManager || !m_fnStart || IsPlaying())
        return false;
    const int64_t llHandle = m_fnStart(*m_pManager, pStage);
    // Any negative answer becomes NO_HANDLE, so a failed start leaves the object ready for
    // another.
    m_llHandle = llHandle >= 0 ? llHandle : NO_HANDLE;
    return IsPlaying();
}

void CLobbyGamesSelectorAmbientSound::Stop()
{
    if (!m_pManager || !IsPlaying())
        return;
    m_pManager->StopPokerSound(m_llHandle);
    // Without this a second stop would stop the same handle again and a new start would be
    // refused.
    m_llHandle = NO_HANDLE;
}

void CLobbyGamesSelectorAmbientSound::MoveToStage(libzarn::IStage* pStage)
{
    if (m_pManager && IsPlaying())
        m_pManager->SetPokerSoundPlayingStage(m_llHandle, pStage);
}
