// The print job: starting it, all structograms, one structogram with its fitting and placing,
// and the three ways of output (vector commands, raster strips, image files).
#include "print/print_job.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "layout/real_math.h"
#include "print/escapes.h"
#include "print/field_line_sink.h"
#include "print/pcx_file.h"
#include "print/png_file.h"
#include "print/print_placement.h"
#include "print/tiff_file.h"
#include "print/vector_file.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/sounds.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// One picture of the active structogram: PCX, TIFF, PNG, SVG.
bool IsImage(PrinterKind k) { return IsSinglePictureKind(k); }
// Drawn line by line without a print field: plotter, PostScript, PDF (SVG is a picture).
bool IsVector(PrinterKind k) {
  return k == PrinterKind::kPlotter || k == PrinterKind::kPostScript || k == PrinterKind::kPdf;
}
// The kinds whose files are made by libpng or cairo: no driver sequences are sent.
bool IsModernFile(PrinterKind k) { return k == PrinterKind::kPng || IsVectorFileKind(k); }
bool IsNeedle(PrinterKind k) { return k == PrinterKind::kNeedle24 || k == PrinterKind::kNeedle9; }
bool IsRasterPrinter(PrinterKind k) { return k == PrinterKind::kLaser || IsNeedle(k); }

bool Aborted(PrintJob& job) { return job.xp.port().printAborted; }

// Keeps the first error of the job.
void Fail(PrintJob& job, ErrorCode code) {
  if (job.error == kOk) job.error = code;
}
void Send(PrintJob& job, std::string_view bytes) { Fail(job, SendRaw(job.xp, bytes)); }
void SendLineEnds(PrintJob& job, long long n) {
  for (long long i = 0; i < n && job.error == kOk; ++i) Send(job, kCrLf);
}

void EjectPage(PrintJob& job) {
  if (job.xp.driver.kind == PrinterKind::kPdf)
    Fail(job, job.vectorFile != nullptr ? job.vectorFile->ShowPage() : kPictureNotWritten);
  else
    Send(job, job.xp.driver.newPageSeq);
  job.currentY = job.pageTopY;
}

// The bytes of a picture file go to the redirection file.
VectorFile::Sink FileSink(PrintJob& job) {
  return [&xp = job.xp](std::string_view bytes) { return SendRaw(xp, bytes); };
}

std::string Quoted(const std::string& name) { return "\xAF" + name + "\xAE"; }

void Panel(PrintJob& job, int kind, const std::string& text) {
  HidePointer(job.ui);
  DrawMessagePanel(job.ui, kind, text);
  ShowPointer(job.ui);
}

// A number right-aligned in five places without decimals.
std::string Field5(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%5lld", Round(v));
  return buf;
}

struct Structogram {
  StrukObject* root = nullptr;
  std::string name;
  bool rotated = false;
  bool centred = false;
  PrintExtent extent;  // turned for a rotated one
};

// --- Placing -----------------------------------------------------------------------------------

void PositionStructogram(PrintJob& job, const Structogram& s) {
  const PrinterDriver& d = job.xp.driver;
  const PrinterSettings& ps = job.xp.settings;
  const int gap = GapDots(ps, d);
  const bool below = job.currentY > job.pageTopY;
  switch (d.kind) {
    case PrinterKind::kLaser: {
      Send(job, FillPlaceholder(d.marginXSeq, job.xp.leftOffset));
      if (below) job.currentY += gap;
      const long long y = Round(static_cast<long double>(job.currentY - d.marginTop) /
                                d.densityFullVertical * d.densityMargin);
      Send(job, FillPlaceholder(d.marginYSeq, static_cast<int>(y)));
      break;
    }
    case PrinterKind::kPlotter:
      job.currentY += below ? gap : d.marginTop;
      break;
    case PrinterKind::kPdf:
      if (below) job.currentY += gap;
      break;
    case PrinterKind::kPostScript: {
      if (below) job.currentY += gap;
      if (d.halfHorizontalSeq.empty()) break;
      const double e = job.enlargement;
      const double left = job.xp.leftOffset;
      const double top = d.pageHeight - job.currentY;
      std::string frame = d.halfHorizontalSeq + " " + Field5(left) + " " + Field5(top) + " " +
                          Field5(left + e * (s.extent.across + 1)) + " " +
                          Field5(top - e * (s.extent.along + 2));
      Fail(job, SendLine(job.xp, frame));
      break;
    }
    case PrinterKind::kNeedle24:
    case PrinterKind::kNeedle9:
      Send(job, d.fullVerticalSeq);
      if (below) {
        SendLineEnds(job, gap);
        job.currentY += gap;
      } else {
        SendLineEnds(job, Round(MmToDots(ps.topMm, d.densityFullVertical)) - d.marginTop);
      }
      break;
    default:
      break;
  }
}

// --- Drawing -----------------------------------------------------------------------------------

DrawResult Draw(PrintJob& job, const Structogram& s, int viewWidth, int viewHeight) {
  FieldLineSink sink(job.xp);
  job.draw.target = DrawTarget::kPrintField;
  job.draw.enlargement = job.enlargement;
  job.draw.printField = &sink;
  job.draw.name = s.name;
  DrawContext ctx{job.layout, job.ui, job.draw};
  DrawResult r = DrawStructogram(ctx, s.root, viewWidth, viewHeight);
  job.draw.printField = nullptr;
  return r;
}

// The view of a vector file's drawing, in structogram units: the whole structogram, so that no
// box is left out whatever the enlargement.
void DrawWhole(PrintJob& job, const Structogram& s) {
  const ObjectRecord& r = s.root->record;
  const DrawResult result = Draw(job, s, r.boxWidthOut + 5, r.boxHeightOut + 5);
  if (result.error != kOk) Fail(job, result.error);
  if (result.aborted) Fail(job, kPrintJobCancelled);
}

void SetRotation(PrintJob& job, const Structogram& s);

// Turned, where the rows of a raster field and of a vector file's page count from: the
// structogram's right edge (MapPoint, MapRect); 0 when it is not turned.
int MappedTurnRef(const PrintJob& job, const Structogram& s) {
  return s.rotated ? job.xp.rotationWidth - 1 : 0;
}

// A structogram on the current PDF page: the lines go to the file, placed at the left offset
// and the current row, turned as the print field turns them.
void PdfOutput(PrintJob& job, const Structogram& s) {
  if (job.vectorFile == nullptr) {
    Fail(job, kPictureNotWritten);
    return;
  }
  SetRotation(job, s);
  Panel(job, 10,
        "Plotte aktuelles Struktogramm!|(Abbruch mit ESC)||" + Quoted(s.name) +
            "|0% der Objekte fertig");
  // The page is the whole paper: the structogram starts at the working left margin.
  const PrinterDriver& d = job.xp.driver;
  job.vectorFile->SetOrigin(
      static_cast<int>(Round(MmToDots(job.xp.leftMarginMm, d.densityFullHorizontal))),
      job.currentY);
  job.xp.vectorFile = job.vectorFile;
  job.draw.turnRef = MappedTurnRef(job, s);
  DrawWhole(job, s);
  job.draw.turnRef = 0;
  job.xp.vectorFile = nullptr;
}

void PlotterOrPostScriptOutput(PrintJob& job, const Structogram& s) {
  const PrinterDriver& d = job.xp.driver;
  // A structogram printed turned is turned here as on every other device.
  SetRotation(job, s);
  job.xp.plotError = kOk;
  Send(job, d.marginXSeq);
  job.xp.plotLastX = job.xp.plotLastY = 0;
  Panel(job, 10,
        "Plotte aktuelles Struktogramm!|(Abbruch mit ESC)||" + Quoted(s.name) +
            "|0% der Objekte fertig");
  const int rotationRef = static_cast<int>(Round(job.enlargement * s.root->record.boxWidthOut));
  // Turned, the boxes of the page's share are found through the place the lines go to.
  job.draw.turnRef = s.rotated ? rotationRef : 0;
  const DrawResult r = Draw(job, s, rotationRef, d.pageHeight - job.currentY);
  job.draw.turnRef = 0;
  if (d.kind == PrinterKind::kPlotter) Fail(job, SendLine(job.xp, d.halfVerticalSeq));
  Fail(job, job.xp.plotError);
  if (r.aborted) Fail(job, kPrintJobCancelled);
}

// The strip origin handed to the drawing: across the paper is the drawing's y for a turned
// structogram, its x otherwise.
void SetOrigin(PrintJob& job, bool rotated, int columnOrigin, int rowOrigin) {
  job.draw.sx = rotated ? rowOrigin : columnOrigin;
  job.draw.sy = rotated ? columnOrigin : rowOrigin;
}

void DrawVector(PrintJob& job, const Structogram& s) {
  if (job.xp.driver.kind == PrinterKind::kPdf)
    PdfOutput(job, s);
  else
    PlotterOrPostScriptOutput(job, s);
}

// Plotter, PostScript, PDF. A structogram that would run over the paper's edge (below the rest
// of the page, or right of it) goes on over further pages as the raster printers' strips do: in
// columns across the paper and, within each, in layers along it; each page draws the boxes of its
// share, its lines cut at the page's printable edges, then the page is ejected. One that stays on
// the paper is drawn once, as it always was (into the margins where it reaches them). Returns
// whether it fitted the page.
bool VectorOutput(PrintJob& job, const Structogram& s) {
  const PrinterDriver& d = job.xp.driver;
  const long double e = job.enlargement;
  const long long pageBottom = PageBottomY(job.xp.settings, d);
  const long long width = AvailableArea(job.xp.settings, d).width;
  const long long paperLeft = Round(MmToDots(job.xp.leftMarginMm, d.densityFullHorizontal));
  long long room = pageBottom - job.currentY;
  job.draw.sx = job.draw.sy = 0;
  if (!(e > 0) || room <= 0 || width <= 0) {
    DrawVector(job, s);
    return true;
  }
  // The boxes drawn are those on the page's share, in the structogram's units (the device's
  // references, which are the drawing's view, are in dots).
  auto band = [e](long long dots) {
    return static_cast<int>(std::clamp<long long>(Round(dots / e) + 2, 1, 1 << 30));
  };
  const long long across = Round((s.extent.across + 1) * e);
  const bool fitsAcross = across <= d.pageWidth - paperLeft;
  auto drawShare = [&](long long column, long long row, bool cut) {
    job.xp.clipRows = cut ? static_cast<int>(room) : 0;
    job.xp.clipColumns = cut && !fitsAcross ? static_cast<int>(width) : 0;
    SetOrigin(job, s.rotated, static_cast<int>(column), static_cast<int>(row));
    job.draw.bandHeight = band(room);
    job.draw.bandWidth = band(fitsAcross ? across : width);
    DrawVector(job, s);
    job.xp.clipRows = job.xp.clipColumns = 0;
    job.draw.bandHeight = job.draw.bandWidth = 0;
    job.draw.sx = job.draw.sy = 0;
    return job.error == kOk && !Aborted(job);
  };
  auto nextPage = [&] {
    EjectPage(job);
    PositionStructogram(job, s);
    room = pageBottom - job.currentY;
    return room > 0 && job.error == kOk;
  };
  if (fitsAcross && Round((s.extent.along + 1) * e) <= d.pageHeight - job.currentY) {
    drawShare(0, 0, false);
    return true;
  }
  // The first share, drawn from the structogram's origin, notes how far its lines reach.
  job.xp.alongMax = job.xp.acrossMax = -1;
  bool ok = true;
  for (long long column = 0; ok; column += width) {
    for (long long row = 0; ok;) {
      const long long used = room;
      ok = drawShare(column, row, true);
      row += used;
      if (!ok || row > job.xp.alongMax) break;
      ok = nextPage();
    }
    if (!ok || fitsAcross || column + width > job.xp.acrossMax) break;
    ok = nextPage();
  }
  EjectPage(job);
  return false;
}

// Clears the field and draws one strip; false when the drawing was stopped.
bool DrawStrip(PrintJob& job, const Structogram& s, const Strip& strip) {
  ClearField(job.xp, 0);
  SetOrigin(job, s.rotated, strip.columnOrigin, strip.rowOrigin);
  const int w = static_cast<int>(Round(job.xp.field.width() / job.enlargement));
  const int h = static_cast<int>(Round(job.xp.field.rows() / job.enlargement));
  job.draw.turnRef = MappedTurnRef(job, s);
  const DrawResult r = Draw(job, s, w, h);
  job.draw.turnRef = 0;
  if (r.error != kOk) Fail(job, r.error);
  if (r.aborted) {
    Fail(job, kPrintJobCancelled);
    return false;
  }
  return true;
}

// Sends count rows of the field; false when the output failed or was cancelled.
bool SendStrip(PrintJob& job, int width, int count) {
  const FieldOutputResult out = OutputField(job.xp, width, count);
  if (out.error != kOk) Fail(job, out.error);
  if (out.cancelled) Fail(job, kPrintJobCancelled);
  return job.error == kOk && !Aborted(job);
}

void SetRotation(PrintJob& job, const Structogram& s) {
  job.xp.rotated = s.rotated;
  job.xp.rotationWidth =
      s.rotated ? static_cast<int>(Round((s.root->record.boxWidthOut + 1) * job.enlargement)) : 0;
}

// Returns whether the structogram fitted the page.
bool RasterOutput(PrintJob& job, const Structogram& s) {
  const PrinterDriver& d = job.xp.driver;
  const PrinterSettings& ps = job.xp.settings;
  const ObjectRecord& r = s.root->record;
  const RasterField size = RasterFieldSize(ps, d, r.boxWidthOut, r.boxHeightOut, s.rotated,
                                           job.enlargement, kPrintFieldBudget);
  SetRotation(job, s);
  AllocateField(job.xp, size.width, size.height);
  if (!job.xp.field.allocated()) {
    Fail(job, kPrintFieldNoMemory);
    return size.fitsPage;
  }
  job.draw.sx = job.draw.sy = 0;
  const PrintableArea avail = AvailableArea(ps, d);
  const StripPlan plan =
      PlanRasterStrips(s.extent, job.enlargement, job.xp.field.width(), job.xp.field.rows(),
                       size.fitsPage, avail.height, job.currentY - job.pageTopY);
  const std::string name = Quoted(s.name);
  for (const Strip& strip : plan.strips) {
    if (!plan.severalStrips) {
      Panel(job, 10, "Zeichne aktuelles Struktogramm!|(Abbruch mit ESC)||" + name);
      if (!DrawStrip(job, s, strip)) break;
      Panel(job, 11, "|Drucke aktuelles Struktogramm!|(Abbruch mit ESC)||" + name);
      SendStrip(job, job.xp.field.width(), strip.count);
      break;
    }
    const std::string where = "|Schicht : " + std::to_string(strip.layer) + " von " +
                              std::to_string(plan.layers) +
                              "|Spalte  : " + std::to_string(strip.column) + " von " +
                              std::to_string(plan.columns) + "|(Abbruch mit ESC)|" + name;
    Panel(job, 11, "|Zeichne aktuelles Struktogramm!" + where);
    if (job.hooks.showFreeMemory) job.hooks.showFreeMemory();
    if (!DrawStrip(job, s, strip)) break;
    Panel(job, 11, "|Drucke aktuelles Struktogramm!" + where);
    if (!SendStrip(job, job.xp.field.width(), strip.count)) break;
    if (strip.pageBreak) EjectPage(job);
  }
  FreeField(job.xp);
  job.draw.sx = job.draw.sy = 0;
  return size.fitsPage;
}

ErrorCode SendBytes(XPrinter& xp, const std::uint8_t* bytes, std::size_t n) {
  return SendRaw(xp, std::string_view(reinterpret_cast<const char*>(bytes), n));
}

void ImageOutput(PrintJob& job, const Structogram& s) {
  const PrinterDriver& d = job.xp.driver;
  const PrinterSettings& ps = job.xp.settings;
  const ObjectRecord& r = s.root->record;
  ImageSize img = ImageSizeFor(d.kind, ps, d, s.extent, job.enlargement, s.rotated);
  // The rows that the field sends: the full size, or half of it with the 2 × 2 reduction.
  const int fullWidth = img.width, fullHeight = img.height;
  if (ps.halfHorizontal) {
    img.width = (img.width + 1) / 2;
    img.height = (img.height + 1) / 2;
  }
  // The field first: without one nothing is written.
  const RasterField size =
      ImageFieldSize(r.boxWidthOut, r.boxHeightOut, s.rotated, job.enlargement, kPrintFieldBudget);
  SetRotation(job, s);
  AllocateField(job.xp, size.width, size.height);
  if (!job.xp.field.allocated()) {
    Fail(job, kPrintFieldNoMemory);
    return;
  }
  PcxEncoder pcx;
  PngWriter png;
  if (d.kind == PrinterKind::kPng) {
    Fail(job, png.Begin(FileSink(job), img.width, img.height, img.horizontalDpi, img.verticalDpi));
    job.xp.pngRows = [&png](const std::uint8_t* row, std::size_t bytes) {
      return png.WriteRow(row, bytes);
    };
  } else if (d.kind == PrinterKind::kPcx) {
    if (!PreparePcxHeader(pcx, img.width, img.height, img.horizontalDpi, img.verticalDpi)) {
      Fail(job, kPrintImageTooLarge);
      FreeField(job.xp);
      return;
    }
    Fail(job, SendBytes(job.xp, pcx.header.data(), pcx.header.size()));
    job.xp.pcxEncoder = [&job, &pcx](const std::uint8_t* line, std::size_t bytes) {
      std::string out;
      EncodePcxLine(pcx, {line, bytes}, out);
      return SendRaw(job.xp, out);
    };
  } else {
    const auto header =
        PrepareTiffHeader(img.width, img.height, img.horizontalDpi, img.verticalDpi);
    Fail(job, SendBytes(job.xp, header.data(), header.size()));
  }
  if (job.error != kOk) {
    FreeField(job.xp);
    job.xp.pcxEncoder = nullptr;
    job.xp.pngRows = nullptr;
    return;
  }
  const StripPlan plan = PlanImageStrips(s.extent, job.enlargement, job.xp.field.rows());
  const std::string name = Quoted(s.name);
  int sent = 0;
  for (const Strip& strip : plan.strips) {
    if (plan.severalStrips)
      Panel(job, 11,
            "|Drucke aktuelles Struktogramm!|Schicht : " + std::to_string(strip.layer) + " von " +
                std::to_string(plan.layers) + "|(Abbruch mit ESC)|" + name);
    else
      Panel(job, 11, "|Drucke aktuelles Struktogramm!|(Abbruch mit ESC)||" + name);
    if (!DrawStrip(job, s, strip)) break;
    // The rows end where the header says the picture ends.
    const int count = std::min(strip.count, fullHeight - sent);
    if (count <= 0) break;
    if (!SendStrip(job, fullWidth, count)) break;
    sent += count;
  }
  // The rows that the strips left out are white; the file ends only when all went well.
  if (d.kind == PrinterKind::kPng && job.error == kOk) Fail(job, png.Finish());
  FreeField(job.xp);
  job.xp.pcxEncoder = nullptr;
  job.xp.pngRows = nullptr;
  job.draw.sx = job.draw.sy = 0;
}

// One SVG picture of the structogram, as large as the TIFF image of the same driver would be.
void SvgOutput(PrintJob& job, const Structogram& s) {
  const PrinterDriver& d = job.xp.driver;
  const ImageSize img =
      ImageSizeFor(d.kind, job.xp.settings, d, s.extent, job.enlargement, s.rotated);
  VectorFile file;
  Fail(job,
       file.BeginSvg(FileSink(job), img.width, img.height, img.horizontalDpi, img.verticalDpi));
  if (job.error != kOk) return;
  job.draw.sx = job.draw.sy = 0;
  SetRotation(job, s);
  Panel(job, 11, "|Drucke aktuelles Struktogramm!|(Abbruch mit ESC)||" + Quoted(s.name));
  job.xp.vectorFile = &file;
  DrawWhole(job, s);
  job.xp.vectorFile = nullptr;
  if (job.error == kOk) Fail(job, file.Finish());
}

}  // namespace

std::string NoDriverText() {
  return "*********** FEHLER ***********|Es ist kein Drucker angemeldet!|Kein Ausdruck m\x94"
         "glich!|Bitte zuerst mit Doppelklick auf|das Druckersymbol in die Ein-|stellungen "
         "gehen!";
}
std::string MarginMismatchText() {
  return "*********** FEHLER ***********|Die R\x84nder des Dokuments stimmen|nicht mit den "
         "minimalen R\x84ndern|des Druckers \x81"
         "berein!";
}
std::string ImageOnlySingleText() {
  return "|In der Bilder-Ausgabe k\x94nnen die|Struktogramme immer nur einzeln|ausgegeben "
         "werden!";
}
std::string FitQuestionText(const std::string& name) {
  return Quoted(name) +
         "|pa\xE1t nicht auf das Blatt!|Eine Vergr\x94\xE1"
         "erungsanpassung|ist m\x94glich!";
}

bool PrintStructogram(PrintJob& job, StrukObject* root, const std::string& name) {
  if (root == nullptr) {
    Fail(job, kPrintNoStructogram);
    return false;
  }
  if (Aborted(job)) return false;
  XPrinter& xp = job.xp;
  const PrinterDriver& d = xp.driver;
  const PrinterSettings& ps = xp.settings;
  SetLeftOffset(xp, ps.leftMm);
  const double savedE = job.enlargement;
  const double savedFactor = job.system.globalTextFactor;
  const double savedLeft = xp.leftMarginMm;

  Structogram s;
  s.root = root;
  s.name = name;
  if (const RootFields* rf = root->record.RootPart()) {
    s.rotated = rf->rotateName;
    s.centred = rf->centerName;
  }
  s.extent = ExtentOf(root->record.boxWidthOut, root->record.boxHeightOut, s.rotated);
  bool ejected = false;
  const FitCheck fit = CheckFit(ps, d, s.extent, job.enlargement, s.centred);
  job.enlargement = fit.enlargement;
  if (fit.leftMm != ps.leftMm) SetLeftOffset(xp, fit.leftMm);
  bool cancelled = false;
  if (fit.askUser) {
    const int answer = xp.dialogs.Ask(2, FitQuestionText(name), 2, " ABBRUCH|So lassen|Anpassung");
    if (answer == 1) cancelled = true;
    if (answer == 3) job.enlargement = fit.fittedEnlargement;
  } else if (fit.fitNow) {
    job.enlargement = fit.fittedEnlargement;
  }
  if (!cancelled) {
    const int widthDots = static_cast<int>(Round(s.extent.across * job.enlargement));
    const int heightDots = static_cast<int>(Round(s.extent.along * job.enlargement));
    job.system.globalTextFactor = savedFactor * job.enlargement;
    if (NeedsNewPage(ps, d, job.currentY, widthDots, heightDots)) EjectPage(job);
    PositionStructogram(job, s);
    bool fitsPage = true;
    // The boxes are counted once for the progress panel, not again for every page or strip.
    job.draw.total = CountObjects(job.layout, root);
    job.draw.totalCounted = true;
    if (job.error == kOk) {
      if (d.kind == PrinterKind::kSvg)
        SvgOutput(job, s);
      else if (IsImage(d.kind))
        ImageOutput(job, s);
      else if (IsVector(d.kind))
        fitsPage = VectorOutput(job, s);
      else
        fitsPage = RasterOutput(job, s);
    }
    if (!fitsPage) {
      job.currentY = job.pageTopY;
      ejected = true;
    } else {
      job.currentY += heightDots;
    }
    job.draw.totalCounted = false;
    if (d.kind == PrinterKind::kLaser) Send(job, d.endGraphicsSeq);
  }
  // Back to the screen's settings.
  xp.rotated = false;
  xp.rotationWidth = 0;
  job.system.globalTextFactor = savedFactor;
  job.enlargement = savedE;
  SetLeftOffset(xp, savedLeft);
  return ejected;
}

bool PrintAll(PrintJob& job, bool markedOnly) {
  StrukObject* const savedActive = job.stack.active;
  bool ejected = true;
  for (StrukObject* root = job.stack.stackHead;
       root != nullptr && job.error == kOk && !Aborted(job); root = root->below) {
    const RootFields* rf = root->record.RootPart();
    if (rf == nullptr) continue;
    if (markedOnly && !rf->marked) continue;
    SetActive(job.stack, root);
    if (job.hooks.showDimensions) job.hooks.showDimensions();
    const std::string name = rf->name.str();
    int answer = 1;
    if (job.system.printAllConfirm) {
      job.ui.box.requestRisingSignal = job.hardware.finishMelody;
      answer = job.xp.dialogs.Ask(7,
                                  "Ausdruck des n\x84"
                                  "chsten|Struktogramms:|>" +
                                      name +
                                      "<||Ausma\xE1"
                                      "e siehe unterer Fenster-|rand...",
                                  1,
                                  "    OK| N\x84"
                                  "chstes| ABBRUCH");
      job.ui.box.requestRisingSignal = false;
    }
    if (answer == 3) {
      job.xp.port().printAborted = true;
      break;
    }
    if (answer != 1) continue;
    ejected = PrintStructogram(job, root, name);
    if (job.xp.settings.onePerPage && !ejected) {
      EjectPage(job);
      ejected = true;
    }
  }
  // Also after "ABBRUCH": the page printed so far comes out (an aborted port drops the bytes).
  if (!ejected) {
    EjectPage(job);
    ejected = true;
  }
  if (savedActive != nullptr) SetActive(job.stack, savedActive);
  if (job.hardware.finishMelody) RisingSignal(job.ui);
  return ejected;
}

ErrorCode StartPrint(PrintJob& job, bool fromStack, bool markedOnly, PrintScope scope) {
  XPrinter& xp = job.xp;
  const PrinterDriver& d = xp.driver;
  PrinterSettings& ps = xp.settings;
  job.error = kOk;
  if (!d.installed || d.kind == PrinterKind::kNone) {
    xp.dialogs.Ask(5, NoDriverText(), 1, kOkButton);
    return kOk;
  }
  if (!MarginsFitDriver(ps, d)) {
    xp.dialogs.Ask(5, MarginMismatchText(), 1, kOkButton);
    return kOk;
  }
  if (fromStack && markedOnly && IsImage(d.kind)) {
    int marked = 0;
    for (const StrukObject* r = job.stack.stackHead; r != nullptr; r = r->below)
      if (const RootFields* rf = r->record.RootPart(); rf != nullptr && rf->marked) ++marked;
    if (marked > 1) {
      xp.dialogs.Ask(5, ImageOnlySingleText(), 1, kOkButton);
      return kOk;
    }
  }
  // The print image for the job.
  bool printImageSwitched = false;
  if (!job.system.PrintImage()) {
    const ErrorCode font = job.hooks.loadFont ? job.hooks.loadFont() : kOk;
    if (font != kOk) {
      if (job.hooks.reportError) job.hooks.reportError(font);
      return font;
    }
    if (job.hooks.setPrintImage) job.hooks.setPrintImage(true);
    printImageSwitched = true;
  }
  auto undoPrintImage = [&] {
    if (printImageSwitched && job.hooks.setPrintImage) job.hooks.setPrintImage(false);
  };

  // Which structograms.
  bool all = fromStack || scope == PrintScope::kAll;
  if (scope == PrintScope::kAsk && !fromStack) {
    const bool savedCentre = job.ui.box.centreLines;
    job.ui.box.centreLines = false;
    int answer = 0;
    if (IsImage(d.kind)) {
      // The picture kinds of today name themselves; PCX and TIFF keep the question of old.
      const std::string which = d.kind == PrinterKind::kPng   ? "PNG-Treiber"
                                : d.kind == PrinterKind::kSvg ? "SVG-Treiber"
                                                              : "PCX- oder TIFF-Treiber";
      answer = xp.dialogs.Ask(1,
                              "|Mit dem " + which +
                                  "|ist nur das jeweils aktive|"
                                  "Struktogramm druckbar!",
                              3, "  Weiter| ABBRUCH");
      answer = answer == 1 ? 2 : 3;
    } else {
      answer = xp.dialogs.Ask(1,
                              "|F\x81r den Ausdruck stehen zwei|Alternativen zur Verf\x81gung:|"
                              " - Alle Struktogramme oder| - Nur das aktive Struktogramm",
                              3, "  Alles| Aktives| ABBRUCH");
    }
    job.ui.box.centreLines = savedCentre;
    if (answer != 1 && answer != 2) {
      undoPrintImage();
      return kOk;
    }
    all = answer == 1;
  }
  if (IsImage(d.kind)) all = false;

  // The output.
  const bool redirected = ps.redirected || !job.batchOutput.empty();
  if (redirected) {
    std::string path = job.batchOutput;
    if (path.empty()) {
      if (!job.hooks.chooseOutputFile || !job.hooks.chooseOutputFile(path)) {
        undoPrintImage();
        return kOk;
      }
      if (job.hooks.mayWriteFile && !job.hooks.mayWriteFile(path)) {
        undoPrintImage();
        return kOk;
      }
    }
    if (xp.port().ChannelOpen()) xp.port().CloseChannel();
    ErrorCode cause = kOk;
    const ErrorCode opened = OpenDiskOutput(xp, path, &cause);
    if (opened != kOk) {
      // One box: why the file could not be created, where the file system says it.
      if (job.hooks.reportError) job.hooks.reportError(cause != kOk ? cause : opened);
      undoPrintImage();
      return opened;
    }
    xp.port().printAborted = false;
  } else if (xp.port().printAborted) {
    xp.port().OpenPrinterPort(
        ps.printerPort, ps.useBios,
        [&xp](int kind, std::string_view text, int def, std::string_view buttons) {
          return xp.dialogs.Ask(kind, text, def, buttons);
        });
    xp.port().OpenChannel();
  }
  if (!xp.port().printAborted && !IsImage(d.kind) && !IsModernFile(d.kind)) Send(job, d.resetSeq);
  VectorFile pdf;
  if (d.kind == PrinterKind::kPdf) {
    Fail(job, pdf.BeginPdf(FileSink(job), d.pageWidth, d.pageHeight, d.densityFullHorizontal,
                           d.densityFullVertical));
    job.vectorFile = &pdf;
  }
  job.pageTopY = PageTopY(ps, d);
  job.currentY = job.pageTopY;
  job.enlargement = ps.enlargement;

  if (job.error == kOk) {
    if (all) {
      PrintAll(job, markedOnly);
      if (IsRasterPrinter(d.kind)) Send(job, d.resetSeq);
    } else if (job.stack.active == nullptr) {
      Fail(job, kPrintNoStructogram);
    } else {
      // An image from the stack dialog is the one structogram marked there.
      StrukObject* root = job.stack.active;
      std::string name = job.stack.activeName.str();
      if (fromStack && markedOnly)
        for (StrukObject* r = job.stack.stackHead; r != nullptr; r = r->below)
          if (const RootFields* rf = r->record.RootPart(); rf != nullptr && rf->marked) {
            root = r;
            name = rf->name.str();
          }
      const bool ejected = PrintStructogram(job, root, name);
      if (IsVector(d.kind)) {
        if (!ejected) EjectPage(job);
      } else if (!IsImage(d.kind)) {
        if (!ejected) Send(job, d.newPageSeq);
        Send(job, d.resetSeq);
      }
    }
  }
  if (job.vectorFile != nullptr) {
    if (job.error == kOk) Fail(job, pdf.Finish());
    job.vectorFile = nullptr;
  }
  if (redirected && IsModernFile(d.kind) && job.error != kOk) {
    // A PNG, SVG or PDF file that was not finished is no picture: the previous file stays.
    DiscardDiskOutput(xp);
    xp.port().printAborted = true;
  } else if (redirected) {
    // A write that failed part-way leaves the previous file as it was.
    Fail(job, CloseDiskOutput(xp));
    xp.port().printAborted = true;
  } else if (xp.port().ChannelOpen()) {
    Fail(job, xp.port().Flush());
  }
  undoPrintImage();
  const ErrorCode result = job.error == kPrintJobCancelled ? kOk : job.error;
  if (result != kOk && job.hooks.reportError) job.hooks.reportError(result);
  job.error = kOk;
  return result;
}

}  // namespace zelm
