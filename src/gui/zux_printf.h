// The toolkit's printf-style functions have their formats checked by the compiler.
#pragma once

#define ZUX_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
