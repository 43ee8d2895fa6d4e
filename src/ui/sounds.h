#pragma once
// The sounds of the system: the beep, the double beep, the rising three-tone signal and the scale
// run, each a sequence of tones (frequency 0 = a pause) played on the platform's speaker. All
// tone sequences live here.
#include <array>
#include <vector>

#include "platform/speaker.h"

namespace zelm {

struct Ui;

std::vector<Tone> BeepTones();
std::vector<Tone> DoubleBeepTones();
std::vector<Tone> RisingSignalTones();
// count times the twelve semitones of octave 3, 20 ms each, without pauses.
std::vector<Tone> ScaleRunTones(int count);

// The note table: seven octaves of thirteen entries, entry 0 of each octave silent, entries
// 1..12 the semitones from C upwards; octave 0 starts at 33 Hz.
const std::array<std::array<int, 13>, 7>& NoteTable();

void PlayTones(Ui& ui, const std::vector<Tone>& tones);
void Beep(Ui& ui);
void DoubleBeep(Ui& ui);
void RisingSignal(Ui& ui);
void ScaleRun(Ui& ui, int count);

}  // namespace zelm
