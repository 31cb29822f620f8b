/*
 * Looks for signs of a sound output in the environment, the runtime folder and the kernel's card
 * list, and sets ALSOFT_DRIVERS to the null driver when it finds none. OpenAL Soft reads that
 * variable while it initialises, so the choice has to come before the first OpenAL call.
 */
#include "framework/sounds/OpenAL/CSoundOutputProbe.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace libzarn {

namespace {

std::atomic<bool> g_bChoseSilent{false};

// The kernel lists its cards one per numbered line, or says "--- no soundcards ---" when it has none.
bool HasSoundCard(const std::string& strCardsFile)
{
    std::ifstream in(strCardsFile);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    const std::string strText = text.str();
    return strText.find("no soundcards") == std::string::npos &&
           strText.find_first_not_of(" \t\r\n") != std::string::npos;
}

bool HasServerSocket(const std::string& strRuntimeFolder)
{
    if (strRuntimeFolder.empty())
        return false;
    std::error_code ec;
    const std::filesystem::path folder(strRuntimeFolder);
    for (const char* pszSocket : {"pulse/native", "pipewire-0"}) {
        // The error_code overload answers false for a missing path instead of throwing.
        if (std::filesystem::is_socket(folder / pszSocket, ec))
            return true;
    }
    return false;
}

} // namespace

CSoundOutputProbe::SPlaces CSoundOutputProbe::FromEnvironment()
{
    SPlaces places;
    if (const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR"))
        places.strRuntimeFolder = pszRuntime;
    const char* pszServer = std::getenv("PULSE_SERVER");
    // A variable that is set but empty counts as not set.
    places.bServerNamed = pszServer && *pszServer;
    return places;
}

bool CSoundOutputProbe::HasOutput(const SPlaces& places)
{
    return places.bServerNamed || HasServerSocket(places.strRuntimeFolder) || HasSoundCard(places.strSoundCards);
}

bool CSoundOutputProbe::ChooseSilentOutputWhereNone()
{
    const char* pszDrivers = std::getenv("ALSOFT_DRIVERS");
    if ((pszDrivers && *pszDrivers) || HasOutput(FromEnvironment()))
        return false;
    // The last argument allows overwriting, needed when the variable exists but is empty. After
    // this a second call finds a driver named and returns false, while ChoseSilentOutput keeps
    // answering true.
    setenv("ALSOFT_DRIVERS", "null", 1);
    g_bChoseSilent = true;
    return true;
}

bool CSoundOutputProbe::ChoseSilentOutput() { return g_bChoseSilent; }

} // namespace libzarn
