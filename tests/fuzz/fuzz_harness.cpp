#include "fuzz_harness.h"

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system.h"

extern "C" {
// The coverage counters of -fsanitize=fuzzer: one section for the whole
// program, which the linker brackets with these two symbols.
extern uint8_t __start___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
extern uint8_t __stop___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
// Present only in a build for coverage figures (-fprofile-instr-generate):
// a child leaves through _exit, so it writes its profile itself.
int __llvm_profile_write_file(void) __attribute__((weak));
}

namespace {

enum Outcome : int { running, returned, exited, fault };

// What a child tells its parent, in memory both share.
struct Report {
    volatile int outcome;
    char message[2048];
};

Report* report = nullptr;
uint8_t* child_counters = nullptr;  // in the same shared mapping
size_t counters_size = 0;

char base_dir[512];
char run_dir[600];
char output_path[700];

// In the child: what it is doing while an exit would be a finding.
const char* exit_fault = nullptr;

[[noreturn]] void end_child(Outcome outcome)
{
    std::fflush(nullptr);
    if (__llvm_profile_write_file) __llvm_profile_write_file();
    if (counters_size) std::memcpy(child_counters, __start___sancov_cntrs, counters_size);
    report->outcome = outcome;
    _exit(0);
}

// Registered in the child before the body runs, so it runs after every exit
// hook the game registers: their coverage counts, and libFuzzer's own hook
// (which would report the exit as a crash) never runs.
void child_exit_hook()
{
    if (exit_fault) {
        std::snprintf(report->message, sizeof report->message, "the program exited while %s", exit_fault);
        end_child(fault);
    }
    end_child(exited);
}

int remove_entry(const char* path, const struct stat*, int, struct FTW*)
{
    return std::remove(path);
}

void remove_tree(const char* path)
{
    nftw(path, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

void remove_base_dir()
{
    remove_tree(base_dir);
}

// The end of what the program wrote on standard output, for a finding.
void print_output_tail()
{
    int fd = open(output_path, O_RDONLY);
    if (fd < 0) return;
    static char tail[4096];
    off_t end = lseek(fd, 0, SEEK_END);
    off_t from = end > (off_t)sizeof tail ? end - (off_t)sizeof tail : 0;
    ssize_t n = pread(fd, tail, sizeof tail, from);
    close(fd);
    if (n <= 0) return;
    std::fprintf(stderr, "==fuzz== the program's output%s:\n", from > 0 ? " (its end)" : "");
    std::fwrite(tail, 1, (size_t)n, stderr);
    std::fprintf(stderr, "\n");
}

[[noreturn]] void run_child(const uint8_t* data, size_t size, void (*body)(const uint8_t*, size_t), pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    if (chdir(run_dir) != 0) _exit(1);
    int out = open(output_path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || dup2(out, 1) < 0) _exit(1);
    close(out);
    std::atexit(child_exit_hook);
    body(data, size);
    end_child(returned);
}

}  // namespace

// A small quarantine: every input forks the fuzzer's process, and the time a
// fork takes grows with the memory the parent has touched. And an allocation
// too large to make returns null, as the C library's does: the library's
// sample loader asks for one on a damaged WAV and gives up on the null.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16:allocator_may_return_null=1";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // As in the tests: nothing waits for a retrace that never comes, and no
    // setting of the user's points the game outside its scratch directory.
    setenv("KESTRIX_NO_RETRACE_WAIT", "1", 1);
    unsetenv("winbootdir");
    unsetenv("KESTRIX_DOS_ROOT");
    unsetenv("ALLEGRO");
    // As the programs start the library: no display, and ASCII text.
    plat_early_init();

    const char* tmp = std::getenv("TMPDIR");
    std::snprintf(base_dir, sizeof base_dir, "%s/kestrix-fuzz-XXXXXX", tmp && *tmp ? tmp : "/tmp");
    if (!mkdtemp(base_dir)) {
        std::perror("kestrix fuzz: no scratch directory");
        std::abort();
    }
    std::atexit(remove_base_dir);
    std::snprintf(run_dir, sizeof run_dir, "%s/run", base_dir);
    std::snprintf(output_path, sizeof output_path, "%s/stdout.txt", base_dir);

    if (__start___sancov_cntrs && __stop___sancov_cntrs > __start___sancov_cntrs)
        counters_size = (size_t)(__stop___sancov_cntrs - __start___sancov_cntrs);
    void* shared = mmap(nullptr, sizeof(Report) + counters_size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        std::perror("kestrix fuzz: no shared memory");
        std::abort();
    }
    report = static_cast<Report*>(shared);
    child_counters = static_cast<uint8_t*>(shared) + sizeof(Report);
    return 0;
}

int fuzz_isolated(const uint8_t* data, size_t size, void (*body)(const uint8_t*, size_t))
{
    report->outcome = running;
    report->message[0] = 0;
    remove_tree(run_dir);
    if (mkdir(run_dir, 0700) != 0) {
        std::perror("kestrix fuzz: no scratch directory");
        std::abort();
    }
    std::fflush(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("kestrix fuzz: fork");
        std::abort();
    }
    if (pid == 0) run_child(data, size, body, parent);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The child's counters count for this input: libFuzzer reads them when
    // this call returns.
    for (size_t i = 0; i < counters_size; i++)
        if (child_counters[i] > __start___sancov_cntrs[i]) __start___sancov_cntrs[i] = child_counters[i];

    const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                          (report->outcome == returned || report->outcome == exited);
    if (!finished) {
        if (report->outcome == fault)
            std::fprintf(stderr, "==fuzz== finding: %s\n", report->message);
        else if (WIFSIGNALED(status))
            std::fprintf(stderr, "==fuzz== finding: the input's process was killed by signal %d\n", WTERMSIG(status));
        else
            std::fprintf(stderr,
                         "==fuzz== finding: the input's process ended with code %d before the input was done"
                         " (a sanitizer's report above, or an exit hook that left by _Exit)\n",
                         WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        print_output_tail();
        remove_tree(run_dir);
        // libFuzzer saves the input as the crash.
        std::abort();
    }
    remove_tree(run_dir);
    return 0;
}

void fuzz_exit_is_a_fault(const char* doing)
{
    exit_fault = doing;
}

void fuzz_exit_is_expected()
{
    exit_fault = nullptr;
}

void fuzz_fault(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(report->message, sizeof report->message, format, args);
    va_end(args);
    end_child(fault);
}

void fuzz_write_file(const char* path, const uint8_t* data, size_t size)
{
    char dirs[1024];
    std::snprintf(dirs, sizeof dirs, "%s", path);
    for (char* p = dirs; *p; p++) {
        if (*p != '/' || p == dirs) continue;
        *p = 0;
        mkdir(dirs, 0700);
        *p = '/';
    }
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) fuzz_fault("could not make the input file %s", path);
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n <= 0) fuzz_fault("could not write the input file %s", path);
        data += n;
        size -= (size_t)n;
    }
    close(fd);
}

std::string fuzz_read_file(const char* path)
{
    std::string text;
    int fd = open(path, O_RDONLY);
    if (fd < 0) return text;
    char buf[65536];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, (size_t)n);
    close(fd);
    return text;
}
