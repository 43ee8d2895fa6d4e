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
#include <vector>

#include "model/error_code.h"
#include "print/xprinter.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace zelm {

// A stroke of the file in half dots, in the direction it was drawn: square caps for the lines
// of the drawing, butt caps for a band of adjacent hair lines merged into one. Key() is the
// same whichever way it was drawn.
struct Segment {
  int x1, y1, x2, y2;
  int width;
  bool butt;
  Segment Key() const {
    if (x2 < x1 || (x2 == x1 && y2 < y1)) return {x2, y2, x1, y1, width, butt};
    return *this;
  }
  bool operator==(const Segment&) const = default;
};
struct SegmentHash {
  std::size_t operator()(const Segment& s) const {
    std::uint64_t h = std::uint32_t(s.x1);
    for (int v : {s.y1, s.x2, s.y2, s.width * 2 + int(s.butt)})
      h = h * 0x9E3779B97F4A7C15ull + std::uint32_t(v);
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
  // A stroke into the batch, unless the same one is in it already.
  void Add(const Segment& s);
  // The band of hair lines being gathered into the batch.
  void EndBand();
  // Strokes the batch: one path for the strokes of each width and cap.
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
  // Adjacent hair lines of the same extent, drawn one after the other (a thick frame): one
  // stroke of their joint width. Along the band the lines run from `from` to `to` (dots, both
  // included); across it they lie at first .. last.
  struct Band {
    bool open = false;
    bool vertical = false;
    bool backwards = false;  // the first line was drawn from `to` to `from`
    int from = 0, to = 0;
    int first = 0, last = 0;
  } band_;
  std::vector<Segment> batch_;
  std::unordered_set<Segment, SegmentHash> batched_;
  long long segments_ = 0;
};

}  // namespace zelm
