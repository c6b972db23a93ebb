// The typed value tree a list file is read into before its loader looks at
// it. Every value remembers its file and line, so that a loader can report
// any number of problems by place and stop only after the whole file.
#ifndef DL2_RNODE_H
#define DL2_RNODE_H

#include "dl2/dl2.h"
#include "dl2/io.h"
#include "dl2/tokeniser.h"

class RList;

class RNode {
    DL2_LINKS(RNode, RList)

    explicit RNode(Tokeniser& t);
    virtual bool is_bool() const { return false; }
    virtual bool is_char() const { return false; }
    virtual bool is_int() const { return false; }
    virtual bool is_double() const { return false; }
    virtual bool is_identifier() const { return false; }
    virtual bool is_string() const { return false; }
    virtual bool is_list() const { return false; }
    // The value of the asked kind; any other kind reports "... expected, "
    // and the value, and the caller goes on with the neutral result.
    virtual bool get_bool();
    virtual char get_char();
    virtual int get_int();
    virtual double get_double();
    virtual String get_identifier();
    virtual String get_string();
    virtual RList* get_list();
    virtual ~RNode();
    virtual void print(Output& out) const = 0;

    RNode(const RNode&) = delete;
    RNode& operator=(const RNode&) = delete;

    String get_file_name() const { return file_name; }
    int get_line() const { return line; }

    // "file:line: message" on message_out; counted, not fatal.
    void report_error(String message);

private:
    String file_name;
    int line;

    void report_expected(const char* what);
};

class RBool : public RNode {
public:
    explicit RBool(Tokeniser& t);
    bool is_bool() const override { return true; }
    bool get_bool() override { return value; }
    void print(Output& out) const override;
    bool value;
};

class RInt : public RNode {
public:
    explicit RInt(Tokeniser& t);
    bool is_int() const override { return true; }
    int get_int() override { return value; }
    void print(Output& out) const override;
    int value;
};

class RDouble : public RNode {
public:
    explicit RDouble(Tokeniser& t);
    bool is_double() const override { return true; }
    double get_double() override { return value; }
    void print(Output& out) const override;
    double value;
};

class RIdentifier : public RNode {
public:
    explicit RIdentifier(Tokeniser& t);
    bool is_identifier() const override { return true; }
    String get_identifier() override { return value; }
    void print(Output& out) const override;
    String value;
};

class RString : public RNode {
public:
    explicit RString(Tokeniser& t);
    bool is_string() const override { return true; }
    String get_string() override { return value; }
    void print(Output& out) const override;
    String value;
};

// A list value: at once a value and the list of its children, which it owns.
class RList : public RNode, public dl2_list<RNode, RList> {
public:
    DL2_INSTANCE()

    // Empty, at the Tokeniser's file and line.
    explicit RList(Tokeniser& t);
    ~RList() override;
    bool is_list() const override { return true; }
    RList* get_list() override { return this; }
    void print(Output& out) const override;
};

// Value errors reported in this run.
extern int error_count;

// Ends the program with the count ("1 error", "N errors") when any value
// error was reported; otherwise does nothing.
void exit_if_errors();

// Reads values into `list` from the current token up to, not including, its
// closing ")"; at top level the end of the file ends it too.
RList* parse_list(RList* list, Tokeniser& t, bool top_level);

// "(", the children separated by single blanks, ")".
Output& print_list(Output& out, const RList& list);

// `value` kept within min..max: clamped, or wrapped to the other bound. A
// change is reported on `where` unless it is null.
int clamp_field(int value, const char* name, int min, int max, RNode* where);
int wrap_field(int value, const char* name, int min, int max, RNode* where);

#endif
