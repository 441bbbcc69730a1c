#pragma once

#include <QString>

namespace kivelle {

// The start-up timeline for measuring: when KIVELLE_DEBUG_STARTUP names a
// file, each step of the start writes one line to it, "<step> <ms since main>
// <monotonic clock in ns>" (the clock is the system's monotonic one, so that a
// launcher can put the steps on its own time line). Without the variable
// nothing is written or kept.
namespace startup_log {

// Opens the log and writes the "main" step; call first thing in main().
void begin();
bool enabled();
// Writes one step; only the first call for a name counts.
void step(const char* name);

} // namespace startup_log

} // namespace kivelle
