/*
 * Sends text to an in-memory String or to a C stream behind one write interface. Copying or
 * assigning a String shares its StringRep and counts the holders, and the last one to let go
 * deletes it. write and set_char_at change the rep in place, so every holder sees the change;
 * copy() or assigning plain text gives a String a text of its own. String overflow is reported
 * through message_out.
 */
#include "dl2/io.h"

#include <cstdlib>
#include <cstring>

#include "dl2/check.h"
#include "platform/paths.h"

// Before every other static object, so their initialisers may report.
__attribute__((init_priority(101))) OutputFile message_out(stdout);
int number_of_errors = 0;

namespace {

// Copies until the terminator or count - 1 characters; always terminates.
int bounded_copy(char* dst, const char* src, int count)
{
    int n = 0;
    if (count <= 0) return 0;
    while (n < count - 1 && src[n]) {
        dst[n] = src[n];
        n++;
    }
    dst[n] = 0;
    return n;
}

void count_overflow()
{
    // The increment sits inside CHECK, so the count relies on CHECK evaluating its argument; at 10
    // the condition is false.
    CHECK(++number_of_errors < 10);
}

}  // namespace

String::String() : p(new StringRep) {}

String::String(const String& s) : Output(), p(s.p)
{
    p->reference_count++;
}

String::String(const char* text) : p(new StringRep)
{
    // Null counts as empty text, and anything past 999 characters is cut without a warning.
    p->length = bounded_copy(p->buffer, text ? text : "", 1000);
}

String::~String()
{
    release();
}

void String::release()
{
    if (--p->reference_count == 0) delete p;
}

String& String::operator=(const String& s)
{
    // Counted before the release: when a sole holder is assigned to itself, releasing first would
    // delete the rep being assigned.
    s.p->reference_count++;
    release();
    p = s.p;
    return *this;
}

String& String::operator=(const char* text)
{
    // A shared rep stays with its other holders, old text intact; a sole holder overwrites its
    // own.
    if (p->reference_count > 1) {
        p->reference_count--;
        p = new StringRep;
    }
    p->length = bounded_copy(p->buffer, text ? text : "", 1000);
    return *this;
}

bool String::equals(const String& s) const
{
    return p->length == s.p->length && std::memcmp(p->buffer, s.p->buffer, p->length) == 0;
}

bool String::equals(const char* text) const
{
    const size_t n = std::strlen(text);
    return n == (size_t)p->length && std::memcmp(p->buffer, text, n) == 0;
}

char String::char_at(int index) const
{
    CHECK(0 <= index);
    CHECK(index < p->length);
    return p->buffer[index];
}

void String::set_char_at(int index, char c)
{
    CHECK(0 <= index);
    if (index < p->length) {
        p->buffer[index] = c;
        return;
    }
    message_out.write("Called set_char_at with index = ").write(index).write(" but p->length = ").write(p->length).write("\n");
}

String String::copy() const
{
    String s;
    s.p->length = p->length;
    std::memcpy(s.p->buffer, p->buffer, sizeof p->buffer);
    return s;
}

char* String::to_chars(char* dst, int size) const
{
    // A size of zero or less leaves dst untouched, without even a terminator.
    bounded_copy(dst, p->buffer, size < 1000 ? size : 1000);
    return dst;
}

char quoted_escape(char c)
{
    switch (c) {
    case '"': return '"';
    case '\\': return '\\';
    case '\t': return 't';
    case '\n': return 'n';
    default: return 0;
    }
}

String String::quoted() const
{
    // The closing quote always fits, so that what the writers put in a file
    // reads back: a text whose quoted form would not fit loses its end, whole
    // escapes at a time, with one warning.
    String s;
    s.write('"');
    for (int i = 0; i < p->length; i++) {
        const char c = p->buffer[i];
        const char escape = quoted_escape(c);
        // The length already includes the opening quote. Stopping at 998 leaves index 998 for the
        // closing quote and 999 for the terminator.
        if (s.p->length + (escape ? 2 : 1) > 998) {
            message_out.write("*** Warning: string too long for char\n");
            count_overflow();
            break;
        }
        if (escape) {
            s.write('\\');
            s.write(escape);
        } else {
            s.write(c);
        }
    }
    s.write('"');
    return s;
}

Output& String::write(char c)
{
    // The longest text is 999 characters: at length 998 the character goes to index 998 and the
    // terminator to 999.
    if (p->length > 998) {
        message_out.write("*** Warning: string too long for char\n");
        count_overflow();
        return *this;
    }
    p->buffer[p->length++] = c;
    p->buffer[p->length] = 0;
    return *this;
}

Output& String::write(const char* text)
{
    // Measured first, so that a String can append its own text.
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < n; i++) {
        if (p->length > 998) {
            message_out.write("*** Warning: string too long for char*\n");
            count_overflow();
            break;
        }
        p->buffer[p->length++] = text[i];
    }
    p->buffer[p->length] = 0;
    return *this;
}

Output& Output::write(int i)
{
    char scratch[32];
    std::snprintf(scratch, sizeof scratch, "%d", i);
    return write(static_cast<const char*>(scratch));
}

Output& Output::write(double d)
{
    // %f writes out every integer digit: the largest double needs 309, plus sign, point and six
    // decimals, 317 characters in all.
    char scratch[400];
    std::snprintf(scratch, sizeof scratch, "%f", d);
    return write(static_cast<const char*>(scratch));
}

Output& operator<<(Output& out, const String& s)
{
    return out.write(s.chars());
}

OutputFile::OutputFile(const char* name) : f(plat_fopen(name, "wb")), owns(true) {}

OutputFile::OutputFile(std::FILE* file) : f(file), owns(false)
{
    // Messages must reach a pipe even when the program ends abnormally.
    if (f == stdout) std::setvbuf(stdout, nullptr, _IOLBF, 0);
}

OutputFile::~OutputFile()
{
    close();
}

bool OutputFile::close()
{
    // Closing an owned file nulls f, so a second close, such as the destructor's, does nothing and
    // returns false. A borrowed stream is just flushed and stays usable.
    if (!f) return false;
    if (std::fflush(f) != 0) failed = true;
    if (owns) {
        if (std::fclose(f) != 0) failed = true;
        f = nullptr;
    }
    return !failed;
}

Output& OutputFile::write(const char* text)
{
    // A null f drops the text quietly, and failed is not cleared again, so a caller can write
    // freely and test the result once at the end.
    if (f && std::fputs(text, f) < 0) failed = true;
    return *this;
}

Output& OutputFile::write(char c)
{
    if (f && std::fputc((unsigned char)c, f) == EOF) failed = true;
    return *this;
}

Output& OutputFile::write(int i)
{
    if (f && std::fprintf(f, "%d", i) < 0) failed = true;
    return *this;
}

Output& OutputFile::write(double d)
{
    if (f && std::fprintf(f, "%f", d) < 0) failed = true;
    return *this;
}

InputFile::InputFile(String name) : f(plat_fopen(name.chars(), "rb")), owns(true)
{
    if (!f) {
        message_out.write("Unable to open file '").write(name.chars()).write("' for reading\n");
        // Ending the run here means read_char needs no null test for a file opened by name.
        std::exit(1);
    }
}

InputFile::InputFile(std::FILE* file) : f(file), owns(false) {}

InputFile::~InputFile()
{
    if (owns && f) std::fclose(f);
}

int InputFile::read_char()
{
    int c = std::fgetc(f);
    return c == EOF ? -1 : c;
}
