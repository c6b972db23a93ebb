#include "platform/alsa_errors.h"

#include <alsa/asoundlib.h>

#include <cstdlib>
#include <cstring>

namespace {

void drop_alsa_error(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void plat_quiet_alsa_errors()
{
    const char* wanted = std::getenv("KESTRIX_ALSA_ERRORS");
    if (wanted && std::strcmp(wanted, "1") == 0) return;
    // The library's sound modules load this same libasound, so the handler
    // covers them too.
    snd_lib_error_set_handler(drop_alsa_error);
}
