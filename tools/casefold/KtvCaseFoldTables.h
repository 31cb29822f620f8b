#pragma once
// Unicode single-character case mapping of the Basic Multilingual Plane as sparse pairs sorted by source character,
// generated at build time by GenerateCaseFoldTables. A character absent from a list maps to itself.

#include <span>

// One entry of a case-mapping list: the character and what it maps to.
// Every BMP character folds within the BMP and every fold partner of a BMP character is in the BMP.
struct SKtvCasePair {
    char16_t from;
    char16_t to;
};

// Upper case: for each character that is the one-character fold of others, the lowest of those others.
std::span<SKtvCasePair const> KtvUpcasePairs();
// Lower case: for each character whose fold is a single other character, that character.
std::span<SKtvCasePair const> KtvDowncasePairs();
