// erfa_time.h: the library's two front-door conversions done with ERFA, for the benchmarks'
// floors and comparisons.
#ifndef KOVA_BENCH_ERFA_TIME_H
#define KOVA_BENCH_ERFA_TIME_H

#include <cstddef>

namespace kova_bench {

// TaiSeconds to a TAI Julian date pair as the library splits it (the day part on a TAI
// midnight), then eraTaiutc and eraD2dtf to the microsecond: the UTC calendar fields
// (hmsf: hour, minute, second, microsecond). Returns false on an ERFA error.
bool erfaTaiToUtcFields(double tai, int *year, int *month, int *day, int hmsf[4]);

// The same as form A text "YYYY-MM-DDThh:mm:ss.ffffffZ" (snprintf into text, size bytes).
bool erfaTaiToUtc(double tai, char *text, std::size_t size);

// Form A text read with sscanf, eraDtf2d and eraUtctai, and the TAI pair to TaiSeconds as
// the library does. Returns false on an ERFA error.
bool erfaUtcToTai(const char *text, double *tai);

}  // namespace kova_bench

#endif
