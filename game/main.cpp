#include "dl2/io.h"
#include "game/startup.h"
#include "platform/plat.h"

int main(int argc, char** argv)
{
    main_argc = argc;
    main_argv = argv;
    message_out.write("\n\nWelcome to the game\n");
    parse_options();
    blitz_init();

    // Until the race arrives: show the screen and leave on Escape.
    while (!dos_key(KEY_ESC)) {
        plat_vsync();
        plat_idle();
    }
    std::exit(0);
}
