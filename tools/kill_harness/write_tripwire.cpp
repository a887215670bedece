/*
 * Wraps the file-changing calls of SQLite's unix layer so that the process can die at an exact one
 * of them. Arming swaps wrappers into the VFS's system call table and keeps the previous pointers;
 * the sync functions are defined here instead and look up the C library's versions. Each counted
 * call steps one shared counter, runs the real function and passes its result back, with a chance
 * to kill on either side.
 */
#include "write_tripwire.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <iterator>

namespace killharness {

namespace {

long calls = 0;
long killAt = 0;
When moment = When::Before;

void before() {
    ++calls;
    if (calls == killAt && moment == When::Before) raise(SIGKILL);
}
// Does not count again, so it tests the number before() gave to the same call. With killAt 3 and
// When::After, the third call passes before() with calls at 3, runs, and the process dies here.
void after() {
    if (calls == killAt && moment == When::After) raise(SIGKILL);
}

// The real call is this function's argument, so it has already returned when after() runs.
template <typename R>
R around(R result) {
    after();
    return result;
}

// Indexed like kCalls; the number each wrapper passes to original() must match its row there.
sqlite3_syscall_ptr originals[8];
template <typename F>
F original(int i) {
    return reinterpret_cast<F>(originals[i]);
}

int tripOpen(const char* path, int flags, int mode) {
    // Only an open that may create a file changes anything on disk.
    if (!(flags & O_CREAT)) return original<int (*)(const char*, int, int)>(0)(path, flags, mode);
    before();
    return around(original<int (*)(const char*, int, int)>(0)(path, flags, mode));
}
ssize_t tripWrite(int fd, const void* data, size_t n) {
    before();
    return around(original<ssize_t (*)(int, const void*, size_t)>(1)(fd, data, n));
}
ssize_t tripPwrite(int fd, const void* data, size_t n, off_t at) {
    before();
    return around(original<ssize_t (*)(int, const void*, size_t, off_t)>(2)(fd, data, n, at));
}
ssize_t tripPwrite64(int fd, const void* data, size_t n, off_t at) {
    before();
    return around(original<ssize_t (*)(int, const void*, size_t, off_t)>(3)(fd, data, n, at));
}
int tripFtruncate(int fd, off_t size) {
    before();
    return around(original<int (*)(int, off_t)>(4)(fd, size));
}
int tripUnlink(const char* path) {
    before();
    return around(original<int (*)(const char*)>(5)(path));
}
int tripFchmod(int fd, mode_t mode) {
    before();
    return around(original<int (*)(int, mode_t)>(6)(fd, mode));
}
int tripMkdir(const char* path, mode_t mode) {
    before();
    return around(original<int (*)(const char*, mode_t)>(7)(path, mode));
}

struct Call {
    const char* name;
    sqlite3_syscall_ptr trip;
};
const Call kCalls[] = {
    {"open", reinterpret_cast<sqlite3_syscall_ptr>(&tripOpen)},
    {"write", reinterpret_cast<sqlite3_syscall_ptr>(&tripWrite)},
    {"pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&tripPwrite)},
    {"pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&tripPwrite64)},
    {"ftruncate", reinterpret_cast<sqlite3_syscall_ptr>(&tripFtruncate)},
    {"unlink", reinterpret_cast<sqlite3_syscall_ptr>(&tripUnlink)},
    {"fchmod", reinterpret_cast<sqlite3_syscall_ptr>(&tripFchmod)},
    {"mkdir", reinterpret_cast<sqlite3_syscall_ptr>(&tripMkdir)},
};

// Until this is set, syncs from anywhere in the process pass through uncounted.
bool armed = false;

}  // namespace

// Call once per process: a second call would store the wrappers as originals, and they would then
// call themselves.
void armTripwire(long killAtCall, When when) {
    calls = 0;
    killAt = killAtCall;
    moment = when;
    armed = true;
    sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
    for (int i = 0; i < static_cast<int>(std::size(kCalls)); ++i) {
        originals[i] = vfs->xGetSystemCall(vfs, kCalls[i].name);
        // A null pointer means this SQLite build has no such call, so its entry stays untouched.
        if (originals[i]) vfs->xSetSystemCall(vfs, kCalls[i].name, kCalls[i].trip);
    }
}

long writeCallsSoFar() { return calls; }

}  // namespace killharness

// The syncs do not go through SQLite's table of system calls; the harness
// binary takes them over from the C library instead.
extern "C" int fdatasync(int fd) {
    using Sync = int (*)(int);
    // RTLD_NEXT skips this definition; calling fdatasync by name would recurse.
    static Sync real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fdatasync"));
    if (!killharness::armed) return real(fd);
    killharness::before();
    return killharness::around(real(fd));
}

extern "C" int fsync(int fd) {
    using Sync = int (*)(int);
    static Sync real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
    if (!killharness::armed) return real(fd);
    killharness::before();
    return killharness::around(real(fd));
}
