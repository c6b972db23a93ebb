/*
 * Splits a character stream into tokens with one character of lookahead. `current` holds the first
 * character not yet used, and advance() replaces it and counts line feeds. next() skips blanks and
 * comments, picks a reader by the first character, and leaves the kind in `type` and the value in
 * that kind's field. The getters check `type` and do not move on, so a caller reads the value
 * first and calls next() afterwards. Malformed input and a getter of the wrong kind both end the
 * program.
 */
#include "dl2/tokeniser.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "dl2/text_out.h"
#include "platform/system.h"

namespace {

// Fraction digits beyond these cannot change a double that matters here, and
// keeping them would make the numerator inexact.
const int max_fraction_digits = 15;

bool is_blank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Takes an int, as its neighbours do, so that the end mark -1 can be tested like a character.
bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

bool is_letter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

Tokeniser::Tokeniser(String name) : Tokeniser(new InputFile(name), name) {}

// The order matters: advance() loads the first character into `current`, and next() builds the
// first token from it.
Tokeniser::Tokeniser(Input* input, String name) : reader(input), current(-1), type(TOKEN_EOF), file_name(name)
{
    advance();
    next();
}

Tokeniser::~Tokeniser()
{
    delete reader;
}

void Tokeniser::advance()
{
    current = reader->read_char();
    if (current == '\n' && line < INT_MAX) line++;
}

void Tokeniser::skip_blanks()
{
    // Blanks and comments may alternate, so the loop repeats until a pass skips nothing. A comment
    // stops at its line feed, which the next pass takes as a blank.
    for (;;) {
        bool skipped = false;
        while (is_blank(current)) {
            advance();
            skipped = true;
        }
        // Skipped character by character, never stored, so no comment is
        // too long.
        if (current == ';') {
            skipped = true;
            while (current != -1 && current != '\n') advance();
        }
        if (!skipped) return;
    }
}

void Tokeniser::next()
{
    skip_blanks();
    bool negative = false;
    if (current == '-') {
        advance();
        negative = true;
    }
    if (is_digit(current)) {
        read_number(negative);
    } else if (is_letter(current)) {
        read_identifier();
    } else if (current == '"') {
        read_string();
    } else if (current == '#') {
        // A "#" needs the character after it to be told apart: "#t" and "#f" are booleans.
        // Otherwise "#" is a token of its own, and the character after it stays in `current` for
        // the following token.
        advance();
        if (current == 't' || current == 'f') {
            bool_value = current == 't';
            type = TOKEN_BOOL;
            advance();
        } else {
            char_value = '#';
            type = TOKEN_CHAR;
        }
    } else if (current == -1) {
        // Nothing is advanced here, so `current` stays -1 and further calls give end of file
        // again.
        type = TOKEN_EOF;
    } else {
        char_value = static_cast<char>(current);
        type = TOKEN_CHAR;
        advance();
    }
}

void Tokeniser::read_number(bool negative)
{
    // The whole part is kept exactly while it may still become an int, and
    // as a double for a number with a full stop.
    int64_t whole = 0;
    bool too_big = false;
    double whole_double = 0.0;
    while (is_digit(current)) {
        int digit = current - '0';
        whole_double = whole_double * 10.0 + digit;
        if (!too_big) {
            whole = whole * 10 + digit;
            // The limit is one above INT_MAX because 2147483648 is still valid after a minus sign.
            // Once past it `whole` stops growing, so a long run of digits cannot overflow the 64
            // bits.
            if (whole > int64_t(INT_MAX) + 1) too_big = true;
        }
        advance();
    }
    if (current == '.') {
        advance();
        double numerator = 0.0;
        double denominator = 1.0;
        int digits = 0;
        while (is_digit(current)) {
            // Further digits are read but not used, so they do not start a new token.
            if (digits < max_fraction_digits) {
                numerator = numerator * 10.0 + (current - '0');
                denominator *= 10.0;
                digits++;
            }
            advance();
        }
        // For 3.25 the whole part is 3, the numerator 25 and the denominator 100. With no digits
        // after the full stop the fraction is 0 / 1, so "3." reads as 3.0.
        double value = whole_double + numerator / denominator;
        double_value = negative ? -value : value;
        type = TOKEN_DOUBLE;
    } else {
        if (too_big || (!negative && whole > INT_MAX)) error("Integer does not fit in 32 bits");
        // The sign is applied in 64 bits before narrowing, so 2147483648 becomes INT_MIN without
        // overflowing an int.
        int_value = negative ? static_cast<int>(-whole) : static_cast<int>(whole);
        type = TOKEN_INT;
    }
    skip_blanks();
}

void Tokeniser::read_identifier()
{
    std_assert(isalpha(current));
    // Read to its end whatever its length; what a String cannot hold is
    // dropped with the String's own warning.
    String text;
    // Blanks, parentheses and the end of the file end an identifier. Digits and punctuation after
    // the first letter belong to it, even a ";", so a comment needs a blank or parenthesis before
    // it.
    while (current != -1 && !is_blank(current) && current != '(' && current != ')') {
        text.write(static_cast<char>(current));
        advance();
    }
    identifier_value = text;
    type = TOKEN_IDENTIFIER;
}

void Tokeniser::read_string()
{
    std_assert(current == '"');
    advance();
    // As for identifiers, a String holds what fits and warns of the rest.
    String text;
    // Each turn handles one character of the string, or one escape pair. A line feed is accepted
    // as it stands, so a string may run over several lines.
    for (;;) {
        if (current == -1) {
            ClippedText message;
            message.write("End of file before end of string: ");
            write_quoted(message, text);
            error(message.text());
        }
        if (current == '"') break;
        // A string is handed on as a C string (drawn, written back, made a
        // file name): a NUL would cut it there, and a file written back
        // with the cut text would no longer read.
        if (current == 0) {
            ClippedText message;
            message.write("NUL character in string: ");
            write_quoted(message, text);
            error(message.text());
        }
        char c = static_cast<char>(current);
        if (current == '\\') {
            advance();
            switch (current) {
            case '"': c = '"'; break;
            case '\\': c = '\\'; break;
            case 'n': c = '\n'; break;
            case 't': c = '\t'; break;
            case -1: continue;  // reported as the end of the file above
            default: {
                ClippedText message;
                message.write("Unrecognised escape sequence: \\").write(static_cast<char>(current));
                error(message.text());
            }
            }
        }
        text.write(c);
        advance();
    }
    // Steps over the closing quote, so that the following token does not start a new string with
    // it.
    advance();
    string_value = text;
    type = TOKEN_STRING;
}

void Tokeniser::error(String message)
{
    message_out.write("Tokeniser reports the following error:\n\n");
    message_out << file_name;
    message_out.write(":").write(line).write(": ") << message;
    message_out.write("\n\n").write("Tokeniser errors are serious!\n");
    std::exit(1);
}

String Tokeniser::describe() const
{
    ClippedText d;
    switch (type) {
    case TOKEN_BOOL: d.write("(bool, ").write(bool_value ? "#t" : "#f").write(")"); break;
    case TOKEN_CHAR:
        // The code goes through unsigned char so that it shows as 0..255 even where char is
        // signed. A closing parenthesis gives "(char, ')' (41))".
        d.write("(char, '").write(char_value).write("' (").write(int(static_cast<unsigned char>(char_value))).write("))");
        break;
    case TOKEN_INT: d.write("(int, ").write(int_value).write(")"); break;
    case TOKEN_DOUBLE: d.write("(double, ").write(double_value).write(")"); break;
    case TOKEN_IDENTIFIER: d.write("(identifier, ").write(identifier_value.chars()).write(")"); break;
    case TOKEN_STRING: d.write("(string, \"").write(string_value.chars()).write("\")"); break;
    default: d.write("(UNKNOWN! current = ").write(current).write(", type = ").write(type).write(")"); break;
    }
    return d.text();
}

void Tokeniser::wrong_kind(const char* kind) const
{
    message_out.write("Coding error in Tokeniser call: tried to get_").write(kind).write(", but current token = ");
    message_out << describe();
    message_out.write("\n");
    std::exit(1);
}

// The value fields keep what earlier tokens left in them, so each getter checks the kind before it
// hands its field out.
bool Tokeniser::get_bool()
{
    if (type != TOKEN_BOOL) wrong_kind("bool");
    return bool_value;
}

char Tokeniser::get_char()
{
    if (type != TOKEN_CHAR) wrong_kind("char");
    return char_value;
}

int Tokeniser::get_int()
{
    if (type != TOKEN_INT) wrong_kind("int");
    return int_value;
}

double Tokeniser::get_double()
{
    if (type != TOKEN_DOUBLE) wrong_kind("double");
    return double_value;
}

String Tokeniser::get_identifier()
{
    if (type != TOKEN_IDENTIFIER) wrong_kind("identifier");
    return identifier_value;
}

String Tokeniser::get_string()
{
    if (type != TOKEN_STRING) wrong_kind("string");
    return string_value;
}
