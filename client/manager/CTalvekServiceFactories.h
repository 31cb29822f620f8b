#pragma once
// CTalvekServiceFactories: plugs the services this client builds into the poker manager's registry rows; rows
// without a service stay empty and their lookups answer false.

class CTalvekServiceFactories {
public:
    // Sets the factory of every built service; called once by the application object.
    static void RegisterBuiltServices();

    CTalvekServiceFactories() = delete;
};
