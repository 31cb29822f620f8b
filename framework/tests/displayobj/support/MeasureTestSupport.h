#pragma once
// Shorthands of the layout tests' case tables: the three measure modes as one letter each, and a constraint made
// of a size and a mode.

#include "framework/displayobj/CMeasureConstraint.h"

namespace ktvtest::measure {

constexpr int E = libzarn::CMeasureConstraint::EXACTLY;
constexpr int A = libzarn::CMeasureConstraint::AT_MOST;
constexpr int U = libzarn::CMeasureConstraint::UNSPECIFIED;

inline int Constraint(int size, int mode)
{
    return libzarn::CMeasureConstraint::Make(size, mode);
}

} // namespace ktvtest::measure
