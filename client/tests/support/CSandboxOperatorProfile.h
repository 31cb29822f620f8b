#pragma once
// The operator profile a client program under test starts with: its configuration service and reachability test
// under one https base of the sandbox, and the sandbox's CA; written as a file that KTV_OPERATOR_FILE names.

#include <filesystem>
#include <string>

namespace ktvclienttest {

class CSandboxOperatorProfile {
public:
    // Writes the profile to the file and answers the file.
    static std::filesystem::path Write(const std::filesystem::path& file, const std::string& strHttpsBase,
                                       const std::string& strCaFile);
};

} // namespace ktvclienttest
