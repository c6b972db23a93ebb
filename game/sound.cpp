/*
 * Installs the sound driver, finds and loads the effect samples, and forwards playback calls to
 * the library when there is a sample to play. load_sounds installs the driver first, then fills
 * the sample pointers, and raises sound_on last. A file that is in none of the directories ends
 * the program, while one that is found but cannot be read leaves its pointer null, which the
 * *_safe calls accept.
 */
#include "game/sound.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dl2/io.h"
#include "game/startup.h"
#include "platform/sound_config.h"

// Each entry ends in its separator, because find_in_path joins directory and name with nothing
// between them.
const char* const sound_path[] = {"snd\\", "..\\snd\\", ".\\", nullptr};

bool sound_on = false;

SAMPLE* sample_engine;
SAMPLE* sample_splat;
SAMPLE* sample_skid;
SAMPLE* sample_thump2;
SAMPLE* sample_orch5;
SAMPLE* sample_ploop;
SAMPLE* sample_warp;
SAMPLE* sample_bounce0;
SAMPLE* sample_bounce1;
SAMPLE* sample_bounce2;
SAMPLE* sample_lap;
SAMPLE* sample_bong;
SAMPLE* sample_warning;

void find_in_path(char* path, int path_size, const char* name, const char* const* dirs)
{
    for (int i = 0; dirs[i]; i++) {
        // A directory and name that do not fit cannot be opened either.
        int n = std::snprintf(path, (size_t)path_size, "%s%s", dirs[i], name);
        // snprintf returns the length it needed without the terminating zero, so a result equal to
        // path_size already means a cut-off path.
        if (n < 0 || n >= path_size) continue;
        if (plat_file_exists(path)) return;
    }
    message_out.write("Unable to find file: '").write(name).write("' in path:\n");
    for (int i = 0; dirs[i]; i++) message_out.write("(").write(i).write(") = ").write(dirs[i]).write("\n");
    // Control does not come back from a failed search, so callers can use the path without testing
    // it.
    std::exit(1);
}

SAMPLE* load_sample_in_path(const char* name, const char* const* dirs)
{
    char path[1000];
    find_in_path(path, name, dirs);
    return plat_load_sample(path);
}

namespace {

// One four-byte chunk; false at the end of the file.
bool read_chunk(std::FILE* f, char chunk[4])
{
    return std::fread(chunk, 1, 4, f) == 4;
}

// Reads chunks until one equals tag; false when the file ends first.
bool scan_for(std::FILE* f, const char* tag)
{
    // Steps through the file four bytes at a time and ignores hunk lengths, so a tag is matched
    // only at a multiple of four from where the scan starts. On success the file stands just
    // behind the tag; for BODY that is where the length begins.
    char chunk[4];
    while (read_chunk(f, chunk))
        if (std::memcmp(chunk, tag, 4) == 0) return true;
    return false;
}

// Closes the file on every return of load_iff_sample after the open; f must not be null.
struct FileCloser {
    std::FILE* f;
    ~FileCloser() { std::fclose(f); }
};

}  // namespace

SAMPLE* load_iff_sample(const char* name, const char* const* dirs)
{
    char path[1000];
    find_in_path(path, name, dirs);
    std::FILE* f = plat_fopen(path, "rb");
    if (!f) {
        message_out.write("Error opening file: ").write(name).write("\n");
        return nullptr;
    }
    FileCloser closer{f};

    char chunk[4];
    if (!read_chunk(f, chunk) || std::memcmp(chunk, "FORM", 4) != 0) {
        message_out.write("File '").write(name).write("' is not IFF type\n");
        return nullptr;
    }
    if (!scan_for(f, "8SVX")) {
        message_out.write("Cannot find 8SVX hunk in IFF file '").write(name).write("'\n");
        return nullptr;
    }
    if (!scan_for(f, "BODY")) {
        message_out.write("Cannot find BODY hunk in IFF file '").write(name).write("'\n");
        return nullptr;
    }
    unsigned char len[4];
    if (std::fread(len, 1, 4, f) != 4) {
        // A body without its length has no data either.
        message_out.write("IFF sound sample '").write(name).write("' is missing data\n");
        return nullptr;
    }
    // The length is stored high byte first: 00 00 27 10 gives 10000 points, one second at 10000
    // Hz.
    const uint32_t n = ((uint32_t)len[0] << 24) | ((uint32_t)len[1] << 16) | ((uint32_t)len[2] << 8) | len[3];

    // The library counts sample points in an int.
    SAMPLE* s = n <= (uint32_t)INT_MAX ? create_sample(8, 0, 10000, (int)n) : nullptr;
    if (!s) {
        message_out.write("No memory for sound sample '").write(name).write("'\n");
        return nullptr;
    }
    // The bytes are converted in place after reading: 0x80 (-128) plus 128 is 256, which the cast
    // wraps to 0; silence, 0, becomes 128, and 0x7F becomes 255.
    unsigned char* data = static_cast<unsigned char*>(s->data);
    if (std::fread(data, 1, n, f) != n) {
        // A short body gives up the whole sample, which must be freed here because no caller has
        // seen it yet.
        destroy_sample(s);
        message_out.write("IFF sound sample '").write(name).write("' is missing data\n");
        return nullptr;
    }
    // 8SVX is signed; the library's 8-bit samples are unsigned.
    for (uint32_t i = 0; i < n; i++) data[i] = (unsigned char)(data[i] + 128);
    return s;
}

void play_sample_safe(SAMPLE* s, int volume, int pan, int frequency, int loop)
{
    if (s) play_sample(s, volume, pan, frequency, loop);
}

void stop_sample_safe(SAMPLE* s)
{
    if (s) stop_sample(s);
}

void adjust_sample_safe(SAMPLE* s, int volume, int pan, int frequency, int loop)
{
    if (s) adjust_sample(s, volume, pan, frequency, loop);
}

bool install_sound_or_exit(int digi, int midi, const char* cfg_path)
{
    if (plat_install_sound(digi, midi, cfg_path) == 0) return true;
    // Text mode comes first, so that the error is not written while a graphics mode is up.
    plat_set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    message_out.write("\n*** Error installing sound driver:\n").write(allegro_error).write("\n\n");
    std::exit(1);
}

void load_sounds()
{
    // Without sound the sample pointers stay null and sound_on stays false.
    if (!use_sound) return;
    // The program's own path, so that "sound.cfg" is read from beside it.
    const char* program = (main_argv && main_argc > 0 && main_argv[0]) ? main_argv[0] : "";
    install_sound_or_exit(DIGI_AUTODETECT, MIDI_NONE, program);

    struct Entry {
        SAMPLE** sample;
        const char* file;
    };
    static const Entry table[] = {
        {&sample_engine, "engine.wav"},   {&sample_splat, "splat.wav"},     {&sample_skid, "skid.iff"},
        {&sample_thump2, "thump2.wav"},   {&sample_orch5, "orch5.wav"},     {&sample_ploop, "ploop.wav"},
        {&sample_warp, "warp.wav"},       {&sample_bounce0, "bounce0.wav"}, {&sample_bounce1, "bounce1.wav"},
        {&sample_bounce2, "bounce2.wav"}, {&sample_lap, "lap.wav"},         {&sample_bong, "bong.wav"},
        {&sample_warning, "warning.wav"},
    };
    for (const Entry& e : table) {
        // A sample that is already loaded is kept, not loaded over and leaked.
        if (*e.sample) continue;
        *e.sample = e.sample == &sample_skid ? load_iff_sample(e.file, sound_path) : load_sample_in_path(e.file, sound_path);
    }
    // This is set even if a file could not be read, so a single sample may still be null while
    // sound_on is true.
    sound_on = true;
}
