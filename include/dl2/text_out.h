// Message text that can never outgrow a String, and the quoted form of a
// text written straight to any Output.
#ifndef DL2_TEXT_OUT_H
#define DL2_TEXT_OUT_H

#include "dl2/io.h"

// Collects at most what a String holds and silently drops the rest, so a
// message about an overlong value neither warns nor ends the program for its
// length. A clipped text ends in "...".
class ClippedText : public Output {
public:
    using Output::write;
    Output& write(const char* text) override;
    Output& write(char c) override;
    String text() const;

private:
    static const int capacity = 999;
    char buffer[capacity + 1] = {0};
    int length = 0;
    bool clipped = false;
};

// The text between double quotes with quote, backslash, line feed and tab
// escaped, as String::quoted() gives it, but of any length.
Output& write_quoted(Output& out, const String& text);

#endif
