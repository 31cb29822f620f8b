#pragma once
// The hand-history export service with its broadcasts kept, its documents folder and its files in a folder of the
// build tree, a juggler the test advances, local settings and client configuration in memory, and a listener pool
// that lends one recording listener answering with the body it is given. For tests and fuzz targets.

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/crypt/KtvCrypt.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/services/handhistory/CKtvPokerHandHistoryExportService.h"
#include "pokerlib/tests/services/jurisdiction/support/CScriptedHttpPool.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFakeTokenData.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/TBroadcastRecorder.h"
#include "shared/files/CKtvBlob.h"

namespace ktvpokertest {

class CExportLocalSettingsTable : public ktvpokerlib::IKtvCommonDBUserLocalSettingsTable {
public:
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& valueOut) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        CKtvVariant* pValue = nullptr;
        // A missing key leaves valueOut as the caller had it, so a default placed there beforehand
        // survives.
        if (!m_values.GetExistingValueRaw(strKey, pValue) || !pValue)
            return false;
        valueOut = CKtvVariant().CopyFrom(*pValue);
        return true;
    }
    // Reports failure and stores nothing, so what a test placed with Set cannot be changed through
    // the interface.
    bool UpdateSettings(const CKtvVariant&, bool) override { return false; }
    void Set(const char* pszKey, const CKtvVariant& value)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_values.AddToMap(pszKey, value);
    }
    std::recursive_mutex m_mutex;
    // Starts as an empty map rather than an empty variant, so a lookup before the first Set
    // already works on a map.
    CKtvVariant m_values{CKtvVariant::VariantMap{}};
};

class CHandHistoryDatabase : public CStubAppDatabase {
public:
    // The tables are members, so the pointers given out are good only while this database lives.
    // An unknown id returns false and leaves *ppTable untouched. Each address is cast to its
    // interface before it becomes a void*, because the receiver can only cast it back to that same
    // interface type.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // A std::string makes the comparisons below go by the id's characters, not by the address
        // of the literal.
        const std::string strIID(pszIID);
        if (strIID == ktvpokerlib::IKtvCommonDBUserLocalSettingsTable::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserLocalSettingsTable*>(&m_local);
        else if (strIID == ktvpokerlib::IKtvCommonDBAppConfigTable::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBAppConfigTable*>(&m_config);
        else if (strIID == ktvpokerlib::IKtvPokerTokenData::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_token);
        else
            return false;
        return true;
    }
    CExportLocalSettingsTable m_local;
    CFakeAppConfigTable m_config;
    CFakeTokenData m_token;
};

// A listener that sends nothing: it keeps the address and body of each post and download it is given.
class CRecordingListener : public CScriptedListener {
public:
    bool HttpPost(TKtvString<char> const& strUrl, TKtvString<char> const& strBody,
                  std::vector<TKtvString<char>> const*) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // One entry is the address, a space and the body. The true returned below says the request
        // was taken, though no callback is run here.
        m_vecPosts.push_back(std::string(strUrl.c_str()) + " " + strBody.c_str());
        return true;
    }
    bool HttpDownloadFile(TKtvString<char> const& strUrl, TKtvString<char> const& strFile, long long) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecDownloads.push_back(std::string(strUrl.c_str()) + " -> " + strFile.c_str());
        return true;
    }
    bool AbortOperation() override
    {
        ++m_nAborts;
        return true;
    }
    std::vector<std::string> Posts()
    {
        // The list is returned by value under the lock, so a test can walk its copy while another
        // thread still posts.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecPosts;
    }
    void SetBody(const std::string& strBody) { m_vecBody.assign(strBody.begin(), strBody.end()); }
    std::mutex m_mutex;
    std::vector<std::string> m_vecPosts;
    std::vector<std::string> m_vecDownloads;
    int m_nAborts = 0;
};

class CRecordingPool : public CScriptedHttpPool {
public:
    std::shared_ptr<CKtvHttpListener2> GetHttpListener() override
    {
        // Borrowers share the one listener, so their requests end up in the same lists. With
        // m_bLends false the caller gets null and has to cope without a listener.
        return m_bLends ? std::shared_ptr<CKtvHttpListener2>(m_spRecording) : nullptr;
    }
    std::shared_ptr<CRecordingListener> m_spRecording = std::make_shared<CRecordingListener>();
    bool m_bLends = true;
};

class CTestExportService : public TBroadcastRecorder<ktvpokerlib::CKtvPokerHandHistoryExportService> {
public:
    // The service is shut down here because the juggler and the overrides below still exist at
    // this point; in the base's destructor they would already be gone.
    ~CTestExportService() override { DestroyService(); }
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    TKtvString<char> m_strDocuments;

protected:
    libzarn::IJuggler* GetRootJuggler() override { return m_spJuggler.get(); }
    TKtvString<char> GetDocumentsFolder() override { return m_strDocuments; }
    void WriteLog(const TKtvString<char>&) override {}
};

// The Base64 text of a zlib stream of the hand text, as the server pushes it.
inline std::string PushedHand(const std::string& strText)
{
    // compressBound gives the worst-case size for the buffer; compress then overwrites nSize with
    // the number of bytes it really wrote.
    uLongf nSize = compressBound(static_cast<uLong>(strText.size()));
    std::vector<Bytef> vecOut(nSize);
    compress(vecOut.data(), &nSize, reinterpret_cast<const Bytef*>(strText.data()), static_cast<uLong>(strText.size()));
    CKtvBlob blob;
    // Only the first nSize bytes belong to the stream. The unused rest of the buffer would
    // otherwise be encoded as trailing zeros.
    blob.m_vecData.assign(vecOut.begin(), vecOut.begin() + static_cast<std::ptrdiff_t>(nSize));
    TKtvString<char> strBase64;
    ktvpokerlib::crypt::KtvCryptBinaryToBase64(blob, strBase64);
    return strBase64.c_str();
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are on disk, so tests compare exact bytes. A file that
    // cannot be opened gives an empty string, just like an empty file.
    std::ifstream file(path, std::ios::binary);
    std::stringstream stream;
    stream << file.rdbuf();
    return stream.str();
}

} // namespace ktvpokertest
