// Keys read from the key state by the race and the editors: a key that acts
// once a press, and the wait for a key to come up.
#ifndef KESTRIX_GAME_KEY_PRESS_H
#define KESTRIX_GAME_KEY_PRESS_H

// True once a press of the key; the flag remembers that it acted and is
// cleared while the key is up.
bool key_once(int scancode, bool& flag);

// A busy wait; the mouse stays polled and a quit request is acted on.
void wait_key_up(int scancode);

#endif
