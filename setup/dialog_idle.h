// What the utility's dialogs do while they wait for the user: the library's
// dialog loop polls without pause, so an idle object gives up the processor.
#ifndef KESTRIX_SETUP_DIALOG_IDLE_H
#define KESTRIX_SETUP_DIALOG_IDLE_H

// For MSG_IDLE.
void dialog_idle();

#endif
