// Following the race with the view, and the stamps of the last carry.
#ifndef KESTRIX_GAME_CAMERA_H
#define KESTRIX_GAME_CAMERA_H

class CarNode;

// frame_counter at the last "Whoops!" carry, and when the trailing car was
// last seen near the window.
extern int last_whoops_frame;
extern int trailer_seen_frame;

// Once a frame after the messages: b is null unless both players race and
// neither has finished. Ends by copying the frame's rectangles to the screen.
void update_view(CarNode* a, CarNode* b);

#endif
