/*
 * Passes failed list checks to assertion_failed, spelling out hog.h because __FILE_NAME__ gives
 * hog.cpp.
 */
#include "dl2/hog.h"

#include "dl2/check.h"

void HogList::dl2_failed(const char* expression, int line)
{
    assertion_failed(expression, __FILE_NAME__, line);
}

void HogList::dl2_header_failed(const char* expression, int line)
{
    assertion_failed(expression, "hog.h", line);
}
