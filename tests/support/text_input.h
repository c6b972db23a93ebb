// Text in memory for the reader's tests: a Tokeniser over a string, and an
// Output that keeps everything written to it.
#ifndef KESTRIX_TESTS_TEXT_INPUT_H
#define KESTRIX_TESTS_TEXT_INPUT_H

#include <cstdio>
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

class TextOutput : public Output {
public:
    Output& write(const char* t) override { text += t; return *this; }
    Output& write(char c) override { text += c; return *this; }
    Output& write(int i) override { text += std::to_string(i); return *this; }
    Output& write(double d) override
    {
        char scratch[400];
        std::snprintf(scratch, sizeof scratch, "%f", d);
        text += scratch;
        return *this;
    }
    std::string text;
};

// A file in the current directory holding `text`, removed with this object.
class ScratchFile {
public:
    ScratchFile(const char* name_, const std::string& text) : name(name_)
    {
        if (std::FILE* f = std::fopen(name, "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
    ~ScratchFile() { std::remove(name); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const char* const name;
};

// Named "mem" in messages.
inline Tokeniser* tokenise(const std::string& text)
{
    return new Tokeniser(new TextInput(text), String("mem"));
}

#endif
