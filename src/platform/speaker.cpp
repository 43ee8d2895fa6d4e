// The speaker: tones are recorded and, when an audio output exists, played.
#include "platform/speaker.h"

#include "platform/clock.h"

namespace zelm {

void Speaker::SetOutput(std::unique_ptr<SoundOutput> output) {
  output_ = std::move(output);
  if (output_) output_->SetFrequency(frequency_);
}

void Speaker::Sound(int frequency) {
  frequency_ = frequency > 0 ? frequency : 0;
  if (output_) output_->SetFrequency(frequency_);
}

void Speaker::NoSound() { Sound(0); }

void Speaker::Delay(std::uint32_t milliseconds) {
  recorded_.push_back({frequency_, milliseconds});
  clock_.Delay(milliseconds);
}

void Speaker::PlayTone(int frequency, std::uint32_t milliseconds) {
  Sound(frequency);
  Delay(milliseconds);
  NoSound();
}

}  // namespace zelm
