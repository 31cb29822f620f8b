#pragma once
// CBenchSandboxScript: runs one of the sandbox's scripts ("start", "stop") on a benchmark's own state folder, so a
// benchmark starts and stops a sandbox of its own; the answer is the script's exit status as std::system gives it.

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "sandbox/support/CSandboxState.h"

class CBenchSandboxScript
{
public:
    static int Run(const std::string& strName, const std::string& strStateDir, const std::string& strExtra = "")
    {
        return std::system(Command(strName, strStateDir, strExtra).c_str());
    }

    // The same, with the script and the servers it starts kept off the cores this process may run on (when there
    // are others), so that a benchmark pinned to a core measures its client there and not the sandbox's work.
    static int RunOffOwnCores(const std::string& strName, const std::string& strStateDir,
                              const std::string& strExtra = "")
    {
        cpu_set_t others;
        if (!OtherCores(others))
            return Run(strName, strStateDir, strExtra);
        const std::string strCommand = Command(strName, strStateDir, strExtra);
        const pid_t pid = fork();
        if (pid < 0)
            return -1;
        if (pid == 0) {
            sched_setaffinity(0, sizeof(others), &others);
            execl("/bin/sh", "sh", "-c", strCommand.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int nStatus = 0;
        while (waitpid(pid, &nStatus, 0) < 0) {
            if (errno != EINTR)
                return -1;
        }
        return nStatus;
    }

private:
    static std::string Command(const std::string& strName, const std::string& strStateDir,
                               const std::string& strExtra)
    {
        return "'" + ktvsandbox::CSandboxState::SandboxDir() + "/" + strName + "' --state-dir '" + strStateDir +
               "' " + strExtra;
    }

    // The online cores outside this process's affinity; false when there are none (an unpinned run).
    static bool OtherCores(cpu_set_t& others)
    {
        cpu_set_t own;
        CPU_ZERO(&own);
        CPU_ZERO(&others);
        if (sched_getaffinity(0, sizeof(own), &own) != 0)
            return false;
        const long nCores = sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < nCores && i < CPU_SETSIZE; ++i) {
            if (!CPU_ISSET(static_cast<int>(i), &own))
                CPU_SET(static_cast<int>(i), &others);
        }
        return CPU_COUNT(&others) > 0;
    }
};
