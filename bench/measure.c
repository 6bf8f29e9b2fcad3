/* Runs one program and prints its exit status, wall time and peak resident memory:
 *
 *   measure ERRFILE PROGRAM ARGS...     prints "STATUS SECONDS PEAK_BYTES"
 *
 * The program reads nothing, its standard output is discarded and its standard error goes to
 * ERRFILE. The peak is measured from this small process rather than from the benchmark's
 * interpreter, whose own memory a child forked from it would report until its exec.
 * A program killed by a signal gives the status 128 plus the signal's number. */
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: measure ERRFILE PROGRAM ARGS...\n");
        return 4;
    }
    int err = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null_in = open("/dev/null", O_RDONLY);
    int null_out = open("/dev/null", O_WRONLY);
    if (err < 0 || null_in < 0 || null_out < 0) {
        perror("measure: open");
        return 4;
    }
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = fork();
    if (pid < 0) {
        perror("measure: fork");
        return 4;
    }
    if (pid == 0) {
        dup2(null_in, 0);
        dup2(null_out, 1);
        dup2(err, 2);
        execvp(argv[2], argv + 2);
        perror(argv[2]);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) < 0) {
        perror("measure: wait4");
        return 4;
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    double seconds = (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9;
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    printf("%d %.6f %ld\n", code, seconds, (long)usage.ru_maxrss * 1024L);
    return 0;
}
