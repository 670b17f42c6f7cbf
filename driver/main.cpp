#include "animparams/messages.h"
#include "driver/options.h"
#include "driver/run.h"

int main(int argc, char** argv) {
  const driver::CommandLine line = driver::ParseCommandLine(argc, argv);
  switch (line.action) {
    case driver::Action::kHelp:
      animparams::Say(animparams::kUsage);
      return 0;
    case driver::Action::kVersion:
      animparams::Say(animparams::kVersion, ADDANIMS_NAME, ADDANIMS_VERSION);
      return 0;
    case driver::Action::kUsageError:
      animparams::SayError(line.error, line.errorArgument);
      animparams::SayError(animparams::kUsageHint);
      return driver::kExitUsage;
    case driver::Action::kRun:
      break;
  }
  return driver::Run(line.options);
}
