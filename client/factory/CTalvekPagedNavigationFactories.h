#pragma once
// Gives the library's paged-navigation display objects (the Game Lab accordion, the promotion tab strip and the
// progress page indicator) their factories in the library factory's type table, before the types are registered.

class CTalvekPagedNavigationFactories {
public:
    // Sets the three factories; true when the table knew all three names.
    static bool Install();

    CTalvekPagedNavigationFactories() = delete;
};
