// The level bank: the bank the input holds is read as the game reads it at
// start-up. When it loads, it is saved as the game saves it at exit and read
// once more, as the next start would: the same values must come back, the
// written bank must read without an error, and a second save must write the
// same bytes.
#include <cstdio>
#include <string>

#include "fuzz_harness.h"
#include "levels/level.h"
#include "levels/level_bank.h"

namespace {

void add(std::string& s, const String& text)
{
    // Byte for byte, a NUL included: the String's own length.
    s += std::to_string(text.length()) + ":" + std::string(text.chars(), (size_t)text.length()) + " ";
}

void add(std::string& s, long long v)
{
    s += std::to_string(v) + " ";
}

// Every value the bank holds, each level on a line of its own.
std::string bank_values()
{
    std::string s;
    for (LevelNode* l = levels->begin(); l; l = l->next()) {
        s += "level ";
        add(s, l->name);
        add(s, l->width);
        add(s, l->height);
        add(s, l->best_time);
        add(s, l->best_player);
        add(s, l->palette_name);
        s += "track ";
        for (TrackNode* n = l->track_list->begin(); n; n = n->next()) {
            add(s, n->checkpoint);
            add(s, n->x.v);
            add(s, n->y.v);
            add(s, n->angle.v);
            add(s, n->length.v);
        }
        s += "hills ";
        for (HillNode* h = l->hill_list->begin(); h; h = h->next()) {
            add(s, h->x);
            add(s, h->y);
            add(s, h->width);
            add(s, h->height);
        }
        s += "\n";
    }
    return s;
}

// Where the two first differ, for the report.
size_t first_difference(const std::string& a, const std::string& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) i++;
    return i;
}

void round_trip(const uint8_t* data, size_t size)
{
    fuzz_write_file("data/demo.set", data, size);
    // A bad bank ends the program here, with its messages: as it should.
    load_level_bank();
    const std::string read = bank_values();

    fuzz_exit_is_a_fault("saving the bank it had read");
    save_level_bank();
    const std::string written = fuzz_read_file("data/demo.set");
    fuzz_exit_is_a_fault("reading the bank it had written");
    load_level_bank();
    const std::string read_again = bank_values();
    if (read_again != read) {
        const size_t at = first_difference(read, read_again);
        fuzz_fault("the bank read back differs from the bank read, at value byte %zu:\n  read: %.200s\n  back: %.200s",
                   at, read.c_str() + (at > 40 ? at - 40 : 0), read_again.c_str() + (at > 40 ? at - 40 : 0));
    }
    fuzz_exit_is_a_fault("saving the bank read back");
    save_level_bank();
    if (fuzz_read_file("data/demo.set") != written) fuzz_fault("a second save wrote other bytes than the first");
    fuzz_exit_is_expected();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_isolated(data, size, round_trip);
}
