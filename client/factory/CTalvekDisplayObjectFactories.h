#pragma once
// CTalvekDisplayObjectFactories: gives the library's display-object types that are built their factories in the
// library factory's type table; types not built yet keep none and are not registered.

class CTalvekDisplayObjectFactories {
public:
    // Sets the factory of every built type; called once by the application object.
    static void RegisterBuiltDisplayObjects();

    CTalvekDisplayObjectFactories() = delete;
};
