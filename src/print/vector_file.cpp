// SVG and PDF through cairo (see vector_file.h). The lines are gathered into a batch and
// stroked one path for each width, which keeps files small and large pictures fast; the batch is
// stroked when it is full and at the end of a page. Every number cairo writes costs a printf, so
// fewer numbers make the file faster: a line drawn twice (the common edge of two boxes) goes
// in once, a line that starts where the last one ended goes on from there, and the hair lines
// that the drawing lays side by side for a thick frame become one stroke of their joint width
// (with butt caps, so that it covers exactly the dots the lines covered).
//
// An SVG picture is drawn in printer dots as its user units: cairo keeps coordinates in fixed
// point of its surface units, so that in millimetres every dot position came out rounded and
// written with six decimals ("6372.508612" for 6372.5). In dots the positions stay exact and
// short, which makes the file (and the page that cairo holds until it finishes) about 40 %
// smaller. cairo then writes the size in user units; the picture's size in millimetres is put
// into the width and height of the <svg> element as its bytes pass (the view box stays in dots).
#include "print/vector_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <utility>

#include "print/print_job.h"

namespace zelm {
namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kMmPerInch = 25.4;
constexpr int kSegmentsPerStroke = 4096;

double Per(double units, int dotsPerInch) { return units / (dotsPerInch > 0 ? dotsPerInch : 1); }

// A length as SVG writes it: up to six decimals, no trailing zeros.
std::string Decimal(double v) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 6).ptr;
  std::string out(text, end);
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  return out;
}

// Sets attribute `name` of the start tag tag[0 .. end) to value; false when it is not there.
bool SetAttribute(std::string& tag, std::size_t end, std::string_view name,
                  const std::string& value) {
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string::npos || at > end) return false;
  const std::size_t from = at + key.size();
  const std::size_t to = tag.find('"', from);
  if (to == std::string::npos || to > end) return false;
  tag.replace(from, to - from, value);
  return true;
}

}  // namespace

VectorFile::~VectorFile() {
  // A file given up unfinished writes nothing more: cairo finishes a surface it destroys.
  if (sinkError_ == kOk) sinkError_ = kPictureNotWritten;
  if (cr_ != nullptr) cairo_destroy(cr_);
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

// cairo's output stream: the bytes go to the sink; after its first failure cairo is told that
// writing failed and the error is kept.
struct CairoStream {
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* file = static_cast<VectorFile*>(closure);
    const std::string_view bytes(reinterpret_cast<const char*>(data), length);
    if (file->sinkError_ == kOk) {
      if (file->svgHeaderPending_)
        file->SvgHeader(bytes);
      else
        file->sinkError_ = file->sink_(bytes);
    }
    return file->sinkError_ == kOk ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
  }
};

void VectorFile::SvgHeader(std::string_view bytes) {
  header_.append(bytes);
  const std::size_t tag = header_.find("<svg");
  const std::size_t end = tag == std::string::npos ? tag : header_.find('>', tag);
  if (end == std::string::npos) return;
  svgHeaderPending_ = false;
  std::string head = header_.substr(0, end);
  const bool sized = SetAttribute(head, end, "width", svgWidthMm_ + "mm") &&
                     SetAttribute(head, head.size(), "height", svgHeightMm_ + "mm");
  if (!sized) {
    sinkError_ = kPictureNotWritten;
    return;
  }
  sinkError_ = sink_(head);
  if (sinkError_ == kOk) sinkError_ = sink_(std::string_view(header_).substr(end));
  header_.clear();
  header_.shrink_to_fit();
}

ErrorCode VectorFile::BeginPdf(Sink sink, int pageWidth, int pageHeight, int horizontalDpi,
                               int verticalDpi) {
  sink_ = std::move(sink);
  const double w = Per(pageWidth * kPointsPerInch, horizontalDpi);
  const double h = Per(pageHeight * kPointsPerInch, verticalDpi);
  cairo_surface_t* s =
      cairo_pdf_surface_create_for_stream(&CairoStream::Write, this, w > 0 ? w : 1, h > 0 ? h : 1);
  cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, "Zelm");
  return Begin(s, Per(kPointsPerInch, horizontalDpi), Per(kPointsPerInch, verticalDpi));
}

ErrorCode VectorFile::BeginSvg(Sink sink, int width, int height, int horizontalDpi,
                               int verticalDpi) {
  sink_ = std::move(sink);
  // The surface in dots, the size in millimetres put in as the header passes (see above).
  width = width > 0 ? width : 1;
  height = height > 0 ? height : 1;
  svgWidthMm_ = Decimal(Per(width * kMmPerInch, horizontalDpi));
  svgHeightMm_ = Decimal(Per(height * kMmPerInch, verticalDpi));
  svgHeaderPending_ = true;
  cairo_surface_t* s =
      cairo_svg_surface_create_for_stream(&CairoStream::Write, this, width, height);
  cairo_svg_surface_set_document_unit(s, CAIRO_SVG_UNIT_USER);
  return Begin(s, 1, 1);
}

ErrorCode VectorFile::Begin(cairo_surface_t* surface, double dotsToUnitsX, double dotsToUnitsY) {
  surface_ = surface;
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return Status();
  cr_ = cairo_create(surface_);
  cairo_scale(cr_, dotsToUnitsX, dotsToUnitsY);
  cairo_set_source_rgb(cr_, 0, 0, 0);
  // Square caps cover both end dots of a line as the print field does, and close the corners
  // of thick frames (set for each path in Stroke).
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  return Status();
}

void VectorFile::SetOrigin(int x, int y) {
  originX_ = x;
  originY_ = y;
}

void VectorFile::Add(const Segment& s) {
  if (!batched_.insert(s.Key()).second) return;
  batch_.push_back(s);
  ++segments_;
  if (batch_.size() >= std::size_t(kSegmentsPerStroke)) {
    // The band is not in the batch yet and stays open.
    const Band band = band_;
    band_.open = false;
    Stroke();
    band_ = band;
  }
}

void VectorFile::EndBand() {
  if (!band_.open) return;
  band_.open = false;
  const Band& b = band_;
  // The band's extent across and along it in half dots, and its width.
  int across = 0, from = 0, to = 0, width = 1;
  bool butt = true;
  if (b.first == b.last && b.from == b.to) {
    // A single dot. At an end of the hair line before it (small texts collapse into such
    // dots) it is there already; else a stroke of zero length shows nothing in some readers,
    // so it is one dot long with butt caps.
    if (!batch_.empty()) {
      const Segment& last = batch_.back();
      const int x = 2 * (b.vertical ? b.first : b.from) + 1;
      const int y = 2 * (b.vertical ? b.from : b.first) + 1;
      if (last.width == 1 && !last.butt &&
          ((last.x1 == x && last.y1 == y) || (last.x2 == x && last.y2 == y)))
        return;
    }
    across = 2 * b.first + 1;
    from = 2 * b.from;
    to = 2 * b.from + 2;
  } else if (b.first == b.last) {
    // One line: as drawn, centred on its dots with square caps.
    across = 2 * b.first + 1;
    from = 2 * b.from + 1;
    to = 2 * b.to + 1;
    butt = false;
  } else {
    // The dots first .. last across and from .. to along, edge to edge.
    across = b.first + b.last + 1;
    from = 2 * b.from;
    to = 2 * b.to + 2;
    width = b.last - b.first + 1;
  }
  // In the direction the first line was drawn, so that a polyline goes on.
  if (b.backwards) std::swap(from, to);
  Add(b.vertical ? Segment{across, from, across, to, width, butt}
                 : Segment{from, across, to, across, width, butt});
}

void VectorFile::Stroke() {
  EndBand();
  if (cr_ == nullptr || batch_.empty()) return;
  std::stable_sort(batch_.begin(), batch_.end(), [](const Segment& a, const Segment& b) {
    return a.butt != b.butt ? b.butt : a.width < b.width;
  });
  std::size_t i = 0;
  while (i < batch_.size()) {
    const int width = batch_[i].width;
    const bool butt = batch_[i].butt;
    bool fresh = true;
    int lastX = 0, lastY = 0;
    for (; i < batch_.size() && batch_[i].width == width && batch_[i].butt == butt; ++i) {
      Segment s = batch_[i];
      // A segment that starts (or ends) where the last one ended continues the polyline.
      if (!fresh && s.x2 == lastX && s.y2 == lastY) {
        std::swap(s.x1, s.x2);
        std::swap(s.y1, s.y2);
      }
      if (fresh || s.x1 != lastX || s.y1 != lastY) cairo_move_to(cr_, s.x1 / 2.0, s.y1 / 2.0);
      cairo_line_to(cr_, s.x2 / 2.0, s.y2 / 2.0);
      lastX = s.x2;
      lastY = s.y2;
      fresh = false;
    }
    cairo_set_line_cap(cr_, butt ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
  }
  batch_.clear();
  batched_.clear();
}

void VectorFile::Line(int x1, int y1, int x2, int y2, int thickness) {
  if (cr_ == nullptr || thickness <= 0) return;
  x1 += originX_;
  y1 += originY_;
  x2 += originX_;
  y2 += originY_;
  // A single dot counts as a vertical line.
  const bool vertical = x1 == x2, horizontal = y1 == y2 && x1 != x2;
  if (thickness == 1 && (vertical || horizontal)) {
    const int across = vertical ? x1 : y1;
    const int from = vertical ? std::min(y1, y2) : std::min(x1, x2);
    const int to = vertical ? std::max(y1, y2) : std::max(x1, x2);
    Band& b = band_;
    if (b.open && b.vertical == vertical && b.from == from && b.to == to) {
      if (across == b.last + 1) {
        b.last = across;
        return;
      }
      if (across == b.first - 1) {
        b.first = across;
        return;
      }
    }
    EndBand();
    band_ = {true, vertical, (vertical ? y1 : x1) > (vertical ? y2 : x2), from, to, across, across};
    return;
  }
  EndBand();
  // The print field draws a dot of t dots as a run from -(t div 2) to t - 1 - (t div 2): its
  // middle lies this far from the dot's own, in half dots.
  const int centre = 1 + (thickness - 1) - 2 * (thickness / 2);
  Add({2 * x1 + centre, 2 * y1 + centre, 2 * x2 + centre, 2 * y2 + centre, thickness, false});
}

ErrorCode VectorFile::ShowPage() {
  if (cr_ == nullptr) return kPictureNotWritten;
  Stroke();
  cairo_show_page(cr_);
  return Status();
}

ErrorCode VectorFile::Finish() {
  if (cr_ == nullptr) return sinkError_ != kOk ? sinkError_ : kPictureNotWritten;
  Stroke();
  const ErrorCode drawn = Status();
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  // A document whose <svg> element never came is no picture.
  if (svgHeaderPending_ && sinkError_ == kOk) sinkError_ = kPictureNotWritten;
  const ErrorCode finished = Status();
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  return drawn != kOk ? drawn : finished;
}

ErrorCode VectorFile::Status() const {
  if (sinkError_ != kOk) return sinkError_;
  if (surface_ == nullptr || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
    return kPictureNotWritten;
  if (cr_ != nullptr && cairo_status(cr_) != CAIRO_STATUS_SUCCESS) return kPictureNotWritten;
  return kOk;
}

}  // namespace zelm
