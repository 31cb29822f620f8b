#pragma once
// For one test: the "cache" and "doc" schemes point at a fresh folder under the build folder, so that whatever a
// test saves (user and local settings) stays there and no test reads what an earlier one left. Everything is put
// back, and the folder removed, at the end.

#include <string>

#include "client/tests/support/CScopedEnvironment.h"
#include "shared/text/TKtvString.h"

namespace ktvclienttest {

class CScratchUserFolders {
public:
    CScratchUserFolders();
    ~CScratchUserFolders();
    CScratchUserFolders(const CScratchUserFolders&) = delete;
    CScratchUserFolders& operator=(const CScratchUserFolders&) = delete;

    // The folder the schemes resolve below.
    const std::string& Root() const { return m_strRoot; }

private:
    std::string m_strRoot;
    CScopedEnvironment m_environment;
    TKtvString<char> m_strPreviousAppName;
};

} // namespace ktvclienttest
