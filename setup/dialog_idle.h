// What the utility's dialogs do while they wait for the user: the library's
// dialog loop polls without pause, so an idle object gives up the processor,
// and it closes its dialog when the user asks from outside to leave (the
// window's close button, SIGTERM, SIGINT or SIGHUP), which the main dialog
// takes as "Exit Without Saving".
#ifndef KESTRIX_SETUP_DIALOG_IDLE_H
#define KESTRIX_SETUP_DIALOG_IDLE_H

// For MSG_IDLE: true when a request to leave has come in.
bool dialog_idle();

#endif
