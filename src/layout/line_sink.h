#pragma once
// LineSink: where the vector font's strokes go. The same drawing code draws on the screen and
// into the print field; each target implements this interface. A sink also answers the text
// direction and horizontal justification in force on its target (on the screen, those of the
// graphics layer), which DrawText reads before it draws.
namespace zelm {

// The text settings of a target that DrawText follows.
struct TextLayout {
  bool vertical = false;  // turned by 90 degrees, reading upward
  bool centred = false;   // horizontally centred on the origin; only horizontal text is centred
};

class LineSink {
 public:
  // A line between two points, both end points included. printX and printY are the print
  // offsets handed through DrawText unchanged; screen targets ignore them.
  virtual void Line(int x1, int y1, int x2, int y2, int printX, int printY) = 0;
  virtual TextLayout CurrentTextLayout() const = 0;

 protected:
  ~LineSink() = default;
};

}  // namespace zelm
