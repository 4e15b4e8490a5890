#!/usr/bin/env python3
"""A calendar made of the conditions library's lines, read back by python3-icalendar.

    calendar_check.py CONDITIONS_CALENDAR EVENTS_FILE

Runs the calendar tool on the events file and reads its output with icalendar (an
independent RFC 5545 reader): one event per row, in order, each with LOCATION the row's
name (or "LAT, LON" for an empty name), GEO the row's point (the longitude folded into
-180 .. 180, both as plain decimals), and one VALARM: ACTION DISPLAY, TRIGGER the row's
minutes before the start, DESCRIPTION the row's text (or "KOVA pass"). Exits 77 (skipped)
when icalendar is not installed, 1 on any difference.
"""
import datetime
import math
import re
import subprocess
import sys

try:
    import icalendar
except ImportError:
    print("python3-icalendar is not installed: the calendar read-back is skipped")
    sys.exit(77)


def unescaped(text):
    return re.sub(r"\\(n|\\)", lambda m: "\n" if m.group(1) == "n" else "\\", text)


def folded_longitude(lon):
    lon = math.fmod(lon, 360.0)
    if lon > 180.0:
        lon -= 360.0
    if lon < -180.0:
        lon += 360.0
    return lon


def main():
    if len(sys.argv) != 3:
        print("usage: calendar_check.py CONDITIONS_CALENDAR EVENTS_FILE", file=sys.stderr)
        return 2
    tool, events = sys.argv[1:]
    run = subprocess.run([tool, events], capture_output=True, check=False)
    if run.returncode != 0:
        print("the calendar tool failed: " + run.stderr.decode(), file=sys.stderr)
        return 1
    raw = run.stdout
    faults = []
    for number, line in enumerate(raw.split(b"\r\n")[:-1], 1):
        if len(line) > 75:
            faults.append("line %d is longer than 75 octets" % number)
    for geo in re.findall(rb"GEO:([^\r]*)", raw):
        if not re.fullmatch(rb"-?\d+(\.\d+)?;-?\d+(\.\d+)?", geo):
            faults.append("GEO value %r is not two plain decimals" % geo)

    rows = []
    with open(events, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                rows.append(line.split("\t"))

    calendar = icalendar.Calendar.from_ical(raw)
    vevents = [c for c in calendar.walk() if c.name == "VEVENT"]
    if len(vevents) != len(rows):
        faults.append("%d events for %d rows" % (len(vevents), len(rows)))
    for row, event in zip(rows, vevents):
        name, lat, lon, minutes, description = row
        lat, lon, minutes = float(lat), float(lon), int(minutes)
        where = name or event.get("SUMMARY")
        location = str(event.get("LOCATION"))
        if name:
            expected = unescaped(name)
            if location != expected:
                faults.append("%s: LOCATION %r" % (where, location))
        else:
            parts = location.split(", ")
            if len(parts) != 2 or abs(float(parts[0]) - lat) > 1e-5 or abs(float(parts[1]) - lon) > 1e-5:
                faults.append("%s: LOCATION %r is not the point %g, %g" % (where, location, lat, lon))
        geo = event.get("GEO")
        if geo is None:
            faults.append("%s: no GEO" % where)
        else:
            if abs(geo.latitude - lat) > 1e-5 * max(1.0, abs(lat)):
                faults.append("%s: GEO latitude %r" % (where, geo.latitude))
            if abs(geo.longitude - folded_longitude(lon)) > 1e-5 * max(1.0, abs(lon)):
                faults.append("%s: GEO longitude %r" % (where, geo.longitude))
            if not -180.0 <= geo.longitude <= 180.0:
                faults.append("%s: GEO longitude %r outside -180 .. 180" % (where, geo.longitude))
        alarms = [c for c in event.subcomponents if c.name == "VALARM"]
        if len(alarms) != 1:
            faults.append("%s: %d alarms" % (where, len(alarms)))
            continue
        alarm = alarms[0]
        if str(alarm.get("ACTION")) != "DISPLAY":
            faults.append("%s: ACTION %r" % (where, alarm.get("ACTION")))
        trigger = alarm.get("TRIGGER").dt
        if trigger != datetime.timedelta(minutes=-minutes):
            faults.append("%s: TRIGGER %r for %d minutes" % (where, trigger, minutes))
        text = str(alarm.get("DESCRIPTION"))
        if text != (unescaped(description) or "KOVA pass"):
            faults.append("%s: DESCRIPTION %r" % (where, text))
        print("%-30s LOCATION %-34r GEO %9.5f;%10.5f  alarm %5d min: %r"
              % (where[:30], location[:34], geo.latitude, geo.longitude, minutes, text[:30]))
    for fault in faults:
        print("FAIL " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
