#include "platform/sound_config.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/allegro_base.h"
#include "platform/allegro_internals/sound_read_back.h"
#include "platform/paths.h"

namespace {

// The mixing rate the last translated file asked for; 0 when none did.
int configured_freq = 0;

// What the configuration in force at the last install asked for, read as
// install_sound reads it; before any, the library's own starting values.
PlatSoundSettings asked = {0, 0, 0, 0, -1, -1, -1};

// The slowest and fastest rates of the DOS cards "setup" offers.
const long lowest_card_rate = 11906;
const long highest_card_rate = 45454;

bool regular_file(const std::string& p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) a++;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) b--;
    return s.substr(a, b - a);
}

// A whole decimal number, or false.
bool parse_int(const std::string& s, long* out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != 0) return false;
    *out = v;
    return true;
}

std::string read_file(const std::string& path)
{
    std::string text;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return text;
    char buf[4096];
    size_t n;
    // A configuration file is a few lines; anything past 64 KB is not one.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() < 65536) text.append(buf, n);
    std::fclose(f);
    return text;
}

}  // namespace

std::string plat_find_sound_cfg(const char* cfg_path)
{
    std::string here = cfg_path ? plat_program_dir() + "sound.cfg" : std::string("sound.cfg");
    if (regular_file(here)) return here;
    const char* env = std::getenv("ALLEGRO");
    if (env && *env) {
        std::string dir = env;
        for (char& c : dir)
            if (c == '\\') c = '/';
        if (dir.back() != '/') dir += '/';
        if (regular_file(dir + "sound.cfg")) return dir + "sound.cfg";
    }
    return std::string();
}

namespace {

// The translation, also giving the mixing rate the file asks for (0: none).
std::string translate(const std::string& text, int* freq)
{
    *freq = 0;
    std::string out = "[sound]\n";
    size_t pos = 0;
    while (pos < text.size()) {
        // The library ends a line at a CR too: a lone one must end it here,
        // or what follows it would reach the library past these checks.
        size_t eol = text.find_first_of("\r\n", pos);
        if (eol == std::string::npos) eol = text.size();
        std::string line = trim(text.substr(pos, eol - pos));
        pos = eol + 1;
        size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || line[0] == '[' || eq == std::string::npos) continue;
        std::string key = trim(line.substr(0, eq));
        std::string value = trim(line.substr(eq + 1));
        long n = 0;
        bool numeric = parse_int(value, &n);
        auto is = [&](const char* k) { return strcasecmp(key.c_str(), k) == 0; };

        if (is("digi_card") || is("midi_card")) {
            // 0 is "None"; the DOS cards 1..6 mean "use what the host has".
            if (numeric && n == 0) out += is("digi_card") ? "digi_card = 0\n" : "midi_card = 0\n";
        } else if (is("flip_pan")) {
            if (numeric) out += "flip_pan = " + std::to_string(n) + "\n";
        } else if (is("sb_freq")) {
            if (numeric && n > 0) {
                // The DOS library rounds any rate to one its card plays, so a
                // hand-written one is held to the card's range here: 4.4's
                // ALSA mixer crashes at a rate of 1 Hz.
                if (n < lowest_card_rate) n = lowest_card_rate;
                if (n > highest_card_rate) n = highest_card_rate;
                out += "sound_freq = " + std::to_string(n) + "\n";
                *freq = (int)n;
            }
        } else if (value.empty()) {
            continue;
        } else if (is("sb_port")) {
            out += "sound_port = " + value + "\n";
        } else if (is("sb_dma")) {
            out += "sound_dma = " + value + "\n";
        } else if (is("sb_irq")) {
            out += "sound_irq = " + value + "\n";
        } else if (is("fm_port")) {
            out += "fm_port = " + value + "\n";
        } else if (is("mpu_port")) {
            out += "mpu_port = " + value + "\n";
        }
    }
    return out;
}

}  // namespace

std::string plat_translate_sound_cfg(const std::string& text)
{
    int freq;
    return translate(text, &freq);
}

namespace {

int install_with(const std::string& cfg, int digi, int midi)
{
    configured_freq = 0;
    bool overridden = false;
    if (!cfg.empty()) {
        std::string section = translate(read_file(cfg), &configured_freq);
        override_config_data(section.c_str(), (int)section.size());
        overridden = true;
    }
    // Sixteen voices for the engines and effects; but the stand-in for no
    // device has no voices at all and would be refused with a reservation.
    reserve_voices(16, -1);
    int r = install_sound(digi, midi, nullptr);
    if (r != 0) {
        reserve_voices(-1, -1);
        r = install_sound(digi, midi, nullptr);
    }
    asked.flip_pan = get_config_int("sound", "flip_pan", 0) ? 1 : 0;
    asked.freq = configured_freq;
    asked.port = get_config_hex("sound", "sound_port", -1);
    asked.dma = get_config_int("sound", "sound_dma", -1);
    asked.irq = get_config_int("sound", "sound_irq", -1);
    // The override would otherwise shadow the user's allegro.cfg from now on.
    if (overridden) override_config_file(nullptr);
    return r;
}

}  // namespace

int plat_install_sound(int digi, int midi, const char* cfg_path)
{
    return install_with(plat_find_sound_cfg(cfg_path), digi, midi);
}

int plat_install_sound_from_current_dir(int digi, int midi)
{
    // The file the setup utility's own writes land on, by the DOS name rule.
    std::string here = plat_native_path("sound.cfg");
    return install_with(regular_file(here) ? here : std::string(), digi, midi);
}

PlatSoundSettings plat_sound_settings()
{
    // Which drivers are in place, with what the configuration asked for; the
    // library's own record where it can be read.
    PlatSoundSettings s = asked;
    s.digi_card = digi_driver && digi_driver->id != DIGI_NONE ? 1 : 0;
    s.midi_card = midi_driver && midi_driver->id != MIDI_NONE ? 1 : 0;
    allegro_read_back_sound(s);
    return s;
}
