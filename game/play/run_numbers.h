#pragma once
// The stored numbers a run is set up from ("modeSelect", "Level",
// "jumpLevel", "Vehicle"), checked against the tables of the play scene. The
// menus only store valid numbers, but a store can hold anything: a number
// outside its table is logged with what was found and the run falls back to
// the first entry, so nothing ever indexes outside a table.

#include <cstddef>
#include <string_view>

namespace rw::run {

// "modeSelect" as the run uses it: 1 career, 2 timer-less drive, 3 jump
// level; anything else is logged (once per `where`) and read as a career level.
int mode(std::string_view where, bool logProblem);

// `number` when it lies in 1..count, else 1 (0 for an empty table); silent.
int numberOrFirst(int number, size_t count);

// As checkedNumber, for a range first..count; falls back to `first`.
int checkedNumberFrom(int number, int first, size_t count, std::string_view what, std::string_view where,
                      std::string_view table);

// The 1-based `number` when it lies in 1..count; otherwise 1 and a log line
// naming `what` (the stored key), `where` (the component) and the table size.
// With an empty table it returns 0: there is nothing to fall back to.
int checkedNumber(int number, size_t count, std::string_view what, std::string_view where, std::string_view table);

}  // namespace rw::run
