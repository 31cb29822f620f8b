#pragma once
// CBenchSandboxScript: runs one of the sandbox's scripts ("start", "stop") on a benchmark's own state folder, so a
// benchmark starts and stops a sandbox of its own; the answer is the script's exit status as std::system gives it.

#include <cstdlib>
#include <string>

#include "sandbox/support/CSandboxState.h"

class CBenchSandboxScript
{
public:
    static int Run(const std::string& strName, const std::string& strStateDir, const std::string& strExtra = "")
    {
        const std::string strCommand = "'" + ktvsandbox::CSandboxState::SandboxDir() + "/" + strName +
                                       "' --state-dir '" + strStateDir + "' " + strExtra;
        return std::system(strCommand.c_str());
    }
};
