// What every game and setup source includes instead of <allegro.h>.
#ifndef KESTRIX_PLATFORM_PLAT_H
#define KESTRIX_PLATFORM_PLAT_H

#include "allegro_base.h"
#include "display.h"
#include "fix.h"
#include "keys.h"
#include "paths.h"
#include "system.h"

#endif
