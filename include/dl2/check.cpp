/*
 * Turns a failed CHECK into one message line and an exit with code 1.
 */
#include "dl2/check.h"

#include <cstdlib>

#include "dl2/io.h"

void assertion_failed(const char* expression, const char* file, int line)
{
    message_out.write("*** Assertion failed at ").write(file).write(" line ").write(line).write(": ").write(expression).write("\n");
    std::exit(1);
}
