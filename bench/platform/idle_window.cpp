// Opens the SDL window and waits the way the program's polling loops do (a key query, a pointer
// read, then Idle) for the given number of seconds; prints the CPU time the process used.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  std::string error;
  auto p = zelm::MakeSdlPlatform(error);
  if (!p) {
    std::fprintf(stderr, "idle_window: no window: %s\n", error.c_str());
    return 1;
  }
  p->OpenMode(zelm::kVgaHi);
  p->graphics.SetFillStyle(zelm::kSolidFill, 1);
  p->graphics.Bar(0, 0, 639, 479);
  p->mouse.Reset();
  p->mouse.Show();
  for (int i = 0; i < 3; ++i) p->Idle();  // the first picture is on screen
  auto cpuSeconds = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  };
  const double startCpu = cpuSeconds();
  const std::uint64_t start = p->clock.Nanoseconds();
  long iterations = 0;
  const std::uint64_t end = start + std::uint64_t(seconds * 1e9);
  while (p->clock.Nanoseconds() < end) {
    if (p->keyboard.KeyWaiting()) p->keyboard.ReadKey();
    p->mouse.Read();
    p->Idle();
    ++iterations;
  }
  const double cpu = cpuSeconds() - startCpu;
  const double wall = double(p->clock.Nanoseconds() - start) / 1e9;
  std::printf("idle %.1f s, %ld polls, cpu %.3f s = %.2f %% of one core (start-up %.3f s)\n", wall,
              iterations, cpu, 100.0 * cpu / wall, startCpu);
  return 0;
}
