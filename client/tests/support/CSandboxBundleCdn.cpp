/*
 * Fetches the sandbox's default client configuration, adds a CDN address and registers two routes
 * below the test's own prefix: one answers with the changed document, the other serves the bundle
 * folder. Both carry the owner's name, by which the destructor removes them together, so the
 * control object must outlive this one.
 */
#include "client/tests/support/CSandboxBundleCdn.h"

#include <stdexcept>

#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

namespace ktvclienttest {

namespace {

constexpr const char* CONFIG_PATH = "/capi/1.0/poker/clientconfig/getconfig";

} // namespace

CSandboxBundleCdn::CSandboxBundleCdn(ktvsandbox::CSandboxControl& control, const ktvsandbox::CSandboxState& state,
                                     const std::string& strOwner, const std::string& strBundleDir,
                                     const std::string& strConfigMembers)
    : m_control(control), m_strOwner(strOwner), m_strPrefix("/t/" + strOwner), m_strBase(state.httpsBase + m_strPrefix)
{
    // The sandbox's own document, so that every other address stays the default one.
    std::string strConfig =
        control.Call("GET", std::string(CONFIG_PATH) + "?apppartner=p&partnerid=p&channel=c&clientid=c&experimental=0");
    // The last brace closes the outermost object, so new members go in before it: {"a":1} becomes
    // {"a":1,"cdnassets":"..."}.
    const size_t nEnd = strConfig.rfind('}');
    // Thrown before a route is added, since the destructor does not run when the constructor
    // throws.
    if (nEnd == std::string::npos)
        throw std::runtime_error("the sandbox's configuration document is no object: " + strConfig);
    strConfig.insert(nEnd, ",\"cdnassets\":" + ktvsandbox::CSandboxControl::Quote(m_strBase + "/cdn/") +
                               (strConfigMembers.empty() ? "" : "," + strConfigMembers));
    const std::string strOwnerJson = ktvsandbox::CSandboxControl::Quote(strOwner);
    control.AddHttpRoutes("[{\"owner\":" + strOwnerJson + ",\"path\":" +
                          ktvsandbox::CSandboxControl::Quote(m_strPrefix + CONFIG_PATH) + ",\"json\":" + strConfig +
                          "},{\"owner\":" + strOwnerJson + ",\"method\":\"GET\",\"prefix\":" +
                          ktvsandbox::CSandboxControl::Quote(m_strPrefix + "/cdn/") + ",\"dir\":" +
                          ktvsandbox::CSandboxControl::Quote(strBundleDir) + "}]");
}

CSandboxBundleCdn::~CSandboxBundleCdn()
{
    // An exception leaving a destructor would end the whole test process.
    try {
        m_control.RemoveHttpRoutes(m_strOwner);
    } catch (const std::exception&) {
        // The sandbox has gone: so have the routes.
    }
}

} // namespace ktvclienttest
