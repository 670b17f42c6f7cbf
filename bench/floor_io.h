// The system calls of the floors (bench/io_floor.cpp, bench/parallel_floor.cpp): the nine source
// directories and parameter files, and the steps of replacing one file as the tool does.
#ifndef ADDANIMS_BENCH_FLOOR_IO_H_
#define ADDANIMS_BENCH_FLOOR_IO_H_

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace floor_io {

inline const char* const kDirectories[9] = {
    "actors/no_sym/a_80",    "actors/no_sym/b_50",      "actors/no_sym/c_lie",
    "actors/no_sym/d_stand", "actors/symmetry/a_80",    "actors/symmetry/b_50",
    "actors/symmetry/c_lie", "actors/symmetry/d_stand", "actors/sub_anim",
};
inline const char* const kFiles[9] = {"a_Anims.ini",  "b_Anims.ini",  "c_Anims.ini",
                                      "d_Anims.ini",  "as_Anims.ini", "bs_Anims.ini",
                                      "cs_Anims.ini", "ds_Anims.ini", "IdlAnims.ini"};

inline bool Fail(const std::string& what) {
  std::perror(what.c_str());
  return false;
}

// The entries are counted so that the loop cannot be dropped; their names are not kept.
inline bool List(const std::string& dir, size_t* count) {
  DIR* stream = opendir(dir.c_str());
  if (stream == nullptr) return Fail(dir);
  while (readdir(stream) != nullptr) ++*count;
  closedir(stream);
  return true;
}

inline bool Read(const std::string& path, std::vector<char>* bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || Fail(path);
  struct stat st;
  if (fstat(fd, &st) != 0) return Fail(path);
  bytes->resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < bytes->size()) {
    const ssize_t n = read(fd, bytes->data() + done, bytes->size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  return true;
}

// A temporary file beside the parameter files holding size bytes, fsynced and closed; its path
// goes to *temp.
inline bool WriteTemporary(const std::string& root, const std::vector<char>& bytes, size_t size,
                           std::string* temp) {
  *temp = root + "/.floor-XXXXXX.tmp";
  const int fd = mkstemps(temp->data(), 4);
  if (fd < 0) return Fail(*temp);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, bytes.data() + done, size - done);
    if (n <= 0) return Fail(*temp);
    done += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0 || close(fd) != 0) return Fail(*temp);
  return true;
}

// The rename over the file, then the fsync of its directory that makes the rename durable.
inline bool RenameOver(const std::string& root, const std::string& temp, const std::string& path) {
  if (rename(temp.c_str(), path.c_str()) != 0) return Fail(path);
  const int dirFd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return Fail(root);
  fsync(dirFd);
  close(dirFd);
  return true;
}

// The sizes of the nine files after the run, from argv[2] to argv[10]; false on a wrong count.
inline bool ParseSizes(int argc, char** argv, size_t sizes[9], size_t* largest) {
  if (argc != 11) {
    std::fprintf(stderr, "usage: %s TREE SIZE1 ... SIZE9\n", argv[0]);
    return false;
  }
  *largest = 0;
  for (int i = 0; i < 9; ++i) {
    sizes[i] = std::strtoull(argv[i + 2], nullptr, 10);
    if (sizes[i] > *largest) *largest = sizes[i];
  }
  return true;
}

}  // namespace floor_io

#endif  // ADDANIMS_BENCH_FLOOR_IO_H_
