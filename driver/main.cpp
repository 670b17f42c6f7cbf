#include <new>

#include "animparams/messages.h"
#include "driver/options.h"
#include "driver/run.h"
#include "platform/broken_pipe.h"
#include "platform/heap.h"
#include "platform/output.h"
#include "platform/real_file_system.h"

int main(int argc, char** argv) {
  platform::IgnoreBrokenPipe();
  platform::IgnoreFileSizeLimit();
  platform::ShareOneHeap();  // before the run starts its listing threads
  platform::ReturnLargeBlocks();
  platform::BufferedOutput out(platform::StandardStream::kOutput);
  platform::StandardOutput err(platform::StandardStream::kError, &out);
  const driver::CommandLine line = driver::ParseCommandLine(argc, argv);
  // When standard output carries a diff or a list, every message goes to standard error.
  const bool data = line.action == driver::Action::kRun && (line.options.diff || line.options.list);
  animparams::Console console(data ? static_cast<platform::Output&>(err) : out, err);
  switch (line.action) {
    case driver::Action::kHelp:
      console.Say(animparams::kUsage);
      return 0;
    case driver::Action::kVersion:
      console.Say(animparams::kVersion, ADDANIMS_NAME, ADDANIMS_VERSION);
      return 0;
    case driver::Action::kUsageError:
      console.SayError(line.error, line.errorArgument);
      console.SayError(animparams::kUsageHint);
      return driver::kExitUsage;
    case driver::Action::kRun:
      break;
  }
  platform::RealFileSystem disk;
  try {
    return driver::Run(line.options, disk, console, &out);
  } catch (const std::bad_alloc&) {
    // Each file holds its old bytes or its new ones: a replacement is a rename.
    console.SayError(animparams::kOutOfMemory);
    return -1;
  }
}
