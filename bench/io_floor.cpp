// The floor of a whole run: the system calls that AddAnims cannot avoid, in one process and
// nothing else. It lists the nine source directories (readdir, no name kept), reads the nine
// parameter files whole, and replaces each as the tool does (a temporary file beside it, as many
// bytes as the run leaves there, fsync, rename over the file, fsync of the directory).
//
//   io_floor TREE SIZE1 ... SIZE9     (the sizes of the nine files after the run, type 1 first)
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

namespace {

const char* const kDirectories[9] = {
    "actors/no_sym/a_80",    "actors/no_sym/b_50",      "actors/no_sym/c_lie",
    "actors/no_sym/d_stand", "actors/symmetry/a_80",    "actors/symmetry/b_50",
    "actors/symmetry/c_lie", "actors/symmetry/d_stand", "actors/sub_anim",
};
const char* const kFiles[9] = {"a_Anims.ini",  "b_Anims.ini",  "c_Anims.ini",
                               "d_Anims.ini",  "as_Anims.ini", "bs_Anims.ini",
                               "cs_Anims.ini", "ds_Anims.ini", "IdlAnims.ini"};

bool Fail(const std::string& what) {
  std::perror(what.c_str());
  return false;
}

// The entries are counted so that the loop cannot be dropped; their names are not kept.
bool List(const std::string& dir, size_t* count) {
  DIR* stream = opendir(dir.c_str());
  if (stream == nullptr) return Fail(dir);
  while (readdir(stream) != nullptr) ++*count;
  closedir(stream);
  return true;
}

bool Read(const std::string& path, std::vector<char>* bytes) {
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

bool Replace(const std::string& root, const std::string& path, const std::vector<char>& bytes,
             size_t size) {
  std::string temp = root + "/.floor-XXXXXX.tmp";
  const int fd = mkstemps(temp.data(), 4);
  if (fd < 0) return Fail(temp);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, bytes.data() + done, size - done);
    if (n <= 0) return Fail(temp);
    done += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0 || close(fd) != 0) return Fail(temp);
  if (rename(temp.c_str(), path.c_str()) != 0) return Fail(path);
  const int dirFd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return Fail(root);
  fsync(dirFd);
  close(dirFd);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 11) {
    std::fprintf(stderr, "usage: %s TREE SIZE1 ... SIZE9\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  size_t sizes[9], largest = 0;
  for (int i = 0; i < 9; ++i) {
    sizes[i] = std::strtoull(argv[i + 2], nullptr, 10);
    if (sizes[i] > largest) largest = sizes[i];
  }
  size_t entries = 0;
  std::vector<char> read;
  // The bytes written are those of a buffer of the largest size, filled once; what they hold
  // costs nothing more to write.
  std::vector<char> written(largest, 'x');
  for (int i = 0; i < 9; ++i) {
    const std::string file = root + "/" + kFiles[i];
    if (!Read(file, &read) || !List(root + "/" + kDirectories[i], &entries) ||
        !Replace(root, file, written, sizes[i]))
      return 1;
  }
  return entries == 0 ? 1 : 0;
}
