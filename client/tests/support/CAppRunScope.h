#pragma once
// For a test that runs the application object in this process: what an earlier run left process-wide is undone
// first, so that this run starts as the program's only one does: the path resolver works its folders out anew from
// the variables set now (an earlier run's name kept that run's folders), the termination flag that ended that run is
// lowered, the operator profile is read anew and the client log opens a new run. At the end the log's run ends, the
// profile is forgotten and the resolver's previous name is put back.

#include "shared/text/TKtvString.h"

namespace ktvclienttest {

class CAppRunScope {
public:
    CAppRunScope();
    ~CAppRunScope();
    CAppRunScope(const CAppRunScope&) = delete;
    CAppRunScope& operator=(const CAppRunScope&) = delete;

private:
    TKtvString<char> m_strPreviousAppName;
};

} // namespace ktvclienttest
