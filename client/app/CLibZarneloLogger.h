#pragma once
// The framework's log sink of the application: registers itself with the boss while it lives and writes every
// framework log line as one line of the client log.

#include "framework/base/ILibZarneloExternalLog.h"

class CLibZarneloLogger : public libzarn::ILibZarneloExternalLog {
public:
    CLibZarneloLogger();
    ~CLibZarneloLogger() override;
    CLibZarneloLogger(const CLibZarneloLogger&) = delete;
    CLibZarneloLogger& operator=(const CLibZarneloLogger&) = delete;

    // Any thread: only queues the line.
    void WriteToLog(const char* pszText) override;
};
