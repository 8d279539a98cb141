// The append-only error log for toolkit programming errors.
#pragma once
#include "gui/zux_printf.h"

// The error log file name, "ZUX Error Log.txt" (in the user's data folder).
extern const char* const ZUX_ERROR_LOG;

// Appends one entry, with the time, to the error log.
void ZUX_LogError(const char* format, ...) ZUX_PRINTF(1, 2);
