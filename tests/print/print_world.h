#pragma once
// A fresh printing world for one test: a headless platform and ui, the driver and settings
// records, scripted dialogs that record what was asked, and an XPrinter over them. Helpers
// install drivers from text and read files back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "print/driver_file.h"
#include "print/print_dialogs.h"
#include "print/xprinter.h"
#include "ui/graphics_text.h"
#include "ui/ui_context.h"

namespace zelm::testing {

struct AskedBox {
  int kind;
  std::string text;
  int defaultButton;
  std::string buttons;
};

// Answers message boxes from a queue (1 when it is empty) and hands out queued keys.
class ScriptedDialogs final : public PrintDialogs {
 public:
  int Ask(int kind, std::string_view text, int defaultButton, std::string_view buttons) override {
    asked.push_back({kind, std::string(text), defaultButton, std::string(buttons)});
    if (answers.empty()) return 1;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  void ReportError(ErrorCode code) override { reported.push_back(code); }
  bool KeyWaiting() override { return !keys.empty(); }
  int ReadKey() override {
    const int k = keys.front();
    keys.pop_front();
    return k;
  }

  std::deque<int> answers;
  std::deque<int> keys;
  std::vector<AskedBox> asked;
  std::vector<ErrorCode> reported;
};

class ScratchDir {
 public:
  ScratchDir() {
    const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = t ? std::string(t->test_suite_name()) + "." + t->name() : "print";
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() /
            ("zelm-print-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteAll(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string ShippedDriver(const std::string& name) {
  return std::string(ZELM_PROGRAM_DIR) + "/" + name;
}

struct PrintWorld {
  PrintWorld() : platform(MakeHeadlessPlatform(std::nullopt, kVgaHi)), ui(*platform) {
    ChooseOutputMode(ui);
    ui.programDirectory = std::string(ZELM_PROGRAM_DIR) + "/";
  }

  // Loads a driver file; true on success.
  bool Load(const std::string& path) {
    DriverLoadContext ctx{platform->files, dialogs, driver, settings, printersDir};
    return LoadPrinterDriver(ctx, path);
  }
  // Writes `text` as a driver file and loads it.
  bool LoadText(std::string_view text) {
    const std::string path = dir / "TEST.PRT";
    WriteAll(path, text);
    return Load(path);
  }
  // A driver of `kind` with the given sequences, installed directly.
  void Install(PrinterKind kind, DriverValues v = {}) {
    v.kind = kind;
    if (v.pageWidth == 0) v.pageWidth = 2000;
    if (v.pageHeight == 0) v.pageHeight = 3000;
    ASSERT_EQ(InstallDriver(driver, v), kOk);
  }
  // Output goes to a file in the scratch directory; its bytes after closing.
  void Redirect() { ASSERT_EQ(OpenDiskOutput(xp, dir / "OUT.PRN"), kOk); }
  std::string Redirected() {
    EXPECT_EQ(CloseDiskOutput(xp), kOk);
    return ReadAll(dir / "OUT.PRN");
  }

  std::unique_ptr<Platform> platform;
  Ui ui;
  ScriptedDialogs dialogs;
  PrinterDriver driver;
  PrinterSettings settings;
  std::string printersDir;
  XPrinter xp{driver, settings, platform->printerPorts, platform->files, ui, dialogs};
  ScratchDir dir;
};

}  // namespace zelm::testing
