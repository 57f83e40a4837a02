/* SPDX-FileCopyrightText: 2026 みょるぱベンチ developers */
/* SPDX-License-Identifier: MIT */

/* Preloaded (LD_PRELOAD), makes this machine read its clocks as one does whose clock source user
 * space cannot read (HPET, a TSC the kernel has marked unstable, some hypervisors' clocks): every
 * precise reading becomes a system call. The coarse clocks and time() are answered from memory
 * the kernel updates at every tick there too, so they are left alone. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

int clock_gettime(clockid_t clock, struct timespec* now)
{
    if (clock == CLOCK_REALTIME_COARSE || clock == CLOCK_MONOTONIC_COARSE) {
        /* The C library's own, through the vDSO; dlsym's object pointer is copied, as POSIX
         * allows, rather than cast. */
        static int (*vdso)(clockid_t, struct timespec*);
        if (!vdso) {
            void* found = dlsym(RTLD_NEXT, "clock_gettime");
            memcpy(&vdso, &found, sizeof vdso);
        }
        return vdso(clock, now);
    }
    return (int)syscall(SYS_clock_gettime, clock, now);
}

int gettimeofday(struct timeval* restrict now, void* restrict zone)
{
    return (int)syscall(SYS_gettimeofday, now, zone);
}

int timespec_get(struct timespec* now, int base)
{
    return base == TIME_UTC && syscall(SYS_clock_gettime, CLOCK_REALTIME, now) == 0 ? base : 0;
}
