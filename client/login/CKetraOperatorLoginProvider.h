#pragma once
// CKetraOperatorLoginProvider: an operator login for tests and tools without an operator: a credential login
// answers at once with the ticket "testticket-" + user name; nothing else does anything.

#include "pokerlib/services/login/IOperatorLoginProvider.h"

class CKtvVariant;

class CKetraOperatorLoginProvider : public ktvpokerlib::IOperatorLoginProvider {
public:
    void Login(const TKtvString<char>& strUserName, const TKtvString<char>& strPassword,
               const CKtvVariant& extra) override;
    void LoginByOperatorToken(const TKtvString<char>&) override {}
    void Logout() override {}

protected:
    // Sends a framework message to every window; tests catch it instead.
    virtual void Broadcast(int nId, const CKtvVariant& payload);
};
