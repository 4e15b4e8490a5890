/*
 * bnd_swath.h: swath bounding for the KOVA orbit model.
 *
 * For a swath of a given full width (km) centred on the ground track and a
 * latitude-longitude box, BNDspatialBound gives the interval of an orbit's
 * maximum-latitude longitude (degrees) for which the swath meets the box, on the
 * ascending and on the descending segment. The orbit and Earth parameters come from a
 * small text file read by BNDgetModParams, or from its built-in defaults.
 *
 * Angles are degrees at the interface (radians only inside the triangle solver), widths
 * kilometres, everything single precision. BNDgetModParams prints its own warnings on
 * standard output; BNDspatialBound and BNDgetBVal print nothing.
 */
#ifndef KOVA_BND_SWATH_H
#define KOVA_BND_SWATH_H

#ifdef __cplusplus
extern "C" {
#endif

/* Statuses of BNDspatialBound. */
#define BND_OK 0
#define BND_NEGATIVE_WIDTH 1
#define BND_LAT_MIN_ABOVE_MAX 2
#define BND_LON_MIN_ABOVE_MAX 3
#define BND_BOX_OUTSIDE_SWATH 4
#define BND_DEFAULT_PARAMS 5

/* Statuses of BNDgetModParams (besides BND_OK). */
#define BND_OPEN_FAILED 52000
#define BND_READ_FAILED 52001
#define BND_COLON_MISSING 52002
#define BND_BAD_INCLINATION 52003
#define BND_BAD_KM_PER_DEG 52004
#define BND_BAD_FLATTENING 52005
#define BND_BAD_PERIOD 52006
#define BND_BAD_PRECESSION 52007
#define BND_BAD_EARTH_RATE 52008

int BNDgetModParams(const char *fileName, float *inclination, float *kmPerDeg, float *flattening,
                    float *period, float *precession, float *earthRate);

int BNDspatialBound(const char *fileName, float *ascLower, float *ascUpper, float *descLower,
                    float *descUpper, float *ascWrap, float *descWrap, float swathWidth,
                    float minLat, float maxLat, float minLon, float maxLon);

void BNDgetBVal(float *result, float a, float b, float c, float period, float precession,
                float earthRate);

#ifdef __cplusplus
}
#endif

#endif /* KOVA_BND_SWATH_H */
