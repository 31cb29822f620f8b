#pragma once
// The engine's entry points: the main process creates its one engine; the helper executable's main runs a child
// process of the framework through one of the two helper entries.

#include "webengine/IKetraCEFEngine.h"
#include "webengine/IKetraCEFEngineListener.h"
#include "webengine/SKetraCEFEngineInitInfo.h"

namespace KetraGaming::CEFEngine {

// Main thread, once: loads and starts the framework (the calling thread becomes its UI thread) and answers the
// engine, or null when the framework cannot be loaded or started.
IKetraCEFEngine* CreateKetraCEFEngineInstance(const SKetraCEFEngineInitInfo& info, IKetraCEFEngineListener* listener);
// The helper's child process: its exit code, or a negative value when the arguments name no child process.
int ExecuteKetraCEFEngineProcess(int argc, char** argv);
// The same for a sandboxed helper: 1 when the sandbox or the framework cannot be set up.
int ExecuteKetraCEFEngineAsChildProcess(int argc, char** argv);

} // namespace KetraGaming::CEFEngine
