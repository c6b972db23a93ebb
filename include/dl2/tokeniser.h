// Reads the parenthesised-list syntax of the level bank and the options file
// one token at a time, counting lines for the messages. Any syntax error
// ends the program.
#ifndef DL2_TOKENISER_H
#define DL2_TOKENISER_H

#include "dl2/io.h"

enum TokenKind {
    TOKEN_EOF = -1,
    TOKEN_CHAR = 257,
    TOKEN_INT = 258,
    TOKEN_DOUBLE = 259,
    TOKEN_IDENTIFIER = 260,
    TOKEN_STRING = 261,
    TOKEN_BOOL = 262,
};

class Tokeniser {
public:
    // Opens the file (a missing one ends the program) and reads the first
    // token, so that it is current at once.
    explicit Tokeniser(String file_name);
    // Reads from `reader`, which it then owns; `file_name` names it in
    // messages.
    Tokeniser(Input* reader, String file_name);
    ~Tokeniser();
    Tokeniser(const Tokeniser&) = delete;
    Tokeniser& operator=(const Tokeniser&) = delete;

    // Moves to the following token; at the end it stays on end of file.
    void next();

    bool currently_eof() const { return type == TOKEN_EOF; }
    bool currently_char() const { return type == TOKEN_CHAR; }
    int get_type() const { return type; }

    // The current token's value; asking for another kind ends the program.
    bool get_bool();
    char get_char();
    int get_int();
    double get_double();
    String get_identifier();
    String get_string();

    int get_line() const { return line; }
    String get_file_name() const { return file_name; }

    // Reports a syntax error at the current line and ends the program.
    [[noreturn]] void error(String message);
    // The current token as the messages show it.
    String describe() const;

private:
    Input* reader;
    int current;  // 0..255, or -1 at the end
    int type;
    String file_name;
    char char_value = 0;
    int int_value = 0;
    double double_value = 0.0;
    String identifier_value;
    String string_value;
    bool bool_value = false;
    int line = 1;

    void advance();
    void skip_blanks();
    void read_number(bool negative);
    void read_identifier();
    void read_string();
    [[noreturn]] void wrong_kind(const char* kind) const;
};

#endif
