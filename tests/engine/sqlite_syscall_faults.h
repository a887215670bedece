#pragma once

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

// Makes the system calls of SQLite's unix layer fail as a full disk, a failing
// disk or a read-only file or folder would, for the life of the object. The
// tests run as root, where file modes refuse nothing, so the calls themselves
// are replaced. One at a time.
class SqliteSyscallFaults {
public:
    enum class Fault {
        None,
        NoSpace,         // every write, truncate and extension fails with ENOSPC
        IoError,         // the same with EIO
        ReadOnlyFiles,   // files open for reading only; nothing can be created
        ReadOnlyFolder,  // files that exist open as usual; none can be created or removed
    };

    explicit SqliteSyscallFaults(Fault fault = Fault::None) {
        vfs_ = sqlite3_vfs_find("unix");
        for (Call& c : calls()) c.original = vfs_->xGetSystemCall(vfs_, c.name);
        for (Call& c : calls())
            if (c.original) vfs_->xSetSystemCall(vfs_, c.name, c.replacement);
        set(fault);
    }
    ~SqliteSyscallFaults() {
        set(Fault::None);
        vfs_->xSetSystemCall(vfs_, nullptr, nullptr);  // every call back to its default
    }
    SqliteSyscallFaults(const SqliteSyscallFaults&) = delete;
    SqliteSyscallFaults& operator=(const SqliteSyscallFaults&) = delete;

    void set(Fault fault) { current() = fault; }

private:
    struct Call {
        const char* name;
        sqlite3_syscall_ptr replacement;
        sqlite3_syscall_ptr original = nullptr;
    };

    static Fault& current() {
        static Fault fault = Fault::None;
        return fault;
    }
    static int writeErrno() { return current() == Fault::IoError ? EIO : current() == Fault::NoSpace ? ENOSPC : EROFS; }
    static bool writesFail() { return current() == Fault::NoSpace || current() == Fault::IoError; }

    template <typename F>
    static F original(int index) {
        return reinterpret_cast<F>(calls()[index].original);
    }

    static int fakeOpen(const char* path, int flags, int mode) {
        const bool refused = current() == Fault::ReadOnlyFiles    ? (flags & (O_RDWR | O_WRONLY | O_CREAT)) != 0
                             : current() == Fault::ReadOnlyFolder ? (flags & O_CREAT) && access(path, F_OK) != 0
                                                                  : false;
        if (refused) {
            errno = EACCES;
            return -1;
        }
        return original<int (*)(const char*, int, int)>(0)(path, flags, mode);
    }
    static ssize_t fakeWrite(int fd, const void* data, size_t n) {
        if (writesFail()) return errno = writeErrno(), -1;
        return original<ssize_t (*)(int, const void*, size_t)>(1)(fd, data, n);
    }
    static ssize_t fakePwrite(int fd, const void* data, size_t n, off_t at) {
        if (writesFail()) return errno = writeErrno(), -1;
        return original<ssize_t (*)(int, const void*, size_t, off_t)>(2)(fd, data, n, at);
    }
    static ssize_t fakePwrite64(int fd, const void* data, size_t n, off_t at) {
        if (writesFail()) return errno = writeErrno(), -1;
        return original<ssize_t (*)(int, const void*, size_t, off_t)>(3)(fd, data, n, at);
    }
    static int fakeFtruncate(int fd, off_t size) {
        if (writesFail()) return errno = writeErrno(), -1;
        return original<int (*)(int, off_t)>(4)(fd, size);
    }
    static int fakeUnlink(const char* path) {
        if (current() == Fault::ReadOnlyFiles || current() == Fault::ReadOnlyFolder) return errno = EACCES, -1;
        return original<int (*)(const char*)>(5)(path);
    }

    static Call (&calls())[6] {
        static Call table[6] = {
            {"open", reinterpret_cast<sqlite3_syscall_ptr>(&fakeOpen)},
            {"write", reinterpret_cast<sqlite3_syscall_ptr>(&fakeWrite)},
            {"pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&fakePwrite)},
            {"pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&fakePwrite64)},
            {"ftruncate", reinterpret_cast<sqlite3_syscall_ptr>(&fakeFtruncate)},
            {"unlink", reinterpret_cast<sqlite3_syscall_ptr>(&fakeUnlink)},
        };
        return table;
    }

    sqlite3_vfs* vfs_ = nullptr;
};
