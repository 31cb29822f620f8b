#pragma once
// The game modules this client builds, registered with the application object under their names before it
// runs: the start-up module and the lobby.

class CTalvekModuleFactories {
public:
    static void RegisterBuiltModules();
};
