#include "pokerlib/services/xmpp/CXmppServiceSenders.h"

#include <algorithm>

#include "pokerlib/connection/PokerApiJID.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

CXmppServiceSenders::CXmppServiceSenders(const CKtvObject& token)
{
    CKtvVariant value;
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
    std::string strDomain = DomainOf(jid);
    if (!strDomain.empty() && std::find(m_vecDomains.begin(), m_vecDomains.end(), strDomain) == m_vecDomains.end())
        m_vecDomains.push_back(std::move(strDomain));
}

bool CXmppServiceSenders::IsServiceSender(std::string_view senderJid) const
{
    const std::string strSender = DomainOf(senderJid);
    if (strSender.empty())
        return false;
    for (const std::string& strDomain : m_vecDomains) {
        if (strSender == strDomain)
            return true;
        if (strSender.size() > strDomain.size() &&
            strSender.compare(strSender.size() - strDomain.size(), strDomain.size(), strDomain) == 0 &&
            strSender[strSender.size() - strDomain.size() - 1] == '.')
            return true;
    }
    return false;
}

std::string CXmppServiceSenders::DomainOf(std::string_view jid)
{
    // The resource starts at the first "/" and may hold any character; the node ends at the first "@" before it.
    const size_t nSlash = jid.find('/');
    std::string_view bare = jid.substr(0, nSlash);
    const size_t nAt = bare.find('@');
    if (nAt != std::string_view::npos)
        bare.remove_prefix(nAt + 1);
    if (bare.find('@') != std::string_view::npos)
        return {};
    std::string strDomain(bare);
    for (char& c : strDomain) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return strDomain;
}

} // namespace ktvpokerlib
