// runMatchupsCommand: `overflights matchups`, read, run and written.
//
// Given:    args   the verb's arguments (parseMatchupsArgs)
//           paths  the data directory and the leap-second file, as for a search
//           out    standard output; err  standard error
// Returned: the exit status: 0 after the output is written; 1 when the data cannot be used,
//           the run fails or the output cannot be written; 2 when the observations file
//           cannot be read or has a fault ("overflights: --observations FILE: line 3,
//           column 2 (time): ..."), with nothing on out
// Notes:    1. The search is opened before the file is read: the records' times are
//              converted with its leap-second table (an unusable table is a fault of the
//              data, exit 1, not of the file).
//           2. The file is read whole within the sites file's limits (readSitesFile) and
//              checked whole (parseObservationsCsv) before anything is searched, so that a
//              bad record leaves the output empty.
//           3. On standard output the records are written as they are searched (the run's
//              chunked form); with --output the whole output is written to the file
//              atomically at the end. --output may not be one of the run's inputs.
//           4. The search's messages (each text once) and the run's notices go to err,
//              with a progress bar when err is a terminal.
// Calls:    kova::Search::open, kova_io::readSitesFile, kova::parseObservationsCsv,
//           kova::MatchupOptionReader, kova::runMatchups, matchupsRun, matchupsOutputHead,
//           matchupsRecordChunk, matchupsOutputTail, inputAtOutput, writeFileAtomically,
//           ProgressMeter.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "atomic_file.h"
#include "mission.h"
#include "overflights.h"
#include "read_sites_file.h"
#if KOVA_HAVE_AREA
#include "plan_matchups.h"
#endif

namespace {
const char *const kProgram = "overflights";
}  // namespace

int runMatchupsCommand(const MatchupsArgs &args, const kova::DataPaths &paths, std::FILE *out,
                       std::FILE *err) {
#if KOVA_HAVE_AREA
  const bool toFile = !args.outputFile.empty() && args.outputFile != "-";
  if (toFile) {
    const std::string clash = inputAtOutput(
        args.outputFile,
        {args.observationsFile, paths.dataDir + "/long.dat", paths.dataDir + "/pred_fit.dat",
         paths.dataDir + "/spa_model_params.dat", paths.leapSecondFile});
    if (!clash.empty()) {
      std::fprintf(err, "%s: cannot write '%s': it is the input file '%s'; name another file\n",
                   kProgram, args.outputFile.c_str(), clash.c_str());
      return 1;
    }
  }
  const std::shared_ptr<const kova::Search> search = kova::Search::open(paths);
  if (search->leapSeconds().status() != TIME_OK) {
    std::fprintf(err,
                 "%s: the records' times cannot be converted to TAI: no usable leap-second "
                 "table %s\n",
                 kProgram, search->leapSecondFile().c_str());
    return 1;
  }

  kova::MatchupRequest request;
  kova::MatchupOptionReader reader(&request);
  std::string error;
  for (const kova::PlanOption &option : args.options) {
    if (!reader.read(option.name, option.value ? &*option.value : nullptr, &error)) {
      std::fprintf(err, "%s: %s\n", kProgram, error.c_str());  // read once already
      return 2;
    }
  }
  std::string bytes;
  std::vector<kova::Observation> records;
  kova::AreaError fault;
  if (!kova_io::readSitesFile(args.observationsFile, kova::mission::kMaxSitesFileBytes, &bytes,
                              &error)) {
    std::fprintf(err, "%s: --observations %s: %s\n", kProgram, args.observationsFile.c_str(),
                 error.c_str());
    return 2;
  }
  if (!kova::parseObservationsCsv(bytes, search->leapSeconds(), request.radius.has_value(),
                                  request.radius.value_or(0.0f), &records, &fault)) {
    std::fprintf(err, "%s: --observations %s: %s\n", kProgram, args.observationsFile.c_str(),
                 fault.text.c_str());
    return 2;
  }
  request.observations = std::move(records);

  const kova::MatchupsRun run = kova::matchupsRun(request);
  std::string held;  // --output: the whole output, written at the end
  const auto write = [&](const std::string &text) {
    if (toFile) {
      held += text;
    } else {
      std::fwrite(text.data(), 1, text.size(), out);
    }
  };
  bool first = true;
  bool started = false;
  kova::RunControl control;
  const kova::Shard shard = request.shard.value_or(kova::Shard{});
  std::int64_t begin = 0, end = 0;
  kova::shardRange(static_cast<std::int64_t>(request.observations->size()), shard.index,
                   shard.count, &begin, &end);
  ProgressMeter meter(err, isatty(fileno(err)) != 0, end - begin);
  control.progress = [&](std::int64_t done, std::int64_t) { meter.update(done); };
  const kova::MatchupResult result =
      kova::runMatchups(*search, request, control, [&](const kova::MatchupRecord &record) {
        for (const std::string &text : record.newMessages) std::fputs(text.c_str(), err);
        if (!started) write(kova::matchupsOutputHead(run));
        started = true;
        write(kova::matchupsRecordChunk(
            run, (*request.observations)[static_cast<std::size_t>(record.index)], record, &first));
      });
  meter.finish();
  if (!result.ok()) {
    for (const kova::Message &m : result.failedSearch) std::fputs(m.text.c_str(), err);
    if (!result.failureText.empty()) {
      std::fflush(out);
      std::fprintf(err, "%s: %s\n", kProgram, result.failureText.c_str());
    }
    return result.failure == kova::Failure::kValues ? 2 : 1;
  }
  if (!started) write(kova::matchupsOutputHead(run));
  write(kova::matchupsOutputTail(run));
  for (const std::string &warning : result.warnings) {
    std::fprintf(err, "%s: warning: %s\n", kProgram, warning.c_str());
  }
  for (const std::string &notice : result.notices) {
    std::fprintf(err, "%s: %s\n", kProgram, notice.c_str());
  }
  if (toFile) {
    std::string writeError;
    if (!writeFileAtomically(args.outputFile, held, &writeError)) {
      std::fprintf(err, "%s: cannot write '%s': %s\n", kProgram, args.outputFile.c_str(),
                   writeError.c_str());
      return 1;
    }
  }
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fprintf(err, "%s: cannot write standard output: %s\n", kProgram, std::strerror(errno));
    return 1;
  }
  return 0;
#else
  (void)args;
  (void)paths;
  (void)out;
  std::fprintf(err,
               "%s: matchups: this build has no matchups (the area library needs GEOS and "
               "nlohmann-json)\n",
               kProgram);
  return 2;
#endif
}
