/*
 * Passes failed list checks to assertion_failed, spelling out button.h because __FILE_NAME__ gives
 * button.cpp.
 */
#include "dl2/button.h"

#include "dl2/check.h"

void ButtonList::dl2_failed(const char* expression, int line)
{
    assertion_failed(expression, __FILE_NAME__, line);
}

void ButtonList::dl2_header_failed(const char* expression, int line)
{
    assertion_failed(expression, "button.h", line);
}
