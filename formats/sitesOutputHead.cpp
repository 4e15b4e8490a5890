// sitesOutputHead: what a sites run writes before its first site.
//
// Given:    run     the run's dates, format, --stats, default radius and whether this part
//                   writes the csv header row
// Returned: (value) csv: the header row (site, then the single-point columns; with --stats
//                   site, latitude, longitude, radius_km and the figures), CRLF, or nothing
//                   for a shard after the first; json: the object's opening up to the
//                   "sites" array's bracket ("radius_km" is --radius as searched, or null
//                   without it); geojson: a FeatureCollection's opening with the same
//                   query members, up to the "features" array's bracket; ics: the
//                   calendar's opening lines; text: nothing
#include "formats.h"

namespace kova {

std::string sitesOutputHead(const SitesRun &run) {
  switch (run.format) {
    case PlanFormat::kCsv:
      if (!run.header) return std::string();
      return run.stats ? "site,latitude,longitude,radius_km,passes,ascending,descending,"
                         "day_passes,first_utc,last_utc,max_gap_h,mean_gap_h,median_gap_h,"
                         "sunlit_passes,days_with_pass,response_mean_h,response_max_h\r\n"
                       : std::string(
                             "site,orbit,range_km,segment,direction,crossing_utc,"
                             "crossing_tai,lmst,lon_max_lat") +
                             (run.localTimes ? ",local_time,sun_elevation_deg\r\n"
                                             : ",sun_elevation_deg\r\n");
    case PlanFormat::kJson:
      return "{\n  \"search\": \"sites\",\n  \"start\": " +
             jsonQuoted(kova::isoDateText(run.start)) +
             ",\n  \"stop\": " + jsonQuoted(kova::isoDateText(run.stop)) + ",\n  \"radius_km\": " +
             (run.haveDefaultRadius ? std::to_string(static_cast<int>(run.defaultRadius))
                                    : std::string("null")) +
             ",\n  \"conditions\": " + conditionsJsonObject(run.conditions) + ",\n  \"sites\": [";
    case PlanFormat::kGeojson:
      return "{\n  \"type\": \"FeatureCollection\",\n  \"search\": \"sites\",\n  \"start\": " +
             jsonQuoted(kova::isoDateText(run.start)) +
             ",\n  \"stop\": " + jsonQuoted(kova::isoDateText(run.stop)) + ",\n  \"radius_km\": " +
             (run.haveDefaultRadius ? std::to_string(static_cast<int>(run.defaultRadius))
                                    : std::string("null")) +
             ",\n  \"conditions\": " + conditionsJsonObject(run.conditions) +
             ",\n  \"features\": [";
    case PlanFormat::kIcs:
      return icsCalendarStart("KOVA passes over sites");
    default:
      return std::string();
  }
}

}  // namespace kova
