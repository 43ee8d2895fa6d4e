/*
 * Builds the surroundings the file tests run in: a temporary directory tree, and a Rig joining a
 * headless platform, a user interface and a program. The Rig's script is parsed before the
 * platform that plays it is made; the click helpers write such scripts, working out a point and
 * ending in ClickAt. Context() then ties the Rig's state to the load and save functions, which
 * change its file name through it, so a Rig has to outlive the contexts made from it.
 */
#include "load_save_test_support.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/script.h"

namespace zelm::test {

TempTree::TempTree() {
  // current_test_info() is null outside a running test, so this constructor can only be used
  // inside one.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  path_ = std::filesystem::temp_directory_path() / ("zelm_files_" + std::to_string(getpid()) + "_" +
                                                    info->test_suite_name() + "_" + info->name());
  // A directory left by an earlier process with the same number would otherwise bring its files
  // into this test.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempTree::TempTree(const std::filesystem::path& path) : path_(path) {
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempTree::~TempTree() {
  // The error_code overloads keep failures from throwing, since an exception leaving a destructor
  // ends the program.
  std::error_code ec;
  // Give back what a test took away, so that everything can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::skip_permission_denied, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(path_, ec);
}

void TempTree::Put(std::string_view name, std::string_view bytes) const {
  const std::filesystem::path file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void TempTree::MakeDir(std::string_view name) const {
  std::filesystem::create_directories(path_ / name);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> ScratchFilesIn(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    const std::string name = entry.path().filename().string();
    // rfind from position 0 can only match at the start, so this is a prefix test.
    if (name.rfind(".zelm-", 0) == 0) names.push_back(name);
  }
  return names;
}

std::string ClickAt(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\nclick left\nwait 5\n";
}

namespace {
constexpr int kCornerX = 184;  // the selector's corner on a 640 × 480 screen
constexpr int kCornerY = 140;
}  // namespace

std::string ClickArea(int area) {
  const SelectorRect r = SelectorAreaRect(area);
  return ClickAt(kCornerX + r.x + r.width / 2, kCornerY + r.y + r.height / 2);
}

std::string ClickRow(int row) {
  // Rows count from 1, so row 1 is area kSelFirstRow itself.
  const SelectorRect r = SelectorAreaRect(kSelFirstRow + row - 1);
  return ClickAt(kCornerX + r.x + r.width / 2, kCornerY + r.y + 5);
}

std::string ClickBoxButton(int boxX, int boxY, int count, int button) {
  // Three or more buttons start at 16, fewer are moved in. For two, left is 6 * 8 + 16 = 64, so
  // button 2 of a box at (160, 120) is clicked at x = 160 + 64 + 96 + 48 = 368 and y = 210.
  const int left = count <= 2 ? (12 / count) * 8 + 16 : 16;
  return ClickAt(boxX + left + 96 * (button - 1) + 4 + 44, boxY + 82 + 8);
}

Rig::Rig(std::string_view script) {
  Script parsed;
  const ScriptError error = ParseScript(script, parsed);
  EXPECT_TRUE(error.Ok()) << "script line " << error.line << ": " << error.message;
  // The Ui is built on *platform, so the platform comes first; as the earlier member it is also
  // destroyed after the Ui.
  platform = MakeHeadlessPlatform(std::move(parsed), kVgaHi);
  ui = std::make_unique<Ui>(*platform);
  ChooseOutputMode(*ui);
  programDirectory = std::string(ZELM_PROGRAM_DIR) + "/";
  ui->programDirectory = programDirectory;
  smdLoadDir = smdSaveDir = startDirectory = programDirectory;
}

SelectorSettings Rig::Selector(bool saving) const {
  SelectorSettings s = SelectorSettingsFor(639, 479, false);
  s.savingMode = saving;
  return s;
}

LoadSaveContext Rig::Context() {
  LoadSaveHooks hooks;
  hooks.loadFont = [](const std::string&) { return kOk; };
  return LoadSaveContext{*ui,
                         platform->files,
                         program.ctx,
                         program.stack,
                         program.system,
                         program.printer,
                         Selector(),
                         currentFileName,
                         loadMask,
                         saveMask,
                         smdLoadDir,
                         smdSaveDir,
                         programDirectory,
                         startDirectory,
                         424,
                         redrawAll,
                         redrawWorkspace,
                         std::move(hooks)};
}

}  // namespace zelm::test
