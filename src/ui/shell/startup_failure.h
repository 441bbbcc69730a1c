#pragma once

#include <QString>

namespace kivelle {

// Shows the reason the program could not start in a small window; closing it
// ends the program with exit code 1.
void showStartupFailure(const QString& message);

} // namespace kivelle
