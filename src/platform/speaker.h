#pragma once
// The PC speaker: switched on with a frequency, left on for a time, switched off. In the window
// it plays a square wave through SDL audio; headless (or without an audio device) it is silent.
// Every tone and pause is recorded as (frequency, milliseconds), frequency 0 for a pause, so
// tests can check melodies.
#include <cstdint>
#include <memory>
#include <vector>

namespace zelm {

class Clock;

struct Tone {
  int frequency = 0;  // Hz, 0 = silence
  std::uint32_t milliseconds = 0;
  friend bool operator==(const Tone&, const Tone&) = default;
};

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  virtual void SetFrequency(int hz) = 0;  // 0 = off
};

// Square wave through SDL audio, opened at the first tone; silent when no audio device opens.
std::unique_ptr<SoundOutput> MakeSdlSoundOutput();

class Speaker {
 public:
  explicit Speaker(Clock& clock) : clock_(clock) {}
  void SetOutput(std::unique_ptr<SoundOutput> output);

  void Sound(int frequency);  // speaker on
  void NoSound();             // speaker off
  // Lets time pass with the speaker as it is; recorded as a tone or a pause.
  void Delay(std::uint32_t milliseconds);
  // Sound, Delay, NoSound.
  void PlayTone(int frequency, std::uint32_t milliseconds);

  const std::vector<Tone>& Recorded() const { return recorded_; }
  void ClearRecorded() { recorded_.clear(); }
  int CurrentFrequency() const { return frequency_; }

 private:
  Clock& clock_;
  std::unique_ptr<SoundOutput> output_;
  int frequency_ = 0;
  std::vector<Tone> recorded_;
};

}  // namespace zelm
