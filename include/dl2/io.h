// Reference-counted strings and the text streams every message goes through.
#ifndef DL2_IO_H
#define DL2_IO_H

#include <cstdio>

class Output {
public:
    virtual ~Output() {}
    virtual Output& write(const char* text) = 0;
    virtual Output& write(char c) = 0;
    // As printf's %d and %f give them, through write(const char*).
    virtual Output& write(int i);
    virtual Output& write(double d);
};

class Input {
public:
    virtual ~Input() {}
    // The next character as 0..255, or -1 at the end.
    virtual int read_char() = 0;
};

struct StringRep {
    int reference_count = 1;
    int length = 0;
    char buffer[1000] = {0};
};

class String : public Output {
public:
    String();
    String(const String& s);
    String(const char* text);
    ~String() override;

    String& operator=(const String& s);
    String& operator=(const char* text);

    bool equals(const String& s) const;
    bool equals(const char* text) const;
    int length() const { return p->length; }
    char char_at(int index) const;
    void set_char_at(int index, char c);
    String copy() const;
    char* to_chars(char* dst, int size) const;
    String quoted() const;
    // The text itself, terminated; valid while this String lives.
    const char* chars() const { return p->buffer; }

    using Output::write;
    Output& write(const char* text) override;
    Output& write(char c) override;

private:
    StringRep* p;
    void release();
};

Output& operator<<(Output& out, const String& s);

// The letter that follows the backslash when quoted() escapes c, or 0 when
// c stands for itself.
char quoted_escape(char c);

class OutputFile : public Output {
public:
    explicit OutputFile(const char* name);
    explicit OutputFile(std::FILE* f);
    ~OutputFile() override;
    // False when the file could not be opened, or a write failed.
    bool ok() const { return f != nullptr && !failed; }
    // Flushes and closes an owned file; false when anything was lost.
    bool close();

    Output& write(const char* text) override;
    Output& write(char c) override;
    Output& write(int i) override;
    Output& write(double d) override;

private:
    std::FILE* f;
    bool owns;
    bool failed = false;
};

class InputFile : public Input {
public:
    explicit InputFile(String name);
    explicit InputFile(std::FILE* f);
    ~InputFile() override;
    int read_char() override;

private:
    std::FILE* f;
    bool owns;
};

// Standard output; every progress message, warning and fatal message.
extern OutputFile message_out;
extern int number_of_errors;

#endif
