#include "animparams/messages.h"

#include <cstdio>

namespace animparams {
namespace {

void SayTo(std::FILE* stream, std::string_view format, std::string_view first,
           std::string_view second) {
  const std::string_view texts[2] = {first, second};
  int next = 0;
  for (;;) {
    const size_t at = format.find("%s");
    if (at == std::string_view::npos || next == 2) break;
    std::fwrite(format.data(), 1, at, stream);
    std::fwrite(texts[next].data(), 1, texts[next].size(), stream);
    ++next;
    format.remove_prefix(at + 2);
  }
  std::fwrite(format.data(), 1, format.size(), stream);
}

}  // namespace

void Say(std::string_view format, std::string_view first, std::string_view second) {
  SayTo(stdout, format, first, second);
}

void SayError(std::string_view format, std::string_view first, std::string_view second) {
  SayTo(stderr, format, first, second);
}

}  // namespace animparams
