/*
 * Passes failed list checks to assertion_failed, spelling out car.h because __FILE_NAME__ gives
 * car.cpp.
 */
#include "dl2/car.h"

#include "dl2/check.h"

void CarList::dl2_failed(const char* expression, int line)
{
    assertion_failed(expression, __FILE_NAME__, line);
}

void CarList::dl2_header_failed(const char* expression, int line)
{
    assertion_failed(expression, "car.h", line);
}
