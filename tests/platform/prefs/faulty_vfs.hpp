#pragma once
// An SQLite file system over the real one that fails on demand the way a full disk, a failing
// drive or a refused permission does, so tests reach those paths without root, a small tmpfs
// or a broken disk. While installed it is the default, so code under test needs no hook.
namespace sd::test {

struct DiskFaults {
  bool shm = false;     // the WAL's shared-memory file cannot be created (a full disk)
  bool writes = false;  // every write of a file fails with SQLITE_FULL
  bool open = false;    // files cannot be opened (permission denied, a lost drive)
  bool reads = false;   // every read fails with an I/O error
};

// Installs the faulty file system as the default for as long as it lives, with no fault set.
class FaultyDisk {
 public:
  FaultyDisk();
  ~FaultyDisk();
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;
  DiskFaults& faults();
};

}  // namespace sd::test
