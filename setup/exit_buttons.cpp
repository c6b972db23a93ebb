// The two ways out of the dialog: keep the settings, or put the files back
// as they were at start-up.
#include "setup/dialog_idle.h"
#include "setup/dialog_procs.h"
#include "setup/sound_files.h"

int exit_and_save_proc(int msg, DIALOG* d, int c)
{
    if (d_button_proc(msg, d, c) != D_CLOSE) return D_O_K;
    keep_sound_config();
    return D_CLOSE;
}

int exit_without_saving_proc(int msg, DIALOG* d, int c)
{
    // The dialog's idle object: a request from outside to leave is this
    // button.
    bool leave = msg == MSG_IDLE && dialog_idle();
    if (!leave && d_button_proc(msg, d, c) != D_CLOSE) return D_O_K;
    restore_sound_config();
    return D_CLOSE;
}
