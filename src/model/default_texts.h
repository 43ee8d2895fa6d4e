#pragma once
// DefaultTexts: the texts and sizes that new boxes receive, a settings table saved with the
// configuration and edited by clicking a palette symbol. The entries named while, if and case
// are whileText, ifText and caseText here (C++ keywords).
#include <cstdint>

#include "model/short_string.h"

namespace zelm {

using DefaultText = ShortString<41>;

struct DefaultTexts {
  bool centerNameDefault = false;  // a new ROOT prints centred
  bool rotateNameDefault = false;  // a new ROOT prints turned by 90 degrees
  std::int16_t defaultWidth = 8;   // text extents of every new box
  std::int16_t defaultHeight = 10;
  DefaultText statement{"*"};
  DefaultText whileText{"*"};
  DefaultText repeat{"*"};
  DefaultText forLower{"*"};
  DefaultText forUpper{"*"};
  DefaultText ifText{"*"};
  DefaultText yesBranch{"+"};
  DefaultText noBranch{"-"};
  DefaultText caseText{"*"};
  DefaultText call{"#"};
  DefaultText parallel{"*"};
  DefaultText exit{"*"};
  DefaultText parameters{"PARAMETER"};
  std::int16_t branchWidth = 8;  // text extents of a new XCASE
  std::int16_t branchHeight = 10;
  DefaultText caseBranch{"?"};
};

// Sets the case-branch text and, as its editing does, branchWidth to 8 x its length.
inline void SetCaseBranchText(DefaultTexts& texts, std::string_view s) {
  texts.caseBranch = s;
  texts.branchWidth = static_cast<std::int16_t>(8 * texts.caseBranch.size());
}

}  // namespace zelm
