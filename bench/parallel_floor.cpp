// The floor of a whole run that overlaps what it can: one thread for each of the nine types lists
// its directory, reads its parameter file and writes its temporary file (fsync included), all
// nine at once; the main thread renames each over its file in the types' order, as soon as that
// type's thread is done, with the tool's fsync of the directory after each rename. The same
// system calls as bench/io_floor.cpp; a run that overlaps nothing cannot come near it.
//
//   parallel_floor TREE SIZE1 ... SIZE9     (the sizes of the nine files after the run)
#include <thread>

#include "floor_io.h"

int main(int argc, char** argv) {
  size_t sizes[9], largest;
  if (!floor_io::ParseSizes(argc, argv, sizes, &largest)) return 2;
  const std::string root = argv[1];
  const std::vector<char> written(largest, 'x');
  size_t entries[9] = {};
  std::string temps[9];
  bool ok[9] = {};
  std::thread threads[9];
  for (int i = 0; i < 9; ++i) {
    threads[i] = std::thread([&, i] {
      std::vector<char> read;
      ok[i] = floor_io::Read(root + "/" + floor_io::kFiles[i], &read) &&
              floor_io::List(root + "/" + floor_io::kDirectories[i], &entries[i]) &&
              floor_io::WriteTemporary(root, written, sizes[i], &temps[i]);
    });
  }
  bool renamed = true;
  size_t total = 0;
  for (int i = 0; i < 9; ++i) {
    threads[i].join();
    total += entries[i];
    renamed =
        renamed && ok[i] && floor_io::RenameOver(root, temps[i], root + "/" + floor_io::kFiles[i]);
  }
  return renamed && total > 0 ? 0 : 1;
}
