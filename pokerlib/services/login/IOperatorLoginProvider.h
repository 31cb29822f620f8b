#pragma once
// IOperatorLoginProvider: turns the operator account (user name and password, or the operator's token) into a
// login ticket; every outcome arrives as a framework message to every window.

#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace ktvpokerlib {

class IOperatorLoginProvider {
public:
    virtual ~IOperatorLoginProvider() = default;

    // Extra: operator-specific values, empty for a plain login.
    virtual void Login(const TKtvString<char>& strUserName, const TKtvString<char>& strPassword,
                       const CKtvVariant& extra) = 0;
    virtual void LoginByOperatorToken(const TKtvString<char>& strOperatorToken) = 0;
    virtual void Logout() = 0;
};

} // namespace ktvpokerlib
