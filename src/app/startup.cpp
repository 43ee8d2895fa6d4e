// Start-up in the order the program needs it, graphics initialisation with its checks, and the
// end of the program.
#include "app/startup.h"

#include <cstdlib>
#include <iostream>

#include "app/exit_codes.h"
#include "app/main_loop.h"
#include "app/pending_operations.h"
#include "app/zelm.h"
#include "files/open_text_file.h"
#include "layout/layout.h"
#include "layout/vector_font.h"
#include "platform/cp437.h"
#include "settings/config_files.h"
#include "ui/error_report.h"
#include "ui/graphics_text.h"
#include "ui/message_box.h"
#include "ui/pointer.h"

namespace zelm {
namespace {

constexpr const char* kStartFont = "SANS.CHR";

// Takes text in code page 437, as the literals of this file hold it, and flushes at once so that
// the line is out before the program ends.
void ConsoleLine(Zelm& z, std::string_view cp437) {
  *z.console << Cp437ToUtf8(cp437) << '\n';
  z.console->flush();
}

std::string DirectoryPart(std::string_view path) {
  // The separator stays on the result: with "/" as separator, "/opt/bin/zelm" gives "/opt/bin/". A
  // bare file name gives an empty string, for which PrepareStart takes the current directory.
  const std::size_t slash = path.rfind(kPathSeparator);
  if (slash == std::string_view::npos) return {};
  return std::string(path.substr(0, slash + 1));
}

// Black on white for displays without colours; the colour values stay for colour displays.
void UseMonochromeScreenColours(SystemSettings& s) {
  s.symbolFg = s.controlFg = s.frameFg = s.workspaceFg = s.editorFg = s.surfaceFg = 0;
  s.symbolBg = s.controlBg = s.frameBg = s.workspaceBg = s.editorBg = s.surfaceBg = 15;
}

// Turns every read error into false, so ReadIniFile passes over an unreadable file just as it does
// a missing one.
bool ReadWholeFile(const Files& files, const std::string& path, std::string& text) {
  return files.ReadRegularFile(path, text) == kOk;
}

// The 11 pixels of the pointer's anti-diagonal below and right of its position; a pointer that
// the mode can draw lights at least one of them.
bool PointerVisibleOnScreen(Zelm& z) {
  // The pixels run from (x, y + 10) for i = 0 to (x + 10, y) for i = 10. Any colour other than 0
  // counts as the pointer, so the test only means something while nothing else has been drawn
  // there.
  ShowPointer(z.ui);
  ReadPointer(z.ui);
  const int x = z.ui.pointer.x;
  const int y = z.ui.pointer.y;
  for (int i = 0; i <= 10; ++i) {
    if (z.platform.graphics.GetPixel(x + i, y + 10 - i) != 0) return true;
  }
  return false;
}

void WriteCentred(Zelm& z, int y, std::string_view text) {
  // Each character is 8 pixels wide, so on a screen with maxX 639 the 13 characters of "Bitte
  // warten!" start at (640 - 104) / 2 = 268.
  const int x = (z.display.maxX + 1 - 8 * static_cast<int>(text.size())) / 2;
  SetTextBackground(z.ui, kTransparent);
  SetDrawColor(z.ui, 15);
  DrawCharText(z.ui, x, y, text);
}

}  // namespace

std::string InstalledDataDirectory(const Files& files, const std::string& binaryDirectory) {
  // ERROR.MSG stands for the whole set of data files: a directory that holds it is taken as the
  // data directory.
  const auto hasData = [&files](const std::string& dir) {
    return files.Exists(files.FindDataFile(Files::Join(dir, "ERROR.MSG")));
  };
  if (hasData(binaryDirectory)) return binaryDirectory;
  // The relative part is appended without a separator, so binaryDirectory must already end with
  // one: "/usr/bin/" leads to "/usr/share/zelm/".
  const std::string installed =
      WithTrailingSeparator(files.ExpandPath(binaryDirectory + "../share/zelm"));
  return hasData(installed) ? installed : binaryDirectory;
}

void SyncUiSettings(Zelm& z) {
  ApplyUiSettings(z.ui, z.system, z.hardware);
  z.ui.programDirectory = z.paths.programDirectory;
}

StartResult PrepareStart(Zelm& z, std::string_view programPath,
                         const std::vector<std::string>& words) {
  z.commandLine = ParseCommandLine(words);
  // This runs before graphics mode, so the error can still go to the console.
  if (!z.commandLine.error.empty()) {
    std::cerr << "zelm: " << z.commandLine.error << '\n';
    return 2;
  }
  std::string programDir = DirectoryPart(programPath);
  if (programDir.empty()) {
    z.platform.files.GetCurrentDir(programDir);
  }
  z.paths.programDirectory = InstalledDataDirectory(
      z.platform.files, WithTrailingSeparator(z.platform.files.ExpandPath(programDir)));
  // A first value from the equipment word. The display options in StartUp and the opened mode in
  // InitGraphicsMode can both replace it.
  z.display.colourDisplay = !IsMonochromeAdapter(z.platform.bios.equipmentWord);
  z.ui.programDirectory = z.paths.programDirectory;
  z.chainBeforeErrorHandler = InstallErrorHandling(z.ui);
  return std::nullopt;
}

StartResult ReadIniFile(Zelm& z) {
  const Files& files = z.platform.files;
  // The first file that can be read wins; the two are not merged. A bad mode number in the start
  // directory's file ends start-up and does not fall back to the program directory.
  for (const std::string& dir : {z.paths.startDirectory, z.paths.programDirectory}) {
    const std::string path = files.FindDataFile(Files::Join(dir, kIniFileName));
    std::string text;
    if (!ReadWholeFile(files, path, text)) continue;
    const int code =
        ApplyIniText(text, z.paths, [&files](std::string_view d) { return files.ExpandPath(d); });
    if (code != kExitNormal) {
      ConsoleLine(z, kBadModeNumberLine);
      return code;
    }
    return std::nullopt;
  }
  UseDefaultDirectories(z.paths);
  return std::nullopt;
}

int WriteIniFile(Zelm& z) {
  // The start directory is the first place ReadIniFile looks, so the new file takes precedence at
  // the next start from there, even when the current settings came from the program directory.
  const std::string path = Files::Join(z.paths.startDirectory, kIniFileName);
  const std::string text = FormatIniText(z.paths);
  TextFileWriter file;
  ErrorCode code = file.Create(z.platform.files, path, false);
  // Each step runs only if the one before succeeded, so the code reported is that of the first
  // failure.
  if (code == kOk) code = file.Write(text);
  if (code == kOk) code = file.Close();
  if (code != kOk) {
    ReportError(z.ui, code);
    return code;
  }
  return kOk;
}

StartResult InitGraphicsMode(Zelm& z, bool startup) {
  Graphics& g = z.platform.graphics;
  const Files& files = z.platform.files;
  const PathSettings& paths = z.paths;
  int driver = kDetect;
  int mode = 0;
  // Detection supplies driver and mode; the command line replaces both together, and only when it
  // names a driver.
  g.DetectGraph(driver, mode);
  if (z.commandLine.display.driver != kDetect) {
    driver = z.commandLine.display.driver;
    mode = z.commandLine.display.mode;
  }

  // A larger mode of the command line wins over the INI file's additional driver.
  const bool fromCommandLine = !z.commandLine.display.extDriverName.empty();
  const std::string& extDriverName =
      fromCommandLine ? z.commandLine.display.extDriverName : paths.extDriverName;
  // Name and mode come from the same source, so the command line's driver is never combined with
  // the mode from the INI file.
  const int extDriverMode =
      fromCommandLine ? z.commandLine.display.extDriverMode : paths.extDriverMode;
  const bool external = !extDriverName.empty();
  if (!external && driver != kVga && driver != kEga && driver != kHercMono) {
    return kExitUnsupportedAdapter;
  }
  std::string driverFile;
  if (external) {
    driverFile = extDriverName + ".BGI";
  } else {
    driverFile = StandardDriverFile(driver);
    // Only the standard drivers settle the display kind here. With an additional driver the
    // earlier value stands until the number of colours is known.
    z.display.colourDisplay = driver != kHercMono;
  }
  // Checked before graphics mode is opened, because the explanation is written to the console.
  if (!files.Exists(files.FindDataFile(Files::Join(paths.driversDir, driverFile)))) {
    ConsoleLine(z, "BGI-Treiber EGAVGA.BGI oder HERC.BGI nicht unter dem Pfad");
    ConsoleLine(z, paths.driversDir + " gefunden! Programm beendet!");
    // The program cannot run: the exit code says so (the graphics layer's "file not found").
    return kExitGraphicsErrorBase + std::abs(static_cast<int>(kGrFileNotFound));
  }
  if (external) {
    // The graphics layer gives an additional driver its number at installation, so this has to
    // come before InitGraphics, which takes that number.
    driver = g.InstallUserDriver(extDriverName);
    mode = extDriverMode;
  }

  InitGraphics(z.ui, driver, mode, paths.driversDir);
  // The ui's GraphError function is hidden here by the graphics layer's enum of the same name.
  const int error = z.ui.output.storedError;
  // The graphics layer's error codes are negative, so the absolute value is added: file not found,
  // -3, ends with the base plus 3.
  if (error != kGrOk) return kExitGraphicsErrorBase + std::abs(error);
  z.display.driver = driver;
  z.display.mode = mode;

  // GetMaxColor returns the highest colour number, so 15 means 16 colours. Sixteen or more make a
  // colour display and 2 a monochrome one; 4 leave the flag alone but still count as monochrome
  // below. The command line's mono option comes last and therefore overrides the count.
  const int colours = g.GetMaxColor() + 1;
  z.display.fourColour = colours == 4;
  if (colours > 15) z.display.colourDisplay = true;
  if (colours == 2) z.display.colourDisplay = false;
  if (z.commandLine.display.mono) z.display.colourDisplay = false;
  const bool monochrome = z.display.fourColour || !z.display.colourDisplay;
  // A display without full colours always gets the monochrome boxes; on the others the choice
  // of the system configuration file stands.
  if (monochrome) z.hardware.monoBoxColours = true;
  SetMonoBoxColours(z.ui, z.hardware.monoBoxColours);
  // Black on white is applied only when no configuration file was read, so colours that a user
  // saved are kept.
  if (monochrome && !z.systemConfigLoaded) UseMonochromeScreenColours(z.system);

  z.display.maxX = g.GetMaxX();
  z.display.maxY = g.GetMaxY();
  // maxX and maxY are the last coordinates, so the smallest screen accepted is 640 by 341 pixels:
  // 640 by 350 passes, 640 by 200 does not.
  if (z.display.maxX <= 638 || z.display.maxY < 340) return kExitScreenTooSmall;

  // The boxes need the screen size, so this comes before the first MessageBox below.
  CentreBox(z.ui, z.display.maxX, z.display.maxY);
  z.ui.box.savingMode = 1;
  z.view.geometry = {z.display.maxX, z.display.maxY};

  if (!InitPointer(z.ui)) {
    MessageBox(z.ui, 5, "|Kein Maustreiber im System!|MOUSE.COM starten!|PROGRAMM-ABBRUCH", 1,
               "   ENDE");
    return kExitNoMouse;
  }
  // A driver can be present and still draw nothing in this mode, so finding the mouse above is not
  // enough.
  if (!PointerVisibleOnScreen(z)) {
    MessageBox(z.ui, 5,
               "Ihr Maustreiber ist nicht f\x84hig|die Maus in diesem Grafik-Modus|darzustellen!|"
               "Starten Sie Zelm mit /EGA|oder /SUPERVGA oder besorgen Sie|"
               "sich einen neuen Maustreiber!",
               1, kOkButton);
    return kExitPointerInvisible;
  }
  if (!z.display.nationalCharacters) {
    const int answer = MessageBox(z.ui, 5,
                                  "*********** FEHLER ***********|Mit dieser Grafikkarte sind Um-|"
                                  "laute nicht m\x94glich! Bitte|starten Sie in Zukunft vorher|"
                                  "den DOS-Befehl <GRAFTABL>. Dann|gibt es keine Schwierigkeiten.",
                                  1, "    OK| ABBRUCH");
    // Button 2 is ABBRUCH. The result holds kExitNormal, which still ends the program: only an
    // empty StartResult means go on.
    if (answer == 2) {
      g.CloseGraph();
      return kExitNormal;
    }
  }

  HidePointer(z.ui);
  g.ClearDevice();
  // A first font for the time until StartUp loads the one that the system configuration names.
  LoadFont(z.text.font, files.FindDataFile(Files::Join(paths.fontsDir, kStartFont)));
  if (!startup) {
    WriteCentred(z, 100, "Zelm wird neu aufgebaut...");
    WriteCentred(z, 200, "Bitte warten!");
  }
  SetOutputViewPort(z.ui, 0, 0, z.display.maxX, z.display.maxY, true);
  SetTextBackground(z.ui, kTransparent);
  return std::nullopt;
}

StartResult StartUp(Zelm& z, std::string_view programPath, const std::vector<std::string>& words,
                    std::vector<FailedLoad>* failedLoads) {
  if (StartResult end = PrepareStart(z, programPath, words)) return end;
  const Files& files = z.platform.files;

  std::string current;
  files.GetCurrentDir(current);
  // Set before ReadIniFile, which searches here first. File words are resolved against it later,
  // and EndProgram makes it current again.
  z.paths.startDirectory = WithTrailingSeparator(current);

  ErrorCode code = kOk;
  // Start-up goes on when the first structogram cannot be created; the error is kept in lastError,
  // and the code below checks stackHead for null.
  CreateStack(z.struk, z.stack, code);
  z.ui.lastError = code;
  if (z.stack.stackHead != nullptr) SetActive(z.stack, z.stack.stackHead);
  z.stack.programName = "UNBEKANNT";
  z.files = ProgramFiles{};
  ResetCallStack(z.edit.callStack);

  if (StartResult end = ReadIniFile(z)) return end;
  // The display options already tell which pair of configuration files belongs to this run.
  if (z.commandLine.display.mono || z.commandLine.display.driver == kHercMono) {
    // Needed before the system configuration is loaded, since MakeSettingsContext hands over the
    // display kind.
    z.display.colourDisplay = false;
  } else if (z.commandLine.display.driver == kVga || z.commandLine.display.driver == kEga) {
    z.display.colourDisplay = true;
  }
  // Comes after the INI file, which sets the directories, and before InitGraphicsMode, which uses
  // systemConfigLoaded to decide whether to replace the screen colours.
  z.systemConfigLoaded = LoadSystemConfiguration(z);
  // The first structogram was created before the configuration was read, so the defaults for its
  // name are copied in afterwards.
  if (z.stack.stackHead != nullptr) {
    if (RootFields* root = z.stack.stackHead->record.RootPart()) {
      root->centerName = z.defaults.centerNameDefault;
      root->rotateName = z.defaults.rotateNameDefault;
    }
  }
  // Message boxes can appear during InitGraphicsMode, so the user interface gets its settings
  // first.
  SyncUiSettings(z);
  if (StartResult end = InitGraphicsMode(z, true)) return end;
  LoadPrinterConfiguration(z);

  // Installed only after the graphics checks, so a start-up that ends before this point makes no
  // emergency save. An exit that is not abnormal and has the normal code saves nothing either. The
  // handler refers to z, so it must be taken out of the chain before z is destroyed.
  z.chainBeforeEmergencySave = z.platform.exitChain.PutInFront([&z](ExitInfo& info) {
    if (info.abnormal || info.exitCode != kExitNormal) EmergencySave(z, info);
  });
  z.emergencySaveInstalled = true;

  z.areas = EditorScreenAreas(z.display.maxX, z.display.maxY);
  SetSensitivity(z.ui, z.hardware.mouseSensitivityX, z.hardware.mouseSensitivityY);
  SetPointerShape(z.ui, PointerShapeId::kArrow);

  const FontRelayoutHooks fontHooks{[&z](ErrorCode e) { ReportError(z.ui, e); },
                                    [&z] { LayoutAll(z.layout, z.stack, &z.ui); }};
  // The font that the system configuration names ("SANS.CHR" unless a file chose another).
  const std::string fontPath = files.FindDataFile(Files::Join(z.paths.fontsDir, z.system.fontName));
  // A font that does not load is no reason to stop: the print image is switched off and start-up
  // continues.
  if (LoadFontAndRelayout(z.text, z.system, fontPath, false, fontHooks) != kOk) {
    z.system.printImageOff = true;
  }

  // A file that fails does not end start-up; the next word is still tried, and a caller that
  // passed failedLoads can decide afterwards.
  for (const std::string& word : z.commandLine.fileWords) {
    const std::string path = ResolveFileWord(word, z.paths.startDirectory);
    const ErrorCode code = LoadNewProgram(z, path);
    if (code != kOk && failedLoads != nullptr) failedLoads->push_back({path, code});
  }

  // Laid out after the files are loaded, so the first screen shows the structogram that is active
  // then.
  LayoutActive(z.layout, z.stack, true);
  HidePointer(z.ui);
  DrawScreen(z.screen);
  RedrawAll(z.screen);
  ShowPointer(z.ui);
  // Everything has just been drawn, so both requests are cleared; otherwise the main loop would
  // find them still set.
  z.view.redrawAll = false;
  z.view.redrawWorkspace = false;
  return std::nullopt;
}

int EndProgram(Zelm& z) {
  z.platform.graphics.CloseGraph();
  RestorePrinterPort(z);
  if (z.emergencySaveInstalled) {
    // Puts the chain back to what it was before the emergency save was added. The flag guards
    // this, so a second call does not restore it again.
    z.platform.exitChain.Restore(z.chainBeforeEmergencySave);
    z.emergencySaveInstalled = false;
  }
  z.platform.files.SetCurrentDir(z.paths.startDirectory);
  return kExitNormal;
}

int RunZelm(Zelm& z, std::string_view programPath, const std::vector<std::string>& words) {
  if (StartResult end = StartUp(z, programPath, words)) return *end;
  RunMainLoop(z);
  return EndProgram(z);
}

}  // namespace zelm
