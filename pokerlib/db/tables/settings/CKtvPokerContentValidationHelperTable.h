#pragma once
// The package manifest (path to MD5 digest and whether the file must exist), filtered by this device and system
// when it is built, and the check of the files against it, stopping at the first broken or missing file with one
// line in the client log. One recursive lock held by the build and by the whole check.

#include <atomic>
#include <map>
#include <mutex>

#include "pokerlib/db/tables/settings/IKtvPokerContentValidationHelperTable.h"

namespace ktvpokerlib {

class CKtvPokerContentValidationHelperTable : public IKtvPokerContentValidationHelperTable {
public:
    struct SFileData {
        TKtvString<char> m_strDigest;
        bool m_bMandatory = true;
    };

    // The device and system types come from the framework's device at construction.
    CKtvPokerContentValidationHelperTable();

    bool Initialize(const TKtvString<char>& strManifest) override;
    bool MakeContentValidation(const TKtvString<char>& strPath, bool bStrict) override;
    void SetExternalLogger(libzarn::ILibZarneloExternalLog* pLog) override;
    bool ProceedWithRecord(const CKtvVariant& record, const TKtvString<char>& strPrefix) override;
    void AddMessageToExternalLog(const TKtvString<char>& strText) override;

    // For tests: the manifest as built.
    std::map<TKtvString<char>, SFileData> GetManifest();

private:
    bool FitsDevice(const TKtvString<char>& strNames) const;
    bool FitsSystem(const TKtvString<char>& strNames) const;

    std::map<TKtvString<char>, SFileData> m_mapManifest;
    std::recursive_mutex m_mutex;
    int m_nDeviceType = 0;
    int m_nOSType = 0;
    std::atomic<libzarn::ILibZarneloExternalLog*> m_pLog{nullptr};
};

} // namespace ktvpokerlib
