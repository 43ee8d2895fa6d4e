// Tone sequences and their playing (see sounds.h).
#include "ui/sounds.h"

#include "platform/platform.h"
#include "ui/ui_context.h"

namespace zelm {

namespace {

// Describes each signal as a list of tones and plays every list through PlayTones, which is the
// one place that touches the speaker. The list builders need no Ui, so a sequence can be had
// without sounding it.
constexpr int kBeepHz = 1000;
constexpr int kScaleOctave = 3;
constexpr int kScaleNoteMs = 20;

constexpr std::array<std::array<int, 13>, 7> kNotes{{
    {0, 33, 35, 37, 39, 41, 44, 46, 49, 52, 55, 58, 62},
    {0, 65, 69, 73, 78, 82, 87, 92, 98, 104, 110, 117, 123},
    {0, 131, 139, 147, 156, 165, 175, 185, 196, 208, 220, 233, 247},
    {0, 262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494},
    {0, 523, 554, 587, 622, 659, 698, 740, 784, 831, 880, 932, 988},
    {0, 1047, 1109, 1175, 1245, 1319, 1397, 1480, 1568, 1661, 1760, 1865, 1976},
    {0, 2093, 2217, 2349, 2489, 2637, 2794, 2960, 3136, 3322, 3520, 3729, 3951},
}};

}  // namespace

const std::array<std::array<int, 13>, 7>& NoteTable() { return kNotes; }

std::vector<Tone> BeepTones() { return {{kBeepHz, 100}}; }

std::vector<Tone> DoubleBeepTones() { return {{kBeepHz, 100}, {0, 50}, {kBeepHz, 100}}; }

// The three tones are entry 8 of octaves 1, 3 and 5 in the note table, each four times the
// frequency before.
std::vector<Tone> RisingSignalTones() {
  return {{98, 60}, {0, 50}, {392, 60}, {0, 50}, {1568, 60}};
}

std::vector<Tone> ScaleRunTones(int count) {
  std::vector<Tone> tones;
  for (int i = 0; i < count; ++i) {
    // Starts at 1 because entry 0 is silent. One run lasts 12 × 20 = 240 ms; a count of 0 or less
    // gives an empty list.
    for (int note = 1; note <= 12; ++note) tones.push_back({kNotes[kScaleOctave][note], kScaleNoteMs});
  }
  return tones;
}

void PlayTones(Ui& ui, const std::vector<Tone>& tones) {
  Speaker& speaker = ui.platform.speaker;
  for (const Tone& tone : tones) {
    if (tone.frequency > 0) {
      speaker.PlayTone(tone.frequency, tone.milliseconds);
    } else {
      speaker.NoSound();
      speaker.Delay(tone.milliseconds);
    }
  }
  // Leaves the speaker silent whatever the last tone was, even after an empty list.
  speaker.NoSound();
}

void Beep(Ui& ui) { PlayTones(ui, BeepTones()); }
void DoubleBeep(Ui& ui) { PlayTones(ui, DoubleBeepTones()); }
void RisingSignal(Ui& ui) { PlayTones(ui, RisingSignalTones()); }
void ScaleRun(Ui& ui, int count) { PlayTones(ui, ScaleRunTones(count)); }

}  // namespace zelm
