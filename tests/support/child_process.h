// Runs some code in a child process and collects what it printed and
// how it ended, for the paths that end the program.
#ifndef KESTRIX_TESTS_CHILD_PROCESS_H
#define KESTRIX_TESTS_CHILD_PROCESS_H

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

struct ChildResult {
    std::string out;  // standard output and standard error together
    bool exited = false;
    int exit_code = -1;
    bool signalled = false;
    int signal = 0;
};

inline ChildResult run_in_child(const std::function<void()>& body)
{
    std::fflush(stdout);
    std::fflush(stderr);
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[1]);
        body();
        std::fflush(stdout);
        std::exit(0);
    }
    close(fds[1]);
    ChildResult r;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) r.out.append(buf, (size_t)n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.exited = WIFEXITED(status);
    if (r.exited) r.exit_code = WEXITSTATUS(status);
    r.signalled = WIFSIGNALED(status);
    if (r.signalled) r.signal = WTERMSIG(status);
    return r;
}

#endif
