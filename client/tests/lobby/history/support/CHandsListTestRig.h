/*
 * Replaces the library's database and listener pool with doubles that a test drives by hand.
 * CHandsListRig registers both with the application factory; code that then asks by interface id
 * gets the tables of CRigDatabase and the listener of CScriptedPool. A post is merely recorded,
 * and nothing comes back until the test calls Answer or Fail, which run the stored callback at
 * once on the test's own thread. The factory's registration is static, so two rigs alive together
 * would replace each other's.
 */
#pragma once
// What a hands list needs around it in a test: a database with the client configuration, the token and the user
// settings, a listener pool lending one scripted listener that records the posted bodies and answers when the test
// says so, and an owner that counts its notices.

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/lobby/history/ILobbyHistoryHandsListOwner.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/CStubTokenData.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace handhistorytest {

class CRigTokenData : public ktvpokertest::CStubTokenData {
public:
    TKtvString<char> GetPlayerID() override { return "hh156-player"; }
    TKtvString<char> GetPassword() override { return "hh156-token"; }
};

// Serves as the database and as its own configuration table, with the token and settings as
// members. The pointers it hands out are therefore valid only as long as this object lives.
class CRigDatabase : public ktvpokertest::CStubAppDatabase, public ktvpokerlib::IKtvCommonDBAppConfigTable {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The casts matter because the pointer travels as void*: with several bases, each
        // interface can sit at a different address, and the caller can only cast back to the
        // interface it named. An unknown id returns false and leaves *ppTable untouched.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBAppConfigTable::IID) == 0)
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBAppConfigTable*>(this);
        else if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_token);
        else if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBUserSettingsTable::IID) == 0)
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_settings);
        else
            return false;
        return true;
    }
    // A missing key returns false and leaves value as the caller set it.
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& value) override
    {
        const auto it = m_mapConfig.find(strKey);
        if (it == m_mapConfig.end())
            return false;
        value = it->second;
        return true;
    }
    // Hands out a pointer into the map, so a write through it changes the stored configuration.
    // Adding other keys does not move the entry; erasing it leaves the pointer dangling.
    bool GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValue) override
    {
        const auto it = m_mapConfig.find(strKey);
        if (it == m_mapConfig.end())
            return false;
        pValue = &it->second;
        return true;
    }

    std::map<TKtvString<char>, CKtvVariant> m_mapConfig;
    CRigTokenData m_token;
    ktvpokertest::CFakeUserSettingsTable m_settings;
};

// Records every post; the test completes or fails the last one through the callbacks the borrower set.
class CScriptedListener : public CKtvHttpListener2 {
public:
    struct SPost {
        std::string strUrl;
        CKtvObject body;
    };
    // There is one slot per kind of callback, so a later borrower's callback replaces the earlier
    // one.
    bool SetHttpRequestCompleteCallback(CompleteCallback const& fn) override
    {
        m_fnComplete = fn;
        return true;
    }
    bool SetHttpRequestErrorCallback(ErrorCallback const& fn) override
    {
        m_fnError = fn;
        return true;
    }
    bool HttpPost(TKtvString<char> const& strUrl, TKtvString<char> const& strBody,
                  std::vector<TKtvString<char>> const* /*pHeaders*/) override
    {
        // The body is kept parsed, so tests read its fields rather than compare text; the headers
        // are dropped. Posting always reports success, and a failed transfer is played through
        // Fail instead.
        m_vecPosts.push_back({strUrl.c_str(), KtvJsonParse(strBody)});
        return true;
    }
    bool AbortOperation() override
    {
        // Only counts: the callbacks stay set, so a test can still call Answer after an abort to
        // play an answer that arrives late.
        ++m_nAborts;
        return true;
    }
    std::vector<unsigned char> const& GetResponseData() const override { return m_vecAnswer; }

    void SetResponse(const std::string& strJson) { m_vecAnswer.assign(strJson.begin(), strJson.end()); }
    // Answers the request under way with the text; the callbacks may post the next request meanwhile.
    void Answer(const std::string& strJson, int nHttpCode = 200)
    {
        // The bytes must be in place before the callback runs, since GetResponseData is where it
        // can read them.
        SetResponse(strJson);
        // Called through a copy because the callback may set a new one while it runs, which would
        // otherwise replace the function being executed. A post made inside it is recorded, and
        // the next Answer goes to whichever callback is then set.
        CompleteCallback fn = m_fnComplete;
        if (fn)
            fn(this, nHttpCode);
    }
    void Fail(int nTransferCode, int nHttpCode = 0)
    {
        // The stored answer is not cleared, so after an earlier Answer its bytes can still be read
        // during the failure.
        ErrorCallback fn = m_fnError;
        if (fn)
            fn(this, nTransferCode, nHttpCode);
    }
    // The callbacks of the request as it was sent, for answering it after it was replaced.
    CompleteCallback TakeCompletion() const { return m_fnComplete; }

    // Oldest first, so back() is the latest post and needs at least one to exist. A reference into
    // it may dangle after the next post, as the vector can grow.
    std::vector<SPost> m_vecPosts;
    int m_nAborts = 0;

private:
    std::vector<unsigned char> m_vecAnswer;
    CompleteCallback m_fnComplete;
    ErrorCallback m_fnError;
};

// Lends the same listener on every call, so posts from successive borrowers gather in one list.
// With m_bLends false it returns null, which plays a pool that has nothing to lend.
class CScriptedPool : public ktvpokerlib::IHttpListenerPoolService {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    std::shared_ptr<CKtvHttpListener2> GetHttpListener() override { return m_bLends ? m_spListener : nullptr; }
    void SetUserAgent(const TKtvString<char>&) override {}
    bool GetForceIPv4() const override { return false; }
    void SetForceIPv4(bool) override {}
    bool GetForceIPv6() const override { return false; }
    void SetForceIPv6(bool) override {}
    void IncreasePoolSize(uint64_t) override {}

    std::shared_ptr<CScriptedListener> m_spListener = std::make_shared<CScriptedListener>();
    bool m_bLends = true;
};

class CRigOwner : public ILobbyHistoryHandsListOwner {
public:
    libzarn::IStage* GetHandsListStage() override { return m_pStage; }
    int GetHandsListTableType() override { return m_nTableType; }
    // One notice raises exactly one of the two counters, so a test can tell an error from an
    // update.
    void OnHandsListDataUpdatedAdapterNotify(bool bError) override { (bError ? m_nErrors : m_nUpdates)++; }

    libzarn::IStage* m_pStage = nullptr;
    int m_nTableType = -1;
    int m_nErrors = 0;
    int m_nUpdates = 0;
};

// Registers the database and the pool with the library for its lifetime.
class CHandsListRig {
public:
    CHandsListRig()
    {
        m_spDatabase->m_mapConfig["pokercapi"] = CKtvVariant("https://hh156.test/api");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // The query captures this and hands out the address of m_pool, which is why the rig can't
        // be copied and why the destructor resets the factory while the members still exist.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&m_pool);
            return true;
        });
    }
    ~CHandsListRig() { CKtvPokerLibApplicationFactory::Reset(); }
    CHandsListRig(const CHandsListRig&) = delete;
    CHandsListRig& operator=(const CHandsListRig&) = delete;

    // Reaches the listener directly, so posts can be checked even while m_bLends is false.
    CScriptedListener& Listener() { return *m_pool.m_spListener; }

    std::shared_ptr<CRigDatabase> m_spDatabase = std::make_shared<CRigDatabase>();
    CScriptedPool m_pool;
    CRigOwner m_owner;
};

} // namespace handhistorytest
