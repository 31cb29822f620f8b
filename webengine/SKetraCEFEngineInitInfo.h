#pragma once
// The creation record of the browser engine, filled by its owner: folders, user agent, log, helper path and the
// profile's cookie and debugging choices. Empty texts and zeros leave the framework's defaults.

#include <cstdint>

#include "shared/text/TKtvString.h"

namespace KetraGaming::CEFEngine {

struct SKetraCEFEngineInitInfo {
    // Not read by the engine.
    TKtvString<char> m_strResourcesDirPath;
    // Not read by the engine.
    TKtvString<char> m_strLocalesDirPath;
    TKtvString<char> m_strRootCachePath;
    TKtvString<char> m_strUserAgent;
    TKtvString<char> m_strUserAgentProduct;
    TKtvString<char> m_strLogFile;
    TKtvString<char> m_strBrowserSubprocessPath;
    // The framework's numbering: 4 = errors only.
    int32_t m_nLogSeverity = 0;
    // Non-zero: session cookies are kept on disk and the root cache folder is also the cache folder.
    int32_t m_nPersistSessionCookies = 0;
    // 0 = no remote debugging.
    int32_t m_nRemoteDebuggingPort = 0;
};

} // namespace KetraGaming::CEFEngine
