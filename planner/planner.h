// planner.h: the modules of `overflights`, the planner's front end on the planning library
// (kova::runPlan, plan/plan.h).
//
// The program reads its arguments into a kova::PlanRequest, runs it, and writes the result
// as the finder's text report, CSV, JSON, iCalendar or KML, and optionally as an SVG map.
#ifndef KOVA_PLANNER_H
#define KOVA_PLANNER_H

#include <cstdio>
#include <string>
#include <vector>

#include "formats.h"
#include "kova_search.h"
#include "map_text.h"
#include "maps.h"
#include "plan.h"

using kova::GridCell;
using kova::MapFigure;
using kova::PassRecord;
using kova::PlanFormat;
using kova::PlanPoint;
using kova::PlanRequest;
using kova::PlanResult;
using kova::RegionGrid;
using kova::RevisitFigures;
using kova::shortestReal;
using kova::Site;
using OutputFormat = kova::PlanFormat;

// ---- Command line --------------------------------------------------------------------------

// Everything the command line sets: the request, and the files it names (which the request
// does not hold).
struct OverflightsArgs {
  kova::PlanRequest request;
  std::string dataDir;    // --data DIR as given; empty: the default lookup
  std::string mapFile;    // --map FILE as given; empty: no map
  std::string sitesFile;  // --sites FILE as given; empty: no sites run
};

enum class ArgsOutcome { kRun, kHelp, kVersion, kBadUsage };

// Reads argv into *args; on kBadUsage *error says what is wrong (one line, no newline).
ArgsOutcome parseOverflightsArgs(int argc, char **argv, OverflightsArgs *args, std::string *error);

// The --help text, on the given stream.
void printOverflightsHelp(std::FILE *stream);

// The first of `inputs` that is the same file as `output` (device and inode, links
// followed), or empty: an output that would overwrite one of the run's inputs.
std::string inputAtOutput(const std::string &output, const std::vector<std::string> &inputs);

// The calendar's DTSTAMP (kova::icsTimestamp), its warning written on standard error.
std::string calendarTimestamp();

// The formats' names, which the planner's writers use as they stand.
using kova::cellOutputChunk;
using kova::csvQuoted;
using kova::figuresCsvFields;
using kova::figuresJsonMembers;
using kova::icsContentLine;
using kova::icsEscaped;
using kova::icsEventUid;
using kova::jsonQuoted;
using kova::kmlCellPlacemark;
using kova::kmlDocumentEnd;
using kova::kmlDocumentStart;
using kova::kmlPassPlacemark;
using kova::kmlRegionDocument;
using kova::KmlSite;
using kova::kmlSiteFolder;
using kova::passCsvFields;
using kova::passJsonObject;
using kova::PlanWriter;
using kova::pointOutput;
using kova::regionOutputHead;
using kova::regionOutputTail;
using kova::RegionRun;
using kova::siteFiguresChunk;
using kova::siteOutputChunk;
using kova::sitesOutputHead;
using kova::sitesOutputTail;
using kova::SitesRun;
using kova::textReport;

// ---- The map -------------------------------------------------------------------------------

// The map library's names, which the planner's writers use as they stand.
using kova::GeoPoint;
using kova::groundTrack;
using kova::HeatCell;
using kova::heatFigureLabel;
using kova::HeatMapInput;
using kova::kMapDensityThreshold;
using kova::kMapThinThreshold;
using kova::LabelBox;
using kova::labelTextWidth;
using kova::LandRing;
using kova::LandRings;
using kova::loadMapLand;
using kova::MapFrame;
using kova::MapLand;
using kova::MapPass;
using kova::mapPassFrom;
using kova::MapSettings;
using kova::placeLabels;
using kova::readLandRings;
using kova::regionHeatCells;
using kova::regionHeatMap;
using kova::svgHeatMap;
using kova::svgLandLayer;
using kova::svgMap;
using kova::svgScaleBar;
using kova::SwathModel;
using kova::TrackOffset;
using kova::trackOffset;
using kova::TrackSample;
using kova::viridisColour;
namespace maptext = kova::maptext;

// "map [######      ]  45%": a progress bar of `width` cells for done of total.
std::string progressBarText(std::size_t done, std::size_t total, int width);

#endif  // KOVA_PLANNER_H
