#pragma once
// IKtvCachedFilesService: hands out local copies of remote files, fetched once and afterwards only revalidated by
// entity tag. An accepted request is answered once through the requester's callback, held weakly; a refused one never.

#include <cstdint>
#include <functional>
#include <memory>

#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/text/TKtvString.h"

class CKtvBlob;

namespace ktvpokerlib {

class IKtvCachedFilesService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "d223ef9c-bd76-4066-86db-567a73b2b9e1";

    // A relative name below the base URL, a scheme path ("cache:app:/assets/x.png") or a full URL, and an opaque
    // value of the requester handed back unchanged.
    struct __SRequestedCachedFileDataRequest__ {
        TKtvString<char> strFile;
        void* pUserData = nullptr;
    };
    // Valid only during the callback. An empty strFile with no data means the file is not available.
    struct __SRequestedCachedFileDataResponse__ {
        TKtvString<char> strFile;
        unsigned char* pData = nullptr;
        int64_t nDataSize = 0;
        CKtvBlob* pDataBlob = nullptr;
        void* pUserData = nullptr;
    };
    using RequestedCachedFileCallback = std::function<void(__SRequestedCachedFileDataResponse__* pResponse)>;

    // True when the request was answered at once, joined to a running download or started; false (and the callback
    // never called) otherwise. A requester that drops its callback before the answer is not called.
    virtual bool RequestFile(const __SRequestedCachedFileDataRequest__& request,
                             const std::shared_ptr<RequestedCachedFileCallback>& spCallback) = 0;
};

} // namespace ktvpokerlib
