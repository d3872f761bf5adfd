/* measure [--cgroup PROCS_FILE] [--rss-trace FILE] -- COMMAND...: one timed run.
 *
 * Runs COMMAND with its standard output and error to /dev/null (the lines
 * of a run cost their writes, not a terminal's drawing) and prints one line:
 *   status=N wall=S user=S sys=S cpu=S maxrss_kb=K vcsw=N ivcsw=N
 * wall from the fork to the end, user and sys of the process and of every
 * child it waited for, maxrss the largest resident set among them (a
 * process's high-water mark counts what it held before its exec, so the
 * forking parent must be this small program, not a script), vcsw and ivcsw
 * the voluntary and involuntary context switches.
 * --cgroup writes the child's pid into that cgroup's procs file before the
 * exec, so the whole run reads under the group's limits.
 * --rss-trace samples the child's resident memory every 5 ms into FILE,
 * one "seconds kibibytes" line each. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { RSS_EVERY_US = 5000 };

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static double seconds(struct timeval t) { return (double)t.tv_sec + (double)t.tv_usec / 1e6; }

static int usage(void) {
    fprintf(stderr, "usage: measure [--cgroup PROCS_FILE] [--rss-trace FILE] -- COMMAND...\n");
    return 2;
}

static void joinCgroup(const char *procs) {
    FILE *f = fopen(procs, "w");
    if (!f || fprintf(f, "%d\n", (int)getpid()) < 0 || fclose(f) != 0) {
        perror(procs);
        _exit(126);
    }
}

static pid_t start(char **command, const char *cgroup) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (cgroup) joinCgroup(cgroup);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execvp(command[0], command);
    _exit(127);
}

static long residentKib(pid_t pid) {
    char path[64];
    long pages = -1, resident = -1;
    snprintf(path, sizeof path, "/proc/%d/statm", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f) return -1;
    if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
    fclose(f);
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/* Waits for pid, sampling its resident memory into trace meanwhile. */
static int waitFor(pid_t pid, FILE *trace, double began, struct rusage *used) {
    int status = 0;
    for (;;) {
        const pid_t done = wait4(pid, &status, trace ? WNOHANG : 0, used);
        if (done == pid) return status;
        if (done < 0) {
            perror("wait4");
            exit(1);
        }
        const long kib = residentKib(pid);
        if (kib >= 0) fprintf(trace, "%.4f %ld\n", now() - began, kib);
        usleep(RSS_EVERY_US);
    }
}

int main(int argc, char **argv) {
    const char *cgroup = NULL, *tracePath = NULL;
    int at = 1;
    for (; at + 1 < argc && strcmp(argv[at], "--") != 0; at += 2) {
        if (strcmp(argv[at], "--cgroup") == 0) cgroup = argv[at + 1];
        else if (strcmp(argv[at], "--rss-trace") == 0) tracePath = argv[at + 1];
        else return usage();
    }
    if (at + 1 >= argc || strcmp(argv[at], "--") != 0) return usage();
    FILE *trace = tracePath ? fopen(tracePath, "w") : NULL;
    if (tracePath && !trace) {
        perror(tracePath);
        return 1;
    }
    struct rusage used;
    const double began = now();
    const int status = waitFor(start(argv + at + 1, cgroup), trace, began, &used);
    const double wall = now() - began;
    if (trace) fclose(trace);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    printf("status=%d wall=%.3f user=%.3f sys=%.3f cpu=%.3f maxrss_kb=%ld vcsw=%ld ivcsw=%ld\n", code, wall,
           seconds(used.ru_utime), seconds(used.ru_stime), seconds(used.ru_utime) + seconds(used.ru_stime),
           used.ru_maxrss, used.ru_nvcsw, used.ru_nivcsw);
    return 0;
}
