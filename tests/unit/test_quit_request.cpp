// Quit requests from outside: a signal is only noted; a wait acts on it with
// the program's action, once, and without one the program polls the flag.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/quit_request.h"
#include "platform/system.h"
#include "support/child_process.h"

namespace {

TEST(QuitRequest, ASignalIsNotedAndActedOnInTheNextWaitOnce)
{
    const int signals[] = {SIGTERM, SIGHUP, SIGINT};
    for (int sig : signals) {
        ChildResult r = run_in_child([sig] {
            // An exit hook that waits, as a later hook might: the request
            // must not end the program a second time from inside exit.
            std::atexit([] {
                plat_wait_retrace();
                std::printf("hook\n");
            });
            plat_watch_quit_requests();
            std::printf("before %d\n", plat_quit_requested() ? 1 : 0);
            std::raise(sig);
            std::printf("noted %d\n", plat_quit_requested() ? 1 : 0);
            // Without an action the waits only note it, as setup needs.
            plat_wait_retrace();
            std::printf("still running\n");
            plat_set_quit_action([] {
                std::printf("acting\n");
                std::exit(0);
            });
            plat_wait_retrace();
            std::printf("not acted on\n");
            std::fflush(stdout);
            std::_Exit(3);
        });
        EXPECT_TRUE(r.exited) << sig << r.out;
        EXPECT_EQ(r.exit_code, 0) << sig;
        EXPECT_EQ(r.out, "before 0\nnoted 1\nstill running\nacting\nhook\n") << sig;
    }
}

}  // namespace
