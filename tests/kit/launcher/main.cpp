// launcher <report> <program> [argument]...: runs the program and reports its wait status and its
// peak memory in kilobytes. A process inherits the peak of the one that starts it, so only this
// small one can measure a program, not the test itself.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    const unsigned seconds_left = alarm(0);
    const pid_t child = fork();
    if (child == 0) {
        alarm(seconds_left);
        execv(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }

    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return 1;
    rlimit file_size{};
    getrlimit(RLIMIT_FSIZE, &file_size);
    file_size.rlim_cur = file_size.rlim_max;
    setrlimit(RLIMIT_FSIZE, &file_size);

    std::FILE* const report = std::fopen(argv[1], "w");
    if (report == nullptr) return 1;
    std::fprintf(report, "%d %ld\n", status, usage.ru_maxrss);
    return std::fclose(report) == 0 ? 0 : 1;
}
