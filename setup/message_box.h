// The setup utility's message box: one or two lines and one button, in the
// message-box colours (black on pale yellow).
#ifndef KESTRIX_SETUP_MESSAGE_BOX_H
#define KESTRIX_SETUP_MESSAGE_BOX_H

void message_box(const char* line1, const char* line2, const char* button);

#endif
