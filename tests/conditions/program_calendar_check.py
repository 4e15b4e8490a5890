#!/usr/bin/env python3
"""overflights --format ics read back by python3-icalendar (an independent RFC 5545 reader).

    program_calendar_check.py OVERFLIGHTS DATA_DIR SCRATCH

For a point and for a list of sites, with and without --remind, the calendar's events are
the passes of the csv of the same run, one each, in order: DTSTART the crossing_utc;
LOCATION the site's name (or "LAT, LON" for the point); GEO the point, its longitude in
-180 .. 180; with --remind N exactly one VALARM, ACTION DISPLAY and TRIGGER N minutes
before the start, without it none. Exits 77 (skipped) when icalendar is not installed, 1
on any difference.
"""
import csv
import datetime
import io
import os
import subprocess
import sys

try:
    import icalendar
except ImportError:
    print("python3-icalendar is not installed: the program's calendar read-back is skipped")
    sys.exit(77)

SITES = 'name,lat,lon\n"Lima, Peru",-12.05,-77.04\nEast;side,28.4,279.4\n'
# name, LOCATION, (lat, lon) of GEO per site name ("" for the point)
WHERE = {"Lima, Peru": ("Lima, Peru", (-12.05, -77.04)),
         "East;side": ("East;side", (28.4, -80.6)),
         "": ("30.5, -80.5", (30.5, -80.5))}


def overflights(exe, data, cwd, args):
    run = subprocess.run([exe, "--data", data, "--start", "2011-11-15", "--stop", "2011-11-17",
                          *args], cwd=cwd, capture_output=True, check=False)
    if run.returncode != 0:
        raise RuntimeError("overflights %s: exit %d: %s" %
                           (" ".join(args), run.returncode, run.stderr.decode()))
    return run.stdout


def main():
    if len(sys.argv) != 4:
        print("usage: program_calendar_check.py OVERFLIGHTS DATA_DIR SCRATCH", file=sys.stderr)
        return 2
    exe, data, scratch = sys.argv[1:]
    os.makedirs(scratch, exist_ok=True)
    with open(os.path.join(scratch, "sites.csv"), "w", encoding="utf-8") as f:
        f.write(SITES)
    runs = [
        ("point, reminded 30 minutes ahead",
         ["--lat", "30.5", "--lon", "-80.5", "--radius", "300"], 30),
        ("sites, reminded at the pass", ["--sites", "sites.csv", "--radius", "500"], 0),
        ("sites, no reminder", ["--sites", "sites.csv", "--radius", "500"], None),
    ]
    faults = []
    for what, args, remind in runs:
        table = overflights(exe, data, scratch, args + ["--format", "csv"]).decode()
        passes = list(csv.DictReader(io.StringIO(table, newline="")))
        extra = [] if remind is None else ["--remind", str(remind)]
        raw = overflights(exe, data, scratch, args + ["--format", "ics"] + extra)
        calendar = icalendar.Calendar.from_ical(raw)
        events = [c for c in calendar.walk() if c.name == "VEVENT"]
        if not passes or len(events) != len(passes):
            faults.append("%s: %d events for %d passes" % (what, len(events), len(passes)))
            continue
        for row, event in zip(passes, events):
            where = "%s, orbit %s" % (what, row["orbit"])
            crossing = datetime.datetime.strptime(row["crossing_utc"], "%Y-%m-%dT%H:%M:%SZ")
            start = event.decoded("DTSTART")
            if start.replace(tzinfo=None) != crossing or start.utcoffset() != datetime.timedelta(0):
                faults.append("%s: DTSTART %s is not the crossing %s" % (where, start, crossing))
            location, (lat, lon) = WHERE[row.get("site", "")]
            if str(event.get("LOCATION")) != location:
                faults.append("%s: LOCATION %r, expected %r" % (where, event.get("LOCATION"),
                                                               location))
            geo = event.get("GEO")
            if geo is None or abs(geo.latitude - lat) > 1e-5 or abs(geo.longitude - lon) > 1e-5:
                faults.append("%s: GEO %r is not %g;%g" % (where, geo and geo.to_ical(), lat,
                                                          lon))
            alarms = [c for c in event.subcomponents if c.name == "VALARM"]
            if remind is None:
                if alarms:
                    faults.append("%s: %d alarms without --remind" % (where, len(alarms)))
                continue
            if len(alarms) != 1:
                faults.append("%s: %d alarms, expected one" % (where, len(alarms)))
                continue
            alarm = alarms[0]
            if str(alarm.get("ACTION")) != "DISPLAY":
                faults.append("%s: ACTION %r" % (where, alarm.get("ACTION")))
            if alarm.decoded("TRIGGER") != -datetime.timedelta(minutes=remind):
                faults.append("%s: TRIGGER %r, expected %d minutes before" %
                              (where, alarm.decoded("TRIGGER"), remind))
            if not str(alarm.get("DESCRIPTION", "")):
                faults.append("%s: the alarm has no DESCRIPTION (RFC 5545 asks for one)" % where)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
