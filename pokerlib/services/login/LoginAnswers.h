#pragma once
// Reading the answers of the login services: JSON bodies, map members, the https rule for addresses that carry
// secrets, and the default language localizer that words the failures.

#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
}

namespace ktvpokerlib {

// The answer as JSON, or NONE when it is empty or not JSON.
CKtvVariant ParseLoginAnswer(const std::vector<unsigned char>& vecBody);
// The value under the key when the value is a map holding it, else null.
const CKtvVariant* LoginAnswerMember(const CKtvVariant& value, const char* pszKey);
// Only an https address may carry a password, a token or a ticket.
bool IsHttpsAddress(const TKtvString<char>& strUrl);
// The default language localizer of the framework, or null.
libzarn::CLangLocalizer* DefaultLoginLocalizer();

} // namespace ktvpokerlib
