/*
 * Registers itself with the boss as external log, withdraws by registering null, and passes the
 * text it receives on to the client log.
 */
#include "client/app/CLibZarneloLogger.h"

#include "client/log/CClientLog.h"
#include "framework/app/CBoss.h"

CLibZarneloLogger::CLibZarneloLogger()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->RegisterExternalLog(this);
}

CLibZarneloLogger::~CLibZarneloLogger()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->RegisterExternalLog(nullptr);
}

void CLibZarneloLogger::WriteToLog(const char* pszText)
{
    CClientLog::GetInstance().Write(pszText);
}
