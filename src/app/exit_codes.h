#pragma once
// The exit codes with which start-up and the end of the program leave Zelm. The error-exit
// handler shows every non-zero code with its text from the message file; the shell sees the
// code modulo 256.
namespace zelm {

enum ExitCode : int {
  kExitNormal = 0,
  kExitGraphicsErrorBase = 800,  // plus the magnitude of the graphics error number
  kExitScreenTooSmall = 991,
  kExitPointerInvisible = 992,
  kExitNoMouse = 994,
  kExitUnsupportedAdapter = 995,
  kExitBadModeNumber = 996,
};

}  // namespace zelm
