// readPredictionTable: the rows of long.dat, read as the C library's "%13d%13d%lf" reads them.
//
// Given:    path        the file to read (the programs: ./long.dat; the library: the data
//                       directory's long.dat)
// Returned: ok true and the rows in file order (of any length, none for a file of white
//           space alone); or ok false
//           and the message: "when opening file, long.dat" for a file that cannot be
//           opened (see Notes for one that is no table), "when reading data line <n> of
//           file, long.dat" for a row that is not a row, n counting the reads of rows
//           from 1.
// Notes:    Three fields at a time from the stream, line breaks meaning nothing. White space
//           before a field is skipped; each integer field has an optional sign and at most
//           13 characters (a 14th digit begins the next field) and keeps, like the C
//           library, the low 32 bits of a value too large for an int; the real field is
//           collected by the C library's rules (decimal or hexadecimal, nan, inf, infinity)
//           and converted to the value strtod gives (a plain decimal of up to 15 digits
//           directly, anything else by strtod itself). The file is read in one pass into
//           memory and parsed by hand, which gives the same rows and the same failing read
//           numbers as that formatted read without its per-field cost. A read error other
//           than the end of the file is reported as a failure of the read that met it: the
//           read after the rows already complete.
//           Only a regular file of at most 1 GiB is read, opened without blocking: a file
//           that cannot be opened is the opening failure; a directory, a device (such as
//           /dev/zero), a FIFO, or a file over 1 GiB is the failure of data line 1, before
//           anything is read; a file that grows past 1 GiB while it is read fails at the
//           read after the rows complete by then. A regular file of zero bytes is the
//           failure of data line 1 too: it holds no table, and a run from the fit alone
//           would give a full report without a word.
// Calls:    kova_io::openDataFile, fread, strtod, formatText.
#include "prediction_tables.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "data_file.h"
#include "pass_search.h"

namespace {

// The module the programs' messages name: the readers are getLonMaxLatA's.
constexpr char kModule[] = "getLonMaxLatA";

// The most long.dat may hold: the full mission's table is some 4 MB; 1 GiB is far beyond any
// table and still bounds what a file that is not one can make the reader hold.
constexpr std::uint64_t kMaxTableBytes = std::uint64_t{1} << 30;

// Width of each integer field of long.dat ("%13d").
constexpr int kIntegerFieldWidth = 13;

// What reading one field found.
enum class FieldScan {
  kConverted,   // a value was converted
  kInputEnded,  // the input ended before the field began (only white space was left)
  kNoMatch      // the text at the field is not a number of its kind
};

// White space as the C library's scanning skips it in the "C" locale.
bool isScanSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDecimalDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(unsigned char c) {
  return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
unsigned char lowerAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// A cursor over the bytes of long.dat held in memory.
struct Cursor {
  const unsigned char *p;
  const unsigned char *end;
  bool atEnd() const { return p == end; }
};

void skipSpace(Cursor &in) {
  while (!in.atEnd() && isScanSpace(*in.p)) ++in.p;
}

// One "%13d" field: optional sign, then decimal digits, at most 13 characters in all.
// The digits are accumulated in 64 bits (13 digits always fit) and, as the C library
// stores a converted long into an int, only the low 32 bits are kept.
FieldScan scanInteger(Cursor &in, std::int32_t *value) {
  skipSpace(in);
  if (in.atEnd()) return FieldScan::kInputEnded;
  int width = kIntegerFieldWidth;
  bool negative = false;
  if (*in.p == '+' || *in.p == '-') {
    negative = (*in.p == '-');
    ++in.p;
    --width;
  }
  std::int64_t magnitude = 0;
  int digits = 0;
  while (width > 0 && !in.atEnd() && isDecimalDigit(*in.p)) {
    magnitude = magnitude * 10 + (*in.p - '0');
    ++in.p;
    --width;
    ++digits;
  }
  if (digits == 0) return FieldScan::kNoMatch;
  const std::int64_t wide = negative ? -magnitude : magnitude;
  const std::uint32_t bits = static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide));
  const std::int64_t low32 =
      bits > 0x7FFFFFFFu ? std::int64_t{bits} - (std::int64_t{1} << 32) : std::int64_t{bits};
  *value = static_cast<std::int32_t>(low32);
  return FieldScan::kConverted;
}

// Matches the letters of `word` case-insensitively at the cursor, advancing over them.
bool takeWord(Cursor &in, const char *word) {
  for (const char *w = word; *w != '\0'; ++w) {
    if (in.atEnd() || lowerAscii(*in.p) != static_cast<unsigned char>(*w)) return false;
    ++in.p;
  }
  return true;
}

// The common case of the real field, converted without strtod and with the same result:
// a plain decimal "[sign]digits[.digits]" of at most 15 significant digits and at most 22
// decimals. Its digits as an integer M (below 2^53) and 10^k (k <= 22) are both exact
// doubles, so the one rounding of M / 10^k is the correctly rounded value of the decimal,
// which is what strtod returns. Anything else (an exponent, more digits, hexadecimal, nan,
// inf) is left to strtod.
bool plainDecimal(const unsigned char *text, std::size_t length, double *value) {
  static constexpr double kPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::size_t i = 0;
  bool negative = false;
  if (i < length && (text[i] == '+' || text[i] == '-')) {
    negative = (text[i] == '-');
    ++i;
  }
  std::int64_t mantissa = 0;
  int significant = 0;
  int decimals = 0;
  bool anyDigit = false;
  bool inFraction = false;
  for (; i < length; ++i) {
    const unsigned char c = text[i];
    if (c == '.' && !inFraction) {
      inFraction = true;
      continue;
    }
    if (!isDecimalDigit(c)) return false;
    anyDigit = true;
    if (mantissa != 0 || c != '0') ++significant;
    if (significant > 15) return false;
    mantissa = mantissa * 10 + (c - '0');
    if (inFraction && ++decimals > 22) return false;
  }
  if (!anyDigit) return false;
  const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[decimals];
  *value = negative ? -magnitude : magnitude;
  return true;
}

// One "%lf" field (no width). The characters are collected exactly as the C library's
// scanner collects them, greedily and without backing up: a sign; then "nan", "inf" or
// "infinity"; or a decimal or "0x" hexadecimal mantissa with at most one point and an
// exponent mark ('e', or 'p' for hexadecimal) only after a digit, a sign allowed only
// right after the mark. The collected text is then converted with strtod, which may use
// only a prefix of it ("1e+" gives 1): the rest is consumed all the same. Nothing
// converted, or a bare "0x", is no match.
FieldScan scanReal(Cursor &in, double *value) {
  skipSpace(in);
  if (in.atEnd()) return FieldScan::kInputEnded;
  const unsigned char *start = in.p;
  bool gotSign = false;
  if (*in.p == '+' || *in.p == '-') {
    gotSign = true;
    ++in.p;
    if (in.atEnd()) return FieldScan::kNoMatch;
  }

  const unsigned char first = lowerAscii(*in.p);
  if (first == 'n') {
    if (!takeWord(in, "nan")) return FieldScan::kNoMatch;
  } else if (first == 'i') {
    if (!takeWord(in, "inf")) return FieldScan::kNoMatch;
    if (!in.atEnd() && lowerAscii(*in.p) == 'i') {
      if (!takeWord(in, "inity")) return FieldScan::kNoMatch;
    }
  } else {
    bool hex = false;
    bool gotDigit = false;
    bool gotDot = false;
    bool gotExponent = false;
    bool lastWasExponentMark = false;
    unsigned char exponentMark = 'e';
    if (*in.p == '0') {
      ++in.p;
      if (!in.atEnd() && lowerAscii(*in.p) == 'x') {
        ++in.p;
        hex = true;
        exponentMark = 'p';
      } else {
        gotDigit = true;
      }
    }
    while (!in.atEnd()) {
      const unsigned char c = *in.p;
      bool markNow = false;
      if (isDecimalDigit(c)) {
        gotDigit = true;
      } else if (!gotExponent && hex && isHexDigit(c)) {
        gotDigit = true;
      } else if (lastWasExponentMark && (c == '-' || c == '+')) {
        // a sign directly after the exponent mark
      } else if (gotDigit && !gotExponent && lowerAscii(c) == exponentMark) {
        gotExponent = true;
        gotDot = true;  // no point after the exponent mark
        markNow = true;
      } else if (!gotDot && c == '.') {
        gotDot = true;
      } else {
        break;
      }
      lastWasExponentMark = markNow;
      ++in.p;
    }
    const std::ptrdiff_t collected = in.p - start;
    const std::ptrdiff_t signLength = gotSign ? 1 : 0;
    if (collected == signLength) return FieldScan::kNoMatch;
    if (hex && collected == 2 + signLength) return FieldScan::kNoMatch;
  }

  const std::size_t length = static_cast<std::size_t>(in.p - start);
  if (plainDecimal(start, length, value)) return FieldScan::kConverted;

  // strtod on a terminated copy of exactly the collected characters.
  char shortCopy[64];
  std::string longCopy;
  char *text = shortCopy;
  if (length < sizeof shortCopy) {
    std::memcpy(shortCopy, start, length);
    shortCopy[length] = '\0';
  } else {
    longCopy.assign(reinterpret_cast<const char *>(start), length);
    text = &longCopy[0];
  }
  char *converted = nullptr;
  const double v = std::strtod(text, &converted);
  if (converted == text) return FieldScan::kNoMatch;
  *value = v;
  return FieldScan::kConverted;
}

// What one read of a row ("%13d%13d%lf") found.
enum class RowRead {
  kStored,      // all three fields converted; the row was appended
  kInputEnded,  // the input ended before the first field: nothing stored
  kFailed       // one or two fields converted, or none because the text is not a number
};

RowRead readRow(Cursor &in, PredictionTable &table) {
  std::int32_t orbit = 0;
  std::int32_t time = 0;
  double longitude = 0.0;
  const FieldScan first = scanInteger(in, &orbit);
  if (first == FieldScan::kInputEnded) return RowRead::kInputEnded;
  if (first != FieldScan::kConverted) return RowRead::kFailed;
  if (scanInteger(in, &time) != FieldScan::kConverted) return RowRead::kFailed;
  if (scanReal(in, &longitude) != FieldScan::kConverted) return RowRead::kFailed;
  table.orbit.push_back(orbit);
  table.time.push_back(time);
  table.longitude.push_back(longitude);
  return RowRead::kStored;
}

}  // namespace

TableRead readPredictionTable(const std::string &path) {
  TableRead result{false, {}, ""};
  kova_io::DataFileFault fault;
  struct stat status;
  std::FILE *file = kova_io::openDataFile(path.c_str(), kMaxTableBytes, &fault, &status);
  if (file == nullptr) {
    if (fault == kova_io::DataFileFault::kCannotOpen) {
      result.error = formatText("\n\nERROR in file %s, line %d, when opening file, long.dat\n\n",
                                kModule, __LINE__);
    } else {
      // Not a regular file (a directory, a device, a FIFO), or far larger than any table:
      // its first read fails, before anything is read.
      result.error = formatText("\n\nERROR in file %s, line %d, %s %d of file, long.dat\n\n",
                                kModule, __LINE__, "when reading data line", 1);
    }
    return result;
  }
  // The whole file in one pass, into a buffer sized from the file's length.
  std::vector<unsigned char> bytes;
  constexpr std::size_t kChunk = 1 << 16;
  if (status.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(status.st_size) + kChunk);
  }
  std::size_t size = 0;
  for (;;) {
    bytes.resize(size + kChunk);
    const std::size_t got = std::fread(bytes.data() + size, 1, kChunk, file);
    size += got;
    if (got < kChunk) break;
  }
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  bytes.resize(size);

  if (size == 0) {
    // A file of zero bytes holds no table at all (a copy that never happened, a file
    // truncated by a redirection): its first read fails, as for a file that is no table.
    result.error = formatText("\n\nERROR in file %s, line %d, %s %d of file, long.dat\n\n", kModule,
                              __LINE__, "when reading data line", 1);
    return result;
  }

  PredictionTable &table = result.table;
  table.orbit.reserve(size / 16);
  table.time.reserve(size / 16);
  table.longitude.reserve(size / 16);
  Cursor in{bytes.data(), bytes.data() + size};
  int readNumber = 0;
  for (;;) {
    ++readNumber;
    const RowRead outcome = readRow(in, table);
    if (outcome == RowRead::kStored) continue;
    if (outcome == RowRead::kInputEnded && !readError) break;
    // A row that is not a row, or the read that met an error of the file itself.
    result.error = formatText("\n\nERROR in file %s, line %d, %s %d of file, long.dat\n\n", kModule,
                              __LINE__, "when reading data line", readNumber);
    result.table = PredictionTable{};
    return result;
  }
  result.ok = true;
  return result;
}
