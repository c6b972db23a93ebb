#include "dl2/io.h"
#include "game/level_build.h"
#include "game/race.h"
#include "game/startup.h"
#include "levels/level_bank.h"
#include "levels/relief.h"
#include "platform/plat.h"

int main(int argc, char** argv)
{
    main_argc = argc;
    main_argv = argv;
    message_out.write("\n\nWelcome to the game\n");
    parse_options();
    load_level_bank();
    blitz_init();
    init_relief();
    build_level();
    play_game();
}
