#include "animparams/messages.h"
#include "driver/options.h"
#include "driver/run.h"
#include "platform/broken_pipe.h"
#include "platform/error_text.h"
#include "platform/heap.h"
#include "platform/output.h"
#include "platform/real_file_system.h"

int main(int argc, char** argv) {
  platform::IgnoreBrokenPipe();
  platform::ShareOneHeap();  // before the run starts its listing threads
  platform::ReturnLargeBlocks();
  const driver::CommandLine line = driver::ParseCommandLine(argc, argv);
  // When standard output carries a diff or a list, every message goes to standard error.
  const bool data = line.action == driver::Action::kRun && driver::WritesData(line.options);
  // A diff's lines end as the files' lines do, CR LF on every system.
  platform::BufferedOutput out(
      platform::StandardStream::kOutput,
      line.options.diff ? platform::Translation::kNone : platform::Translation::kText);
  platform::StandardOutput err(platform::StandardStream::kError, &out);
  animparams::Console console(data ? static_cast<platform::Output&>(err) : out, err);
  int status = 0;
  switch (line.action) {
    case driver::Action::kHelp:
      console.Say(animparams::kUsage);
      break;
    case driver::Action::kVersion:
      console.Say(animparams::kVersion, ADDANIMS_NAME, ADDANIMS_VERSION);
      break;
    case driver::Action::kUsageError:
      console.SayError(line.error, line.errorArgument, line.errorSecond);
      console.SayError(animparams::kUsageHint);
      return driver::kExitUsage;
    case driver::Action::kRun: {
      platform::RealFileSystem disk;
      status = driver::Run(line.options, disk, console, &out);
      break;
    }
  }
  // Where standard output is what the run is for, output that did not all go out fails the run.
  out.Flush();
  if ((data || line.action != driver::Action::kRun) && out.Failure() != 0) {
    console.SayError(animparams::kOutputWriteError, platform::ErrorText(out.Failure()));
    return -1;
  }
  return status;
}
