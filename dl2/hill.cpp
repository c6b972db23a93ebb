/*
 * Passes failed list checks to assertion_failed, spelling out hill.h because __FILE_NAME__ gives
 * hill.cpp.
 */
#include "dl2/hill.h"

#include "dl2/check.h"

void HillList::dl2_failed(const char* expression, int line)
{
    assertion_failed(expression, __FILE_NAME__, line);
}

void HillList::dl2_header_failed(const char* expression, int line)
{
    assertion_failed(expression, "hill.h", line);
}
