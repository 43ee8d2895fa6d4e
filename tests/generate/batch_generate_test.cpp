// The batch command `zelm --generate`: the example programs generated with the shipped
// definitions compile with the real compilers and print what they should; failures end with a
// German message and a non-zero code, and the previous output is kept as ".BAK".
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../files/load_save_test_support.h"

namespace zelm {
namespace {

using test::ReadAll;
using test::TempTree;

namespace fs = std::filesystem;

// ZELM_PROGRAM_DIR is a macro that the build has to define. The program, the shipped definitions
// (.SSD) and the example structograms (.SMD) are all taken from this one directory.
const std::string kProgramDir = ZELM_PROGRAM_DIR;
const std::string kZelm = kProgramDir + "/zelm";

// The code stays -1 for a command that did not exit normally, such as one ended by a signal. No
// real exit code looks like that, because those lie between 0 and 255.
struct Ran {
  int code = -1;
  std::string output;
};

// Runs a shell command in `dir`; its exit code and what it printed.
Ran Shell(const TempTree& dir, const std::string& command) {
  // The log lies in the directory the command runs in, and the next call overwrites it. Each call
  // therefore reads it back before returning.
  const std::string log = dir / "log.txt";
  // The parentheses make the redirection cover every part of the command, not just its last one.
  // If cd fails, the command is not run at all and the code is non-zero.
  const std::string line =
      "cd '" + dir.path().string() + "' && (" + command + ") > '" + log + "' 2>&1";
  const int status = std::system(line.c_str());
  Ran r;
  // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512.
  // WEXITSTATUS means something only after WIFEXITED has said yes.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.output = ReadAll(log);
  return r;
}

// The definition is quoted here, but output and files go in as they are. That lets files hold
// several words, such as "--active" and a path, or two paths; the caller quotes paths itself.
Ran Generate(const TempTree& dir, const std::string& definition, const std::string& output,
             const std::string& files) {
  return Shell(dir,
               "'" + kZelm + "' --generate '" + definition + "' --output " + output + " " + files);
}

bool Have(const std::string& tool) {
  return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// What the sorting examples print.
const char* const kSorted = "1\n2\n3\n5\n8\n9\nggT = 12\nRest 2\n3\n2\n1\n";

TEST(BatchGenerate, TheExampleProgramsCompileAndRun) {
  // gm2 finds its libraries itself only when LIBRARY_PATH does not point elsewhere; its PIM
  // library needs the ISO one for coroutines.
  const std::string gm2 =
      "env -u LIBRARY_PATH gm2 -o sortieren Sortieren.mod "
      "-L\"$(dirname \"$(gm2 -print-file-name=m2/m2iso/libm2iso.a)\")\" -lm2iso";
  // Rows that leave out the last member get kSorted from the default initializer; only the
  // PARALLEL row names its own output.
  struct Language {
    const char* name;
    const char* definition;
    const char* example;
    const char* source;
    const char* compiler;
    std::string compile;
    std::string run;
    std::string output = kSorted;
  } languages[] = {
      {"Pascal", "PASCAL.SSD", "SORT_PAS.SMD", "Sortieren.pas", "fpc", "fpc -v0 Sortieren.pas",
       "./Sortieren"},
      {"C", "C.SSD", "SORT_C.SMD", "sortieren.c", "gcc",
       "gcc -std=c99 -Wall -Wextra -Werror -o sortieren sortieren.c", "./sortieren"},
      {"Modula-2", "MODULA2.SSD", "SORT_M2.SMD", "Sortieren.mod", "gm2", gm2, "./sortieren"},
      {"Java", "JAVA.SSD", "SORT_JAV.SMD", "Sortieren.java", "javac", "javac Sortieren.java",
       "java -cp . Sortieren"},
      {"Python", "PYTHON.SSD", "SORT_PY.SMD", "sortieren.py", "python3",
       "python3 -m py_compile sortieren.py", "python3 sortieren.py"},
      {"C++ with threads for PARALLEL", "CPP.SSD", "PARA_CPP.SMD", "parallel.cpp", "g++",
       "g++ -std=c++17 -Wall -Wextra -Werror -pthread -o parallel parallel.cpp", "./parallel",
       "12 20\n"},
  };
  for (const Language& l : languages) {
    SCOPED_TRACE(l.name);
    // A missing compiler counts as a failure, not as a skip, but the remaining languages still
    // run. A failed ASSERT further down ends the whole test instead.
    if (!Have(l.compiler)) {
      ADD_FAILURE() << l.compiler << " is not installed (tools/install-deps.sh installs it)";
      continue;
    }
    // Every language gets its own directory. C and Modula-2 both build "sortieren", so in a shared
    // one a leftover program could be run by mistake.
    TempTree t;
    const Ran generated = Generate(t, kProgramDir + "/" + l.definition, l.source,
                                   "'" + kProgramDir + "/" + l.example + "'");
    ASSERT_EQ(generated.code, 0) << generated.output;
    const Ran compiled = Shell(t, l.compile);
    ASSERT_EQ(compiled.code, 0) << compiled.output << "\n" << ReadAll(t / l.source);
    const Ran ran = Shell(t, l.run);
    EXPECT_EQ(ran.code, 0);
    EXPECT_EQ(ran.output, l.output) << ReadAll(t / l.source);
  }
}

TEST(BatchGenerate, ReplacesTheOutputKeepingTheOldOneAndTakesOnlyTheActiveOnRequest) {
  TempTree t;
  // The 18 values a definition needs, one per line: mask, program frame, root template, then the
  // box templates. The root template writes just the name and never asks for its column, so the
  // one-letter box templates do not show up in the output.
  t.Put("DEF.SSD",
        "*.TXT\nframe \\$\\N\n\\$\\N\nu\nS\nW\nR\nF\nI\nCH\nCT\nX\nCB\nP\nE\nPH\nPT\nPB\n");
  t.Put("alt.txt", "previous");
  const std::string example = "'" + kProgramDir + "/SORT_C.SMD'";
  ASSERT_EQ(Generate(t, "DEF.SSD", "alt.txt", example).code, 0);
  EXPECT_EQ(ReadAll(t / "alt.txt"), "frame Sortieren\nTausche\nggT\nSortiere\nSortieren\n");
  EXPECT_EQ(ReadAll(t / "alt.BAK"), "previous");
  // The output has no "frame" line here: the program frame is written only when all structograms
  // are translated.
  ASSERT_EQ(Generate(t, "DEF.SSD", "aktiv.txt", "--active " + example).code, 0);
  EXPECT_EQ(ReadAll(t / "aktiv.txt"), "Tausche\n") << "the first structogram is active";
  // Naming the same file twice doubles the four structograms, while the frame still appears once.
  ASSERT_EQ(Generate(t, "DEF.SSD", "zwei.txt", example + " " + example).code, 0);
  EXPECT_EQ(ReadAll(t / "zwei.txt"),
            "frame Sortieren\nTausche\nggT\nSortiere\nSortieren\nTausche\nggT\nSortiere\n"
            "Sortieren\n")
      << "further files are added";
}

TEST(BatchGenerate, FailuresEndWithAGermanMessageAndANonZeroCode) {
  TempTree t;
  t.Put("KURZ.SSD", "*.TXT\na\nb\n");
  t.Put("alt.txt", "previous");
  const std::string example = "'" + kProgramDir + "/SORT_C.SMD'";
  // The third row pairs a missing structogram with the incomplete definition and still expects the
  // message about the structogram. In the first message the escapes are the two UTF-8 bytes of a
  // single umlaut.
  struct Case {
    const char* name;
    std::string definition;
    std::string files;
    std::string message;
  } cases[] = {
      {"an incomplete definition", "KURZ.SSD", example,
       "Fehler 1280: Sprachdefinition unvollst\xC3\xA4ndig"},
      {"a missing definition", "WEG.SSD", example, "Fehler 2: Datei nicht gefunden"},
      {"a missing structogram file", "KURZ.SSD", "WEG.SMD", "WEG.SMD: Fehler 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ran r = Generate(t, c.definition, "alt.txt", c.files);
    // An exit code keeps only eight bits. Error 1280 is 5 * 256, so the bare error number passed
    // on as the exit code would arrive as 0 and look like success.
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.code % 256, 0);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_EQ(ReadAll(t / "alt.txt"), "previous");
    // All cases share one directory, so a backup made by any of them would be seen here.
    EXPECT_FALSE(fs::exists(t.path() / "alt.BAK"));
  }
  // Generate() always adds --output, so this call without it is built by hand.
  const Ran usage = Shell(t, "'" + kZelm + "' --generate KURZ.SSD " + example);
  EXPECT_EQ(usage.code, 2);
  EXPECT_NE(usage.output.find("--output"), std::string::npos) << usage.output;
}

TEST(BatchGenerate, AStructorizerDiagramBringsTheDiagramsItCalls) {
  TempTree t;
  const fs::path fixtures = fs::path(ZELM_TEST_SOURCE_DIR) / "../files/fixtures/nsd/calls";
  // The called diagrams must lie beside haupt.nsd, because only haupt.nsd is named on the command
  // line.
  for (const auto& entry : fs::directory_iterator(fixtures)) {
    t.Put(entry.path().filename().string(), ReadAll(entry.path().string()));
  }
  const Ran r = Generate(t, kProgramDir + "/PASCAL.SSD", "haupt.pas", "haupt.nsd");
  EXPECT_EQ(r.code, 0) << r.output;
  const std::string source = ReadAll(t / "haupt.pas");
  EXPECT_NE(source.find("PROGRAM Haupt;"), std::string::npos) << source;
  EXPECT_NE(source.find("Sort(feld, 10);"), std::string::npos) << source;
  EXPECT_NE(source.find("tausche(a, 1, n);"), std::string::npos) << source;
  // The colour of a call has no place in a structogram: said, but no failure.
  EXPECT_NE(r.output.find("Nicht \u00fcbernommen: Farben: 1"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace zelm
