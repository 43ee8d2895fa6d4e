#pragma once
// PrintDialogs: what the printing code asks of the user interface — message boxes, the error
// box of an ErrorCode and the keyboard poll of the cancel question. UiPrintDialogs is the real
// one over the message boxes; tests give scripted answers through their own implementation.
#include <string_view>

#include "model/error_code.h"

namespace zelm {

struct Ui;

class PrintDialogs {
 public:
  // A message box (kinds, texts and buttons as MessageBox); the number of the chosen button.
  virtual int Ask(int kind, std::string_view text, int defaultButton, std::string_view buttons) = 0;
  // The error box of ReportError.
  virtual void ReportError(ErrorCode code) = 0;
  // A key is waiting (never blocks), and reading it: a character's code, or 1000 + scan code.
  virtual bool KeyWaiting() = 0;
  virtual int ReadKey() = 0;

 protected:
  ~PrintDialogs() = default;
};

class UiPrintDialogs final : public PrintDialogs {
 public:
  explicit UiPrintDialogs(Ui& ui) : ui_(ui) {}
  int Ask(int kind, std::string_view text, int defaultButton, std::string_view buttons) override;
  void ReportError(ErrorCode code) override;
  bool KeyWaiting() override;
  int ReadKey() override;

 private:
  Ui& ui_;
};

}  // namespace zelm
