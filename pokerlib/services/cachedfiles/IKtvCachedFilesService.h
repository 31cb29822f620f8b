#pragma once
// IKtvCachedFilesService: fetches remote files over HTTP(S) into a local cache folder, looked up by its interface id.
// Each accepted request answers once, on the service's own thread, unless it was cancelled first.

#include <cstdint>
#include <functional>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvCachedFilesService {
public:
    static constexpr const char* IID = "3c1f6a2e-9b47-4d58-a0e3-7f25c8d91b46";

    // True and the local path of the cached copy, or false and an empty path.
    using FileReadyFunction = std::function<void(bool bReady, const TKtvString<char>& strLocalFile)>;

    virtual ~IKtvCachedFilesService() = default;

    // Queues the fetch of an "http://" or "https://" address. Answers the request id, or 0 when refused (another
    // scheme, an empty function, no usable cache folder); a refused request never calls its function.
    virtual uint64_t RequestCachedFile(const TKtvString<char>& strUrl, FileReadyFunction fnReady) = 0;
    // After this returns the request's function is neither running nor called later. Safe from inside a function.
    virtual void CancelRequest(uint64_t ullRequestId) = 0;
};

} // namespace ktvpokerlib
