#pragma once
// Framework message ids the tables manager broadcasts: the open-table requests the lobby (or the one window)
// answers with OpenNewTable, and whether the button that reopens the waiting tables is shown. The numbers are
// data and never change.

namespace ktvpokerlib {

// Open requests; payload: the parameter map of OpenNewTable.
inline constexpr int ZRM_KTVPOKERLIB_OPEN_CASH_TABLE = 111192;
inline constexpr int ZRM_KTVPOKERLIB_OPEN_MTT_TABLE = 111193;
inline constexpr int ZRM_KTVPOKERLIB_OPEN_SNG_TABLE = 111194;
inline constexpr int ZRM_KTVPOKERLIB_OPEN_RAILING_TABLE = 111196;
inline constexpr int ZRM_KTVPOKERLIB_OPEN_ZENTRIX_TABLE = 111197;
// Payload: bool, true while tables the server reports have no open module.
inline constexpr int ZRM_KTVPOKERLIB_OPEN_TABLES_BUTTON_VISIBILITY = 111199;

} // namespace ktvpokerlib
