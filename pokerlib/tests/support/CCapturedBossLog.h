#pragma once
// The lines written to the application's log (the boss's external log) while it lives, and those of them that
// contain a text. One at a time: it takes the boss's log over and gives it back empty.

#include <mutex>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/base/ILibZarneloExternalLog.h"

namespace ktvpokertest {

class CCapturedBossLog : public libzarn::ILibZarneloExternalLog {
public:
    CCapturedBossLog() { libzarn::CBoss::GetInstance()->RegisterExternalLog(this); }
    ~CCapturedBossLog() override { libzarn::CBoss::GetInstance()->RegisterExternalLog(nullptr); }
    CCapturedBossLog(const CCapturedBossLog&) = delete;
    CCapturedBossLog& operator=(const CCapturedBossLog&) = delete;

    void WriteToLog(const char* pszText) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecLines.emplace_back(pszText);
    }
    std::vector<std::string> LinesContaining(const std::string& strPart)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> vecFound;
        for (const std::string& strLine : m_vecLines) {
            if (strLine.find(strPart) != std::string::npos)
                vecFound.push_back(strLine);
        }
        return vecFound;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_vecLines;
};

} // namespace ktvpokertest
