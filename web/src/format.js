// Coordinates as the page shows them: in the hemisphere form (17°S, 80.98°W), a longitude
// folded into -180 .. 180. The form's fields keep the signed degrees the user types.

// A number of degrees without the noise of binary fractions (190 - 360 = -170, not
// -169.99999999999997), at most six decimals.
function degrees(v) {
  return String(Number(Math.abs(v).toFixed(6)));
}

// The longitude folded into (-180, 180].
export function foldLongitude(lon) {
  const folded = ((((lon + 180) % 360) + 360) % 360) - 180;
  return folded === -180 ? 180 : folded;
}

// "17°S", "30.5°N", "0°"; a value that is no number as it came.
export function latText(lat) {
  const v = Number(lat);
  if (lat === '' || lat === null || !Number.isFinite(v)) return String(lat);
  if (Number(v.toFixed(6)) === 0) return '0°';
  return `${degrees(v)}°${v > 0 ? 'N' : 'S'}`;
}

// "80.98°W", "170°W" for 190, "180°", "0°".
export function lonText(lon) {
  const v = Number(lon);
  if (lon === '' || lon === null || !Number.isFinite(v)) return String(lon);
  const f = Number(foldLongitude(v).toFixed(6));
  if (f === 0 || f === 180) return `${degrees(f)}°`;
  return `${degrees(f)}°${f > 0 ? 'E' : 'W'}`;
}

// "17°S 80.98°W".
export function pointText(lat, lon) {
  return `${latText(lat)} ${lonText(lon)}`;
}

// A region [south, west, north, east]: "15°N to 45°N, 100°W to 60°W".
export function regionText([south, west, north, east]) {
  return `${latText(south)} to ${latText(north)}, ${lonText(west)} to ${lonText(east)}`;
}
