// The append-only error log for toolkit programming errors.
#include "gui/zux_error_log.h"
#include "platform/file_path.h"
#include "platform/input_seam.h"
#include "platform/user_paths.h"
#include "gui/zux_context.h"
#include <allegro.h>
#include <cstdarg>
#include <cstdio>
#include <ctime>

// Appends formatted messages to a text file in the user's data folder and sets the shared
// errorLogged flag, which ZUX_Shutdown reads to point the user to the file.
const char* const ZUX_ERROR_LOG = "ZUX Error Log.txt";

void ZUX_LogError(const char* format, ...) {
    char message[256];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 255 characters plus the terminator.
    vsnprintf(message, sizeof message, format, args);
    va_end(args);

    FILE* file = OpenFile(UserDataFile(ZUX_ERROR_LOG), "a");
    if (!file) {
        allegro_message(
            "ZUX_LogError: ZUX was unable to write the following error to the log file (the log "
            "file could not be opened):\n%s",
            message);
        // The flag stays as it was, since no entry was written.
        return;
    }
    const time_t now = static_cast<time_t>(ZUX_Input().epochMs() / 1000);
    char stamp[64];  // ctime_r needs at least 26 bytes
    if (!ctime_r(&now, stamp)) snprintf(stamp, sizeof stamp, "(unknown time)\n");
    // ctime_r's text ends in a newline, as the fallback does, so the message starts its own line
    // after ">".
    fprintf(file, "%s>%s\n\n", stamp, message);
    fclose(file);
    ZUX_Context().errorLogged = true;
}
