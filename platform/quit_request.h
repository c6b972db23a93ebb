// A quit the user asks for from outside the program: the window's close
// button, or SIGTERM, SIGHUP or SIGINT. The handler and the close button only
// note the request; the program acts on it where it waits for the retrace,
// the tick or a key, so that it leaves through its exit hooks.
#ifndef KESTRIX_PLATFORM_QUIT_REQUEST_H
#define KESTRIX_PLATFORM_QUIT_REQUEST_H

// Installs the signal handlers and the close-button callback. The library
// puts its own signal handlers in place whenever it starts, so call this
// after every start of the library.
void plat_watch_quit_requests();

// True once a request has come in.
bool plat_quit_requested();

// What a request does in the waits: the action is called there, once. Without
// one (the default) the waits only note it and the program polls
// plat_quit_requested() itself.
void plat_set_quit_action(void (*action)());

// Runs the action when a request has come in; every wait calls it.
void plat_act_on_quit_request();

// For the platform's own start and shutdown of the library, which replace the
// signal handlers: puts ours back if the program watches for requests.
void plat_rewatch_quit_requests();

#endif
