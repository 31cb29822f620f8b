/*
 * Writes a small JSON operator profile whose service base and reachability address share one https
 * base.
 */
#include "client/tests/support/CSandboxOperatorProfile.h"

#include <fstream>

#include "sandbox/support/CSandboxControl.h"

namespace ktvclienttest {

std::filesystem::path CSandboxOperatorProfile::Write(const std::filesystem::path& file, const std::string& strHttpsBase,
                                                     const std::string& strCaFile)
{
    using ktvsandbox::CSandboxControl;
    // The folder must exist already, as the stream creates only the file. It closes on return, so
    // the caller gets a fully written profile.
    std::ofstream out(file);
    out << "{\"name\":\"test\",\"configServiceBase\":" << CSandboxControl::Quote(strHttpsBase)
        << ",\"reachabilityUrl\":" << CSandboxControl::Quote(strHttpsBase + "/ping")
        << ",\"caFile\":" << CSandboxControl::Quote(strCaFile) << "}";
    return file;
}

} // namespace ktvclienttest
