#pragma once

#include <QLoggingCategory>

// The one debug log of the program; it goes to stderr. Never log a secret.
Q_DECLARE_LOGGING_CATEGORY(lcKivelle)
