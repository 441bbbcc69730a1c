/*
 * Defines the log category with messages enabled from debug level up.
 */
#include "app/log.h"

Q_LOGGING_CATEGORY(lcKivelle, "kivelle", QtDebugMsg)
