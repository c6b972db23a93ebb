// The game's start: the command line, the data, the level, then the race.
#include "dl2/io.h"
#include "game/level_build.h"
#include "game/race.h"
#include "game/startup.h"
#include "levels/level_bank.h"
#include "levels/relief.h"
#include "platform/plat.h"
#include "renderer/sprite_table.h"

int main(int argc, char** argv)
{
    main_argc = argc;
    main_argv = argv;
    message_out.write("\n\nWelcome to the game\n");
    parse_options();
    load_table_sprites();
    // The options file comes with the menus.
    load_level_bank();
    blitz_init();
    init_relief();
    // The editors' cursor clean-up and the global menus come with the menus.
    build_level();
    play_game();
}
