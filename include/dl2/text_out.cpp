/*
 * Gathers message text in a fixed buffer, noting when something was dropped, and writes escaped
 * text one character at a time.
 */
#include "dl2/text_out.h"

#include <cstdio>

Output& ClippedText::write(const char* text)
{
    for (const char* t = text ? text : ""; *t; t++) write(*t);
    return *this;
}

Output& ClippedText::write(char c)
{
    // A NUL would end the text early; it is never worth showing.
    if (c == 0) return *this;
    if (length < capacity)
        buffer[length++] = c;
    else
        clipped = true;
    return *this;
}

String ClippedText::text() const
{
    if (!clipped) return String(buffer);
    char shown[capacity + 1];
    // Keeps 996 characters and adds three dots, 999 in all; a text of exactly 999 characters is
    // not clipped and comes back whole.
    std::snprintf(shown, sizeof shown, "%.*s...", capacity - 3, buffer);
    return String(shown);
}

Output& write_quoted(Output& out, const String& text)
{
    out.write('"');
    for (int i = 0; i < text.length(); i++) {
        const char c = text.char_at(i);
        if (const char escape = quoted_escape(c))
            out.write('\\').write(escape);
        else
            out.write(c);
    }
    return out.write('"');
}
