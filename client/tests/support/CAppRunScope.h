#pragma once
// For a test that runs the application object in this process: what an earlier run left process-wide is undone
// first, so that this run starts as the program's only one does: the path resolver forgets the name that run gave
// it (with folders worked out from that test's variables) and works the folders out anew from the variables set
// now, the termination flag that ended that run is lowered, and the client log's run ends so that this run's log
// begins with its header. At the end the log's run ends and the resolver's previous name is put back.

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
