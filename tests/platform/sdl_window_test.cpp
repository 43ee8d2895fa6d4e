// The SDL back end in a real X window (Xvfb in the test run): the window opens with its title,
// shows the picture, and real pointer and key events arrive as the PC codes. Skipped when there
// is no X display.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zelm {
namespace {

// Runs a program (no shell) and returns its standard output; empty when it failed.
std::string RunProgram(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, std::size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// Idles until `done` holds or about three seconds passed.
template <typename F>
bool IdleUntil(Platform& p, F done) {
  for (int i = 0; i < 300; ++i) {
    if (done()) return true;
    p.Idle();
  }
  return done();
}

TEST(SdlWindow, OpensAndDeliversRealInput) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  setenv("ZELM_SCALE", "1", 1);
  std::string error;
  auto p = MakeSdlPlatform(error);
  ASSERT_NE(p, nullptr) << error;
  EXPECT_FALSE(p->display.IsHeadless());
  EXPECT_FALSE(p->clock.IsVirtual());
  p->OpenMode(kVgaHi);
  p->graphics.SetFillStyle(kSolidFill, 1);
  p->graphics.Bar(0, 0, 639, 479);
  p->mouse.Reset();
  p->mouse.Show();
  for (int i = 0; i < 5; ++i) p->Idle();

  const std::string window = RunProgram({"xdotool", "search", "--sync", "--name", "^Zelm$"});
  ASSERT_FALSE(window.empty()) << "no window titled Zelm";
  const std::string geometry = RunProgram({"xdotool", "getwindowgeometry", window});
  EXPECT_NE(geometry.find("640x480"), std::string::npos) << geometry;

  // A click of the middle button at (200, 100): the move, the press and the release, each seen.
  RunProgram({"xdotool", "mousemove", "--window", window, "200", "100"});
  bool pressed = false;
  RunProgram({"xdotool", "click", "2"});
  EXPECT_TRUE(IdleUntil(*p, [&] {
    const MouseState s = p->mouse.Read();
    pressed = pressed || (s.buttons & kButtonMiddle) != 0;
    return pressed && s.buttons == 0;
  })) << "press and release both arrive";
  const MouseState s = p->mouse.Read();
  EXPECT_EQ(s.x, 200);
  EXPECT_EQ(s.y, 100);

  // Keys go to the window under the pointer (no window manager): F1, Alt+X and a letter.
  RunProgram({"xdotool", "windowfocus", "--sync", window});
  RunProgram({"xdotool", "key", "F1", "alt+x", "k"});
  std::vector<KeyStroke> keys;
  EXPECT_TRUE(IdleUntil(*p, [&] {
    while (p->keyboard.KeyWaiting()) keys.push_back(p->keyboard.ReadKey());
    return keys.size() >= 3;
  }));
  const std::vector<KeyStroke> expected = {{0, 59}, {0, 45}, {'k', 37}};
  EXPECT_EQ(keys, expected);
}

}  // namespace
}  // namespace zelm
