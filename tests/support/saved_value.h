// A variable's value, saved when this is made and put back when it goes, so
// that a test or a fixture that changes a global leaves it as it found it.
// Members go in reverse order of declaration, after their class's own
// destructor has run: what that destructor frees is freed before the values
// it was standing in for come back.
#ifndef KESTRIX_TESTS_SAVED_VALUE_H
#define KESTRIX_TESTS_SAVED_VALUE_H

template <class T>
class SavedValue {
public:
    explicit SavedValue(T& variable) : variable(variable), value(variable) {}
    ~SavedValue() { variable = value; }

    SavedValue(const SavedValue&) = delete;
    SavedValue& operator=(const SavedValue&) = delete;

private:
    T& variable;
    const T value;
};

#endif
