#include "setup/sound_files.h"

#include <cstdio>
#include <string>

#include "platform/paths.h"
#include "platform/safe_file.h"
#include "setup/sound_settings.h"

namespace {

const char SOUND_CFG[] = "sound.cfg";
const char SOUND_BAK[] = "sound.bak";
const unsigned NEW_FILE_MODE = 0664;
// The most of the start-up file held in memory: a few lines are a sound
// configuration, and a file of any size still gets its backup on disk.
const size_t MOST_HELD = 1 << 20;

// "sound.cfg" as it was at start-up: its mode, for when a detection has
// deleted it, and its bytes, for when no backup could be made.
enum class StartFile { absent, read, unreadable };
StartFile start_cfg = StartFile::absent;
unsigned start_cfg_mode = NEW_FILE_MODE;
std::string start_cfg_bytes;

unsigned new_cfg_mode()
{
    return start_cfg == StartFile::absent ? NEW_FILE_MODE : start_cfg_mode;
}

bool write_cfg(const std::string& bytes)
{
    return plat_write_file(SOUND_CFG, new_cfg_mode(), [&bytes](std::FILE* f) {
               return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
           }) == FileWrite::written;
}

}  // namespace

bool write_sound_config()
{
    return write_cfg(sound_config_text());
}

bool copy_file(const char* source, const char* target)
{
    // A new copy has the source's mode, so that putting it back keeps it.
    unsigned mode;
    return plat_file_mode(source, mode) && plat_copy_file(source, target, mode) == FileWrite::written;
}

bool delete_sound_config()
{
    return plat_delete_file_behind(SOUND_CFG);
}

void back_up_sound_config()
{
    if (!plat_file_exists(SOUND_CFG)) return;
    start_cfg = StartFile::unreadable;
    if (!plat_file_mode(SOUND_CFG, start_cfg_mode)) start_cfg_mode = NEW_FILE_MODE;
    if (plat_read_file(SOUND_CFG, start_cfg_bytes, MOST_HELD)) start_cfg = StartFile::read;
    // A file this run cannot write cannot change, so there is nothing to put
    // back, and a backup would outlive the run.
    if (!plat_file_exists(SOUND_BAK) && plat_file_writable(SOUND_CFG)) copy_file(SOUND_CFG, SOUND_BAK);
}

bool sound_config_can_go_back()
{
    return start_cfg != StartFile::unreadable || plat_file_exists(SOUND_BAK);
}

void keep_sound_config()
{
    if (write_sound_config()) plat_delete_file_behind(SOUND_BAK);
}

void restore_sound_config()
{
    if (plat_file_exists(SOUND_BAK)) {
        plat_replace_file(SOUND_BAK, SOUND_CFG);
        return;
    }
    switch (start_cfg) {
    case StartFile::absent:
        // The one a test wrote.
        delete_sound_config();
        break;
    case StartFile::read: {
        std::string now;
        if (!plat_read_file(SOUND_CFG, now, MOST_HELD) || now != start_cfg_bytes) write_cfg(start_cfg_bytes);
        break;
    }
    case StartFile::unreadable:
        // Nothing to put back: the file stays as it is.
        break;
    }
}
