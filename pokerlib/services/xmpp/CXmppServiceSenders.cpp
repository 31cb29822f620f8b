/*
 * Sorts XMPP addresses into poker services and others, using three lists filled from the login
 * token or through the Add methods. What is stored and what is looked up both pass through BareOf,
 * so both sides are lower-cased and without a resource, and plain string equality is enough. The
 * account domains are consulted only at lookup, so the order of the Add calls does not matter.
 */
#include "pokerlib/services/xmpp/CXmppServiceSenders.h"

#include <algorithm>

#include "pokerlib/connection/PokerApiJID.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

void AddOnce(std::vector<std::string>& vec, std::string strValue)
{
    // BareOf and DomainOf return an empty string for a JID they refuse; AddAccountDomain relies on
    // this test to keep it out of its list.
    if (!strValue.empty() && std::find(vec.begin(), vec.end(), strValue) == vec.end())
        vec.push_back(std::move(strValue));
}

bool Contains(const std::vector<std::string>& vec, const std::string& strValue)
{
    return std::find(vec.begin(), vec.end(), strValue) != vec.end();
}

void LowerAscii(std::string& str)
{
    // Only A to Z change, whatever the locale, so the bytes of UTF-8 characters stay as they are.
    for (char& c : str) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

} // namespace

CXmppServiceSenders::CXmppServiceSenders(const CKtvObject& token)
{
    CKtvVariant value;
    // Without an "xmpp" object the account domains stay empty, and every service domain then
    // counts as a whole.
    if (CKtvObject xmpp; token.GetChild("xmpp", xmpp)) {
        for (const char* pszKey : {"domain", "mdomain"}) {
            if (xmpp.GetParameter(pszKey, value) && value.GetType() == CKtvVariant::Type::STRING)
                AddAccountDomain(value.AsString());
        }
    }
    for (const char* pszKey : pokerapi::JID::ALL) {
        if (token.GetParameter(pszKey, value) && value.GetType() == CKtvVariant::Type::STRING)
            AddServiceJID(value.AsString());
    }
    for (const char* pszList : {"tourctrljids", "cgctrljids"}) {
        if (!token.GetParameter(pszList, value) || value.GetType() != CKtvVariant::Type::VECTOR)
            continue;
        for (const auto& spEntry : value.AsVector()) {
            if (spEntry && spEntry->GetType() == CKtvVariant::Type::STRING)
                AddServiceJID(spEntry->AsString());
        }
    }
}

void CXmppServiceSenders::AddServiceJID(std::string_view jid)
{
    std::string strBare = BareOf(jid);
    if (strBare.empty())
        return;
    // The domain is listed even when it is an account domain; IsServiceSender leaves it out at
    // lookup.
    AddOnce(m_vecDomains, DomainOf(jid));
    AddOnce(m_vecBareJids, std::move(strBare));
}

void CXmppServiceSenders::AddAccountDomain(std::string_view domain)
{
    AddOnce(m_vecAccountDomains, DomainOf(domain));
}

bool CXmppServiceSenders::IsAccountDomain(const std::string& strDomain) const
{
    return Contains(m_vecAccountDomains, strDomain);
}

bool CXmppServiceSenders::IsServiceSender(std::string_view senderJid) const
{
    const std::string strBare = BareOf(senderJid);
    if (strBare.empty())
        return false;
    const std::string strDomain = DomainOf(senderJid);
    // Players live on the account domains: a whole domain of services is trusted only where no player can be.
    if (!IsAccountDomain(strDomain) && Contains(m_vecDomains, strDomain))
        return true;
    return Contains(m_vecBareJids, strBare);
}

std::string CXmppServiceSenders::BareOf(std::string_view jid)
{
    // The resource starts at the first "/" and may hold any character; the node ends at the first "@" before it.
    std::string strBare(jid.substr(0, jid.find('/')));
    const size_t nAt = strBare.find('@');
    // With no "@" the search starts at 0 and finds nothing again. "a@b@c" is refused, while
    // "a@b/c@d" is already cut to "a@b" and passes.
    if (strBare.find('@', nAt == std::string::npos ? 0 : nAt + 1) != std::string::npos)
        return {};
    // Nothing is left for the domain: "bot@" has size 4 and nAt + 1 is 4; an empty JID has size 0.
    if (strBare.size() == (nAt == std::string::npos ? 0 : nAt + 1))
        return {};
    LowerAscii(strBare);
    return strBare;
}

std::string CXmppServiceSenders::DomainOf(std::string_view jid)
{
    std::string strBare = BareOf(jid);
    const size_t nAt = strBare.find('@');
    return nAt == std::string::npos ? strBare : strBare.substr(nAt + 1);
}

} // namespace ktvpokerlib
