/*
 * qtk_time.h: the KOVA time library.
 *
 * Instants travel between three representations:
 *   - UTC text in the CCSDS ASCII time code, form A (YYYY-MM-DDThh:mm:ss.ffffffZ) or
 *     form B (YYYY-DDDThh:mm:ss.ffffffZ); the library writes form A only, 27 characters
 *     and a terminator for a four-digit year, so every output area holds at least 28 bytes;
 *   - TaiSeconds: continuous SI seconds on the TAI scale since 1993-01-01T00:00:00 UTC
 *     (= 1993-01-01T00:00:27 TAI), leap seconds counted like any other second;
 *   - JulianDatePair: a Julian date held as {day part, fraction}, on the UTC or the TAI
 *     scale as each routine says. In normal form the day part is a midnight (n + 0.5) and
 *     0 <= fraction < 1. A UTC instant inside a leap second is carried as the pair of the
 *     instant one second earlier plus an on-leap-second indication.
 *
 * Every routine that can fail returns one of the status codes below and delivers its
 * results through output arguments (inputs first, outputs last). No routine prints.
 * TAI-UTC comes from $NDCFILES/leapsec.dat, read by QTK_TD_LeapSec.
 *
 * The library keeps process-wide state in the leap-second lookup; it is not thread-safe.
 * Threaded callers (C++) convert through a kova::LeapSecondTable (leap_second_table.h):
 * read once from a named file, immutable, safe from any number of threads, and giving
 * exactly these routines' results over the same file.
 */
#ifndef KOVA_QTK_TIME_H
#define KOVA_QTK_TIME_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Continuous TAI seconds since 1993-01-01T00:00:00 UTC. */
typedef double TaiSeconds;

/* A two-part Julian date: element 0 the day part, element 1 the fraction. */
typedef double JulianDatePair[2];

/* Spacecraft clock: word 0 whole TAI seconds since the TaiSeconds epoch, word 1 the
 * fraction of a second in units of 2^-32 s; host byte order. */
typedef uint32_t SpacecraftClock[2];

/* The same two words as eight bytes, each word most significant byte first. */
typedef unsigned char SpacecraftClockBytes[8];

/* ---- Status codes ------------------------------------------------------------------- */
#define TIME_OK 0                     /* success */
#define LEAPSEC_CLOSE_FAILED 100      /* leap-second file read but not closed (lookup only) */
#define LEAPSEC_NO_FILE 101           /* NDCFILES unset or leapsec.dat unusable (lookup only) */
#define TIME_FAILED 3850              /* general failure, e.g. the leap-second lookup failed */
#define TIME_IS_FORMAT_B 26112        /* a valid form B string (classification) */
#define TIME_IN_LEAP_SECOND 26113     /* instant inside a leap second; pair is 1 s earlier */
#define TIME_PREDICTED_LEAPS 27652    /* success using an entry marked PREDICTED */
#define TIME_OUT_OF_CLOCK_RANGE 28167 /* outside the spacecraft clock's range */
#define TIME_BAD_FORMAT 28172         /* text breaks the ASCII time code grammar */
#define TIME_BAD_VALUE 28173          /* a field or an instant is out of range */

/* ---- ASCII time code checking and rewriting ----------------------------------------- */
int QTK_TD_timeCheck(const char *timeString);
int QTK_TD_ASCIItime_BtoA(const char *timeB, char *timeA);
int QTK_TD_ASCIItime_AtoB(const char *timeA, char *timeB);

/* ---- Calendar and Julian-date arithmetic -------------------------------------------- */
int32_t QTK_TD_julday(int32_t year, int32_t month, int32_t day);
void QTK_TD_calday(int32_t julianDay, int32_t *year, int32_t *month, int32_t *day);
double *QTK_TD_JulianDateSplit(const JulianDatePair in, JulianDatePair out);

/* ---- Leap-second table -------------------------------------------------------------- */
int QTK_TD_LeapSec(const JulianDatePair utcDate, double *taiMinusUtc, double *lastChange,
                   double *nextChange, char *statusWord);

/* ---- UTC and TAI conversions -------------------------------------------------------- */
int QTK_TD_UTCtoUTCjd(const char *utcText, JulianDatePair utcJd);
int QTK_TD_UTCjdtoTAIjd(const JulianDatePair utcJd, int onLeapSecond, JulianDatePair taiJd);
TaiSeconds QTK_TD_TAIjdtoTAI(const JulianDatePair taiJd);
int QTK_TD_UTCtoTAI(const char *utcText, TaiSeconds *tai);
double *QTK_TD_TAItoTAIjd(TaiSeconds tai, JulianDatePair taiJd);
int QTK_TD_TAIjdtoUTCjd(const JulianDatePair taiJd, JulianDatePair utcJd);
int QTK_TD_UTCjdtoUTC(const JulianDatePair utcJd, int onLeapSecond, char *utcText);
int QTK_TD_TAItoUTC(TaiSeconds tai, char *utcText);
int QTK_TD_TAItoUTCjd(TaiSeconds tai, JulianDatePair utcJd);

/* ---- Spacecraft clock --------------------------------------------------------------- */
int QTK_TD_UTCtoKOVA(const char *utcText, SpacecraftClock clock);
int QTK_TD_TAItoKOVA(TaiSeconds tai, SpacecraftClock clock);
int QTK_TD_KOVAtoTAI(const SpacecraftClockBytes bytes, TaiSeconds *tai);
int QTK_TD_KOVAtoUTC(const SpacecraftClock clock, char *utcText);
int QTK_TD_SCtoTAI(const SpacecraftClock clock, TaiSeconds *tai);

#ifdef __cplusplus
}
#endif

#endif /* KOVA_QTK_TIME_H */
