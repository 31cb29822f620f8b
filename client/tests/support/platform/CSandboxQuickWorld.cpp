/*
 * Makes a quick-paced copy of one of the sandbox's world files, starts a sandbox on it through the
 * shell, and stops that sandbox when the object goes. The constructor does the whole start and
 * keeps only whether it worked, so a caller asks Started() before it reads State(). Everything
 * passes through one folder, whose name carries the process id: the edited world, the output of
 * the start and the state file read later.
 */
#include "client/tests/support/platform/CSandboxQuickWorld.h"

#include <unistd.h>

#include <cjson/cJSON.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace ktvclienttest {

namespace {

namespace fs = std::filesystem;

std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Paths stand in single quotes for the shell, so they may hold spaces but no single quote;
// strExtra goes in as it is, because it carries redirections.
std::string SandboxCommand(const std::string& strScript, const fs::path& dir, const std::string& strExtra)
{
    return "'" + ktvsandbox::CSandboxState::SandboxDir() + "/" + strScript + "' --state-dir '" + dir.string() + "' " +
           strExtra;
}

} // namespace

CSandboxQuickWorld::CSandboxQuickWorld(const std::string& strName, int nHandEndMs, const std::string& strWorld)
    : m_dir(fs::path(KTV_CLIENT_TEST_SCRATCH_DIR) / (strName + "-world-" + std::to_string(getpid())))
{
    m_bStarted = Start(nHandEndMs, strWorld);
}

CSandboxQuickWorld::~CSandboxQuickWorld()
{
    // The stop is given the folder that the next lines delete, so it has to come first. It runs
    // after a failed start too, and its result is ignored.
    std::system(SandboxCommand("stop", m_dir, ">/dev/null 2>&1").c_str());
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

bool CSandboxQuickWorld::Start(int nHandEndMs, const std::string& strWorld)
{
    std::error_code ec;
    fs::remove_all(m_dir, ec);
    fs::create_directories(m_dir);
    using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;
    Json world(cJSON_Parse(ReadWholeFile(ktvsandbox::CSandboxState::SandboxDir() + "/world/" + strWorld).c_str()),
               &cJSON_Delete);
    // A world file that cannot be read gives an empty text, which does not parse, so a wrong
    // strWorld ends here as well, before start.out exists.
    if (!world)
        return false;
    // Quick enough for many hands in a test, with the hero's time to act left long for the slow sanitizer builds.
    cJSON* pPacing = cJSON_Parse(R"({"stepMs":50,"heroTimeoutMs":120000,"fillStepMs":50})");
    cJSON_AddNumberToObject(pPacing, "handEndMs", nHandEndMs);
    // The tree owns pPacing from here on and frees it with the root. Replacing needs an entry to
    // replace, so the world file must already hold a pacing object.
    cJSON_ReplaceItemInObjectCaseSensitive(world.get(), "pacing", pPacing);
    // Sit-and-gos short enough to play to their ends: small stacks under blinds that rise every two hands.
    cJSON* pSitAndGos = cJSON_GetObjectItemCaseSensitive(world.get(), "sitAndGos");
    cJSON* pGame = nullptr;
    cJSON_ArrayForEach(pGame, pSitAndGos)
    {
        cJSON_ReplaceItemInObjectCaseSensitive(pGame, "startStack", cJSON_CreateNumber(400));
        // The levels are parsed anew for each game, since the tree frees every item it holds and
        // one array cannot hang in two places.
        cJSON_ReplaceItemInObjectCaseSensitive(
            pGame, "levels", cJSON_Parse("[[25, 50, 0, 2], [50, 100, 10, 2], [100, 200, 20, 2], [200, 400, 40, 99]]"));
    }
    std::unique_ptr<char, decltype(&cJSON_free)> text(cJSON_PrintUnformatted(world.get()), &cJSON_free);
    const fs::path file = m_dir / "world.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // start command is given its path.
    std::ofstream(file) << text.get();
    return std::system(SandboxCommand("start", m_dir,
                              "--users 1 --owner-pid " + std::to_string(getpid()) +
                                  " --world '" + file.string() + "' >'" + (m_dir / "start.out").string() +
                                  "' 2>&1")
                           .c_str()) == 0;
}

ktvsandbox::CSandboxState CSandboxQuickWorld::State() const
{
    return ktvsandbox::CSandboxState::Load((m_dir / "state.json").string());
}

std::string CSandboxQuickWorld::StartOutput() const
{
    return ReadWholeFile(m_dir / "start.out");
}

} // namespace ktvclienttest
