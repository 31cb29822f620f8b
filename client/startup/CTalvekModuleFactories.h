#pragma once
// The game modules this client builds, registered with the application object under their names before it
// runs: the start-up module, the lobby and the sit-and-go table.

class CTalvekModuleFactories {
public:
    static void RegisterBuiltModules();
};
