#pragma once
// CKtvClosedPort: a loopback TCP port that is bound but never listens, so every connection to it is refused;
// holding the binding keeps any other process from taking the port while a test uses it.

class CKtvClosedPort
{
public:
    CKtvClosedPort();
    ~CKtvClosedPort();
    CKtvClosedPort(CKtvClosedPort const&) = delete;
    CKtvClosedPort& operator=(CKtvClosedPort const&) = delete;

    // 0 when no port could be bound.
    int Port() const { return m_nPort; }

private:
    int m_fd = -1;
    int m_nPort = 0;
};
