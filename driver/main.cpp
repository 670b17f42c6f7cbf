#include <cstdlib>  // defines __GLIBC__ on such systems
#include <new>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "animparams/messages.h"
#include "driver/merge.h"
#include "driver/options.h"
#include "driver/run.h"
#include "driver/usage.h"
#include "driver/watch.h"
#include "platform/broken_pipe.h"
#include "platform/command_line.h"
#include "platform/console_window.h"
#include "platform/cores.h"
#include "platform/error_text.h"
#include "platform/output.h"
#include "platform/real_file_system.h"

int main(int argc, char** argv) {
  platform::IgnoreBrokenPipe();
  platform::IgnoreFileSizeLimit();
#if defined(__GLIBC__)
  // The C library of Linux keeps a freed block of up to 32 MB resident once it has seen blocks
  // that large freed: a run that frees a listing and then writes its file holds both. Blocks of
  // 1 MB and more mapped on their own keep the peak at what is in use (bench/README.md has the
  // figures); the fixed limit also stops the library from raising it.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // One arena for every thread: what a set read on a thread frees stays usable by the caller's
  // thread, which would otherwise hold both (8 MB more at the peak of a million idle anims).
  mallopt(M_ARENA_MAX, 1);
#endif
  // Destroyed last, after the output below has gone out.
  const platform::KeepWindowOpen window(animparams::kPressAnyKey);
  const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  driver::CommandLine line =
      driver::ParseCommandLine(static_cast<int>(pointers.size()), pointers.data());
  // A studio whose games share a parameter file above them sets it once; "0" leaves it off.
  const char* allowOutside = std::getenv("ADDANIMS_ALLOW_OUTSIDE");
  if (allowOutside != nullptr && *allowOutside != '\0' && std::string(allowOutside) != "0")
    line.options.allowOutside = true;
  // When standard output carries a diff or a list, every message goes to standard error.
  const bool data = line.action == driver::Action::kRun && driver::WritesData(line.options);
  // A diff's lines end as the files' lines do, CR LF on every system.
  platform::BufferedOutput out(
      platform::StandardStream::kOutput,
      line.options.diff ? platform::Translation::kNone : platform::Translation::kText);
  platform::StandardOutput err(platform::StandardStream::kError, &out);
  animparams::Console console(data ? static_cast<platform::Output&>(err) : out, err);
  if (platform::StandardStreamsShareDestination()) console.ShareOnePlace();
  int status = 0;
  switch (line.action) {
    case driver::Action::kHelp:
      console.Say(driver::kUsage);
      break;
    case driver::Action::kVersion:
      console.Say(animparams::kVersion, ADDANIMS_NAME, ADDANIMS_VERSION);
      break;
    case driver::Action::kUsageError:
      console.SayError(line.error, line.errorArgument, line.errorSecond);
      console.SayError(animparams::kUsageHint);
      return driver::kExitUsage;
    case driver::Action::kRun: {
      // A run in one thread, for a system short of threads or for comparing the two; and on one
      // core, where threads only take turns with the caller (bench/README.md).
      const char* sequential = std::getenv("ADDANIMS_SEQUENTIAL");
      const driver::Concurrency concurrency =
          (sequential != nullptr && std::string(sequential) == "1") || platform::UsableCores() < 2
              ? driver::Concurrency::kSequential
              : driver::Concurrency::kThreads;
      // A studio sets its checkout command once, in the environment; the option wins.
      driver::Options options = line.options;
      const char* checkout = std::getenv("ADDANIMS_CHECKOUT");
      if (!options.checkoutGiven && checkout != nullptr) options.checkout = checkout;
      platform::RealFileSystem disk;
      const driver::RunContext context{options, concurrency, disk, console, &out, {}};
      try {
        if (options.merge) {
          status = driver::RunMerge(options, disk, console);
        } else {
          status = options.watch ? driver::RunWatch(context, &out) : driver::Run(context);
        }
      } catch (const std::bad_alloc&) {
        // Each file holds its old bytes or its new ones: a replacement is a rename.
        console.SayError(animparams::kOutOfMemory);
        status = -1;
      }
      break;
    }
  }
  console.EndLine();
  // Where standard output is what the run is for, output that did not all go out fails the run.
  out.Flush();
  if ((data || line.action != driver::Action::kRun) && out.Failure() != 0) {
    console.SayError(animparams::kOutputWriteError, platform::ErrorText(out.Failure()));
    return -1;
  }
  return status;
}
