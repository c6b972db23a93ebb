// Sleeping until a counter that another thread bumps has moved on. The
// retrace wait waits for the 70 Hz tick; polling for it wakes the game some
// fourteen times a frame, whereas the thread that bumps the counter can wake
// the one that waits, once.
#ifndef KESTRIX_PLATFORM_TICK_WAIT_H
#define KESTRIX_PLATFORM_TICK_WAIT_H

// Called by whoever bumps *counter, right after it did: wakes whoever sleeps
// in plat_sleep_while_unchanged on it.
void plat_wake_tick_sleepers(volatile int* counter);

// Returns once *counter differs from `seen`: at once if it does already,
// else when it is bumped.
void plat_sleep_while_unchanged(volatile int* counter, int seen);

#endif
