// parseOverflightsArgs: the command line of overflights, read strictly.
//
// Given:    argc, argv  the program's arguments
// Returned: *args       the request and the files named (filled as far as the reading got)
//           *error      on kBadUsage, one line saying which option or value is wrong and why
//           (function)  kRun, kHelp (--help or -h seen), kVersion (--version seen), or
//                       kBadUsage
// Notes:    Long options only (and -h), each as "--name value" or "--name=value"; a value is
//           always the next argument, so "--lon -80.5" reads as meant. Options are read in
//           order and the first fault ends the reading: an unknown option, a missing or
//           unwanted value, an option given twice, an argument that is not an option, a
//           date or number that does not read strictly, or a value out of range. Then the
//           five search options must all be present and the start may not follow the stop.
//           The ranges are the finder's: years from 1997 (the mission began on 7 December
//           1997; earlier dates of 1997 start the search at orbit 158, as in the finder),
//           latitude -90 .. 90, longitude -360 .. 360, radius 0 .. 800 km. They are tested
//           on the single-precision values the search receives, as the finder tests them.
//           --tz takes the zone's name as given; the program looks it up in the system's
//           database (findTimeZone), so an unknown zone is refused there.
//           Many points: --sites FILE (each site searched as a point; --radius is then the
//           radius of the sites without their own, and may be left out when every site has
//           one), or --region S,W,N,E with --cell DEG (makeRegionGrid checks them and the
//           grid's size); --lat, --lon and --band belong to the single-point search and
//           are refused with either, as are --sites with --region, --stats and --shard
//           without them, and --cell without --region. --stats and --region write csv
//           (the default there) or json, --region also geojson and kml; a point and sites
//           also geojson (each pass's track and swath).
//           Maps: --map draws one point's passes or, with --region, the heat map of the
//           cells; with --sites it is refused (the sites' passes go to --format kml).
//           --map-figure needs --region. A region's heat map or KML colours every cell
//           against the whole grid's range, so neither is drawn for a shard, nor for more
//           than kMaxMapCells cells.
//           --threads N: 1 .. kMaxThreads; --shard K/N: 1 <= K <= N <= kMaxShards.
//           "--" ends the options, as it does for every command-line program; overflights
//           takes no operands, so an argument after it is refused ("unexpected argument
//           'X' after '--': overflights takes no operands"), even one that looks like an
//           option or -h. An unknown option's message suggests the nearest known one
//           (PlanOptionReader::nearest).
//           The reading of each option and its value and the checks of the whole request
//           are the planning library's (kova::PlanOptionReader, kova::validatePlanRequest),
//           the same for every front end; here are only the argument vector's own rules
//           (-h, an argument that is not an option, a value in the next argument) and the
//           files' names, which the request does not hold.
//           --output FILE (the command line's own): where --format geotiff or netcdf of a
//           region is written; those two need it, refuse "-", and are refused when the
//           build has no GDAL or netCDF (kova::gisFormatAvailable's reason); --output with
//           any other format is refused.
// Calls:    kova::PlanOptionReader, kova::validatePlanRequest, kova::gisFormatAvailable.
#include "overflights.h"

namespace {

// The option's name and value of one argument ("--name", "--name=value", or "--name" with
// the value in the next argument); *next is the index of the next argument to read.
struct Argument {
  std::string name;
  bool hasValue = false;
  std::string value;
};

Argument splitArgument(int argc, char **argv, int *next) {
  const std::string arg = argv[*next];
  ++*next;
  Argument split;
  const std::size_t equals = arg.find('=');
  split.name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
  if (equals != std::string::npos) {
    split.hasValue = true;
    split.value = arg.substr(equals + 1);
  } else if ((split.name == "output" ||
              kova::PlanOptionReader::kindOf(split.name) == kova::PlanOptionKind::kValue) &&
             *next < argc) {
    split.hasValue = true;
    split.value = argv[(*next)++];
  }
  return split;
}

// The files' names, which the request does not keep.
void keepFileName(const Argument &arg, OverflightsArgs *args) {
  if (arg.name == "data") args->dataDir = arg.value;
  if (arg.name == "map") args->mapFile = arg.value;
  if (arg.name == "sites") args->sitesFile = arg.value;
  if (arg.name == "area") args->areaFile = arg.value;
  if (arg.name == "curve") args->curveFile = arg.value;
}

// --output FILE: the command line's own option (the request holds no file names); false
// with *error on a fault.
bool readOutput(const Argument &arg, OverflightsArgs *args, std::string *error) {
  if (!arg.hasValue) {
    *error = "option '--output' needs a value";
  } else if (!args->outputFile.empty()) {
    *error = "option '--output' given more than once";
  } else if (arg.value.empty()) {
    *error = "--output: the file name is empty";
  } else {
    args->outputFile = arg.value;
    return true;
  }
  return false;
}

// The output file and the formats that need one (after the request's own checks).
std::string outputFault(const OverflightsArgs &args) {
  const kova::PlanFormat format = kova::planFormat(args.request);
  const bool gridFormat =
      format == kova::PlanFormat::kGeotiff || format == kova::PlanFormat::kNetcdf;
  const std::string name = kova::formatName(format);
  if (!gridFormat) {
    if (args.outputFile.empty()) return "";
    return "--output needs --format geotiff or --format netcdf with --region (the other "
           "formats are written on standard output)";
  }
  std::string why;
  if (!kova::gisFormatAvailable(format == kova::PlanFormat::kGeotiff ? "geotiff" : "netcdf",
                                &why)) {
    return why;
  }
  if (args.outputFile.empty()) {
    return "--format " + name +
           " needs --output FILE (it is written to a file, not to standard "
           "output)";
  }
  if (args.outputFile == "-") {
    return "--output -: --format " + name + " cannot be written to standard output; name a file";
  }
  return "";
}

}  // namespace

ArgsOutcome parseOverflightsArgs(int argc, char **argv, OverflightsArgs *args, std::string *error) {
  kova::PlanOptionReader reader(&args->request);
  for (int i = 1; i < argc;) {
    const std::string arg = argv[i];
    if (arg == "-h") return ArgsOutcome::kHelp;
    if (arg == "--") {
      if (i + 1 < argc) {
        *error = "unexpected argument '" + std::string(argv[i + 1]) +
                 "' after '--': overflights takes no operands (every setting is an option, "
                 "see --help)";
        return ArgsOutcome::kBadUsage;
      }
      break;
    }
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      *error = "unexpected argument '" + arg + "' (every setting is an option, see --help)";
      return ArgsOutcome::kBadUsage;
    }
    const Argument split = splitArgument(argc, argv, &i);
    if (!split.hasValue && split.name == "help") return ArgsOutcome::kHelp;
    if (!split.hasValue && split.name == "version") return ArgsOutcome::kVersion;
    if (split.name == "output") {
      if (!readOutput(split, args, error)) return ArgsOutcome::kBadUsage;
      continue;
    }
    if (!reader.read(split.name, split.hasValue ? &split.value : nullptr, error)) {
      return ArgsOutcome::kBadUsage;
    }
    keepFileName(split, args);
  }
  *error = kova::validatePlanRequest(args->request);
  if (error->empty()) *error = outputFault(*args);
  return error->empty() ? ArgsOutcome::kRun : ArgsOutcome::kBadUsage;
}
