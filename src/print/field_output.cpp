// Sending the print field to the device (OutputField): interleaved needle passes for 24- and
// 9-needle printers, raster rows for laser printers and image rows for PCX, TIFF and PNG files,
// with the cancel question after every stripe or band. Rows at or below the height handed in are
// sent white, so that a strip cut short by a page break leaves nothing in the bottom margin.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "print/escapes.h"
#include "print/xprinter.h"

namespace zelm {
namespace {

constexpr std::string_view kTenZeros("\0\0\0\0\0\0\0\0\0\0", 10);

// Bit tables of the needle regrouping.
struct NeedleTables {
  // 24-needle: the four even (bits 7, 5, 3, 1) or odd (6, 4, 2, 0) rows of a byte as a nibble.
  std::array<std::uint8_t, 256> even{}, odd{};
  // 24-needle half density: the OR of the row pairs of a byte as a nibble.
  std::array<std::uint8_t, 256> pairs{};
  // 9-needle: the part of work line k that band `part` (0..2) of a 24-row stripe gives.
  std::array<std::array<std::array<std::uint8_t, 256>, 3>, 3> third{};
  NeedleTables() {
    for (int b = 0; b < 256; ++b) {
      std::uint8_t e = 0, o = 0, p = 0;
      for (int j = 0; j < 4; ++j) {
        const int evenBit = (b >> (7 - 2 * j)) & 1, oddBit = (b >> (6 - 2 * j)) & 1;
        e |= std::uint8_t(evenBit << (3 - j));
        o |= std::uint8_t(oddBit << (3 - j));
        p |= std::uint8_t((evenBit | oddBit) << (3 - j));
      }
      even[b] = e;
      odd[b] = o;
      pairs[b] = p;
      for (int part = 0; part < 3; ++part)
        for (int row = 0; row < 8; ++row) {
          if (!((b >> (7 - row)) & 1)) continue;
          const int stripeRow = part * 8 + row;
          third[stripeRow % 3][part][b] |= std::uint8_t(0x80 >> (stripeRow / 3));
        }
    }
  }
};

const NeedleTables& Tables() {
  static const NeedleTables tables;
  return tables;
}

// Transposes eight column bytes held in x (column 0 in the top byte, bit 7 = top row) into
// eight row bytes (row 0 in the top byte, bit 7 = left column).
std::uint64_t Transpose8(std::uint64_t x) {
  std::uint64_t t;
  t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
  x = x ^ t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
  x = x ^ t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
  x = x ^ t ^ (t << 28);
  return x;
}

// Eight bytes from p, p[0] in the top byte.
std::uint64_t LoadColumns(const std::uint8_t* p) {
  std::uint64_t x;
  std::memcpy(&x, p, sizeof x);
  if constexpr (std::endian::native == std::endian::little) x = __builtin_bswap64(x);
  return x;
}

// Whether the 64 columns from p are white in the masked rows.
bool White64(const std::uint8_t* p, std::uint64_t mask) {
  std::uint64_t any = 0;
  for (int i = 0; i < 8; ++i) {
    std::uint64_t x;
    std::memcpy(&x, p + 8 * i, sizeof x);
    any |= x;
  }
  return (any & mask) == 0;
}

class FieldWriter {
 public:
  FieldWriter(XPrinter& xp, int w, int h) : xp_(xp), w_(w), h_(h) {}

  // The byte of band k at column x with the rows at or below the height cleared.
  std::uint8_t Byte(int k, int x) const {
    if (x < 0 || x >= w_ || k < 0 || 8 * k >= h_) return 0;
    const std::uint8_t* band = xp_.field.band(k);
    if (band == nullptr) return 0;
    const int visible = h_ - 8 * k;
    const std::uint8_t mask = visible >= 8 ? 0xFF : std::uint8_t(0xFF << (8 - visible));
    return band[x] & mask;
  }

  // Band k for direct reading (columns below the width), with the mask of its rows below the
  // height; nullptr for a band outside the field or the height.
  const std::uint8_t* BandRow(int k, std::uint8_t& mask) const {
    mask = 0;
    if (k < 0 || 8 * k >= h_) return nullptr;
    const std::uint8_t* band = xp_.field.band(k);
    if (band == nullptr) return nullptr;
    const int visible = h_ - 8 * k;
    mask = visible >= 8 ? 0xFF : std::uint8_t(0xFF << (8 - visible));
    return band;
  }

  ErrorCode Raw(std::string_view bytes) { return Check(SendRaw(xp_, bytes)); }
  ErrorCode Raster(std::string_view bytes) { return Check(SendRaw(xp_, bytes, true)); }
  ErrorCode LineEnds(int n) {
    if (n <= 0) return kOk;
    std::string ends;
    for (int i = 0; i < n; ++i) ends += "\r\n";
    return Raw(ends);
  }
  ErrorCode Margin() { return Check(SendLeftMargin(xp_)); }

  // After a stripe or band: false when the output stops (an error, the port's abort, or "Ja"
  // to the cancel question that a waiting key brings).
  bool AfterStep() {
    if (Stopped()) return false;
    if (xp_.dialogs.KeyWaiting()) {
      const int key = xp_.dialogs.ReadKey();
      if (AskCancelPrint(xp_, key) != 0) {
        cancelled_ = true;
        return false;
      }
    }
    return true;
  }
  ErrorCode error() const { return error_; }
  bool cancelled() const { return cancelled_; }
  bool Stopped() const { return error_ != kOk || (!xp_.redirected() && xp_.port().printAborted); }
  // A failure of the image encoder.
  void Fail(ErrorCode e) { Check(e); }

 private:
  ErrorCode Check(ErrorCode e) {
    if (e != kOk && error_ == kOk) error_ = e;
    return error_;
  }

  XPrinter& xp_;
  int w_, h_;
  ErrorCode error_ = kOk;
  bool cancelled_ = false;
};

// The graphics-line header of a needle pass: full width or column pairs.
std::string NeedleHeader(const XPrinter& xp, int w) {
  if (xp.settings.halfHorizontal)
    return FillPlaceholder(xp.driver.halfHorizontalSeq, (w - 1) / 2 + 1);
  return FillPlaceholder(xp.driver.fullHorizontalSeq, w);
}

// The six bands of a 48-row stripe: their bytes at a column (or the OR of a column pair), rows
// at or below the height cleared.
struct StripeBands {
  StripeBands(const FieldWriter& out, int firstBand, int w, bool pairs) : w_(w), pairs_(pairs) {
    for (int i = 0; i < 6; ++i) band[i] = out.BandRow(firstBand + i, mask[i]);
  }
  // False when all six bytes are white (nothing to regroup).
  bool At(int x, std::uint8_t* v) const {
    std::uint8_t any = 0;
    for (int i = 0; i < 6; ++i) {
      std::uint8_t b = 0;
      if (band[i] != nullptr) {
        b = band[i][x];
        if (pairs_ && x + 1 < w_) b |= band[i][x + 1];
        b &= mask[i];
      }
      v[i] = b;
      any |= b;
    }
    return any != 0;
  }
  const std::uint8_t* band[6];
  std::uint8_t mask[6];

 private:
  int w_;
  bool pairs_;
};

ErrorCode Needle24Full(XPrinter& xp, FieldWriter& out, int w, int h) {
  const NeedleTables& t = Tables();
  const bool half = xp.settings.halfHorizontal;
  const int step = half ? 2 : 1;
  std::string data;
  for (int s = 0; s < h; s += 48) {
    const StripeBands bands(out, s / 8, w, half);
    out.Raw(xp.driver.fullVerticalSeq);
    for (int pass = 0; pass < 2 && !out.Stopped(); ++pass) {
      const auto& nib = pass == 0 ? t.even : t.odd;
      out.Margin();
      out.Raw(NeedleHeader(xp, w));
      data.assign(std::size_t((w + step - 1) / step) * 3, '\0');
      char* o = data.data();
      std::uint8_t v[6];
      for (int x = 0; x < w; x += step, o += 3) {
        if (!bands.At(x, v)) continue;
        o[0] = char((nib[v[0]] << 4) | nib[v[1]]);
        o[1] = char((nib[v[2]] << 4) | nib[v[3]]);
        o[2] = char((nib[v[4]] << 4) | nib[v[5]]);
      }
      out.Raster(data);
      out.Raw(kTenZeros);
      out.LineEnds(1);
    }
    out.LineEnds(s + 48 > h ? h - s - 2 : 46);
    if (!out.AfterStep()) break;
  }
  return out.error();
}

ErrorCode Needle24Half(XPrinter& xp, FieldWriter& out, int w, int h) {
  const NeedleTables& t = Tables();
  const bool half = xp.settings.halfHorizontal;
  const int step = half ? 2 : 1;
  std::string data;
  for (int s = 0; s < h; s += 48) {
    const StripeBands bands(out, s / 8, w, half);
    out.Raw(xp.driver.halfVerticalSeq);
    out.Margin();
    out.Raw(NeedleHeader(xp, w));
    data.assign(std::size_t((w + step - 1) / step) * 3, '\0');
    char* o = data.data();
    std::uint8_t v[6];
    for (int x = 0; x < w; x += step, o += 3) {
      if (!bands.At(x, v)) continue;
      o[0] = char((t.pairs[v[0]] << 4) | t.pairs[v[1]]);
      o[1] = char((t.pairs[v[2]] << 4) | t.pairs[v[3]]);
      o[2] = char((t.pairs[v[4]] << 4) | t.pairs[v[5]]);
    }
    out.Raster(data);
    out.Raw(kTenZeros);
    int feeds = 24;
    if (s + 48 > h) feeds = std::max(1, (h - s + 1) / 2);
    out.LineEnds(feeds);
    if (!out.AfterStep()) break;
  }
  return out.error();
}

ErrorCode Needle9(XPrinter& xp, FieldWriter& out, int w, int h) {
  const NeedleTables& t = Tables();
  const bool halfH = xp.settings.halfHorizontal;
  const bool halfV = xp.settings.halfVertical;
  const int step = halfH ? 2 : 1;
  if (xp.field.workLineCount() < 3) return kWorkLineMissing;
  std::string data;
  for (int s = 0; s < h; s += 24) {
    const int b = s / 8;
    out.Raw(halfV ? xp.driver.halfVerticalSeq : xp.driver.fullVerticalSeq);
    std::array<std::uint8_t*, 3> line{};
    for (int k = 0; k < 3; ++k) {
      std::vector<std::uint8_t>& work = xp.field.workLine(std::size_t(k));
      if (work.size() < std::size_t(w) + 1) work.resize(std::size_t(w) + 1);
      line[k] = work.data();
    }
    for (int x = 0; x < w; ++x) {
      const std::uint8_t a = out.Byte(b, x), m = out.Byte(b + 1, x), c = out.Byte(b + 2, x);
      if ((a | m | c) == 0) {
        line[0][x] = line[1][x] = line[2][x] = 0;
        continue;
      }
      for (int k = 0; k < 3; ++k)
        line[k][x] = t.third[k][0][a] | t.third[k][1][m] | t.third[k][2][c];
    }
    for (int k = 0; k < 3; ++k) line[k][w] = 0;
    auto passBytes = [&](auto byteAt) {
      data.clear();
      for (int x = 0; x < w; x += step) {
        std::uint8_t v = byteAt(x);
        if (halfH) v |= byteAt(x + 1);
        data.push_back(char(v));
      }
    };
    if (!halfV) {
      for (int k = 0; k < 3 && !out.Stopped(); ++k) {
        out.Margin();
        out.Raw(NeedleHeader(xp, w));
        passBytes([&](int x) { return line[k][x]; });
        out.Raster(data);
        out.Raw(kTenZeros);
        out.LineEnds(1);
      }
    } else {
      out.Margin();
      out.Raw(NeedleHeader(xp, w));
      passBytes([&](int x) { return std::uint8_t(line[0][x] | line[1][x] | line[2][x]); });
      out.Raster(data);
      out.Raw(kTenZeros);
      out.LineEnds(1);
    }
    int e = s + 24 > h ? h - s - 3 : 21;
    if (e < 0) e = 0;
    out.LineEnds(halfV ? (e + 1) / 3 : e);
    if (!out.AfterStep()) break;
  }
  return out.error();
}

// The eight row bytes of column group i of band k (row 0 in the top byte), columns at or
// beyond w and rows at or below the height as 0.
class BandGroups {
 public:
  BandGroups(const FieldWriter& out, int k, int w) : w_(w) {
    band_ = out.BandRow(k, mask_);
    wide_ = std::uint64_t(mask_) * 0x0101010101010101ull;
    full_ = band_ == nullptr ? 0 : w / 8;
  }
  // Whether groups i .. i + 7 are whole groups without a black dot.
  bool White(int i) const { return i + 8 <= full_ && White64(band_ + 8 * i, wide_); }
  std::uint64_t Rows(int i) const {
    if (i < full_) {
      const std::uint64_t x = LoadColumns(band_ + 8 * i) & wide_;
      return x == 0 ? 0 : Transpose8(x);
    }
    if (band_ == nullptr) return 0;
    std::uint64_t x = 0;
    for (int c = 0; c < 8; ++c) {
      const int col = 8 * i + c;
      x = (x << 8) | (col < w_ ? std::uint8_t(band_[col] & mask_) : 0);
    }
    return x == 0 ? 0 : Transpose8(x);
  }

 private:
  const std::uint8_t* band_ = nullptr;
  std::uint8_t mask_ = 0;
  std::uint64_t wide_ = 0;
  int full_ = 0;
  int w_;
};

// Copies band k into the work line (groups columns of 8, columns at or beyond w as 0) and
// transposes each group into rows: row r of group i at 8i + r; `groups` groups.
void BandRows(const FieldWriter& out, int k, int w, int groups, std::vector<std::uint8_t>& work) {
  if (work.size() < std::size_t(groups) * 8) work.resize(std::size_t(groups) * 8);
  const BandGroups band(out, k, w);
  std::uint8_t* o = work.data();
  for (int i = 0; i < groups; ++i, o += 8) {
    const std::uint64_t x = band.Rows(i);
    for (int r = 0; r < 8; ++r) o[r] = std::uint8_t(x >> (56 - 8 * r));
  }
}

// Band k as eight image rows of `groups` bytes one after the other in the work line, each bit
// complemented (white is 1).
void ImageRows(const FieldWriter& out, int k, int w, int groups, std::vector<std::uint8_t>& work) {
  const std::size_t stride = std::size_t(groups);
  if (work.size() < stride * 8) work.resize(stride * 8);
  const BandGroups band(out, k, w);
  std::uint8_t* o = work.data();
  for (int i = 0; i < groups; ++i) {
    if (band.White(i)) {
      for (int r = 0; r < 8; ++r)
        std::memset(o + stride * std::size_t(r) + std::size_t(i), 0xFF, 8);
      i += 7;
      continue;
    }
    const std::uint64_t x = ~band.Rows(i);
    for (int r = 0; r < 8; ++r)
      o[stride * std::size_t(r) + std::size_t(i)] = std::uint8_t(x >> (56 - 8 * r));
  }
}

// The 2 x 2 reduction of rows 2r and 2r + 1 of the transposed work line: `count` bytes.
void ReducedRow(const std::vector<std::uint8_t>& work, int groups, int r, int count,
                std::uint8_t* dest) {
  for (int i = 0; i < count; ++i) {
    std::uint8_t v = 0;
    for (int half = 0; half < 2; ++half) {
      const int g = 2 * i + half;
      if (g >= groups) continue;
      const std::uint8_t dots =
          work[std::size_t(8 * g + 2 * r)] | work[std::size_t(8 * g + 2 * r + 1)];
      for (int c = 0; c < 4; ++c) {
        if ((dots >> (6 - 2 * c)) & 3) v |= std::uint8_t(0x80 >> (4 * half + c));
      }
    }
    dest[i] = v;
  }
}

ErrorCode Laser(XPrinter& xp, FieldWriter& out, int w, int h) {
  if (xp.field.workLineCount() < 1) return kWorkLineMissing;
  std::vector<std::uint8_t>& work = xp.field.workLine(0);
  const bool half = xp.settings.halfHorizontal;
  out.Raw(half ? xp.driver.halfVerticalSeq : xp.driver.fullVerticalSeq);
  const int g = (w - 1) / 8;
  const int n = (w - 1) / 16;
  std::string data;
  for (int k = 0; 8 * k < h; ++k) {
    BandRows(out, k, w, g + 1, work);
    if (!half) {
      const std::string header = FillPlaceholder(xp.driver.fullHorizontalSeq, g + 1);
      for (int r = 0; r < 8 && !out.Stopped(); ++r) {
        out.Raw(header);
        data.resize(std::size_t(g + 1));
        for (int i = 0; i <= g; ++i) data[std::size_t(i)] = char(work[std::size_t(8 * i + r)]);
        out.Raster(data);
      }
    } else {
      const std::string header = FillPlaceholder(xp.driver.fullHorizontalSeq, n + 1);
      for (int r = 0; r < 4 && !out.Stopped(); ++r) {
        out.Raw(header);
        data.resize(std::size_t(n + 1));
        ReducedRow(work, g + 1, r, n + 1, reinterpret_cast<std::uint8_t*>(data.data()));
        out.Raster(data);
      }
    }
    if (!out.AfterStep()) break;
  }
  return out.error();
}

ErrorCode Pcx(XPrinter& xp, FieldWriter& out, int w, int h) {
  if (xp.field.workLineCount() < 1) return kWorkLineMissing;
  std::vector<std::uint8_t>& work = xp.field.workLine(0);
  int lineBytes = (w - 1) / 8 + 1;
  if (lineBytes % 2 != 0) ++lineBytes;
  const bool half = xp.settings.halfHorizontal;
  const int reduced = (w - 1) / 16 + 1;
  std::vector<std::uint8_t> line(5001);
  for (int k = 0; 8 * k < h; ++k) {
    std::fill(line.begin(), line.end(), 0);
    BandRows(out, k, w, lineBytes, work);
    auto encode = [&](std::size_t bytes) {
      ErrorCode e = kOk;
      if (xp.pcxEncoder)
        e = xp.pcxEncoder(line.data(), bytes);
      else
        e = SendRaw(xp, std::string_view(reinterpret_cast<const char*>(line.data()), bytes), true);
      out.Fail(e);
      return e;
    };
    ErrorCode e = kOk;
    if (!half) {
      for (int r = 0; r < 8 && e == kOk; ++r) {
        for (int i = 0; i < lineBytes; ++i)
          line[std::size_t(i)] = std::uint8_t(~work[std::size_t(8 * i + r)]);
        e = encode(std::size_t(lineBytes));
      }
    } else {
      // The reduced image is half as wide: its lines are encoded at their own even length
      // (a padding byte is white), so that they agree with a header of the reduced size.
      const int halfBytes = reduced + reduced % 2;
      for (int r = 0; r < 4 && e == kOk; ++r) {
        ReducedRow(work, lineBytes, r, reduced, line.data());
        for (int i = 0; i < reduced; ++i)
          line[std::size_t(i)] = std::uint8_t(~line[std::size_t(i)]);
        line[std::size_t(reduced)] = 0xFF;
        e = encode(std::size_t(halfBytes));
      }
    }
    if (!out.AfterStep()) break;
  }
  return out.error();
}

// TIFF rows, and the same rows for PNG, which go to the PNG writer when there is one. At full
// density the rows of a band are made side by side in the work line and leave it in one piece.
ErrorCode Tiff(XPrinter& xp, FieldWriter& out, int w, int h) {
  if (xp.field.workLineCount() < 1) return kWorkLineMissing;
  std::vector<std::uint8_t>& work = xp.field.workLine(0);
  const int rowBytes = (w - 1) / 8 + 1;
  const bool half = xp.settings.halfHorizontal;
  const int reduced = (w - 1) / 16 + 1;
  std::vector<std::uint8_t> row;
  const bool png = xp.driver.kind == PrinterKind::kPng && xp.pngRows;
  auto emit = [&](const std::uint8_t* data, std::size_t bytes) {
    if (!png) return out.Raster(std::string_view(reinterpret_cast<const char*>(data), bytes));
    out.Fail(xp.pngRows(data, bytes));
    return out.error();
  };
  for (int k = 0; 8 * k < h; ++k) {
    if (!half) {
      ImageRows(out, k, w, rowBytes, work);
      const int rows = std::min(8, h - 8 * k);
      if (!png) {
        emit(work.data(), std::size_t(rowBytes) * std::size_t(rows));
      } else {
        for (int r = 0; r < rows && !out.Stopped(); ++r)
          emit(work.data() + std::size_t(rowBytes) * std::size_t(r), std::size_t(rowBytes));
      }
    } else {
      BandRows(out, k, w, rowBytes, work);
      row.resize(std::size_t(reduced));
      for (int r = 0; r < 4 && 8 * k + 2 * r < h && !out.Stopped(); ++r) {
        ReducedRow(work, rowBytes, r, reduced, row.data());
        for (auto& b : row) b = std::uint8_t(~b);
        emit(row.data(), row.size());
      }
    }
    if (!out.AfterStep()) break;
  }
  return out.error();
}

}  // namespace

int AskCancelPrint(XPrinter& xp, int key) {
  const int answer = xp.dialogs.Ask(1,
                                    "Sie haben die Abbruch-Taste|bet\x84tigt.||Wollen Sie den "
                                    "Ausdruck|wirklich abbrechen?",
                                    2, "    Ja|   Nein");
  return answer == 1 ? key : 0;
}

FieldOutputResult OutputField(XPrinter& xp, int width, int height) {
  xp.plotError = kOk;
  const PrinterDriver& d = xp.driver;
  if (!d.installed) return {kNoDriverInstalled, false};
  const int w = std::min(width, xp.field.width());
  const int h = std::min(height, xp.field.rows());
  const int vertical = xp.settings.halfVertical ? d.densityHalfVertical : d.densityFullVertical;
  const int horizontal =
      xp.settings.halfHorizontal ? d.densityHalfHorizontal : d.densityFullHorizontal;
  if (vertical == 0 || horizontal == 0) return {kSelectedDensityZero, false};
  if (w <= 0 || h <= 0) return {};
  FieldWriter out(xp, w, h);
  ErrorCode e = kOk;
  switch (d.kind) {
    case PrinterKind::kLaser:
      e = Laser(xp, out, w, h);
      break;
    case PrinterKind::kNeedle24:
      e = xp.settings.halfVertical ? Needle24Half(xp, out, w, h) : Needle24Full(xp, out, w, h);
      break;
    case PrinterKind::kNeedle9:
      e = Needle9(xp, out, w, h);
      break;
    case PrinterKind::kPcx:
      e = Pcx(xp, out, w, h);
      break;
    case PrinterKind::kTiff:
    case PrinterKind::kPng:
      e = Tiff(xp, out, w, h);
      break;
    default:
      break;
  }
  if (out.cancelled()) return {kOk, true};
  return {e, false};
}

}  // namespace zelm
