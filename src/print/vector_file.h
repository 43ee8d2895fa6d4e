#pragma once
// SVG and PDF files drawn through cairo: every line that the drawing code hands the print field
// becomes a path segment of its line thickness, in printer dots; the vector font's texts are
// strokes like every other line, so the picture looks as on the screen at any zoom. A PDF file
// is a job of pages of the driver's paper size; an SVG file is one picture whose size is given
// in millimetres. cairo writes to a stream whose bytes go to a sink (the print job's
// redirection file, which only replaces the previous file when the job succeeds).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "model/error_code.h"
#include "print/xprinter.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace zelm {

// A segment between two dots, the same whichever way it was drawn.
struct Segment {
  int x1, y1, x2, y2;
  static Segment Of(int x1, int y1, int x2, int y2) {
    if (x2 < x1 || (x2 == x1 && y2 < y1)) return {x2, y2, x1, y1};
    return {x1, y1, x2, y2};
  }
  bool operator==(const Segment&) const = default;
};
struct SegmentHash {
  std::size_t operator()(const Segment& s) const {
    std::uint64_t h = std::uint32_t(s.x1);
    for (int v : {s.y1, s.x2, s.y2}) h = h * 0x9E3779B97F4A7C15ull + std::uint32_t(v);
    return std::size_t(h ^ (h >> 29));
  }
};

class VectorFile final : public VectorLineTarget {
 public:
  using Sink = std::function<ErrorCode(std::string_view bytes)>;

  VectorFile() = default;
  ~VectorFile();
  VectorFile(const VectorFile&) = delete;
  VectorFile& operator=(const VectorFile&) = delete;

  // A PDF file of pages pageWidth × pageHeight dots at the two densities (dots per inch).
  ErrorCode BeginPdf(Sink sink, int pageWidth, int pageHeight, int horizontalDpi, int verticalDpi);
  // An SVG picture of width × height dots, its size written in millimetres.
  ErrorCode BeginSvg(Sink sink, int width, int height, int horizontalDpi, int verticalDpi);

  // Where dot (0, 0) of the following lines lies on the page.
  void SetOrigin(int x, int y);
  // A line between two dots, both included, `thickness` dots wide and centred as the print
  // field centres a thick dot.
  void Line(int x1, int y1, int x2, int y2, int thickness) override;
  // Ends the page (PDF); the next line starts a new one.
  ErrorCode ShowPage();
  // Ends the file; its error (the sink's, or 1007 for a failure of cairo) or 0.
  ErrorCode Finish();

  bool open() const { return cr_ != nullptr; }
  long long segments() const { return segments_; }

 private:
  ErrorCode Begin(cairo_surface_t* surface, double dotsToUnitsX, double dotsToUnitsY);
  void Stroke();
  ErrorCode Status() const;
  // SVG: gathers cairo's first bytes up to the end of the <svg> start tag and passes them on
  // with the size in millimetres.
  void SvgHeader(std::string_view bytes);
  friend struct CairoStream;

  Sink sink_;
  ErrorCode sinkError_ = kOk;
  bool svgHeaderPending_ = false;
  std::string header_;
  std::string svgWidthMm_;
  std::string svgHeightMm_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  int originX_ = 0;
  int originY_ = 0;
  int pathThickness_ = -1;  // the width of the path being collected, -1 when there is none
  int pathSegments_ = 0;
  // The end of the path's last segment, where a segment that starts there simply goes on.
  int lastX_ = 0;
  int lastY_ = 0;
  // The segments of the path being collected, to leave out a line drawn twice (the common
  // edge of two boxes).
  std::unordered_set<Segment, SegmentHash> pathLines_;
  long long segments_ = 0;
};

}  // namespace zelm
