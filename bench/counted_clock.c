/* SPDX-FileCopyrightText: 2026 みょるぱベンチ developers */
/* SPDX-License-Identifier: MIT */

/* Preloaded (LD_PRELOAD), makes every run last exactly MYORUPA_READINGS readings of time(), so
 * that valgrind counts the instructions of runs of a known length whatever its slowdown: the wall
 * clock shows one second for that many readings, then the second ten later; the coarse monotonic
 * clock moves on by ten seconds at the same reading. A reading costs a few instructions, the
 * same in every build measured. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long left; /* readings before the clock shows its next second */
static long perRun;
static time_t base, shown;

static int (*Next(void))(clockid_t, struct timespec*)
{
    /* dlsym's object pointer is copied, as POSIX allows, rather than cast. */
    static int (*next)(clockid_t, struct timespec*);
    if (!next) {
        void* found = dlsym(RTLD_NEXT, "clock_gettime");
        memcpy(&next, &found, sizeof next);
    }
    return next;
}

time_t time(time_t* out)
{
    if (--left < 0) {
        if (perRun == 0) {
            const char* n = getenv("MYORUPA_READINGS");
            perRun = n && atol(n) > 0 ? atol(n) : 1;
            struct timespec now;
            Next()(CLOCK_REALTIME_COARSE, &now);
            base = shown = now.tv_sec;
        } else {
            shown += 10;
        }
        left = perRun - 1;
    }
    if (out)
        *out = shown;
    return shown;
}

int clock_gettime(clockid_t clock, struct timespec* now)
{
    const int result = Next()(clock, now);
    if (clock == CLOCK_MONOTONIC_COARSE)
        now->tv_sec += shown - base;
    return result;
}
