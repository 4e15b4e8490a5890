// kova::SunEphemeris: the sun's direction over a window at nodes a few days apart, and the
// elevation it gives at a site at any instant of the window.
//
// Given:    window  (constructor) the span of the instants to be asked, TaiSeconds
//           site    (elevationDeg) the point (sunSite)
//           tai     (elevationDeg) the instant, TaiSeconds
//           leaps   (elevationDeg) the leap-second table, for UTC (and so UT1) at the instant
// Returned: (elevationDeg) the elevation, degrees, within kSunEstimateErrorDeg of
//           sunElevationDeg at the site's point and the instant; NaN when the instant lies
//           outside the nodes' span, the table cannot convert it, or the ephemeris holds no
//           nodes (a window that is not finite, or longer than kMaxNodes spacings)
// Notes:    1. A node holds the sun's apparent geocentric direction in the intermediate
//              frame (CIRS, a unit vector) and its distance (AU), by sunElevationDeg's chain
//              up to the Earth's rotation: eraEpv00 (TDB taken as TT = TAI + 32.184 s),
//              eraAb, eraPnm00b, eraC2ibpn. Node k lies at start - spacing + k spacing, so
//              that every instant of [start, end] has two nodes at or before it and two after.
//           2. At an instant the direction and the distance are the cubic through the four
//              nodes around it (Lagrange, two on each side), the direction set back to unit
//              length; the Earth's rotation angle is the instant's own (eraEra00, UT1 taken
//              as UTC as in sunElevationDeg), and the elevation is taken from the site as
//              sunElevationDeg does.
//           3. The bound. A cubic through equally spaced nodes h apart misses a function by
//              at most (9/16) h^4 max|f''''| / 4! inside the middle interval, 0.0234 h^4
//              max|f''''|, and for a periodic term of amplitude A never by more than 2.25 A
//              (the Lagrange weights' sum of magnitudes, 1.25, plus one). With h = 4 days,
//              in radians on the sky:
//                - the annual motion, 1.0194 degree a day at most (perihelion), 0.0178 rad a
//                  day: 0.0234 x (4 x 0.0178)^4 = 6.0e-7;
//                - the Moon's pull on the Earth about their common centre, 4671 km at 1 AU,
//                  3.1e-5 rad over 27.3 days (0.230 rad a day): 0.0234 x 0.92^4 x 3.1e-5
//                  = 5.2e-7;
//                - nutation's 13.66-day term (0.23" in longitude, 0.10" in obliquity,
//                  1.2e-6 rad; 0.460 rad a day): 0.0234 x 1.84^4 x 1.2e-6 = 3.2e-7; its
//                  9.13- and 13.63-day terms (0.030", 0.039"): below 2.4e-7 together; the
//                  shorter and smaller ones (a few milliarcseconds, 5 .. 7 days): at most
//                  2.25 A, below 1.0e-7 together;
//                - aberration: its annual change is inside the annual motion above; the
//                  Earth's velocity about the Earth-Moon centre (12.6 m/s) changes it by
//                  4.2e-8 rad at most, below 1.0e-7 as interpolated;
//                - precession, the 18.6-year nutation and the planets' pull change over
//                  months to years: below 1e-9.
//              Together below 1.9e-6 rad, 1.1e-4 degree. The distance's error (the Moon's
//              term again, 0.0234 x 0.92^4 x 3.1e-5 AU = 5.2e-7 AU, a relative 5.3e-7)
//              changes the sun's parallax (at most 4.3e-5 rad) by less than 1e-10 rad, and
//              the unit-length correction only removes the cubic's error in length.
//              kSunEstimateErrorDeg is 2e-4 degree, nearly twice that sum; the test of the
//              estimate against sunElevationDeg over the mission finds the largest
//              difference well below it.
//           4. Thread-safe: a node is made the first time an instant near it is asked
//              (std::call_once, whichever thread comes first) and never changes after, so
//              one ephemeris serves every thread of a run; a run's points share its nodes.
// Calls:    sunApparentState, eraRxp, LeapSecondTable::taiToUtcJd, eraEra00,
//           siteElevationDeg.
#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <limits>

#include "sun_detail.h"

namespace kova {

namespace {

constexpr double kSecondsPerDay = 86400.0;

// The sun's CIRS direction and distance at an instant (note 1); false for an instant that is
// not finite.
bool sunNode(TaiSeconds tai, double direction[3], double *distanceAu) {
  if (!std::isfinite(tai)) return false;
  double apparent[3];
  double c2i[3][3];
  sun_detail::sunApparentState(tai, apparent, distanceAu, c2i);
  eraRxp(c2i, apparent, direction);
  return true;
}

}  // namespace

SunEphemeris::SunEphemeris(const TaiWindow &window) {
  const double span = (window.end - window.start) / kNodeSpacingS;
  if (!std::isfinite(window.start) || !(span >= 0.0 && span <= kMaxNodes - 4)) return;
  origin_ = window.start - kNodeSpacingS;
  count_ = static_cast<std::size_t>(std::ceil(span)) + 4;
  nodes_.reset(new Node[count_]);
  made_.reset(new std::once_flag[count_]);
}

const SunEphemeris::Node &SunEphemeris::node(std::size_t k) const {
  Node &n = nodes_[k];
  std::call_once(made_[k], [&] {
    n.ok = sunNode(origin_ + static_cast<double>(k) * kNodeSpacingS, n.direction, &n.distanceAu);
  });
  return n;
}

double SunEphemeris::elevationDeg(const SunSite &site, TaiSeconds tai,
                                  const LeapSecondTable &leaps) const {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double at = (tai - origin_) / kNodeSpacingS;
  // Node k - 1 .. k + 2 around the instant, k the node at or before it.
  if (!(at >= 1.0 && at < static_cast<double>(count_) - 2.0)) return nan;
  const double whole = std::floor(at);
  const std::size_t k = static_cast<std::size_t>(whole);
  const double u = at - whole;  // 0 <= u < 1
  const double w[4] = {-u * (u - 1.0) * (u - 2.0) / 6.0, (u + 1.0) * (u - 1.0) * (u - 2.0) / 2.0,
                       -(u + 1.0) * u * (u - 2.0) / 2.0, (u + 1.0) * u * (u - 1.0) / 6.0};
  double direction[3] = {0.0, 0.0, 0.0};
  double distanceAu = 0.0;
  for (std::size_t j = 0; j < 4; ++j) {
    const Node &n = node(k - 1 + j);
    if (!n.ok) return nan;
    for (int c = 0; c < 3; ++c) direction[c] += w[j] * n.direction[c];
    distanceAu += w[j] * n.distanceAu;
  }
  const double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                  direction[2] * direction[2]);

  JulianDatePair ut1;
  const int status = leaps.taiToUtcJd(tai, ut1);
  if (status == TIME_IN_LEAP_SECOND) {
    ut1[1] += 1.0 / kSecondsPerDay;
  } else if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) {
    return nan;
  }
  // Into the Earth-fixed frame: a rotation by the Earth's rotation angle about the pole.
  const double era = eraEra00(ut1[0], ut1[1]);
  const double c = std::cos(era);
  const double s = std::sin(era);
  const double x = direction[0] / length;
  const double y = direction[1] / length;
  const double terrestrial[3] = {c * x + s * y, c * y - s * x, direction[2] / length};

  return sun_detail::siteElevationDeg(terrestrial, distanceAu, site);
}

}  // namespace kova
