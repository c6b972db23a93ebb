// The options file: the file the input holds is read as the game reads it at
// start-up. When it loads, it is saved as the game saves it at exit and read
// once more, as the next start would: every option must come back with the
// value read, the written file must read without an error, and a second
// save must write the same bytes.
#include <string>

#include "fuzz_harness.h"
#include "gui/options_file.h"
#include "gui/prefs.h"

namespace {

int* const int_options[] = {
    &perm_screen_mode, &perm_volume,      &perm_mouse_slowness, &perm_number_of_cars, &key_1_forwards_a,
    &key_1_forwards_b, &key_1_reverse,    &key_1_left,          &key_1_right,         &key_2_forwards_a,
    &key_2_forwards_b, &key_2_reverse,    &key_2_left,          &key_2_right,
};

std::string option_values()
{
    std::string s;
    for (int* o : int_options) s += std::to_string(*o) + " ";
    s += std::to_string(perm_selected_level.length()) + ":" +
         std::string(perm_selected_level.chars(), (size_t)perm_selected_level.length());
    return s;
}

// Values no option can hold after a load, so that an option the written file
// left out shows.
void forget_options()
{
    for (int* o : int_options) *o = -7777;
    perm_selected_level = "<< not read >>";
}

void round_trip(const uint8_t* data, size_t size)
{
    // Found at the drive root, which is the scratch directory.
    fuzz_write_file("lre125.ini", data, size);
    // A bad file ends the program here, with its messages: as it should.
    load_config();
    const std::string read = option_values();

    fuzz_exit_is_a_fault("saving the options it had read");
    save_config();
    const std::string written = fuzz_read_file("lre125.ini");
    forget_options();
    fuzz_exit_is_a_fault("reading the options file it had written");
    load_config();
    const std::string read_again = option_values();
    if (read_again != read)
        fuzz_fault("the options read back differ from those read:\n  read: %.300s\n  back: %.300s", read.c_str(),
                   read_again.c_str());
    fuzz_exit_is_a_fault("saving the options read back");
    save_config();
    if (fuzz_read_file("lre125.ini") != written) fuzz_fault("a second save wrote other bytes than the first");
    fuzz_exit_is_expected();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_isolated(data, size, round_trip);
}
