#pragma once
// The system's SQLite file layer with faults on demand: a full disk, the next N writes failing,
// locks another program holds, a file the game may read but not write. Installed as the default
// layer, so the game's own store code opens its files through it unchanged.
#include <sqlite3.h>

#include <cstring>

namespace gs::test {

class FaultyVfs {
public:
    // Registers it as the default on first use; every store opened afterwards goes through it.
    static FaultyVfs& installed() {
        static FaultyVfs vfs;
        return vfs;
    }

    bool diskFull = false;     // every write fails as on a full disk
    int failNextWrites = 0;    // the next N writes fail so, then writes work again
    bool ioError = false;      // every write fails as on a failing device
    bool refuseLocks = false;  // a write lock is never granted, as when another program holds it
    bool readOnly = false;     // files open for reading only, as on a read-only medium
    int failedWrites = 0;      // writes refused so far

    void reset() {
        diskFull = ioError = refuseLocks = readOnly = false;
        failNextWrites = failedWrites = 0;
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // the system layer's file, stored right after this one
    };

    FaultyVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "grimshot-faulty";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultyVfs::open;
        setUpMethods();
        sqlite3_vfs_register(&vfs_, 1);
    }

    static FaultyVfs& self() { return installed(); }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    bool writeRefused() {
        if (diskFull || failNextWrites > 0) {
            if (failNextWrites > 0) --failNextWrites;
            ++failedWrites;
            return true;
        }
        return false;
    }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* me = static_cast<FaultyVfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->base.pMethods = nullptr;
        if (me->readOnly && (flags & SQLITE_OPEN_READWRITE)) {
            // As the system layer does when the file refuses writing: open it for reading instead.
            if (flags & SQLITE_OPEN_MAIN_DB) {
                flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
            } else {
                return SQLITE_CANTOPEN;
            }
        }
        int rc = me->real_->xOpen(me->real_, name, f->real, flags, outFlags);
        if (rc == SQLITE_OK && f->real->pMethods) {
            f->base.pMethods = &me->methods_;
            if (me->readOnly && outFlags && (flags & SQLITE_OPEN_MAIN_DB))
                *outFlags = (*outFlags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
        }
        return rc;
    }

    void setUpMethods() {
        std::memset(&methods_, 0, sizeof methods_);
        methods_.iVersion = 3;
        methods_.xClose = [](sqlite3_file* f) {
            int rc = real(f)->pMethods->xClose(real(f));
            f->pMethods = nullptr;
            return rc;
        };
        methods_.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xRead(real(f), p, n, at);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
            if (self().ioError) {
                ++self().failedWrites;
                return SQLITE_IOERR_WRITE;
            }
            if (self().writeRefused()) return SQLITE_FULL;
            return real(f)->pMethods->xWrite(real(f), p, n, at);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return real(f)->pMethods->xTruncate(real(f), size);
        };
        methods_.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        };
        methods_.xLock = [](sqlite3_file* f, int level) {
            if (self().refuseLocks && level >= SQLITE_LOCK_RESERVED) return SQLITE_BUSY;
            return real(f)->pMethods->xLock(real(f), level);
        };
        methods_.xUnlock = [](sqlite3_file* f, int level) {
            return real(f)->pMethods->xUnlock(real(f), level);
        };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        methods_.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** p) {
            return real(f)->pMethods->xShmMap(real(f), region, size, extend, p);
        };
        // In WAL mode the write lock is an exclusive lock on the shared index, not on the file.
        methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            if (self().refuseLocks && (flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_EXCLUSIVE))
                return SQLITE_BUSY;
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        methods_.xShmUnmap = [](sqlite3_file* f, int del) {
            return real(f)->pMethods->xShmUnmap(real(f), del);
        };
        methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
            return real(f)->pMethods->xFetch(real(f), at, n, p);
        };
        methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return real(f)->pMethods->xUnfetch(real(f), at, p);
        };
    }

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
    sqlite3_io_methods methods_;
};

}  // namespace gs::test
