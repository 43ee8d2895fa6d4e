/*
 * Holds the German wording of the editing operations as compile-time strings, so the operations
 * pass it on without building or owning it. A question goes to the message box together with a
 * string of button labels, and the caller acts on the number of the chosen label, counted from 1.
 * The order of the labels is therefore part of the program logic, not just wording. The prompts at
 * the end serve the input line of the default texts, not a box.
 */
#pragma once
// The messages, questions and prompts of the editing operations, in code page 437 ("|" separates
// the lines of a box and its button labels).
namespace zelm::edit_texts {

// Hint actions (the hint boxes of the workspace view complete them).
inline constexpr const char* kNotSupported = "Diese Operation wird leider";
// In code page 437 \x81 is ü, \x84 ä, \x94 ö and \x99 Ö. A hex escape swallows every hex digit
// after it, so a literal must be split where the next letter is a to f, as in "\x81" "ber"; here
// the g ends the escape by itself.
inline constexpr const char* kInsertOnRoot = "Einf\x81gen auf das Wurzelobjekt";

// The operator-error box of a new column outside CASE and PARALLEL, in three parts.
inline constexpr const char* kOperatorError1 = "****** Bedienungsfehler ******";
inline constexpr const char* kOperatorError2 = "|Eine Liste ist nur bei CASE- und";
inline constexpr const char* kOperatorError3 = "PARALLEL-Konstrukt einf\x81gbar.";

// "Ja" must stay first: the waste bin deletes only on answer 1.
inline constexpr const char* kYesNo = "    Ja|   Nein";

// Boxes.
inline constexpr const char* kRootToBin =
    "|Ein komplettes Struktogramm kann|nur \x81"
    "ber den Stapel gel\x94scht|werden!";
// Each leading "|" adds an empty line, so two of them push the question down by two lines.
inline constexpr const char* kDeleteObject = "||Objekt unwiderruflich L\x99SCHEN?";
inline constexpr const char* kBranchHeadAlone =
    "|Fallunterscheidungsobjekte bei|<Case> oder <If> k\x94nnen NICHT|einzeln bewegt werden!";
inline constexpr const char* kRootToClipboard =
    "|Das Wurzelobjekt kann nicht|kopiert werden!|Nur die Sohnliste ist m\x94glich!";
inline constexpr const char* kMeaningfulTarget =
    "Es existiert bereits ein sinn-|voller Text im Zielobjekt!||Wollen Sie diesen Ersetzen,|"
    "Anh\x84ngen oder Abbrechen?";
// The labels follow the order in which kMeaningfulTarget names the choices.
inline constexpr const char* kReplaceAppendButtons = " Ersetzen| Anh\x84ngen| ABBRUCH";

// Clipboard.
inline constexpr const char* kDeleteClipboard = "||Klemmbrett L\x99SCHEN?";
inline constexpr const char* kClipboardOccupied =
    "|Klemmbrett ist belegt!||Wollen Sie den alten Inhalt|\x81"
    "berschreiben?";
inline constexpr const char* kYesCancel = "    Ja| ABBRUCH";

// Columns and lists.
inline constexpr const char* kRootList =
    "||Mit dem Wurzelobjekt sind keine|Listenoperationen m\x94glich!";
inline constexpr const char* kDeleteColumn = "||Spalte unwiderruflich L\x99SCHEN?";
inline constexpr const char* kDeleteList = "||Liste unwiderruflich L\x99SCHEN?";
inline constexpr const char* kListToClipboard = "||Liste auf Klemmbrett...";
inline constexpr const char* kCopyDropButtons = " kopieren| ablegen | ABBRUCH";

// Procedures.
inline constexpr const char* kOnlyProcedures =
    "|Nur Prozeduren lassen sich \x81"
    "ber|Doppelklick \x94"
    "ffnen.";
inline constexpr const char* kCallStackFull =
    "|Der Stack f\x81r Aufrufe ist|\x81"
    "berf\x81llt!|Bitte leeren Sie ihn vor|weiterer Arbeit.";
inline constexpr const char* kNoSuchStructogram =
    "Ein Struktogramm dieses|Namens existiert nicht!||Soll eines erzeugt werden oder|"
    "wollen Sie aus den bereits vor-|handenen w\x84hlen ?";
inline constexpr const char* kCreateChooseButtons = " Erzeugen|  W\x84hlen| ABBRUCH";
inline constexpr const char* kCallStackEmpty =
    "|Es existiert keine Information|auf dem Call-Stack!";
inline constexpr const char* kCallerMissing = "|Ein Struktogramm dieses|Namens existiert nicht!?!?";

// Default texts.
inline constexpr const char* kDefaultTextPrompt = "Vorgabe-Text: ";
// Unlike kDefaultTextPrompt, which follows a symbol's prefix, this prompt and the ones below are
// complete.
inline constexpr const char* kForLowerPrompt = "For-Schleife unterer Vorgabe-Text: ";
inline constexpr const char* kYesBranchPrompt = "Ja-Zweig-Vorgabe-Text: ";
inline constexpr const char* kNoBranchPrompt = "Nein-Zweig-Vorgabe-Text: ";
inline constexpr const char* kCaseBranchPrompt = "Fallunterscheidung-Vorgabe-Text: ";

}  // namespace zelm::edit_texts
