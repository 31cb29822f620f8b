#pragma once
// The payload of a message the sandbox session's connection handed on, when its first two tags are these.

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CMessageRecorder.h"

namespace ktvpokertest {

inline const CKtvVariant* TaggedPayload(const CMessageRecorder::SMessage& m, const char* pszTag, const char* pszSubTag)
{
    if (m.id != ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED || !m.payload.AsVariantPtr())
        return nullptr;
    const CKtvVariant* pData = m.payload.AsVariantPtr()->GetFromMap("data");
    const CKtvVariant* pTags = pData ? ktvpokerlib::dbread::Find(*pData, "tags") : nullptr;
    if (!pTags || ktvpokerlib::dbread::String(ktvpokerlib::dbread::At(*pTags, 0)) != pszTag ||
        ktvpokerlib::dbread::String(ktvpokerlib::dbread::At(*pTags, 1)) != pszSubTag)
        return nullptr;
    return ktvpokerlib::dbread::Find(*pData, "payLoad");
}

} // namespace ktvpokertest
