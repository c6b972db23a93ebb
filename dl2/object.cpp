/*
 * Passes failed list checks to assertion_failed, spelling out object.h because __FILE_NAME__ gives
 * object.cpp.
 */
#include "dl2/object.h"

#include "dl2/check.h"

void ObjectList::dl2_failed(const char* expression, int line)
{
    assertion_failed(expression, __FILE_NAME__, line);
}

void ObjectList::dl2_header_failed(const char* expression, int line)
{
    assertion_failed(expression, "object.h", line);
}
