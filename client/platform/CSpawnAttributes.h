#pragma once
// The attributes every program this client starts is spawned with: no blocked signals and every signal at its
// default action, whatever this process blocks (the termination signals) or ignores (SIGPIPE) for itself.

#include <spawn.h>

class CSpawnAttributes {
public:
    CSpawnAttributes();
    ~CSpawnAttributes();
    CSpawnAttributes(const CSpawnAttributes&) = delete;
    CSpawnAttributes& operator=(const CSpawnAttributes&) = delete;

    // Null when they could not be set up: the caller does not spawn then.
    const posix_spawnattr_t* Get() const { return m_bReady ? &m_attributes : nullptr; }

private:
    posix_spawnattr_t m_attributes;
    bool m_bInitialised = false;
    bool m_bReady = false;
};
