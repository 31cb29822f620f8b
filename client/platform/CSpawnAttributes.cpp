/*
 * Prepares the attributes once in the constructor; Get() hands them out only if each setup call
 * succeeded, and the destructor frees only what was initialised.
 */
#include "client/platform/CSpawnAttributes.h"

#include <signal.h>

CSpawnAttributes::CSpawnAttributes()
{
    m_bInitialised = posix_spawnattr_init(&m_attributes) == 0;
    if (!m_bInitialised)
        return;
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    // The action of SIGKILL and SIGSTOP cannot be changed, so both stay out.
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    m_bReady = posix_spawnattr_setsigmask(&m_attributes, &none) == 0 &&
               posix_spawnattr_setsigdefault(&m_attributes, &all) == 0 &&
               posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
}

CSpawnAttributes::~CSpawnAttributes()
{
    if (m_bInitialised)
        posix_spawnattr_destroy(&m_attributes);
}
