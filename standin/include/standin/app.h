#pragma once
// The application side of the windowing stand-in: the shared application and its delegate, events, menus, the
// bundle, defaults, process information, URL opening, cursors, notifications and the system log.
#include "standin/backend.h"
#include "standin/ui/AppleEvents.h"
#include "standin/ui/Application.h"
#include "standin/ui/ApplicationDelegate.h"
#include "standin/ui/Bundle.h"
#include "standin/ui/Cursor.h"
#include "standin/ui/Event.h"
#include "standin/ui/Menu.h"
#include "standin/ui/MenuItem.h"
#include "standin/ui/NotificationCenter.h"
#include "standin/ui/ProcessInfo.h"
#include "standin/ui/SysLog.h"
#include "standin/ui/UserDefaults.h"
#include "standin/ui/Workspace.h"
