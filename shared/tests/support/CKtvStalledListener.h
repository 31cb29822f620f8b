#pragma once
// CKtvStalledListener: a loopback TCP listener that never accepts and whose backlog is already full, so a new
// connection attempt gets no answer at all and can only end by its own connect time-out.

#include <vector>

class CKtvStalledListener
{
public:
    CKtvStalledListener();
    ~CKtvStalledListener();
    CKtvStalledListener(CKtvStalledListener const&) = delete;
    CKtvStalledListener& operator=(CKtvStalledListener const&) = delete;

    // 0 when the listener could not be set up or its backlog could not be filled.
    int Port() const { return m_nPort; }

private:
    int m_fdListener = -1;
    int m_nPort = 0;
    std::vector<int> m_vecFillers;
};
