// sound.cfg: the text the input holds is translated for the library as the
// game's sound start-up translates it, and the library parses the
// translation and reads the keys its sound installation reads. The
// translation must keep to what it promises: a [sound] section of known
// keys, no DOS card number, a mixing rate a card plays.
//
// Nothing here exits or keeps state from one input to the next (the
// library's override is dropped again, as the game drops it), so this target
// runs in libFuzzer's own process, without fuzz_isolated.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_harness.h"
#include "platform/allegro_base.h"
#include "platform/sound_config.h"

namespace {

const char* const translated_keys[] = {"digi_card", "midi_card", "flip_pan", "sound_freq", "sound_port",
                                       "sound_dma", "sound_irq", "fm_port",  "mpu_port"};

[[noreturn]] void broken(const char* what, const std::string& line)
{
    std::fprintf(stderr, "==fuzz== finding: the translation %s: \"%s\"\n", what, line.c_str());
    std::abort();
}

void check_translation(const std::string& out)
{
    const std::string head = "[sound]\n";
    if (out.compare(0, head.size(), head) != 0) broken("does not start with its section", out.substr(0, 40));
    size_t pos = head.size();
    while (pos < out.size()) {
        size_t eol = out.find('\n', pos);
        if (eol == std::string::npos) broken("has a last line without its end", out.substr(pos));
        const std::string line = out.substr(pos, eol - pos);
        pos = eol + 1;
        size_t eq = line.find(" = ");
        if (eq == std::string::npos || eq + 3 >= line.size()) broken("has a line that is no key = value", line);
        const std::string key = line.substr(0, eq), value = line.substr(eq + 3);
        bool known = false;
        for (const char* k : translated_keys) known = known || key == k;
        if (!known) broken("has a key of its own", line);
        if ((key == "digi_card" || key == "midi_card") && value != "0") broken("passes a DOS card number", line);
        if (key == "sound_freq") {
            const long rate = std::strtol(value.c_str(), nullptr, 10);
            if (rate < 11906 || rate > 45454) broken("passes a rate no card plays", line);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The library's configuration as a started library has it with no
    // allegro.cfg of the user's: before its start it cannot look for one.
    static const bool configured = (set_config_data("", 0), true);
    (void)configured;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string section = plat_translate_sound_cfg(text);
    check_translation(section);

    // What the library's install_sound reads from it.
    override_config_data(section.c_str(), (int)section.size());
    volatile unsigned sum = 0;
    sum += get_config_id("sound", "digi_card", DIGI_AUTODETECT);
    sum += get_config_id("sound", "midi_card", MIDI_AUTODETECT);
    sum += get_config_int("sound", "flip_pan", 0);
    sum += get_config_hex("sound", "sound_port", -1);
    sum += get_config_int("sound", "sound_dma", -1);
    sum += get_config_int("sound", "sound_irq", -1);
    sum += get_config_hex("sound", "fm_port", -1);
    sum += get_config_hex("sound", "mpu_port", -1);
    sum += get_config_int("sound", "digi_volume", -1);
    const int rate = get_config_int("sound", "sound_freq", -1);
    if (rate != -1 && (rate < 11906 || rate > 45454)) broken("reads back as another rate", std::to_string(rate));
    (void)sum;
    override_config_file(nullptr);
    return 0;
}
