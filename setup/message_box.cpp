#include "setup/message_box.h"

#include "platform/plat.h"
#include "setup/dialog_idle.h"

namespace {

// The box's frame is its idle object; a request from outside to leave
// closes the box first.
int message_box_frame_proc(int msg, DIALOG* d, int c)
{
    if (msg == MSG_IDLE && dialog_idle()) return D_CLOSE;
    return d_shadow_box_proc(msg, d, c);
}

}  // namespace

void message_box(const char* line1, const char* line2, const char* button)
{
    DIALOG_PROC frame = gui_shadow_box_proc;
    gui_shadow_box_proc = message_box_frame_proc;
    alert(line1, line2, nullptr, button, nullptr, 0, 0);
    gui_shadow_box_proc = frame;
}
