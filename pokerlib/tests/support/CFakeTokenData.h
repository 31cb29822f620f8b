/*
 * Setting a token replaces the stored object and the sender table derived from it in one step, and
 * each later query is answered from that pair. Identifier lookups and promotional checks read the
 * token itself, service sender checks use the derived table, and connection parameters combine the
 * token with a separately set monitor password. Getters hand out copies, so a caller's result does
 * not change when the test sets another token.
 */
#pragma once
// A token data table over a token object the test sets: service senders and promotional-game senders as the real
// table computes them, connection parameters from its "xmpp" block. Safe across threads.

#include <mutex>

#include "pokerlib/tests/support/CStubTokenData.h"
#include "pokerlib/services/xmpp/CXmppServiceSenders.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokertest {

class CFakeTokenData : public CStubTokenData {
public:
    void SetToken(const CKtvObject& token)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_token = token;
        // Rebuilt under the same lock as the token, so no thread can check senders of the old
        // token against data of the new one.
        m_senders = ktvpokerlib::CXmppServiceSenders(token);
    }
    void SetTokenJson(const char* pszJson) { SetToken(KtvJsonParse(pszJson)); }

    bool IsValid() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Valid means only that the token has at least one parameter; the contents are not
        // checked.
        return !m_token.GetParameters().empty();
    }
    TKtvString<char> GetErrorCode() override { return {}; }
    CKtvObject GetData() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_token;
    }
    bool GetParameter(const TKtvString<char>& strName, CKtvVariant& valueOut) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_token.GetParameter(strName, valueOut);
    }
    TKtvString<char> GetJurisdiction() override { return {}; }
    TKtvString<char> GetJID(const TKtvString<char>& strKey) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        TKtvString<char> strJID;
        // A key that is missing or has an empty value comes back as its own name, so the result is
        // not proof that the token holds the identifier.
        return m_token.GetParameter(strKey, strJID) && !strJID.empty() ? strJID : strKey;
    }
    using CStubTokenData::IsPromoGamesJID;
    bool IsPromoGamesJID(const char* pszJID) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const TKtvString<char> strSender(pszJID);
        for (const char* pszKey : {"promogamejid", "slotjid"}) {
            TKtvString<char> strJID;
            // A prefix match: with "slots" configured, the sender "slots/7" passes. The empty
            // check matters because an empty prefix would match every sender.
            if (m_token.GetParameter(pszKey, strJID) && !strJID.empty() && strSender.compare(0, strJID.size(), strJID) == 0)
                return true;
        }
        return false;
    }
    bool IsServiceSenderJID(const char* pszJID) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // A null sender is refused before it reaches the table.
        return pszJID && m_senders.IsServiceSender(pszJID);
    }
    ktvpokerlib::SXmppConnectionParams GetConnectionParams(bool bMonitor) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        ktvpokerlib::SXmppConnectionParams params;
        CKtvObject xmpp;
        CKtvVariant sessionId;
        // Both the block and the session id are needed; if either is missing, the caller gets
        // default-constructed parameters.
        if (m_token.GetChild("xmpp", xmpp) && m_token.GetParameter("sessionid", sessionId)) {
            const TKtvString<char> strResource = ktvpokerlib::SXmppConnectionParams::ResourceFromSessionId(sessionId);
            // Both kinds of connection use the resource made from the session id; only the monitor
            // one takes the extra password.
            if (bMonitor)
                params.InitializeMonitor(strResource, xmpp, m_strMonitorPassword);
            else
                params.Initialize(strResource, xmpp);
        }
        return params;
    }

    void SetMonitorPassword(const TKtvString<char>& strPassword)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_strMonitorPassword = strPassword;
    }

private:
    std::recursive_mutex m_mutex;
    TKtvString<char> m_strMonitorPassword = "monitorpw";
    CKtvObject m_token;
    ktvpokerlib::CXmppServiceSenders m_senders;
};

} // namespace ktvpokertest
