// The rule: drawing calls go to the library as they are; only what 4.4 does differently gets a plat_ wrapper.
// What every game and setup source includes instead of <allegro.h>.
#ifndef KESTRIX_PLATFORM_PLAT_H
#define KESTRIX_PLATFORM_PLAT_H

#include "platform/allegro_base.h"
#include "platform/display.h"
#include "platform/fix.h"
#include "platform/keys.h"
#include "platform/paths.h"
#include "platform/quit_request.h"
#include "platform/system.h"

#endif
