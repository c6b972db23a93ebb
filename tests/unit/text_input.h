// A Tokeniser over text held in memory, for the reader's tests.
#ifndef KESTRIX_TESTS_TEXT_INPUT_H
#define KESTRIX_TESTS_TEXT_INPUT_H

#include <string>

#include "dl2/io.h"
#include "dl2/tokeniser.h"

class TextInput : public Input {
public:
    explicit TextInput(std::string text_) : text(std::move(text_)) {}
    int read_char() override { return at < text.size() ? (unsigned char)text[at++] : -1; }

private:
    std::string text;
    size_t at = 0;
};

// Named "mem" in messages.
inline Tokeniser* tokenise(const std::string& text)
{
    return new Tokeniser(new TextInput(text), String("mem"));
}

#endif
