#pragma once
// The check that the installed package is intact: a manifest of files with their MD5 digests, compared with the
// files on disk. Any thread; a check never sees a half-built manifest.

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class ILibZarneloExternalLog;
}

namespace ktvpokerlib {

class IKtvPokerContentValidationHelperTable {
public:
    static constexpr const char* IID = "aea238d3-5b3a-4df9-83cf-8b49d5511f65";

    virtual ~IKtvPokerContentValidationHelperTable() = default;

    // Rebuilds the manifest from its JSON text; false (the manifest as it was) for no object with entries.
    virtual bool Initialize(const TKtvString<char>& strManifest) = 0;
    // Checks from the first entry (empty path) or from the entry of the path on; true when intact. Strict: a path
    // the manifest lacks fails unless the manifest is empty.
    virtual bool MakeContentValidation(const TKtvString<char>& strPath, bool bStrict) = 0;
    // Where failure lines go (not owned; null for none).
    virtual void SetExternalLogger(libzarn::ILibZarneloExternalLog* pLog) = 0;
    // Adds one record of the manifest, groups recursively, below the path prefix; always true.
    virtual bool ProceedWithRecord(const CKtvVariant& record, const TKtvString<char>& strPrefix) = 0;
    virtual void AddMessageToExternalLog(const TKtvString<char>& strText) = 0;
};

} // namespace ktvpokerlib
