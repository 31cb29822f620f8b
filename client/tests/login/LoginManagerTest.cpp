// The login manager's message road with providers that record their calls: which message starts which step, what
// is remembered and stored, what is consumed, and the failures it reports itself.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "client/login/CKetraOperatorLoginProvider.h"
#include "client/login/CPellorOperatorLoginProvider.h"
#include "client/login/CTalvekLoginManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/services/login/IKtvPokerPlatformLogin.h"
#include "pokerlib/services/login/PlatformLoginMessageIds.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/CStubTokenData.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using namespace ktvpokerlib;

// Drives a login manager through OnMessage and checks what its two recording providers were asked,
// what it broadcast and what it stored. The manager creates and owns the providers through
// overridden factory methods, so they write into a journal that lives outside it and can be read
// after they are gone. InitializeService has to run before the messages, since the providers are
// there only between it and DestroyService. A fake database supplies the settings table and the
// registration ticket.
struct SJournal {
    std::vector<std::string> calls;
    std::vector<std::pair<int, CKtvVariant>> broadcasts;
    // The provider calls that are not offers of a message.
    std::vector<std::string> Requests() const
    {
        // The filter goes by the text " offered " alone, so a new request entry must not contain
        // it, not even inside a user name or ticket, or it vanishes from the result.
        std::vector<std::string> requests;
        for (const std::string& call : calls)
            if (call.find(" offered ") == std::string::npos)
                requests.push_back(call);
        return requests;
    }
};

class CRecordingOperator : public IOperatorLoginProvider, public libzarn::IWindowMessageCallback {
public:
    // The journal is held by reference and must outlive the provider, which belongs to the
    // manager.
    explicit CRecordingOperator(SJournal& journal) : m_journal(journal) {}
    void Login(const TKtvString<char>& strUser, const TKtvString<char>& strPassword, const CKtvVariant&) override
    {
        m_journal.calls.push_back("login " + strUser + " " + strPassword);
    }
    void LoginByOperatorToken(const TKtvString<char>& strToken) override
    {
        m_journal.calls.push_back("token " + strToken);
    }
    void Logout() override {}
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        m_journal.calls.push_back("operator offered " + std::to_string(nId));
        // 555 is the one id this provider consumes, and 444 the one the platform consumes. With
        // different ids the routing test can tell who ended a message.
        return nId == 555 ? MESSAGE_CONSUMED : MESSAGE_PASSED_ON;
    }

private:
    SJournal& m_journal;
};

class CRecordingPlatform : public IKtvPokerPlatformLogin, public libzarn::IWindowMessageCallback {
public:
    explicit CRecordingPlatform(SJournal& journal) : m_journal(journal) {}
    void GetToken(const TKtvString<char>& strTicket, const CKtvVariant& registration) override
    {
        // The suffix is added only for a map, so an expected "gettoken ST-9" also proves that no
        // registration record came with the ticket.
        m_journal.calls.push_back("gettoken " + strTicket +
                                  (registration.GetType() == CKtvVariant::Type::MAP ? " with registration" : ""));
    }
    bool AbandonToken() override
    {
        m_journal.calls.push_back("abandon");
        return true;
    }
    void SetPartnerId(int32_t) override {}
    void SetPartner(const TKtvString<char>&) override {}
    void SetChannel(const TKtvString<char>&) override {}
    void SetClientId(const TKtvString<char>&) override {}
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        m_journal.calls.push_back("platform offered " + std::to_string(nId));
        return nId == 444 ? MESSAGE_CONSUMED : MESSAGE_PASSED_ON;
    }

private:
    SJournal& m_journal;
};

class CRecordingManager : public CTalvekLoginManager {
public:
    // With bOperator false the operator factory returns null, which gives a manager that has a
    // platform provider only.
    explicit CRecordingManager(SJournal& journal, bool bOperator = true) : m_journal(journal), m_bOperator(bOperator)
    {
    }
    std::unique_ptr<IOperatorLoginProvider> CreateOperatorLoginProvider() override
    {
        return m_bOperator ? std::make_unique<CRecordingOperator>(m_journal) : nullptr;
    }
    std::unique_ptr<IKtvPokerPlatformLogin> CreatePlatformLoginProvider() override
    {
        return std::make_unique<CRecordingPlatform>(m_journal);
    }

protected:
    // Keeps the messages in the journal instead of sending them, so a test sees their number,
    // order and payload.
    void Broadcast(int nId, const CKtvVariant& payload) override { m_journal.broadcasts.emplace_back(nId, payload); }

private:
    SJournal& m_journal;
    bool m_bOperator;
};

class CLocalSettings : public IKtvCommonDBUserLocalSettingsTable {
public:
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& value) override
    {
        const auto it = values.find(strKey);
        // An unknown key leaves the caller's value untouched and is reported by the result alone.
        if (it == values.end())
            return false;
        value = it->second;
        return true;
    }
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override { values[strKey] = value; }
    bool UpdateSettings(const CKtvVariant&, bool) override { return false; }
    // Open to the tests, which count the keys to prove that nothing beyond the expected one was
    // stored.
    std::map<TKtvString<char>, CKtvVariant> values;
};

class CTokenData : public ktvpokertest::CStubTokenData {
public:
    TKtvString<char> GetRegistrationTicket() override { return strTicket; }
    // Empty until a test sets it, which is the state of having no registration ticket.
    TKtvString<char> strTicket;
};

class CDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The cast comes before the pointer turns into void*, because the caller reads it back as
        // this interface and the address has to be that of the interface part. The table stays a
        // member of this database, so the pointer is good only as long as the database lives.
        if (std::strcmp(pszIID, IKtvCommonDBUserLocalSettingsTable::IID) == 0) {
            *ppTable = static_cast<IKtvCommonDBUserLocalSettingsTable*>(&settings);
            return true;
        }
        if (std::strcmp(pszIID, IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<IKtvPokerTokenData*>(&token);
            return true;
        }
        return false;
    }
    CLocalSettings settings;
    CTokenData token;
};

class LoginManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory holds the database for the whole process, so TearDown resets it and the next
        // test does not meet this one's tables.
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDb);
        ASSERT_TRUE(manager.InitializeService(CKtvVariant()));
    }
    void TearDown() override { CKtvPokerLibApplicationFactory::Reset(); }
    static CKtvVariant Credentials(const char* pszUser, const char* pszPassword)
    {
        // A null argument leaves its key out of the map altogether, which is a different case from
        // an empty value.
        CKtvVariant data;
        data.Reset(CKtvVariant::Type::MAP);
        if (pszUser)
            data.AddToMap("username", pszUser);
        if (pszPassword)
            data.AddToMap("password", pszPassword);
        return data;
    }
    // Calls the manager directly and returns its answer: 0 for a message it consumed, -1 for one
    // passed on.
    int Send(int nId, const CKtvVariant& data = CKtvVariant()) { return manager.OnMessage(nullptr, nId, data); }

    std::shared_ptr<CDatabase> spDb = std::make_shared<CDatabase>();
    // Declared before the manager, so it is destroyed after the manager and the providers that
    // refer to it.
    SJournal journal;
    CRecordingManager manager{journal};
};

TEST_F(LoginManagerTest, ACredentialLoginRunsToTheTokenAndRemembersOnlyTheUserName)
{
    // The recording providers never answer, so the test sends the cookie and the ticket itself.
    // Each message starts one step: the credentials give "login anna secret", the cookie "token
    // TGT-1" and the ticket "gettoken ST-9".
    Send(ZRM_KTVPOKERLIB_LOGIN_WITH_CREDENTIALS, Credentials("anna", "secret"));
    EXPECT_TRUE(manager.HasRememberedCredentials());
    EXPECT_EQ(Send(ZRM_KTVPOKERLIB_OPERATOR_LOGIN_COOKIE_RECEIVED, CKtvVariant("TGT-1")), 0);
    Send(ZRM_KTVPOKERLIB_LOGIN_TICKET, CKtvVariant("ST-9"));
    const std::vector<std::string> expected = {"login anna secret", "token TGT-1", "gettoken ST-9"};
    EXPECT_EQ(journal.Requests(), expected);
    EXPECT_FALSE(manager.HasRememberedCredentials());
    // The count has to be checked before the lookup below, because operator[] on the map would
    // insert a missing key.
    ASSERT_EQ(spDb->settings.values.size(), 1u) << "only the user name is stored";
    EXPECT_EQ(spDb->settings.values["lastusername"].AsString(), "anna");
    EXPECT_TRUE(journal.broadcasts.empty());
}

TEST_F(LoginManagerTest, ATicketWithoutACredentialLoginStoresNoUserName)
{
    Send(ZRM_KTVPOKERLIB_LOGIN_WITH_CREDENTIALS, Credentials("anna", nullptr)); // no password: not a credential login
    // A ticket leads to a token request even when no credentials are remembered; only the storing
    // of the name depends on them.
    Send(ZRM_KTVPOKERLIB_LOGIN_TICKET, CKtvVariant("ST-1"));
    Send(ZRM_KTVPOKERLIB_LOGIN_TICKET, CKtvVariant("ST-2"));
    EXPECT_TRUE(spDb->settings.values.empty());
    EXPECT_EQ(journal.Requests().back(), "gettoken ST-2");
}

TEST_F(LoginManagerTest, ThePlatformLoginsSuccessForgetsTheCredentials)
{
    Send(ZRM_KTVPOKERLIB_LOGIN_WITH_CREDENTIALS, Credentials("anna", "secret"));
    Send(ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED);
    EXPECT_FALSE(manager.HasRememberedCredentials());
    // The ticket comes after the success has cleared the credentials, so there is no name left to
    // store, although "anna" did log in with a password.
    Send(ZRM_KTVPOKERLIB_LOGIN_TICKET, CKtvVariant("ST-3"));
    EXPECT_TRUE(spDb->settings.values.empty());
}

TEST_F(LoginManagerTest, ARequestWithoutAUserNameOrOperatorFailsWithAnEmptyRecord)
{
    Send(ZRM_KTVPOKERLIB_LOGIN_WITH_CREDENTIALS, Credentials(nullptr, "secret"));
    // The second manager gets a journal of its own, so that exactly one broadcast can be demanded
    // of each failure.
    SJournal noOperatorJournal;
    CRecordingManager noOperator(noOperatorJournal, false);
    ASSERT_TRUE(noOperator.InitializeService(CKtvVariant()));
    noOperator.OnMessage(nullptr, ZRM_KTVPOKERLIB_LOGIN_WITH_CREDENTIALS, Credentials("anna", "secret"));
    // With no operator provider to take the cookie, the message is not consumed and no second
    // failure is broadcast.
    EXPECT_EQ(noOperator.OnMessage(nullptr, ZRM_KTVPOKERLIB_OPERATOR_LOGIN_COOKIE_RECEIVED, CKtvVariant("T")), -1);
    for (const SJournal* p : {&journal, &noOperatorJournal}) {
        ASSERT_EQ(p->broadcasts.size(), 1u);
        EXPECT_EQ(p->broadcasts[0].first, ZRM_KTVPOKERLIB_LOGIN_FAILED);
        // The type is checked apart from the emptiness: the payload has to be a map without
        // entries, not a null value.
        EXPECT_EQ(p->broadcasts[0].second.GetType(), CKtvVariant::Type::MAP);
        EXPECT_TRUE(p->broadcasts[0].second.AsMap().empty());
    }
    EXPECT_FALSE(manager.HasRememberedCredentials());
}

TEST_F(LoginManagerTest, ReloginAsksForTheTokenWithTheRegistrationTicketOnly)
{
    CKtvVariant registration;
    registration.AddToMap("alias", "anna");
    // The message is consumed even though there is no ticket to ask with.
    EXPECT_EQ(Send(ZRM_KTVPOKERLIB_RELOGIN_WITH_TOKEN, registration), 0);
    EXPECT_TRUE(journal.calls.empty()) << "no registration ticket, no request";
    // Changed after InitializeService and still used by the next message, so the ticket is read
    // anew for each relogin and not kept from the start.
    spDb->token.strTicket = "REG-7";
    EXPECT_EQ(Send(ZRM_KTVPOKERLIB_RELOGIN_WITH_TOKEN, registration), 0);
    // The ticket comes from the token table, while the message's own record travels along as the
    // registration.
    EXPECT_EQ(journal.calls, std::vector<std::string>{"gettoken REG-7 with registration"});
}

TEST_F(LoginManagerTest, ABiometricResultFailsTheLoginWithItsOwnCode)
{
    // Sent without a payload, so the code and the text in the record come from the manager.
    EXPECT_EQ(Send(ZRM_BIOMETRIC_AUTH_RESULT), 0);
    // Stops the test here if nothing was broadcast, since the next line takes the first entry.
    ASSERT_EQ(journal.broadcasts.size(), 1u);
    const CKtvVariant& record = journal.broadcasts[0].second;
    EXPECT_EQ(record.GetFromMap("errorCode")->AsString(), "AUTH_FAILED");
    EXPECT_EQ(record.GetFromMap("details")->GetFromMap("message")->AsString(), "Login failed");
}

TEST_F(LoginManagerTest, OtherMessagesGoToThePlatformThenTheOperator)
{
    EXPECT_EQ(Send(444), 0);
    EXPECT_EQ(Send(555), 0);
    EXPECT_EQ(Send(666), -1);
    // The full call list is compared, not Requests(), as the offers are the subject here. 444 ends
    // at the platform, so the operator has no entry for it; 555 passes the platform and ends at
    // the operator; 666 is refused by both and gives -1.
    const std::vector<std::string> expected = {"platform offered 444", "platform offered 555", "operator offered 555",
                                               "platform offered 666", "operator offered 666"};
    EXPECT_EQ(journal.calls, expected);
}

TEST_F(LoginManagerTest, ProvidersAreMadeOnceAndGoneAfterDestroy)
{
    // SetUp has already initialised the manager, so a second start is refused until
    // DestroyService.
    EXPECT_FALSE(manager.InitializeService(CKtvVariant()));
    manager.DestroyService();
    EXPECT_EQ(Send(ZRM_KTVPOKERLIB_OPERATOR_LOGIN_COOKIE_RECEIVED, CKtvVariant("T")), -1);
    EXPECT_EQ(Send(444), -1);
    // Neither message reached a provider: even an offer would have left an entry.
    EXPECT_TRUE(journal.calls.empty());
    EXPECT_TRUE(manager.InitializeService(CKtvVariant()));
}

TEST(OperatorLoginProviders, TheOperatorProviderConsumesOnlyTheDisconnection)
{
    // The real provider is used here without a manager, and 0 and -1 have the same meaning as in
    // the manager's answers.
    CPellorOperatorLoginProvider provider;
    EXPECT_EQ(provider.OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant()), 0);
    EXPECT_EQ(provider.OnMessage(nullptr, ZRM_KTVPOKERLIB_LOGIN_TICKET, CKtvVariant()), -1);
}

TEST(OperatorLoginProviders, TheTestProviderAnswersWithATestTicket)
{
    struct CRecording : CKetraOperatorLoginProvider {
        void Broadcast(int nId, const CKtvVariant& payload) override { sent.emplace_back(nId, payload); }
        std::vector<std::pair<int, CKtvVariant>> sent;
    } provider;
    provider.Login("bob", "pw", CKtvVariant());
    provider.LoginByOperatorToken("x");
    // Two calls but one message: the operator token is taken without an answer, and only Login
    // sends a ticket, made from the user name "bob".
    ASSERT_EQ(provider.sent.size(), 1u);
    EXPECT_EQ(provider.sent[0].first, ZRM_KTVPOKERLIB_LOGIN_TICKET);
    EXPECT_EQ(provider.sent[0].second.AsString(), "testticket-bob");
}

} // namespace
