/*
 * Passes failed list checks to assertion_failed, spelling out level.h because __FILE_NAME__ gives
 * level.cpp.
 */
#include "dl2/level.h"

#include "dl2/check.h"

void LevelList::dl2_failed(const char* expression, int line)
{
    assertion_failed(expression, __FILE_NAME__, line);
}

void LevelList::dl2_header_failed(const char* expression, int line)
{
    assertion_failed(expression, "level.h", line);
}
