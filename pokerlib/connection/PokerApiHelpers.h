#pragma once
// Building server requests: the envelope {"action", "params"}, table requests with "tid" and "instance", and the
// wire text the connections send (compact JSON, keys in byte order, valid UTF-8 that XML 1.0 can carry).

#include <cstdint>

#include "shared/variant/CKtvObject.h"
#include "shared/text/TKtvString.h"

namespace pokerapi::helpers {

// {"action": name, "params": the parameters' entries (values shared, not copied)}.
CKtvObject CreateAction(const TKtvString<char>& strAction, const CKtvObject& params);
// CreateAction of the parameters plus "tid" (uint64) and "instance" (string), each replacing an entry of its name.
CKtvObject CreateTableMsg(const TKtvString<char>& strAction, uint64_t nTableId, const TKtvString<char>& strInstance,
                          const CKtvObject& params);

// The request as the body of one XMPP message: compact JSON in which every code point that XML 1.0 forbids is
// written as a \uXXXX escape. False, strOut emptied, when a name or text is not valid UTF-8 (the JSON writer would
// replace its bytes or leave the name out) or holds a zero byte (which XML cannot carry): such a request is refused,
// since the server would close the stream on it (or get another request than was built) and it would be lost. A
// request nested deeper than the JSON writer goes is refused too.
bool WriteRequestText(const CKtvObject& request, TKtvString<char>& strOut);

// True when a name or text of the request, at any depth, holds a zero byte.
bool HoldsZeroByte(const CKtvObject& request);
// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points above U+10FFFF).
bool IsValidUtf8(const char* pData, size_t nLength);

} // namespace pokerapi::helpers
