// The game's start: the command line, the data, the level and the menus, then the race.
#include "dl2/io.h"
#include "game/level_build.h"
#include "game/race.h"
#include "game/sound.h"
#include "game/startup.h"
#include "gui/global_menus.h"
#include "gui/options_file.h"
#include "levels/level_bank.h"
#include "levels/relief.h"
#include "platform/plat.h"
#include "renderer/sprite_table.h"

// The global menus are made, and the title picture loaded, with the other
// static objects before main() runs.
[[maybe_unused]] static const bool global_menus_made = (create_global_menus(), true);

namespace {

// Each car list owns the engine loop of its computer cars, loaded when the
// lists are made, before main(): the file must be there even without sound.
struct CarListEngines {
    CarListEngines()
    {
        plat_early_init();
        racing_cars.engine_sample = load_sample_in_path("engine.wav", sound_path);
        racing_cars.last_distance = 0;
        parked_cars.engine_sample = load_sample_in_path("engine.wav", sound_path);
        parked_cars.last_distance = 0;
    }
} car_list_engines;

// The game itself: the first race, then the frame loop for ever.
[[noreturn]] void play_game()
{
    start_game();
    for (;;) race_frame();
}

}  // namespace

int main(int argc, char** argv)
{
    main_argc = argc;
    main_argv = argv;
    message_out.write("\n\nWelcome to the game\n");
    parse_options();
    load_table_sprites();
    load_config();
    load_level_bank();
    blitz_init();
    init_relief();
    register_bitmap_cleanup();
    build_level();
    build_menus();
    play_game();
}
