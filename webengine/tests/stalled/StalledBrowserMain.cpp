// A browser that stops answering: it speaks the debugging protocol on its pipe (fds 3 and 4) far enough for an
// engine to become ready and to open a page, then never answers a close, ignores the end of its pipe and the
// polite signals, and runs until it is killed.

#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The command's number and method, as the engine writes them: {"id":N,"method":"...",...}.
bool ReadCommand(const std::string& strMessage, std::string& strId, std::string& strMethod)
{
    const size_t nId = strMessage.find("\"id\":");
    const size_t nMethod = strMessage.find("\"method\":\"");
    if (nId == std::string::npos || nMethod == std::string::npos)
        return false;
    const size_t nIdStart = nId + 5;
    const size_t nIdEnd = strMessage.find_first_not_of("0123456789", nIdStart);
    strId = strMessage.substr(nIdStart, nIdEnd - nIdStart);
    const size_t nMethodStart = nMethod + 10;
    const size_t nMethodEnd = strMessage.find('"', nMethodStart);
    if (strId.empty() || nMethodEnd == std::string::npos)
        return false;
    strMethod = strMessage.substr(nMethodStart, nMethodEnd - nMethodStart);
    return true;
}

// What a page's set-up needs answered; the close and the browser's own end are never answered.
std::string Result(const std::string& strMethod)
{
    if (strMethod == "Browser.getVersion")
        return R"({"product":"StalledBrowser/1.0"})";
    if (strMethod == "Target.createTarget")
        return R"({"targetId":"stalled-target"})";
    if (strMethod == "Target.attachToTarget")
        return R"({"sessionId":"stalled-session"})";
    if (strMethod == "Target.closeTarget" || strMethod == "Browser.close")
        return {};
    return "{}";
}

void Answer(const std::string& strMessage)
{
    std::string strId;
    std::string strMethod;
    if (!ReadCommand(strMessage, strId, strMethod))
        return;
    const std::string strResult = Result(strMethod);
    if (strResult.empty())
        return;
    std::string strReply = "{\"id\":" + strId + ",\"result\":" + strResult + "}";
    strReply.push_back('\0');
    const char* p = strReply.data();
    size_t nLeft = strReply.size();
    while (nLeft > 0) {
        const ssize_t n = write(4, p, nLeft);
        if (n <= 0)
            return;
        p += n;
        nLeft -= static_cast<size_t>(n);
    }
}

} // namespace

int main()
{
    std::signal(SIGTERM, SIG_IGN);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    std::string strPending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(3, buffer, sizeof buffer);
        if (n <= 0)
            break;
        strPending.append(buffer, static_cast<size_t>(n));
        for (size_t nEnd = strPending.find('\0'); nEnd != std::string::npos; nEnd = strPending.find('\0')) {
            Answer(strPending.substr(0, nEnd));
            strPending.erase(0, nEnd + 1);
        }
    }
    // The pipe ended: a well-behaved browser would end too; this one waits to be killed.
    for (;;)
        pause();
}
