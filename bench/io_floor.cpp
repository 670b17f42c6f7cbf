// The floor of a whole run: the system calls that AddAnims cannot avoid, in one process and
// nothing else. It lists the nine source directories (readdir, no name kept), reads the nine
// parameter files whole, and replaces each as the tool does (a temporary file beside it, as many
// bytes as the run leaves there, fsync, rename over the file, fsync of the directory).
//
//   io_floor TREE SIZE1 ... SIZE9     (the sizes of the nine files after the run, type 1 first)
#include "floor_io.h"

int main(int argc, char** argv) {
  size_t sizes[9], largest;
  if (!floor_io::ParseSizes(argc, argv, sizes, &largest)) return 2;
  const std::string root = argv[1];
  size_t entries = 0;
  std::vector<char> read;
  // The bytes written are those of a buffer of the largest size, filled once; what they hold
  // costs nothing more to write.
  std::vector<char> written(largest, 'x');
  for (int i = 0; i < 9; ++i) {
    const std::string file = root + "/" + floor_io::kFiles[i];
    std::string temp;
    if (!floor_io::Read(file, &read) ||
        !floor_io::List(root + "/" + floor_io::kDirectories[i], &entries) ||
        !floor_io::WriteTemporary(root, written, sizes[i], &temp) ||
        !floor_io::RenameOver(root, temp, file))
      return 1;
  }
  return entries == 0 ? 1 : 0;
}
