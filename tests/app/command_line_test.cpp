// Display options and file words of the command line.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace zelm {
namespace {

TEST(CommandLine, DisplayOptionsInAnyCaseAndTheLastDriverWins) {
  struct Case {
    std::vector<std::string> words;
    int driver;
    int mode;
    bool mono;
  };
  // A driver word sets driver and mode together, while /MONO sets a flag of its own: /EGA, /MONO,
  // /SUPERVGA ends with kVga, mode 4 and mono still true. /hercmono picks a driver but leaves that
  // flag false.
  const Case cases[] = {
      {{}, kDetect, 0, false},
      {{"/SUPERVGA"}, kVga, 4, false},
      {{"/vga"}, kVga, 2, false},
      {{"/Ega"}, kEga, 1, false},
      {{"/hercmono"}, kHercMono, 0, false},
      {{"/mono"}, kDetect, 0, true},
      {{"/EGA", "/MONO", "/SUPERVGA"}, kVga, 4, true},
      {{"/UNKNOWN"}, kDetect, 0, false},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.words);
    EXPECT_EQ(line.display.driver, c.driver);
    EXPECT_EQ(line.display.mode, c.mode);
    EXPECT_EQ(line.display.mono, c.mono);
    // This holds for /UNKNOWN too: an unrecognised slash word is dropped, neither taken as a file
    // nor reported.
    EXPECT_TRUE(line.fileWords.empty());
    EXPECT_TRUE(line.error.empty());
  }
}

// A leading slash alone does not make an option: /VGA selects the driver, but the absolute path
// stays a file word in its place between its neighbours.
TEST(CommandLine, FilesKeepTheirOrderAndAbsolutePathsAreFiles) {
  const CommandLine line = ParseCommandLine({"a", "/VGA", "/home/anna/b.smd", "c.SMD"});
  EXPECT_EQ(line.fileWords, (std::vector<std::string>{"a", "/home/anna/b.smd", "c.SMD"}));
  EXPECT_EQ(line.display.driver, kVga);
}

TEST(CommandLine, HeadlessModeAndItsErrors) {
  // The word after --script is taken as its value, so s.txt must not turn up among the file words.
  CommandLine line = ParseCommandLine({"--headless", "--script", "s.txt", "prog"});
  EXPECT_TRUE(line.headless);
  EXPECT_EQ(line.scriptPath, "s.txt");
  EXPECT_EQ(line.fileWords, std::vector<std::string>{"prog"});
  EXPECT_TRUE(line.error.empty());

  EXPECT_FALSE(ParseCommandLine({"--headless", "--script"}).error.empty());
  // A script is accepted only together with --headless; the line above covers the missing path.
  EXPECT_FALSE(ParseCommandLine({"--script", "s.txt"}).error.empty());
  EXPECT_FALSE(ParseCommandLine({"--bogus"}).error.empty());
}

TEST(CommandLine, BatchPrintAndItsErrors) {
  // Options and files may be mixed freely: --print and --output each take the next word, --active
  // takes none, and a.smd and b remain as files in their order.
  CommandLine line =
      ParseCommandLine({"--print", "TIFF.PRT", "a.smd", "--output", "a.tif", "--active", "b"});
  EXPECT_TRUE(line.BatchPrint());
  EXPECT_EQ(line.printDriver, "TIFF.PRT");
  EXPECT_EQ(line.printOutput, "a.tif");
  EXPECT_TRUE(line.printActive);
  EXPECT_EQ(line.fileWords, (std::vector<std::string>{"a.smd", "b"}));
  EXPECT_TRUE(line.error.empty());
  EXPECT_FALSE(ParseCommandLine({"a.smd"}).BatchPrint());

  // A batch print needs a driver, an output and at least one file; each list breaks one such rule.
  // The last shows that --active is refused without a batch mode.
  const std::vector<std::vector<std::string>> wrong = {
      {"--print", "X.PRT", "a.smd"},              // no output
      {"--print", "X.PRT", "--output", "o"},      // no structogram file
      {"--print"},                                // no driver
      {"--print", "X.PRT", "a.smd", "--output"},  // no output path
      {"--output", "o", "a.smd"},                 // no driver
      {"--active", "a.smd"},
  };
  for (const auto& words : wrong) EXPECT_FALSE(ParseCommandLine(words).error.empty()) << words[0];
}

TEST(ResolveFileWord, ExtensionAndLoadDirectoryRules) {
  struct Case {
    const char* word;
    const char* expected;
  };
  // Two independent rules: a word without an extension gets .SMD, and only a word without a
  // directory part gets the load directory in front. So bubble changes at both ends, while
  // sub/prog gains just the extension.
  const Case cases[] = {
      {"bubble", "/smd/bubble.SMD"},
      {"bubble.smd", "/smd/bubble.smd"},
      {"sub/prog", "sub/prog.SMD"},
      {"/abs/prog.txt", "/abs/prog.txt"},
      // The dots of the directory part do not count as an extension.
      {"../examples/ggt", "../examples/ggt.SMD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveFileWord(c.word, "/smd/"), c.expected) << c.word;
  }
}

TEST(CommandLine, BatchGenerationAndItsErrors) {
  // --output and --active serve both batch modes; after --generate their values land in
  // line.generate.
  const CommandLine line =
      ParseCommandLine({"--generate", "P.SSD", "a.smd", "--active", "--output", "out.pas", "b"});
  EXPECT_TRUE(line.error.empty()) << line.error;
  EXPECT_TRUE(line.generate.requested);
  EXPECT_EQ(line.generate.definition, "P.SSD");
  EXPECT_EQ(line.generate.output, "out.pas");
  EXPECT_TRUE(line.generate.activeOnly);
  EXPECT_EQ(line.fileWords, (std::vector<std::string>{"a.smd", "b"}));
  EXPECT_FALSE(ParseCommandLine({"prog"}).generate.requested);

  // The first four lists lack an output, a definition, a file or the output's path. The fifth has
  // all of these and fails because --headless and --generate exclude each other.
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"--generate", "P.SSD", "a.smd"},
           {"--output", "o", "a.smd"},
           {"--generate", "P.SSD", "--output", "o"},
           {"--generate", "P.SSD", "--output"},
           {"--headless", "--generate", "P.SSD", "--output", "o", "a"}}) {
    EXPECT_FALSE(ParseCommandLine(words).error.empty()) << words.size();
  }
}

}  // namespace
}  // namespace zelm
