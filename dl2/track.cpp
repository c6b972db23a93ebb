/*
 * Passes failed list checks to assertion_failed, spelling out track.h because __FILE_NAME__ gives
 * track.cpp.
 */
#include "dl2/track.h"

#include "dl2/check.h"

void TrackList::dl2_failed(const char* expression, int line)
{
    assertion_failed(expression, __FILE_NAME__, line);
}

void TrackList::dl2_header_failed(const char* expression, int line)
{
    assertion_failed(expression, "track.h", line);
}
