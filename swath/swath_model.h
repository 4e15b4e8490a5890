// swath_model.h: the parts of the swath routines that the search library calls directly, so
// that it reads the parameter file once and computes every step's bounds from the values
// read, with the same results as BNDspatialBound (bit for bit) and the warnings as texts.
// C++ only; the C interface stays bnd_swath.h.
#ifndef KOVA_SWATH_MODEL_H
#define KOVA_SWATH_MODEL_H

#include "bnd_swath.h"

// The six parameters of the swath model, single precision, in the file's order.
struct SwathParams {
  float inclination;  // degrees
  float kmPerDeg;     // km per degree of great-circle arc
  float flattening;
  float period;      // s
  float precession;  // degrees per orbit
  float earthRate;   // degrees per second
};

// Room for a warning: its fixed words and a shown name of up to 4093 characters (the
// longest BNDgetModParams accepts).
constexpr int kSwathWarningSize = 4608;

// What reading the parameter file found: BNDgetModParams' status, the values to use (the
// defaults unless the status is BND_OK) and, for any other status, the warning text it
// prints (empty for BND_OK). Plain data, so that the C-callable library needs no C++
// runtime.
struct SwathParamsRead {
  int status;
  SwathParams params;
  char warning[kSwathWarningSize];
};

// The warning for a parameter file that cannot be opened, into buffer (size bytes, may be 0):
// returns the length of the whole text, as snprintf does.
int BNDopenWarning(char *buffer, unsigned long size, const char *shownName);

// Reads the parameter file at path (null: cannot be opened); shownName is the name the
// warnings print, at most 4093 characters (BNDgetModParams prints the open warning of a
// longer name itself, through BNDopenWarning).
SwathParamsRead BNDreadModParams(const char *path, const char *shownName);

// BNDspatialBound's first steps: the outputs set to their initial values and the arguments
// checked. Returns BND_OK or the argument error.
int BNDcheckBoundArgs(float *ascLower, float *ascUpper, float *descLower, float *descUpper,
                      float *ascWrap, float *descWrap, float swathWidth, float minLat, float maxLat,
                      float minLon, float maxLon);

// BNDspatialBound's geometry with the given parameters, after BNDcheckBoundArgs passed:
// BND_OK (or BND_DEFAULT_PARAMS when usedDefaults), or BND_BOX_OUTSIDE_SWATH.
int BNDboundsFromParams(const SwathParams &params, bool usedDefaults, float *ascLower,
                        float *ascUpper, float *descLower, float *descUpper, float *ascWrap,
                        float *descWrap, float swathWidth, float minLat, float maxLat, float minLon,
                        float maxLon);

// The two halves of BNDboundsFromParams' geometry: the offsets r1, r2 that depend only on
// the width and the latitudes (BND_OK, or BND_BOX_OUTSIDE_SWATH), and the six limits that
// follow from them for the longitudes. A caller keeping the offsets of one latitude and width
// gets BNDspatialBound's limits for any longitude, bit for bit.
int BNDswathOffsets(const SwathParams &params, float swathWidth, float minLat, float maxLat,
                    float *r1, float *r2);
void BNDlimitsFromOffsets(float r1, float r2, float minLon, float maxLon, float *ascLower,
                          float *ascUpper, float *descLower, float *descUpper, float *ascWrap,
                          float *descWrap);

#endif  // KOVA_SWATH_MODEL_H
