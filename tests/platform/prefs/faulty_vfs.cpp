/*
 * Wraps SQLite's default file system in one named "faulty" that passes calls on to the real one,
 * but returns an error code when the matching switch in g_faults is set. The FaultyDisk
 * constructor fills in g_vfs and makes it the default, so SQLite opens files through shimOpen,
 * which attaches kMethods and so routes later calls on that file through the shims. The switches
 * are read on each call, so a test can turn a fault on or off while a connection stays open. All
 * of this state is global to the process, so only one FaultyDisk should be alive at a time.
 */
#include "faulty_vfs.hpp"

#include <sqlite3.h>

#include <cstring>

namespace sd::test {
namespace {

// SQLite calls the shims as plain functions with no pointer to a FaultyDisk, so the switches live
// where both sides can reach them.
DiskFaults g_faults;
// Null until the first FaultyDisk is built, then kept. It has to be looked up before g_vfs becomes
// the default, or the lookup would find the shim and every forwarded call would call itself.
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs{};

// The real file follows this header in the memory SQLite gives us (szOsFile covers both).
struct ShimFile {
  // Must stay the first member: SQLite passes this address around and shim() casts it straight
  // back to the whole ShimFile.
  sqlite3_file base;
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
// Valid only after shimOpen has opened the real file, because the real method table is null or
// unset before that.
const sqlite3_io_methods& realMethods(sqlite3_file* f) { return *shim(f)->real()->pMethods; }

int shimClose(sqlite3_file* f) { return realMethods(f).xClose(shim(f)->real()); }
int shimRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  if (g_faults.reads) return SQLITE_IOERR_READ;
  return realMethods(f).xRead(shim(f)->real(), buffer, amount, offset);
}
int shimWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  // Returns before a single byte is passed on, so a refused write leaves the real file exactly as
  // it was.
  if (g_faults.writes) return SQLITE_FULL;
  return realMethods(f).xWrite(shim(f)->real(), buffer, amount, offset);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
  // Shares the switch with shimWrite, so the file can neither grow nor shrink while writes fail.
  if (g_faults.writes) return SQLITE_FULL;
  return realMethods(f).xTruncate(shim(f)->real(), size);
}
int shimSync(sqlite3_file* f, int flags) { return realMethods(f).xSync(shim(f)->real(), flags); }
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return realMethods(f).xFileSize(shim(f)->real(), size);
}
int shimLock(sqlite3_file* f, int level) { return realMethods(f).xLock(shim(f)->real(), level); }
int shimUnlock(sqlite3_file* f, int level) { return realMethods(f).xUnlock(shim(f)->real(), level); }
int shimCheckReservedLock(sqlite3_file* f, int* out) {
  return realMethods(f).xCheckReservedLock(shim(f)->real(), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) {
  return realMethods(f).xFileControl(shim(f)->real(), op, arg);
}
int shimSectorSize(sqlite3_file* f) { return realMethods(f).xSectorSize(shim(f)->real()); }
int shimDeviceCharacteristics(sqlite3_file* f) {
  return realMethods(f).xDeviceCharacteristics(shim(f)->real());
}
int shimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  if (g_faults.shm) return SQLITE_IOERR_SHMSIZE;  // what unix reports when the file cannot grow
  return realMethods(f).xShmMap(shim(f)->real(), region, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return realMethods(f).xShmLock(shim(f)->real(), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) { realMethods(f).xShmBarrier(shim(f)->real()); }
int shimShmUnmap(sqlite3_file* f, int deleteFlag) {
  return realMethods(f).xShmUnmap(shim(f)->real(), deleteFlag);
}
int shimFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;  // no memory mapping: every read goes through shimRead
  // A null pointer with SQLITE_OK means "not mapped", and SQLite then falls back to xRead.
  return SQLITE_OK;
}
int shimUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// The entries are matched by position, so their order must follow sqlite3_io_methods. Version 3
// tells SQLite that the shared-memory and fetch entries are present.
const sqlite3_io_methods kMethods = {
    3,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    shimShmMap,
    shimShmLock,
    shimShmBarrier,
    shimShmUnmap,
    shimFetch,
    shimUnfetch,
};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  ShimFile* file = shim(f);
  // SQLite calls xClose only if pMethods is set, so clearing it first keeps a failed open from
  // being closed.
  file->base.pMethods = nullptr;
  if (g_faults.open) return SQLITE_CANTOPEN;
  const int rc = g_real->xOpen(g_real, name, file->real(), flags, outFlags);
  if (file->real()->pMethods) file->base.pMethods = &kMethods;  // closed through us even on failure
  return rc;
}

int shimDelete(sqlite3_vfs*, const char* name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g_real->xAccess(g_real, name, flags, out);
}
int shimFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return g_real->xFullPathname(g_real, name, size, out);
}
void* shimDlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void shimDlError(sqlite3_vfs*, int size, char* out) { g_real->xDlError(g_real, size, out); }
void (*shimDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return g_real->xDlSym(g_real, handle, symbol);
}
void shimDlClose(sqlite3_vfs*, void* handle) { g_real->xDlClose(g_real, handle); }
int shimRandomness(sqlite3_vfs*, int size, char* out) { return g_real->xRandomness(g_real, size, out); }
int shimSleep(sqlite3_vfs*, int micros) { return g_real->xSleep(g_real, micros); }
int shimCurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int shimGetLastError(sqlite3_vfs*, int size, char* out) { return g_real->xGetLastError(g_real, size, out); }
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

}  // namespace

FaultyDisk::FaultyDisk() {
  g_faults = {};
  // Runs once per process; later instances only clear the switches and register the prepared g_vfs
  // again.
  if (!g_real) {
    g_real = sqlite3_vfs_find(nullptr);
    // The copy carries over the version, path limit and private data pointer, so only what differs
    // is set below.
    g_vfs = *g_real;
    g_vfs.zName = "faulty";
    // SQLite allocates this many bytes per open file. With an 8-byte header and a real size of 120
    // it would hand out 128, and real() would start at byte 8.
    g_vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_real->szOsFile;
    g_vfs.pNext = nullptr;
    g_vfs.xOpen = shimOpen;
    g_vfs.xDelete = shimDelete;
    g_vfs.xAccess = shimAccess;
    g_vfs.xFullPathname = shimFullPathname;
    g_vfs.xDlOpen = shimDlOpen;
    g_vfs.xDlError = shimDlError;
    g_vfs.xDlSym = shimDlSym;
    g_vfs.xDlClose = shimDlClose;
    g_vfs.xRandomness = shimRandomness;
    g_vfs.xSleep = shimSleep;
    g_vfs.xCurrentTime = shimCurrentTime;
    g_vfs.xGetLastError = shimGetLastError;
    g_vfs.xCurrentTimeInt64 = shimCurrentTimeInt64;
    // Version 3 also has the system-call overrides; those stay the real file system's.
  }
  // The 1 makes it the default, which is what a plain sqlite3_open uses.
  sqlite3_vfs_register(&g_vfs, 1);
}

FaultyDisk::~FaultyDisk() {
  g_faults = {};
  // A connection still open keeps using g_vfs, which is static and so stays valid, now with no
  // fault set.
  sqlite3_vfs_unregister(&g_vfs);
  sqlite3_vfs_register(g_real, 1);
}

DiskFaults& FaultyDisk::faults() { return g_faults; }

}  // namespace sd::test
