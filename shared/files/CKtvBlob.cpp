// CKtvBlob: sized constructors.

#include "shared/files/CKtvBlob.h"

// The sign is tested before the cast, which would turn -1 into a huge size.
CKtvBlob::CKtvBlob(int nSize) : m_vecData(nSize > 0 ? static_cast<size_t>(nSize) : 0) {}

CKtvBlob::CKtvBlob(unsigned long nSize) : m_vecData(nSize) {}
