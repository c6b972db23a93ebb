// The one place that includes <allegro.h>. It keeps Allegro 4.4 from taking
// names the game defines itself: the fix type, the key codes and the default
// palette.
#ifndef KESTRIX_PLATFORM_ALLEGRO_BASE_H
#define KESTRIX_PLATFORM_ALLEGRO_BASE_H

#define ALLEGRO_NO_FIX_CLASS
#define ALLEGRO_NO_KEY_DEFINES
#define default_palette allegro_default_palette
#include <allegro.h>
#undef default_palette

#endif
