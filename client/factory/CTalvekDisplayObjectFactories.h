#pragma once
// The poker library's built display-object types and GPU programs, handed to the library factory's tables so that
// the application registers them with the framework at start-up.

class CTalvekDisplayObjectFactories {
public:
    // Gives each built type its factory and adds each built GPU program's registration; the application's
    // constructor calls it once, before the framework registers types and programs.
    static void RegisterBuiltDisplayObjects();

    CTalvekDisplayObjectFactories() = delete;
};
