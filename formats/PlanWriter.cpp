// PlanWriter: a run's output in the format its request asks for, written in pieces as the
// run's points come (the chunked form of every format).
//
// Given:    PlanWriter(request, model, dtstamp)  the run's request (its kind, format, dates,
//                     figures, shard), the swath model the search read (KML draws the
//                     tracks with it), and the calendar's DTSTAMP (icsTimestamp)
//           point(p)  each point of the run, in order (kova::runPlan)
//           pieceAhead(p)  a point of a sites run (csv or json passes), on any thread
// Returned: head: what comes before the first point; point: the point's piece; tail: what
//           comes after the last (a region's KML: the whole document, coloured against
//           every cell's value); heatCells: the region's cells written so far, with the map
//           figure's values, for the heat map
//           pieceAhead: point's piece for p when p is not the first point (piecesAhead:
//           whether the run has such pieces; empty when not), which point then takes
//           from p.prepared as it stands
// Notes:    A point run (point or band) has no head or tail: its piece is the whole
//           output (pointOutput; text: the finder's report without the search's messages,
//           which the caller writes first). A sites run's pieces are siteOutputChunk's or,
//           with --stats, siteFiguresChunk's (text: each site's heading, its messages and its
//           report); KML a Folder per site (kmlSiteFolder) between the document's start and
//           end; GeoJSON a Feature per pass of each site (passGeojsonFeature, with the site's
//           name) in one FeatureCollection. A region's pieces are cellOutputChunk's; its KML is written whole at the
//           end (kmlRegionDocument). CSV shards after the first have no header row.
//           GeoTIFF and NetCDF are no text: head, point and tail are empty, the cells'
//           figures are kept (gridFigures), and figureGrid gives them to the GIS writers.
// Calls:    pointOutput, sitesOutputHead, siteOutputChunk, siteFiguresChunk, sitesOutputTail,
//           regionOutputHead, cellOutputChunk, regionOutputTail, kmlDocumentStart,
//           kmlSiteFolder, passGeojsonFeature, kmlRegionDocument, regionHeatCells, heatFigureValue,
//           kova::finderReport, regionFigureGrid.
#include "formats.h"

namespace kova {

PlanWriter::PlanWriter(const kova::PlanRequest &request, const SwathModel &model,
                       const std::string &dtstamp)
    : request_(request),
      model_(model),
      dtstamp_(dtstamp),
      kind_(kova::planKind(request)),
      format_(kova::planFormat(request)) {
  const bool header = kova::planShard(request).index == 1;
  const float defaultRadius = request.radius ? kova::searchedRadius(*request.radius) : 0.0f;
  if (kind_ == kova::PlanKind::kSites) {
    sites_.start = *request.start;
    sites_.stop = *request.stop;
    sites_.format = format_;
    sites_.stats = request.stats;
    sites_.haveDefaultRadius = request.radius.has_value();
    sites_.defaultRadius = defaultRadius;
    sites_.header = header;
    sites_.dtstamp = dtstamp;
    sites_.localTimes = request.timeZone.has_value();
    sites_.conditions = request.conditions;
    sites_.remindMinutes = request.remindMinutes.value_or(-1);
  }
  if (kind_ == kova::PlanKind::kRegion) {
    region_.start = *request.start;
    region_.stop = *request.stop;
    region_.format = format_;
    region_.radius = defaultRadius;
    std::string ignored;
    kova::makeRegionGrid(*request.region, request.cellDeg.value_or(0.0), &region_.grid, &ignored);
    region_.header = header;
    region_.conditions = request.conditions;
    gridFormat_ = format_ == PlanFormat::kGeotiff || format_ == PlanFormat::kNetcdf;
  }
}

std::string PlanWriter::kmlName() const {
  const std::string dates =
      kova::isoDateText(*request_.start) + " to " + kova::isoDateText(*request_.stop);
  return kind_ == kova::PlanKind::kRegion
             ? "KOVA " + kova::heatFigureLabel(kova::planMapFigure(request_)) + " per cell, " +
                   dates
             : "KOVA passes over sites, " + dates;
}

std::string PlanWriter::head() const {
  if (gridFormat_) return std::string();
  const bool kml = format_ == PlanFormat::kKml;
  switch (kind_) {
    case kova::PlanKind::kSites:
      return kml ? kmlDocumentStart(kmlName(), kKmlPassSchema, kmlPassFields())
                 : sitesOutputHead(sites_);
    case kova::PlanKind::kRegion:
      return kml ? std::string() : regionOutputHead(region_);
    default:
      return std::string();
  }
}

std::string PlanWriter::point(const kova::PlanPoint &point) {
  const bool first = !started_;
  if (first) {
    started_ = true;
    begin_ = point.index;
  }
  const bool kml = format_ == PlanFormat::kKml;
  if (kind_ == kova::PlanKind::kRegion && gridFormat_) {
    gridFigures_.push_back(point.figures);
    if (request_.map) {
      values_.push_back(kova::heatFigureValue(point.figures, kova::planMapFigure(request_)));
      reached_.push_back(point.figures.passes > 0);
    }
    return std::string();
  }
  if (kind_ == kova::PlanKind::kRegion) {
    // The values are kept only for what colours every cell against the whole run: the
    // region's KML and its heat map.
    if (kml || request_.map) {
      values_.push_back(kova::heatFigureValue(point.figures, kova::planMapFigure(request_)));
      reached_.push_back(point.figures.passes > 0);
    }
    return kml ? std::string() : cellOutputChunk(region_, point.cell, point.figures, first);
  }
  if (kind_ != kova::PlanKind::kSites) return pointOutput(model_, request_, point, dtstamp_);
  if (!first && piecesAhead() && !point.prepared.empty()) return point.prepared;
  const Site &site = (*request_.sites)[static_cast<std::size_t>(point.index)];
  if (request_.stats) return siteFiguresChunk(sites_, site, point.radiusUsed, point.figures, first);
  if (format_ == PlanFormat::kGeojson) {
    // One Feature per pass, each with its site's name; the passes are drawn near the site.
    std::string features;
    for (const PassRecord &p : point.passes) {
      features +=
          (featureWritten_ ? ",\n    " : "\n    ") +
          passGeojsonFeature(p, model_, static_cast<double>(site.latitude),
                             static_cast<double>(site.longitude), sites_.localTimes, &site.name);
      featureWritten_ = true;
    }
    return features;
  }
  if (kml) {
    KmlSite folder;
    folder.name = site.name;
    folder.lat = site.latitude;
    folder.lon = site.longitude;
    folder.radiusKm = point.radiusUsed;
    for (const PassRecord &p : point.passes) folder.passes.push_back(mapPassFrom(p));
    return kmlSiteFolder(folder, model_);
  }
  std::string report;
  if (format_ == PlanFormat::kText) {
    for (const kova::Message &m : point.messages) report += m.text;
    report += textReport(request_, point);
  }
  return siteOutputChunk(sites_, site, point, report, first);
}

bool PlanWriter::piecesAhead() const {
  return kind_ == kova::PlanKind::kSites && !request_.stats &&
         (format_ == PlanFormat::kCsv || format_ == PlanFormat::kJson);
}

std::string PlanWriter::pieceAhead(const kova::PlanPoint &point) const {
  if (!piecesAhead()) return std::string();
  const Site &site = (*request_.sites)[static_cast<std::size_t>(point.index)];
  return siteOutputChunk(sites_, site, point, std::string(), false);
}

std::string PlanWriter::tail() const {
  if (gridFormat_) return std::string();
  const bool kml = format_ == PlanFormat::kKml;
  switch (kind_) {
    case kova::PlanKind::kSites:
      return kml ? kmlDocumentEnd() : sitesOutputTail(sites_);
    case kova::PlanKind::kRegion:
      return kml ? kmlRegionDocument(kmlName(), heatCells(), region_.grid.cellDeg,
                                     kova::planMapFigure(request_))
                 : regionOutputTail(region_);
    default:
      return std::string();
  }
}

FigureGrid PlanWriter::figureGrid() const {
  return regionFigureGrid(request_, region_.grid, gridFigures_);
}

std::vector<HeatCell> PlanWriter::heatCells() const {
  std::vector<HeatCell> cells = regionHeatCells(region_.grid, begin_, values_);
  for (std::size_t k = 0; k < cells.size() && k < reached_.size(); ++k) {
    cells[k].neverCovered = !reached_[k];
  }
  return cells;
}

}  // namespace kova
